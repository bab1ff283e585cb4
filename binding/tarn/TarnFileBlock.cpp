#include "binding/tarn/TarnFileBlock.h"

#include "binding/common/FileGapRecords.h"
#include "binding/tarn/TarnSteps.h"
#include "session/ConfigFile.h"
#include "session/DeviceRegistry.h"
#include "session/ModelClasses.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Version-1 files held the titles with 16 characters and a zero; the block's rows are 21 bytes
// now. The version-1 lengths that select the layouts (3563, 3567 ...) hold for 17-byte titles.
constexpr std::size_t kVersion1TitleBytes = 17;
constexpr std::size_t kTitlePrefixBytes = 4;
constexpr std::size_t kPrivacyDataHead = tarn::kMaskDataSize;  // 46 of 48 bytes
constexpr std::size_t kPrivacyDataTail = tarn::kPrivacyMaskDataSize - tarn::kMaskDataSize;

// What a dome layout holds beyond the rows every layout has.
struct DomeRows
{
    std::size_t titleBytes = tarn::kTitleSize;
    bool shutterMode = true;         // row 2
    bool cropFreezeAudio = true;     // CropVideo, Pre-Comp, FreezeFrame, AudioVarrel
    bool version1DExtras = true;     // WideDynamicRange, SeekroSensitivity, rows 10 and 17
    bool currentExtras = true;       // rows 18 and 19
};

DomeRows rowsOf(TarnVersion1Layout layout)
{
    DomeRows rows;
    rows.titleBytes = kVersion1TitleBytes;
    rows.currentExtras = false;
    switch (layout) {
    case TarnVersion1Layout::A: rows.cropFreezeAudio = false; [[fallthrough]];
    case TarnVersion1Layout::B: rows.shutterMode = false; [[fallthrough]];
    case TarnVersion1Layout::C: rows.version1DExtras = false; break;
    default: break;
    }
    return rows;
}

int sceneCount(const ConfigFileLayout& file)
{
    return session::IsHolmZ41TesselType(file.deviceType) ? tarn::kVezododScenes : tarn::kScenes;
}

template <class IO>
void alarmFields(IO& io, TARN_SETTINGS_STRUCT& b)
{
    io.Field(b.InputAlarmType);
    io.Field(b.InputAlarmData);
    io.Field(b.OutputAlarmType);
    io.Field(b.OutputAlarmData);
    io.Field(b.AlarmRuleEnabled);
    io.Field(b.AlarmRuleInputs);
    io.Field(b.AlarmRuleOutputs);
    for (auto& periods : b.AlarmRuleOutputPeriod)
        io.Field(periods);
}

// The custom tour: the period, the slot count, the slots. A count from a file must fit the
// slots, or the file is refused.
template <class IO>
void customTourFields(IO& io, TARN_SETTINGS_STRUCT& b)
{
    io.Field(b.CustomTourPeriod);
    std::int32_t count = b.CustomTourCount;
    if constexpr (!IO::kReading)
        count = count < 0 ? 0 : (count > tarn::kCustomTourSlots ? tarn::kCustomTourSlots : count);
    io.Field(count);
    if constexpr (IO::kReading) {
        if (!io.Ok())
            return;
        if (count < 0 || count > tarn::kCustomTourSlots) {
            CString reason;
            reason.Format("the custom tour has %d slots; a tour has at most %d", int(count), tarn::kCustomTourSlots);
            io.Fail(reason);
            return;
        }
        b.CustomTourCount = count;
    }
    io.Fields(b.CustomTourSlot, count);
}

template <class IO>
void titles(IO& io, char (*rows)[tarn::kTitleSize], int count, std::size_t bytes)
{
    for (int i = 0; i < count; ++i)
        io.Raw(rows[i], bytes);
}

