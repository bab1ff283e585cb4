#include "binding/fixed/CameraFileBlock.h"

#include "binding/common/FileGapRecords.h"
#include "binding/fixed/CameraSteps.h"
#include "session/ConfigFile.h"
#include "session/DeviceRegistry.h"
#include "session/ModelClasses.h"

#include <cstddef>
#include <cstring>

namespace {

constexpr std::size_t kModeNameBytes = 10;
constexpr std::size_t kCameraIdBytes = 18;
// The Rux layout keeps the first 40 bytes of a mode's four alarm texts.
constexpr std::size_t kRuxAlarmTextBytes = 40;
// The Rux privacy runs start at this entry of their arrays.
constexpr int kRuxRunStart = 7;
// What the last Rux run covered after the mask outlines: two live readings (not stored), then
// CombiFlip and Heater, then 52 words beyond the block (not stored).
constexpr std::size_t kRuxLiveBytes = 2 * 4;
constexpr std::size_t kRuxBeyondBytes = 52 * 4;

char* alarmTextArea(CAMERA_MODE_STRUCT& m) { return &m.OSDAlarmText[0][0]; }

// The platform layout's bytes at a stride of one alarm text beyond a record's alarm-text area.
constexpr std::size_t kPlatformStrideFirst = 10;
constexpr std::size_t kPlatformStrideLast = 16;
constexpr std::size_t kAlarmTextStride = sizeof(CAMERA_MODE_STRUCT::OSDAlarmText[0]);
constexpr std::size_t platformStrideOffset(int mode, std::size_t j)
{
    return offsetof(CAMERA_SETTINGS_STRUCT, Mode) + std::size_t(mode) * sizeof(CAMERA_MODE_STRUCT) +
           offsetof(CAMERA_MODE_STRUCT, OSDAlarmText) + kAlarmTextStride * j;
}
// Every such byte lies inside the block, so reading them back never writes past it.
static_assert(platformStrideOffset(6, kPlatformStrideLast) < sizeof(CAMERA_SETTINGS_STRUCT));

char* platformStrideByte(CAMERA_SETTINGS_STRUCT& b, int mode, std::size_t j)
{
    return reinterpret_cast<char*>(&b) + platformStrideOffset(mode, j);
}

// First series (2 and 5 but the KRM0465): mode records 0 to 3.
template <class IO>
void firstSeriesFields(IO& io, CAMERA_SETTINGS_STRUCT& b)
{
    for (int k = 0; k <= 3; ++k) {
        CAMERA_MODE_STRUCT& m = b.Mode[k];
        io.Raw(m.ModeId, kModeNameBytes);
        for (std::int32_t* v :
             {&m.ALCLevel, &m.PeakAverage, &m.ALCSpeed, &m.Shutter, &m.DefaultShutter, &m.FixedShutter,
              &m.SensitivityUp, &m.Gain, &m.MaxGain, &m.FixedGain, &m.Lunex, &m.DayNightColor,
              &m.DayNightSwitchLevel, &m.DayNightPriority, &m.AutoBlack, &m.BlackLevel, &m.Contour, &m.ContourLevel,
              &m.DynamicNoiseReduction, &m.DynamicRange, &m.WhiteBalance, &m.ColorSpeed, &m.RGain, &m.GGain,
              &m.BGain, &m.AutoRedPaint, &m.AutoBluePaint, &m.HoldRedPaint, &m.HoldBluePaint, &m.Saturation,
              &m.BLCMode, &m.BLCLevel})
            io.Field(*v);
        io.Field(m.BLCArea);
        io.Field(m.VMDMode);
        io.Field(m.VMDAreaState);
        io.Field(m.VMDSensitivity);
        for (auto& area : m.VMDArea)
            io.Field(area);
    }
    io.Field(b.CurrentMode);
    io.Field(b.OSDFeedback);
    io.Raw(b.CameraId, kCameraIdBytes);
    for (std::int32_t* v : {&b.CameraIdPosition, &b.Synchronization, &b.VerticalPhase, &b.HorizontalPhase,
                            &b.SubCarrierPhase, &b.AlarmOutSelect, &b.AlarmOutRelay, &b.AlarmInActive,
                            &b.AlarmInAction, &b.CableCompType, &b.CableCompLevel, &b.ButtonsMode, &b.SyncIn})
        io.Field(*v);
    for (int k = 0; k <= 3; ++k) {
        io.Field(b.Mode[k].DayNightIRContrast);
        io.Field(b.Mode[k].DayNightMonoBurst);
    }
}

template <class IO>
void krm0465Fields(IO& io, CAMERA_SETTINGS_STRUCT& b)
{
    CAMERA_MODE_STRUCT& m = b.Mode[0];
    for (std::int32_t* v : {&m.ALCLevel, &m.Shutter, &m.Gain, &m.DayNightColor, &m.DayNightSwitchLevel, &m.BLCMode,
                            &m.AutoBlack, &m.VMDMode})
        io.Field(*v);
    io.Field(m.VMDAreaState);
    io.Field(m.VMDSensitivity);
    for (auto& area : m.VMDArea)
        io.Field(area);
    for (std::int32_t* v : {&m.WhiteBalance, &m.AutoRedPaint, &m.AutoBluePaint, &m.HoldRedPaint, &m.HoldBluePaint,
                            &b.OSDFeedback, &b.ButtonsMode, &b.Synchronization, &b.VerticalPhase, &b.AlarmInActive,
                            &b.AlarmInAction, &b.AlarmOutSelect, &b.AlarmOutRelay, &b.AlarmOutContact})
        io.Field(*v);
}

// Camera platform (9 and 10 but the Rux models): mode records 1 to 6.
template <class IO>
void platformFields(IO& io, CAMERA_SETTINGS_STRUCT& b)
{
    for (int k = 1; k <= 6; ++k) {
        CAMERA_MODE_STRUCT& m = b.Mode[k];
        io.Raw(m.ModeId, kModeNameBytes);
        for (std::int32_t* v :
             {&m.ALCLevel, &m.PeakAverage, &m.ALCSpeed, &m.AnalougueSystem, &m.Shutter, &m.DefaultShutter,
              &m.FixedShutter, &m.SensitivityUp, &m.Gain, &m.MaxGain, &m.FixedGain, &m.DayNightColor,
              &m.DayNightSwitchLevel, &m.DayNightPriority, &m.DayNightIRContrast, &m.DayNightMonoBurst,
              &m.WDRBLCMode, &m.AutoBlack, &m.BlackLevel, &m.Contour, &m.ContourLevel, &m.DynamicNoiseReduction,
              &m.QMXR, &m.WhiteBalance, &m.ColorSpeed, &m.RGain, &m.GGain, &m.BGain, &m.AutoRedPaint,
              &m.AutoBluePaint, &m.HoldRedPaint, &m.HoldBluePaint, &m.Saturation, &m.VMDMode})
            io.Field(*v);
        io.Field(m.VMDAreaState);
        io.Field(m.VMDSensitivity);
        for (auto& area : m.VMDArea)
            io.Field(area);
        io.Raw(alarmTextArea(m), 10);
    }
    // The platform cameras keep their button mode, camera id and OSD feedback in the "Quarn"
    // fields; the plain ones are the first series'.
    for (std::int32_t* v : {&b.Language, &b.Synchronization, &b.VerticalPhase, &b.HorizontalPhase, &b.SubCarrierPhase,
                            &b.AlarmOutSelect, &b.AlarmOutRelay, &b.AlarmInActive, &b.AlarmInAction, &b.SyncIn,
                            &b.Notch, &b.ButtonsModeQuarn, &b.CableCompType, &b.CableCompLevel, &b.ShowCameraID,
                            &b.TPGPattern, &b.TPGActivate})
        io.Field(*v);
    io.Raw(b.CameraIdQuarn, kCameraIdBytes);
    for (std::int32_t* v : {&b.CameraIdPositionQuarn, &b.DisplayModeID, &b.CameraIDBorder, &b.TickerBar,
                            &b.OSDFeedbackQuarn, &b.PrivacyZonePatterns})
        io.Field(*v);
    for (int mask = 0; mask <= 3; ++mask) {
        io.Field(b.PrivacyMask[mask]);
        io.Fields(b.PrivacyMaskOutline[mask], 4);
    }
    // Seven single bytes per mode record: the bytes 18 x j (j = 10 to 16) from the start of the
    // record's alarm-text area, which lie in the fields after it (the next record's, and for the
    // last record the common part's). The platform files have always held these bytes here, so
    // they keep their meaning: the reader puts each back where it was taken from. The alarm texts
    // themselves travel as their first 10 bytes only.
    for (int k = 1; k <= 6; ++k)
        for (std::size_t j = kPlatformStrideFirst; j <= kPlatformStrideLast; ++j)
            io.Raw(platformStrideByte(b, k, j), 1);
    for (int k = 1; k <= 6; ++k) {
        CAMERA_MODE_STRUCT& m = b.Mode[k];
        io.Field(m.DayNightSwitchLevelPhoto);
        io.Field(m.Illuminator);
        io.Field(m.IlluminatorIntensity);
    }
}

// Rux platform models (RUX-5085, KHS-5085, KJN-9095): mode records 1 to 6.
template <class IO>
void ruxFields(IO& io, CAMERA_SETTINGS_STRUCT& b, bool khs5085, bool kjn9095)
{
    for (int k = 1; k <= 6; ++k) {
        CAMERA_MODE_STRUCT& m = b.Mode[k];
        io.Raw(m.ModeId, kModeNameBytes);
        for (std::int32_t* v :
             {&m.ALCLevel, &m.ALCSpeed, &m.Shutter, &m.DefaultShutter, &m.FixedShutter, &m.Gain, &m.MaxGain,
              &m.FixedGain, &m.SensitivityUp, &m.DayNightColor, &m.DayNightSwitchLevel, &m.DayNightSwitchDelay,
              &m.DayNightPriority, &m.DayNightIRContrast, &m.IlluminatorIntensity, &m.DayNightMonoBurst,
              &m.WDRBLCMode, &m.EnhanceContrast, &m.ContourLevel, &m.NoiseReduction3D, &m.NoiseReduction2D, &m.QMXR,
              &m.WhiteBalance, &m.ColorSpeed, &m.RGain, &m.BGain, &m.Saturation})
            io.Field(*v);
        io.Raw(alarmTextArea(m), kRuxAlarmTextBytes);
        io.Field(m.VMDSensitivity[0]);
        io.Field(m.VMDAreaState);
        for (auto& area : m.VMDArea)
            io.Field(area);
        io.Field(m.ZoomStabilization);
        io.Field(m.DigitalRate);
    }
    io.Field(b.Language);
    io.Field(b.Synchronization);
    io.Field(b.VerticalPhase);
    if (!khs5085)
        for (std::int32_t* v : {&b.AlarmInActive, &b.AlarmInAction, &b.AlarmOutContact, &b.AlarmOutSelect})
            io.Field(*v);
    io.Field(b.ButtonsModeQuarn);
    if (khs5085)
        io.Field(b.Heater);
    if (!kjn9095) {
        io.Field(b.CableCompType);
        io.Field(b.CableCompLevel);
    }
    io.Field(b.ShowCameraID);
    io.Field(b.TPGPattern);
    io.Field(b.TPGActivate);
    io.Raw(b.CameraIdQuarn, kCameraIdBytes);
    for (std::int32_t* v : {&b.CameraIdPositionQuarn, &b.DisplayModeID, &b.CameraIDBorder, &b.TickerBar})
        io.Field(*v);
    // The four privacy runs of the Rux layout. Each starts at entry 7 of its array and runs on into
    // the array after it, so the file holds patterns 7-14, mosaics 0-14, masks 0-14, the first
    // seven coordinates of mask 0 and the outlines of masks 7-14. The words the last run took
    // from the live readings and from beyond the block carry nothing and are written as zeros.
    constexpr int tail = kCameraPrivacyMasks - kRuxRunStart;
    io.Fields(b.PrivacyZonePatternsArea + kRuxRunStart, tail);
    io.Fields(b.PrivacyMosaic, kRuxRunStart);
    io.Fields(b.PrivacyMask + kRuxRunStart, tail);
    io.Fields(b.PrivacyMaskOutline[0], kRuxRunStart);
    io.Fields(b.PrivacyMosaic + kRuxRunStart, tail);
    io.Fields(b.PrivacyMask, kRuxRunStart);
    for (int mask = kRuxRunStart; mask < kCameraPrivacyMasks; ++mask)
        io.Field(b.PrivacyMaskOutline[mask]);
    io.Gap(kRuxLiveBytes);
    io.Field(b.CombiFlip);
    io.Field(b.Heater);
    io.Gap(kRuxBeyondBytes);
}

template <class Fn>
void forEachText(CAMERA_SETTINGS_STRUCT& b, Fn fn)
{
    for (CAMERA_MODE_STRUCT& m : b.Mode) {
        fn(m.ModeId, sizeof m.ModeId);
        for (auto& text : m.OSDAlarmText)
            fn(text, sizeof text);
    }
    fn(b.CameraId, sizeof b.CameraId);
    fn(b.CameraIdQuarn, sizeof b.CameraIdQuarn);
}

enum class Layout { FirstSeries, Krm0465, Platform, Rux };

Layout layoutOf(const ConfigFileLayout& file)
{
    if (file.deviceType == 9 || file.deviceType == 10)
        return session::IsRux5085FamilyModel(file.deviceType, file.model) ? Layout::Rux : Layout::Platform;
    return session::IsModelKrm0465(file.deviceType, file.model) ? Layout::Krm0465 : Layout::FirstSeries;
}

template <class IO>
void cameraFields(IO& io, CAMERA_SETTINGS_STRUCT& b, const ConfigFileLayout& file)
{
    switch (layoutOf(file)) {
    case Layout::FirstSeries: firstSeriesFields(io, b); break;
    case Layout::Krm0465: krm0465Fields(io, b); break;
    case Layout::Platform: platformFields(io, b); break;
    case Layout::Rux:
        ruxFields(io, b, session::IsModelKhs5085(file.deviceType, file.model),
                  session::IsModelKjn9095(file.deviceType, file.model));
        break;
    }
}

// The first series and the platform cameras end with the alarm-output contact when the camera
// has one. It is always written, and read when the file holds it: a file tells by its length.
bool endsWithAlarmContact(Layout layout) { return layout == Layout::FirstSeries || layout == Layout::Platform; }

void writeCamera(CConfigFileWriter& out, const CONFIG_SETTINGS_AREA& area, const ConfigFileLayout& file)
{
    CAMERA_SETTINGS_STRUCT block = area.Camera;
    forEachText(block, configfile::TerminateTextField);
    cameraFields(out, block, file);
    if (endsWithAlarmContact(layoutOf(file)))
        out.Int(block.AlarmOutContact);
}

bool readCamera(CConfigFileReader& in, CONFIG_SETTINGS_AREA& area, const ConfigFileLayout& file)
{
    CAMERA_SETTINGS_STRUCT& block = area.Camera;
    cameraFields(in, block, file);
    if (endsWithAlarmContact(layoutOf(file)) && in.Remaining() == 4)
        in.Int(block.AlarmOutContact);
    forEachText(block, configfile::TerminateTextField);
    return in.Ok();
}

// What a camera file holds of the settings the uploads send. The platform layout holds neither
// the BLC level nor the BLC window of a mode, and of its alarm text only 10 characters; the Rux
// layout lacks the outlines and patterns of masks 0 to 6 and the end of a mode's alarm texts; the
// first series' mode records lack the day/night extras of the later models. The plain values are
// named by their records, the texts, windows, areas and masks here; the file tells which it held.
constexpr std::size_t kModeNameChars = kModeNameBytes;
constexpr std::size_t kCameraIdChars = kCameraIdBytes;
constexpr std::size_t kAlarmTextChars = sizeof(CAMERA_MODE_STRUCT::OSDAlarmText[0]) - 1;

void cameraGaps(ConfigFileGaps& gaps, const ConfigFileLayout& file)
{
    using camera::Key;
    namespace sel = CameraSelect;
    CAMERA_SETTINGS_STRUCT& b = gaps.Area().Camera;
    filegaps::NoteRecords(gaps, camera::kSettings, b, [](const CameraRecord& r, int index) {
        if (!r.field || (r.Indexed() && r.count != kCameraModeRecords))
            return -1;  // the texts, windows, areas and masks, below
        return r.count == kCameraModeRecords ? sel::ModeFlag(index, r.select) : r.select;
    });
    const auto name = [](Key key) { return filegaps::NameOf(camera::Record(key)); };
    // The Rux cameras send all four alarm texts of a mode under one flag, the others the first.
    const bool rux = layoutOf(file) == Layout::Rux;
    const int alarmTexts = rux ? kCameraMotionAreas : 1;
    for (int k = 0; k < kCameraModeRecords; ++k) {
        CAMERA_MODE_STRUCT& m = b.Mode[k];
        gaps.Text(sel::ModeFlag(k, sel::ModeId), m.ModeId, kModeNameChars, name(Key::ModeId));
        gaps.Field(sel::ModeFlag(k, sel::BLCArea), m.BLCArea, name(Key::BLCArea));
        for (int a = 0; a < kCameraMotionAreas; ++a) {
            gaps.Field(sel::ModeFlag(k, sel::VMDAreaState + a), m.VMDAreaState[a], name(Key::VMDAreaState));
            gaps.Field(sel::ModeFlag(k, sel::VMDSensitivity + a), m.VMDSensitivity[a], name(Key::VMDSensitivity));
            gaps.Field(sel::ModeFlag(k, sel::VMDArea + a), m.VMDArea[a], name(Key::VMDArea));
        }
        bool textsHeld = true;
        for (int t = 0; t < alarmTexts; ++t) {
            textsHeld = textsHeld && gaps.HoldsText(m.OSDAlarmText[t], kAlarmTextChars);
            gaps.Bytes(sel::ModeFlag(k, sel::OSDAlarmText), m.OSDAlarmText[t], kAlarmTextChars);
        }
        gaps.Note(sel::ModeFlag(k, sel::OSDAlarmText), textsHeld, name(Key::OSDAlarmText));
    }
    gaps.Text(sel::CameraId, b.CameraId, kCameraIdChars, name(Key::CameraId));
    // The platform cameras' own members of the common settings.
    gaps.Text(sel::CameraIdQuarn, b.CameraIdQuarn, kCameraIdChars, name(Key::CameraId));
    gaps.Field(sel::CameraIdPositionQuarn, b.CameraIdPositionQuarn, name(Key::CameraIdPosition));
    gaps.Field(sel::ButtonsModeQuarn, b.ButtonsModeQuarn, name(Key::ButtonsMode));
    gaps.Field(sel::OSDFeedbackQuarn, b.OSDFeedbackQuarn, name(Key::OSDFeedback));
    // The privacy masks (32-bit flags, four bytes a mask); the Rux cameras send an outline's four
    // corners, the others its rectangle (the first four values).
    const std::size_t outlineBytes = (rux ? 8 : 4) * sizeof(std::int32_t);
    for (int mask = 0; mask < kCameraPrivacyMasks; ++mask) {
        gaps.Field(sel::PrivacyMask + 4 * mask, b.PrivacyMask[mask], name(Key::PrivacyMask));
        gaps.Field(sel::PrivacyZonePatternsArea + 4 * mask, b.PrivacyZonePatternsArea[mask],
                   name(Key::PrivacyZonePatternsArea));
        gaps.Field(sel::PrivacyMaskOutline + 4 * mask, b.PrivacyMaskOutline[mask], outlineBytes,
                   name(Key::PrivacyMaskOutline));
    }
    gaps.Field(sel::PrivacyMosaic, b.PrivacyMosaic, name(Key::PrivacyMosaic));
}

const ConfigFileBlockCodec kCameraBlock{writeCamera, readCamera, cameraGaps};

} // namespace

void RegisterFixedCameraFileBlock(CDeviceRegistry& registry) { registry.RegisterBlock({2, 5, 9, 10}, &kCameraBlock); }
