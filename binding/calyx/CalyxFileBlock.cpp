/*
 * Reads and writes the Calyx and Plexa blocks of the configuration file through one field list per
 * block. Each list is a template over the reader or writer, so both directions visit the fields in
 * the same order. That order is the file layout: moving, adding or dropping a call makes existing
 * files read wrongly. Writers send a copy whose texts were terminated first, while readers fill
 * the settings area directly and terminate the texts afterwards.
 */
#include "binding/calyx/CalyxFileBlock.h"

#include "session/ConfigFile.h"
#include "session/DeviceRegistry.h"

namespace {

constexpr std::size_t kModeNameBytes = 10;
constexpr std::size_t kCameraIdBytes = 18;
// The words after VerticalPhase that the file keeps (the block has eight).
constexpr int kStoredSpareWords = 6;

template <class IO>
void calyxFields(IO& io, CALYX_SETTINGS_STRUCT& b)
{
    // The pointers are listed in file order, which need not be the order of the struct's members.
    for (std::int32_t* v :
         {&b.ALCLevel, &b.PeakAverage, &b.ALCSpeed, &b.Shutter, &b.DefaultShutter, &b.FixedShutter, &b.SensitivityUp,
          &b.Gain, &b.MaxGain, &b.FixedGain, &b.Lunex, &b.DayNightColor, &b.DayNightSwitchLevel, &b.DayNightPriority,
          &b.DayNightIRContrast, &b.DayNightMonoBurst, &b.AutoBlack, &b.Spare17, &b.Contour, &b.ContourLevel,
          &b.DynamicNoiseReduction, &b.DynamicRange, &b.WhiteBalance, &b.ColorSpeed, &b.RGain, &b.GGain, &b.BGain,
          &b.AutoRedPaint, &b.AutoBluePaint, &b.HoldRedPaint, &b.HoldBluePaint, &b.Saturation, &b.BLCMode,
          &b.BLCLevel})
        io.Field(*v);
    io.Field(b.BLCArea);
    io.Field(b.VMDMode);
    io.Field(b.VMDAreaState);
    io.Field(b.VMDSensitivity);
    for (auto& area : b.VMDArea)
        io.Field(area);
    io.Field(b.OSDFeedback);
    io.Raw(b.CameraId, kCameraIdBytes);
    io.Field(b.CameraIdPosition);
    io.Field(b.Synchronization);
    io.Field(b.VerticalPhase);
    // The last two of the eight words are not passed on, so they are neither saved nor loaded.
    io.Fields(b.Spare53, kStoredSpareWords);
    io.Field(b.ButtonsMode);
    io.Field(b.Heater);
}

template <class IO>
void plexaFields(IO& io, PLEXA_SETTINGS_STRUCT& b)
{
    // Record 0 is not a stored mode and has no place in the file.
    for (int k = kPlexaFirstStoredMode; k <= kPlexaLastStoredMode; ++k) {
        PlexaModeRecord& m = b.Mode[k];
        io.Raw(m.ModeName, kModeNameBytes);
        for (std::int32_t* v :
             {&m.ALCLevel, &m.PeakAverage, &m.ALCSpeed, &m.AnalougueSystem, &m.Shutter, &m.DefaultShutter,
              &m.FixedShutter, &m.SensitivityUp, &m.Gain, &m.MaxGain, &m.FixedGain, &m.DayNightColor,
              &m.DayNightSwitchLevel, &m.DayNightPriority, &m.DayNightIRContrast, &m.DayNightMonoBurst,
              &m.WDRBLCMode, &m.AutoBlack, &m.BlackLevel, &m.ContourLevel, &m.DynamicNoiseReduction, &m.QMXR,
              &m.WhiteBalance, &m.ColorSpeed, &m.RGain, &m.GGain, &m.BGain, &m.AutoRedPaint, &m.AutoBluePaint,
              &m.HoldRedPaint, &m.HoldBluePaint, &m.Saturation, &m.VMDMode})
            io.Field(*v);
        io.Field(m.VMDSensitivity);
        // The 17 stored bytes of the alarm text are split: 10 here and 7 after the common part.
        // "MOTION DETECTED" puts "MOTION DET" here, and "ECTED" with its terminator in the later
        // piece.
        io.Raw(m.OSDAlarmText, 10);
    }
    PlexaCommon& c = b.Common;
    for (std::int32_t* v : {&c.Language, &c.Synchronization, &c.VerticalPhase, &c.Heater, &c.Notch, &c.ButtonsMode,
                            &c.ShowCameraID, &c.TPGPattern, &c.TPGActivate})
        io.Field(*v);
    io.Raw(c.CameraId, kCameraIdBytes);
    for (std::int32_t* v : {&c.CameraIdPosition, &c.DisplayModeID, &c.CameraIDBorder, &c.TickerBar, &c.OSDFeedback,
                            &c.PrivacyZonePatterns})
        io.Field(*v);
    for (int mask = 0; mask < kCalyxPrivacyMasks; ++mask) {
        io.Field(c.PrivacyMask[mask]);
        io.Field(c.PrivacyMaskPosition[mask]);
    }
    // The text tails of all modes come first, then the motion areas of all modes, so these two
    // loops cannot be merged without changing the layout.
    for (int k = kPlexaFirstStoredMode; k <= kPlexaLastStoredMode; ++k)
        io.Raw(b.Mode[k].OSDAlarmText + 10, 7);
    for (int k = kPlexaFirstStoredMode; k <= kPlexaLastStoredMode; ++k)
        for (auto& area : b.Mode[k].VMDArea)
            io.Field(area);
}

template <class Fn>
void forEachCalyxText(CALYX_SETTINGS_STRUCT& b, Fn fn)
{
    fn(b.CameraId, sizeof b.CameraId);
}

template <class Fn>
void forEachPlexaText(PLEXA_SETTINGS_STRUCT& b, Fn fn)
{
    // Covers the whole array, including record 0, which plexaFields skips.
    for (PlexaModeRecord& m : b.Mode) {
        fn(m.ModeName, sizeof m.ModeName);
        fn(m.OSDAlarmText, sizeof m.OSDAlarmText);
    }
    fn(b.Common.CameraId, sizeof b.Common.CameraId);
}

void writeCalyx(CConfigFileWriter& out, const CONFIG_SETTINGS_AREA& area, const ConfigFileLayout&)
{
    // The area is const and terminating edits the texts, so this works on a copy and leaves the
    // live settings as they are.
    CALYX_SETTINGS_STRUCT block = area.CalyxFamily.Calyx;
    forEachCalyxText(block, configfile::TerminateTextField);
    calyxFields(out, block);
}

bool readCalyx(CConfigFileReader& in, CONFIG_SETTINGS_AREA& area, const ConfigFileLayout&)
{
    CALYX_SETTINGS_STRUCT& block = area.CalyxFamily.Calyx;
    calyxFields(in, block);
    // Has to follow the field pass, which would otherwise overwrite the terminated texts with raw
    // file bytes.
    forEachCalyxText(block, configfile::TerminateTextField);
    // Success is checked only at the end, so a read that fails midway may leave the area partly
    // changed.
    return in.Ok();
}

void writePlexa(CConfigFileWriter& out, const CONFIG_SETTINGS_AREA& area, const ConfigFileLayout&)
{
    PLEXA_SETTINGS_STRUCT block = area.CalyxFamily.Plexa;
    forEachPlexaText(block, configfile::TerminateTextField);
    plexaFields(out, block);
}

bool readPlexa(CConfigFileReader& in, CONFIG_SETTINGS_AREA& area, const ConfigFileLayout&)
{
    // A reference, not a copy as in writePlexa: the values must land in the caller's area.
    PLEXA_SETTINGS_STRUCT& block = area.CalyxFamily.Plexa;
    plexaFields(in, block);
    forEachPlexaText(block, configfile::TerminateTextField);
    return in.Ok();
}

void calyxGaps(ConfigFileGaps& gaps, const ConfigFileLayout&) { NoteCalyxFileFields(gaps, false); }
void plexaGaps(ConfigFileGaps& gaps, const ConfigFileLayout&) { NoteCalyxFileFields(gaps, true); }

// The registry is given the addresses of these two codecs, so they are namespace-scope constants
// that last as long as the program.
const ConfigFileBlockCodec kCalyxBlock{writeCalyx, readCalyx, calyxGaps};
const ConfigFileBlockCodec kPlexaBlock{writePlexa, readPlexa, plexaGaps};

} // namespace

void RegisterCalyxFileBlock(CDeviceRegistry& registry)
{
    registry.RegisterBlock({4}, &kCalyxBlock);
    registry.RegisterBlock({8}, &kPlexaBlock);
}