template <class IO>
void domeFields(IO& io, TARN_SETTINGS_STRUCT& b, const ConfigFileLayout& file, const DomeRows& rows)
{
    const int scenes = sceneCount(file);
    const bool tessel = session::IsHolmZ41TesselType(file.deviceType);
    for (std::int32_t* v : {&b.WhiteBalance, &b.GainControl, &b.MaxGainLevel, &b.Sharpness, &b.SyncMode,
                            &b.LineLockDelay})
        io.Field(*v);
    if (rows.shutterMode)
        io.Field(b.ShutterMode);
    for (std::int32_t* v : {&b.Shutter, &b.NightMode, &b.NightModeThreshold, &b.NightModeColor, &b.Stabilization,
                            &b.BackLightComp})
        io.Field(*v);
    if (rows.version1DExtras)
        io.Field(b.WideDynamicRange);
    io.Field(b.AutoSlowShutterMin);
    if (rows.cropFreezeAudio) {
        io.Field(b.CropVideo);
        io.Field(b.PreComp);
    }
    for (std::int32_t* v : {&b.AutoFocus, &b.AutoIris, &b.AutoIrisLevel, &b.IrisSpeed, &b.FocusSpeed,
                            &b.MaxZoomSpeed, &b.DigitalZoom, &b.ZoomPolarity, &b.FocusPolarity, &b.IrisPolarity,
                            &b.AutoPanSpeed, &b.TourPeriod, &b.PTZFixedSpeed, &b.Inactivity, &b.InactivityPeriod,
                            &b.Swivex, &b.Tracker, &b.TrackerCommunication, &b.CameraHeight})
        io.Field(*v);
    if (rows.version1DExtras)
        io.Field(b.SeekroSensitivity);
    if (rows.cropFreezeAudio)
        io.Field(b.FreezeFrame);
    for (std::int32_t* v : {&b.TitleOSD, &b.CameraOSD, &b.Language, &b.DisplayPosition, &b.OSDBrightness,
                            &b.Orientation})
        io.Field(*v);
    if (rows.version1DExtras) {
        io.Field(b.CustomLanguage);
        io.Raw(b.CustomLanguageName, sizeof b.CustomLanguageName);
    }
    titles(io, b.SceneTitle, scenes, rows.titleBytes);
    io.Fields(b.SceneInTour, scenes);
    titles(io, b.SectorTitle, tarn::kSectors, rows.titleBytes);
    if (!tessel)
        io.Field(b.SectorBlanking);
    customTourFields(io, b);
    alarmFields(io, b);
    for (std::int32_t* v : {&b.Password, &b.Address, &b.BaudRate, &b.AutoBaud})
        io.Field(*v);
    if (rows.cropFreezeAudio)
        io.Field(b.AudioVarrel);
    if (rows.version1DExtras) {
        io.Field(b.SeekroTimeout);
        io.Field(b.SeekroTimeoutPeriod);
    }
    if (!rows.currentExtras)
        return;
    titles(io, b.SceneTitle, scenes, kTitlePrefixBytes);
    titles(io, b.SectorTitle, tarn::kSectors, kTitlePrefixBytes);
    for (std::int32_t* v :
         {&b.RGain, &b.BGain, &b.Wiper, &b.WiperWasher, &b.Washer, &b.Illuminator, &b.IRFocusCorrection,
          &b.AlarmInputOutputNumber, &b.MultiAlarmIOSupprt, &b.IlluminatorSetup, &b.ThermalImage, &b.Brightness,
          &b.HolmContrast, &b.SpotMeterDisplay, &b.DisplayTestPattern, &b.ThermalAddress, &b.SecondaryVideoChannel,
          &b.AGCType, &b.NoiseReductionMode, &b.NoiseReductionLevel})
        io.Field(*v);
}

template <class IO>
void fixedCameraFields(IO& io, TARN_SETTINGS_STRUCT& b)
{
    for (std::int32_t* v :
         {&b.WhiteBalance, &b.GainControl, &b.MaxGainLevel, &b.Sharpness, &b.SyncMode, &b.LineLockDelay, &b.Shutter,
          &b.NightMode, &b.NightModeThreshold, &b.NightModeColor, &b.Stabilization, &b.BackLightComp,
          &b.AutoSlowShutterMin, &b.CropVideo, &b.PreComp, &b.CameraHeight, &b.FreezeFrame, &b.TitleOSD,
          &b.CameraOSD, &b.Language, &b.DisplayPosition, &b.OSDBrightness})
        io.Field(*v);
    alarmFields(io, b);
    for (std::int32_t* v : {&b.Password, &b.Address, &b.BaudRate, &b.AutoBaud, &b.AudioVarrel})
        io.Field(*v);
    // The fixed-camera part: "Shutter" of these models lives in ShutterMode, "Sharpness" and
    // "NightModeThreshold" in their camera twins.
    for (std::int32_t* v : {&b.FixedGain, &b.ALCLevel, &b.ShutterMode, &b.SensitivityUp, &b.CameraSharpness,
                            &b.Lunex, &b.CameraNightModeThreshold, &b.DynamicNoiseReduction, &b.DynamicRange})
        io.Field(*v);
}

// Privacy-mask settings shared by both migration blocks (items 2 and 3).
template <class IO>
void privacyMaskFields(IO& io, TARN_SETTINGS_STRUCT& b)
{
    io.Field(b.PrivacyMaskHeight);
    io.Field(b.PrivacyMaskPanPosition);
    io.Field(b.PrivacyMaskPanPosWideAngle);
    io.Field(b.PrivacyMaskStored);
    io.Field(b.PrivacyMaskStyle);
    io.Field(b.PrivacyMaskTiltPosition);
    io.Field(b.PrivacyMaskTiltPosWideAngle);
    io.Field(b.PrivacyMaskWidth);
    io.Field(b.PrivacyMaskZoomPosition);
    for (auto& record : b.PrivacyMaskData)
        io.Raw(record, kPrivacyDataHead);
}

// A recorded tour: the record count, the starting position, the records. A count from a file must
// fit the bytes that follow, or the file is refused before anything is allocated.
template <class IO>
void tourFields(IO& io, unsigned char* start, std::vector<std::array<unsigned char, kTourRecordSize>>& records)
{
    std::int32_t count = std::int32_t(records.size());
    io.Field(count);
    io.Raw(start, tarn::kPositionSize);
    if constexpr (IO::kReading) {
        if (!io.Ok())
            return;
        if (count < 0 || std::size_t(count) > io.Remaining() / kTourRecordSize) {
            CString reason;
            reason.Format("a tour of %d positions does not fit the file", int(count));
            io.Fail(reason);
            return;
        }
        records.resize(std::size_t(count));
    }
    for (auto& record : records)
        io.Raw(record.data(), kTourRecordSize);
}

template <class IO>
void domeMigrationFields(IO& io, TARN_SETTINGS_STRUCT& b, MigrationTours& tours, const ConfigFileLayout& file)
{
    const int scenes = sceneCount(file);
    const bool tessel = session::IsHolmZ41TesselType(file.deviceType);
    titles(io, b.SceneTitle, scenes, tarn::kTitleSize);
    for (std::int32_t* run : {b.SceneInTour, b.SceneStored, b.ScenePanPosition, b.SceneTiltPosition,
                              b.SceneZoomPosition, b.SceneGainSetting, b.SceneBLC, b.SceneManualFocus, b.SceneVCAMode,
                              b.SceneROI, b.SceneFocusPosition})
        io.Fields(run, scenes);
    privacyMaskFields(io, b);
    io.Field(b.VirtualMaskStored);
    for (auto& record : b.VirtualMaskData)
        io.Raw(record, sizeof record);
    io.Field(b.ROIStored);
    for (auto& record : b.ROIData)
        io.Raw(record, sizeof record);
    tourFields(io, b.TourAStartingPosition, tours.a);
    tourFields(io, b.TourBStartingPosition, tours.b);
    io.Raw(b.AutoPanLeftLimit, sizeof b.AutoPanLeftLimit);
    io.Raw(b.AutoPanRightLimit, sizeof b.AutoPanRightLimit);
    for (auto& record : b.PrivacyMaskData)
        io.Raw(record + kPrivacyDataHead, kPrivacyDataTail);
    titles(io, b.SectorTitle, tarn::kSectors, tarn::kTitleSize);
    if (!tessel)
        io.Field(b.SectorBlanking);
    io.Fields(b.SceneIrisPosition, scenes);
    domeFields(io, b, file, DomeRows{});
    titles(io, b.SceneTitle, scenes, kTitlePrefixBytes);
    titles(io, b.SectorTitle, tarn::kSectors, kTitlePrefixBytes);
}

// The fixed cameras' migration block. Its 48-byte windows over the virtual masks repeated the
// first two bytes of the next record, which the reader then read again from the next window; the
// repeated bytes carry the last two bytes of each privacy-mask record instead, which the block
// would otherwise lose.
template <class IO>
void fixedMigrationFields(IO& io, TARN_SETTINGS_STRUCT& b)
{
    privacyMaskFields(io, b);
    io.Field(b.VirtualMaskStored);
    for (int i = 0; i < tarn::kVirtualMasks; ++i) {
        io.Raw(b.VirtualMaskData[i], tarn::kMaskDataSize);
        io.Raw(b.PrivacyMaskData[i] + kPrivacyDataHead, kPrivacyDataTail);
    }
    fixedCameraFields(io, b);
}

template <class Fn>
void forEachText(TARN_SETTINGS_STRUCT& b, Fn fn)
{
    for (auto& title : b.SceneTitle)
        fn(title, sizeof title);
    for (auto& title : b.SectorTitle)
        fn(title, sizeof title);
    fn(b.CustomLanguageName, sizeof b.CustomLanguageName);
}

bool isFixedCamera(const ConfigFileLayout& file)
{
    return session::IsTarnFixedCameraModel(file.deviceType, file.model);
}

void writeTarn(CConfigFileWriter& out, const CONFIG_SETTINGS_AREA& area, const ConfigFileLayout& file)
{
    TARN_SETTINGS_STRUCT block = area.Tarn;
    forEachText(block, configfile::TerminateTextField);
    if (isFixedCamera(file))
        fixedCameraFields(out, block);
    else
        domeFields(out, block, file, DomeRows{});
}

// What a dome can hold in each setting of a version-1 dome file: the register's range (its
// registers are unsigned, so nothing below 0, the value of a cleared block) up to the highest value
// any list, slider or default of the family gives for it (a language code up to 25, a maximum zoom
// speed up to 7). A setting nothing bounds may hold any 16-bit register value. The ranges serve one
// purpose: to tell a file's own layout from another layout that reads the same bytes whole, in
// which each setting takes its neighbour's value.
struct ValueRange
{
    std::int32_t minimum;
    std::int32_t maximum;
};
constexpr ValueRange kRegisterValue{-32768, 65535};
constexpr ValueRange kOnOff{0, 1};
constexpr ValueRange kPeriod{0, 15};  // the sixteen periods of the PTZ settings

struct RangedFields
{
    const std::int32_t* first;
    int count;
    ValueRange range;
    const char* name;
};

std::vector<RangedFields> version1Ranges(const TARN_SETTINGS_STRUCT& b, int scenes)
{
    std::vector<RangedFields> out = {
        {&b.WhiteBalance, 1, {0, 8}, "White Balance"},
        {&b.GainControl, 1, kOnOff, "Gain Control"},
        {&b.MaxGainLevel, 1, {0, 6}, "Max Gain Level"},
        {&b.Sharpness, 1, {0, 16}, "Sharpness"},
        {&b.SyncMode, 1, kOnOff, "Sync Mode"},
        {&b.LineLockDelay, 1, {0, 359}, "Line Lock Delay"},
        {&b.ShutterMode, 1, {0, 3}, "Shutter Mode"},
        {&b.Shutter, 1, {0, 10000}, "Shutter"},
        {&b.NightMode, 1, {0, 2}, "Night Mode"},
        {&b.NightModeThreshold, 1, {0, 55}, "Night Mode Threshold"},
        {&b.NightModeColor, 1, kOnOff, "Night Mode Color"},
        {&b.Stabilization, 1, kOnOff, "Stabilization"},
        {&b.BackLightComp, 1, kOnOff, "Backlight Comp"},
        {&b.WideDynamicRange, 1, kOnOff, "Wide Dynamic Range"},
        {&b.AutoSlowShutterMin, 1, {0, 30}, "Auto SensUP Max"},
        {&b.PreComp, 1, {0, 10}, "Pre-Comp"},
        {&b.AutoFocus, 1, {0, 2}, "Auto Focus"},
        {&b.AutoIris, 1, kOnOff, "Auto Iris"},
        {&b.AutoIrisLevel, 1, {0, 15}, "Auto Iris Level"},
        {&b.IrisSpeed, 1, {0, 10}, "Iris Speed"},
        {&b.FocusSpeed, 1, {0, 8}, "Focus Speed"},
        {&b.MaxZoomSpeed, 1, {0, 7}, "Max Zoom Speed"},
        {&b.DigitalZoom, 1, kOnOff, "Digital Zoom"},
        {&b.ZoomPolarity, 1, {0, 2}, "Zoom Polarity"},
        {&b.FocusPolarity, 1, {0, 2}, "Focus Polarity"},
        {&b.IrisPolarity, 1, {0, 2}, "Iris Polarity"},
        {&b.AutoPanSpeed, 1, {0, 60}, "Auto Pan Speed"},
        {&b.TourPeriod, 1, kPeriod, "Tour Period"},
        {&b.PTZFixedSpeed, 1, {0, 15}, "PTZ Fixed Speed"},
        {&b.Inactivity, 1, {0, 2}, "Inactivity"},
        {&b.InactivityPeriod, 1, kPeriod, "Inactivity Period"},
        {&b.Swivex, 1, kOnOff, "Swivex"},
        {&b.Tracker, 1, kOnOff, "Tracker"},
        {&b.CameraHeight, 1, {0, 100}, "Camera Height"},
        {&b.SeekroSensitivity, 1, {0, 20}, "Seekro Sensitivity"},
        {&b.FreezeFrame, 1, kOnOff, "Freeze Frame"},
        {&b.TitleOSD, 1, {0, 2}, "Title OSD"},
        {&b.CameraOSD, 1, kOnOff, "Camera OSD"},
        {&b.Language, 1, {0, 25}, "Language"},
        {&b.DisplayPosition, 1, {0, 16}, "Display Position"},
        {&b.OSDBrightness, 1, {0, 10}, "OSD Brightness"},
        {&b.Orientation, 1, {0, 2}, "Orientation"},
        {b.SceneInTour, scenes, kOnOff, "Preposition in Tour"},
        {b.SectorBlanking, tarn::kSectors, kOnOff, "Sector Blanking"},
        {&b.CustomTourPeriod, 1, kPeriod, "Custom Tour Period"},
        {b.CustomTourSlot, tarn::kCustomTourSlots, {1, scenes}, "Custom Tour"},
        {b.InputAlarmType, tarn::kAlarmInputs, {0, 16}, "Alarm Input Type"},
        {b.OutputAlarmType, tarn::kAlarmInputs, {0, 10}, "Alarm Output Type"},
        {b.AlarmRuleEnabled, tarn::kAlarmRules, kOnOff, "Alarm Rule Enabled"},
        {b.AlarmRuleInputs, tarn::kAlarmRules, {0, 65535}, "Alarm Rule Inputs"},
        {b.AlarmRuleOutputs, tarn::kAlarmRules, {0, 65535}, "Alarm Rule Outputs"},
        {&b.BaudRate, 1, {0, 5}, "Baud Rate"},
        {&b.AutoBaud, 1, kOnOff, "AutoBaud"},
        {&b.AudioVarrel, 1, kOnOff, "Varrel/Audio"},
        {&b.SeekroTimeout, 1, kOnOff, "Seekro Timeout"},
        {&b.SeekroTimeoutPeriod, 1, {0, 10}, "Seekro Timeout Period"},
    };
    for (const auto& periods : b.AlarmRuleOutputPeriod)
        out.push_back({periods, tarn::kRuleOutputPeriods, {0, tarn::kEmptyRulePeriod}, "Alarm Rule Output Period"});
    return out;
}

// Walks the fields a layout holds, as the reader and the writer do, and finds the first field a
// dome cannot hold: a value outside its setting's range, a custom-tour slot that repeats a scene,
// a title that is not text (printable characters, then the zero that ends it, zeros to the end of
// its field).
class RangeWalk
{
public:
    static constexpr bool kReading = false;

    RangeWalk(const TARN_SETTINGS_STRUCT& b, const ConfigFileLayout& file)
        : m_block(b), m_ranges(version1Ranges(b, sceneCount(file)))
    {
    }

    void Field(std::int32_t& value) { Fields(&value, 1); }
    template <std::size_t N>
    void Field(std::int32_t (&values)[N])
    {
        Fields(values, int(N));
    }
    void Fields(const std::int32_t* values, int count)
    {
        for (int i = 0; i < count && m_outside.IsEmpty(); ++i) {
            const RangedFields* r = rangeOf(values + i);
            const ValueRange range = r ? r->range : kRegisterValue;
            if (values[i] < range.minimum || values[i] > range.maximum)
                m_outside.Format("%s %d", r ? r->name : "a setting", int(values[i]));
        }
        if (values == m_block.CustomTourSlot && m_outside.IsEmpty()) {
            for (int i = 0; i < count && m_outside.IsEmpty(); ++i)
                for (int j = 0; j < i; ++j)
                    if (values[i] == values[j]) {
                        m_outside.Format("the custom tour's scene %d twice", int(values[i]));
                        break;
                    }
        }
    }
    void Raw(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        const auto* scenes = reinterpret_cast<const unsigned char*>(m_block.SceneTitle);
        const auto* sectors = reinterpret_cast<const unsigned char*>(m_block.SectorTitle);
        const bool scene = bytes >= scenes && bytes < scenes + sizeof m_block.SceneTitle;
        const bool sector = bytes >= sectors && bytes < sectors + sizeof m_block.SectorTitle;
        const bool language = data == m_block.CustomLanguageName;
        if (!m_outside.IsEmpty() || !(scene || sector || language) || IsText(bytes, size))
            return;
        if (language)
            m_outside = "a custom language name that is no text";
        else
            m_outside.Format("a %s title (%d) that is no text", scene ? "preposition" : "sector",
                             int((bytes - (scene ? scenes : sectors)) / tarn::kTitleSize) + 1);
    }
    bool Ok() const { return true; }

    bool AllWithin() const { return m_outside.IsEmpty(); }
    // The first setting outside its range with its value ("Night Mode 250"); empty: none.
    const CString& Outside() const { return m_outside; }

private:
    // Printable characters, the zero that ends them, zeros to the end of the field.
    static bool IsText(const unsigned char* bytes, std::size_t size)
    {
        std::size_t end = 0;
        while (end < size && bytes[end] != 0) {
            const unsigned char c = bytes[end];
            if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0))
                return false;
            ++end;
        }
        if (end == size)
            return false;
        for (std::size_t i = end; i < size; ++i)
            if (bytes[i] != 0)
                return false;
        return true;
    }

    const RangedFields* rangeOf(const std::int32_t* field) const
    {
        for (const RangedFields& r : m_ranges)
            if (field >= r.first && field < r.first + r.count)
                return &r;
        return nullptr;
    }

    const TARN_SETTINGS_STRUCT& m_block;
    std::vector<RangedFields> m_ranges;
    CString m_outside;
};

const char* layoutName(TarnVersion1Layout layout)
{
    switch (layout) {
    case TarnVersion1Layout::A: return "1A";
    case TarnVersion1Layout::B: return "1B";
    case TarnVersion1Layout::C: return "1C";
    case TarnVersion1Layout::D: return "1D";
    default: break;
    }
    return "?";
}

// The version-1 layouts differ in rows before the custom tour, whose slots add 4 bytes each: the
// file's length names the layout of a file without tour slots only, and a file with slots may be
// as long as one of another layout (a 1B file with c slots as a 1C file with c - 1, a 1A file with
// n slots as a 1B file with n - 4). Every layout is tried; a layout that reads the file to its end
// is a reading, and a reading is sound when every value lies within its setting's range. The one
// sound reading is taken. A file with no sound reading is refused, naming the setting that lies
// outside (a damaged file that another layout reads whole would load every setting shifted into
// its neighbour's field); so is a file with more than one: a guess would do the same.
bool readVersion1Dome(CConfigFileReader& in, TARN_SETTINGS_STRUCT& block, const ConfigFileLayout& file)
{
    struct Reading
    {
        TarnVersion1Layout layout;
        std::unique_ptr<TARN_SETTINGS_STRUCT> block;
        CConfigFileReader end;
    };
    std::vector<Reading> whole;
    CString lengths;  // what each layout would have read: the file's length by its own counts
    const std::size_t blockStart = file.fileLength - in.Remaining();
    for (TarnVersion1Layout layout : {TarnVersion1Layout::A, TarnVersion1Layout::B, TarnVersion1Layout::C,
                                      TarnVersion1Layout::D}) {
        CConfigFileReader trial = in;
        auto candidate = std::make_unique<TARN_SETTINGS_STRUCT>(block);
        domeFields(trial, *candidate, file, rowsOf(layout));
        if (trial.Ok() && trial.Remaining() == 0) {
            whole.push_back({layout, std::move(candidate), trial});
            continue;
        }
        if (!lengths.IsEmpty())
            lengths += "; ";
        if (!trial.Ok() && trial.Error().Find("custom tour") >= 0) {
            lengths.AppendFormat("layout %s: %s", layoutName(layout), static_cast<const char*>(trial.Error()));
            continue;
        }
        // The length the layout needs with the slot count it read.
        CConfigFileWriter expected;
        domeFields(expected, *candidate, file, rowsOf(layout));
        lengths.AppendFormat("layout %s expects %u bytes with the %d custom-tour slots it reads", layoutName(layout),
                             unsigned(blockStart + expected.Data().size()), int(candidate->CustomTourCount));
    }
    if (whole.empty()) {
        CString reason;
        reason.Format("a version-1 Tarn file of %u bytes has no known layout (", unsigned(file.fileLength));
        in.Fail(reason + lengths + "); nothing was loaded");
        return false;
    }
    std::vector<Reading> sound;
    CString outside;
    for (Reading& reading : whole) {
        RangeWalk walk(*reading.block, file);
        domeFields(walk, *reading.block, file, rowsOf(reading.layout));
        if (walk.AllWithin()) {
            sound.push_back(std::move(reading));
        } else {
            if (!outside.IsEmpty())
                outside += "; ";
            outside.AppendFormat("read as layout %s it holds %s", layoutName(reading.layout),
                                 static_cast<const char*>(walk.Outside()));
        }
    }
    if (sound.size() > 1) {
        in.Fail("it matches more than one layout of an older version of the configuration file, so it "
                "cannot be read safely; nothing was loaded");
        return false;
    }
    if (sound.empty()) {
        in.Fail("it holds a value no dome holds (" + outside +
                "), so it is damaged or of no known layout of an older version; nothing was loaded");
        return false;
    }
    block = *sound.front().block;
    in = sound.front().end;
    return true;
}

bool readTarn(CConfigFileReader& in, CONFIG_SETTINGS_AREA& area, const ConfigFileLayout& file)
{
    TARN_SETTINGS_STRUCT& block = area.Tarn;
    if (isFixedCamera(file)) {
        fixedCameraFields(in, block);
    } else if (file.version >= 2) {
        domeFields(in, block, file, DomeRows{});
    } else if (!readVersion1Dome(in, block, file)) {
        return false;
    }
    forEachText(block, configfile::TerminateTextField);
    return in.Ok();
}

void writeMigration(CConfigFileWriter& out, const CONFIG_SETTINGS_AREA& area, const MigrationTours& tours,
                    const ConfigFileLayout& file)
{
    TARN_SETTINGS_STRUCT block = area.Tarn;
    forEachText(block, configfile::TerminateTextField);
    MigrationTours copy = tours;
    if (isFixedCamera(file))
        fixedMigrationFields(out, block);
    else
        domeMigrationFields(out, block, copy, file);
}

bool readMigration(CConfigFileReader& in, CONFIG_SETTINGS_AREA& area, MigrationTours& tours,
                   const ConfigFileLayout& file)
{
    TARN_SETTINGS_STRUCT& block = area.Tarn;
    tours.a.clear();
    tours.b.clear();
    if (isFixedCamera(file))
        fixedMigrationFields(in, block);
    else
        domeMigrationFields(in, block, tours, file);
    forEachText(block, configfile::TerminateTextField);
    return in.Ok();
}

// What a Tarn file holds of the settings the uploads send: the dome's version-1 layouts lack the
// later rows, the fixed cameras' layout the wide dynamic range, the tracking sensitivity and the
// motion detection. Every setting with a Select flag is named by its record; the file tells which
// it held.
void tarnGaps(ConfigFileGaps& gaps, const ConfigFileLayout&)
{
    TARN_SETTINGS_STRUCT& b = gaps.Area().Tarn;
    filegaps::NoteRecords(gaps, tarn::kSettings, b);
    filegaps::NoteRecords(gaps, tarn::kOptions, b);
    // The settings whose records carry no field of their own.
    const auto name = [](tarn::OptionKey key) { return filegaps::NameOf(tarn::Option(key)); };
    for (int i = 0; i < tarn::kScenes; ++i) {
        gaps.Text(TarnFlag::SceneTitle + i, b.SceneTitle[i], tarn::kTitleSize - 1, name(tarn::OptionKey::SceneTitle));
        gaps.Field(TarnFlag::SceneInTour + i, b.SceneInTour[i], name(tarn::OptionKey::SceneInTour));
    }
    for (int i = 0; i < tarn::kSectors; ++i) {
        gaps.Text(TarnFlag::SectorTitle + i, b.SectorTitle[i], tarn::kTitleSize - 1, name(tarn::OptionKey::SectorTitle));
        gaps.Field(TarnFlag::SectorBlanking + i, b.SectorBlanking[i], name(tarn::OptionKey::SectorBlanking));
    }
    for (int k = 0; k < tarn::kAlarmRules; ++k)
        gaps.Field(TarnFlag::AlarmRuleOutputPeriod + k, b.AlarmRuleOutputPeriod[k],
                   name(tarn::OptionKey::AlarmRuleOutputPeriod));
    gaps.Field(TarnFlag::CustomTour, b.CustomTourCount, name(tarn::OptionKey::CustomTourSlot));
    gaps.Field(TarnFlag::CustomLanguage, b.CustomLanguage, filegaps::NameOf(tarn::Record(tarn::Key::CustomLanguage)));
    gaps.Field(TarnFlag::AlarmInputOutputNumberGap, b.AlarmInputOutputNumber,
               filegaps::NameOf(tarn::Record(tarn::Key::AlarmInputOutputNumber)));
    gaps.Text(TarnFlag::CustomLanguageName, b.CustomLanguageName, tarn::kCustomLanguageNameSize - 1,
              name(tarn::OptionKey::CustomLanguageName));
}

const ConfigFileBlockCodec kTarnBlock{writeTarn, readTarn, tarnGaps};
const ConfigFileMigrationCodec kTarnMigration{writeMigration, readMigration};

} // namespace

TarnVersion1Layout TarnVersion1LayoutFor(std::size_t fileLength)
{
    if (fileLength <= 3562)
        return TarnVersion1Layout::A;
    if (fileLength == 3563)
        return TarnVersion1Layout::B;
    if (fileLength == 3567)
        return TarnVersion1Layout::C;
    if (fileLength >= 3596)
        return TarnVersion1Layout::D;
    return TarnVersion1Layout::None;
}

void RegisterTarnFileBlocks(CDeviceRegistry& registry)
{
    registry.RegisterBlock({3, 13, 17, 22, 23, 27}, &kTarnBlock);
    registry.RegisterMigrationBlock(&kTarnMigration);
}
