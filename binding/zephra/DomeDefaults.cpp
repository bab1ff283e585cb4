// Factory defaults of the Zephra dome block.
#include "binding/common/StandardDefaults.h"
#include "binding/zephra/DomeBinding.h"
#include "binding/zephra/DomeSteps.h"

#include "session/DeviceSession.h"

#include <cstdint>
#include <cstring>

namespace {

// The settings whose built-in default a row of the model's configuration table replaces, in the
// order they are looked up.
struct TableDefault
{
    const char* key;
    // A pointer to member, so one constant table serves whichever block is being filled.
    std::int32_t DOME_SETTINGS_STRUCT::*field;
};
constexpr TableDefault kTableDefaults[] = {
    {"WhiteBalance", &DOME_SETTINGS_STRUCT::WhiteBalance},
    {"GainControl", &DOME_SETTINGS_STRUCT::GainControl},
    {"MaxGainLevel", &DOME_SETTINGS_STRUCT::MaxGainLevel},
    {"Sharpness", &DOME_SETTINGS_STRUCT::Sharpness},
    {"SyncMode", &DOME_SETTINGS_STRUCT::SyncMode},
    {"LineLockDelay", &DOME_SETTINGS_STRUCT::LineLockDelay},
    {"Shutter", &DOME_SETTINGS_STRUCT::Shutter},
    {"NightMode", &DOME_SETTINGS_STRUCT::NightMode},
    {"NightModeColor", &DOME_SETTINGS_STRUCT::NightModeColor},
    {"NightModeThreshold", &DOME_SETTINGS_STRUCT::NightModeThreshold},
    {"Stabilization", &DOME_SETTINGS_STRUCT::Stabilization},
    {"BackLightComp", &DOME_SETTINGS_STRUCT::BackLightComp},
    {"AutoFocus", &DOME_SETTINGS_STRUCT::AutoFocus},
    {"AutoIris", &DOME_SETTINGS_STRUCT::AutoIris},
    {"AutoIrisLevel", &DOME_SETTINGS_STRUCT::AutoIrisLevel},
    {"FocusSpeed", &DOME_SETTINGS_STRUCT::FocusSpeed},
    {"IrisSpeed", &DOME_SETTINGS_STRUCT::IrisSpeed},
    {"MaxZoomSpeed", &DOME_SETTINGS_STRUCT::MaxZoomSpeed},
    {"DigitalZoom", &DOME_SETTINGS_STRUCT::DigitalZoom},
    {"ZoomPolarity", &DOME_SETTINGS_STRUCT::ZoomPolarity},
    {"FocusPolarity", &DOME_SETTINGS_STRUCT::FocusPolarity},
    {"IrisPolarity", &DOME_SETTINGS_STRUCT::IrisPolarity},
    {"AutoPanSpeed", &DOME_SETTINGS_STRUCT::AutoPanSpeed},
    {"TourPeriod", &DOME_SETTINGS_STRUCT::TourPeriod},
    {"PTZFixedSpeed", &DOME_SETTINGS_STRUCT::PTZFixedSpeed},
    {"Inactivity", &DOME_SETTINGS_STRUCT::Inactivity},
    {"InactivityPeriod", &DOME_SETTINGS_STRUCT::InactivityPeriod},
    {"Swivex", &DOME_SETTINGS_STRUCT::Swivex},
    {"Tracker", &DOME_SETTINGS_STRUCT::Tracker},
    {"TrackerCommunication", &DOME_SETTINGS_STRUCT::TrackerCommunication},
    {"CameraHeight", &DOME_SETTINGS_STRUCT::CameraHeight},
    {"TitleOSD", &DOME_SETTINGS_STRUCT::TitleOSD},
    {"CameraOSD", &DOME_SETTINGS_STRUCT::CameraOSD},
    {"Language", &DOME_SETTINGS_STRUCT::Language},
    {"DisplayPosition", &DOME_SETTINGS_STRUCT::DisplayPosition},
};
// Looked up after the numbered alarm rows, which is why these four stand apart from the first
// table.
constexpr TableDefault kTrailingTableDefaults[] = {
    {"AlarmTrigger", &DOME_SETTINGS_STRUCT::AlarmTrigger},
    {"AlarmPeriod", &DOME_SETTINGS_STRUCT::AlarmPeriod},
    {"AlarmTrackerPeriod", &DOME_SETTINGS_STRUCT::AlarmTrackerPeriod},
    {"BaudRate", &DOME_SETTINGS_STRUCT::BaudRate},
};

using AlarmArray = std::int32_t (DOME_SETTINGS_STRUCT::*)[dome::kAlarmInputs];
struct AlarmTableDefault
{
    // The key without its input number, which SetDomeDefaults appends before the lookup.
    const char* key;
    AlarmArray array;
};
constexpr AlarmTableDefault kAlarmTableDefaults[] = {
    {"AlarmInput", &DOME_SETTINGS_STRUCT::AlarmInput},
    {"AlarmGoto", &DOME_SETTINGS_STRUCT::AlarmGoto},
    {"AlarmTransmit", &DOME_SETTINGS_STRUCT::AlarmTransmit},
    {"AlarmOSD", &DOME_SETTINGS_STRUCT::AlarmOSD},
    {"AlarmTrack", &DOME_SETTINGS_STRUCT::AlarmTrack},
};

void setTitle(char (&title)[dome::kTitleSize], const char* text)
{
    // strncpy writes no terminator when the text fills its limit. Clearing the field first and
    // copying at most one byte less than its size keeps the last byte zero.
    std::memset(title, 0, sizeof title);
    std::strncpy(title, text, sizeof title - 1);
}

} // namespace

// Fills the block in layers: zeros, then the built-in values, then the rows of the model's table.
// Each layer overwrites the one before, so a built-in value set after the lookups would hide the
// model's own default. The result is 0 on every path, also when there is no current block and
// nothing was filled, so it tells the caller nothing.
int CDomeSteps::SetDomeDefaults()
{
    CConfigImage::Host* const host = m_image.GetHost();
    // SetDefaults points the current block at the chosen image before it gets here.
    if (!m_image.CurrentSettings())
        return 0;
    DOME_SETTINGS_STRUCT& block = *m_image.CurrentDomeBlock();
    // A field without an assignment or a table row below ends as 0, as OSDBrightness, Password and
    // Address do. Clearing bytewise needs the block to stay a plain structure.
    std::memset(&block, 0, sizeof block);

    block.GainControl = 1;
    block.MaxGainLevel = 6;
    block.Sharpness = 6;
    // The shutter follows the offline configuration's video type, whichever block is filled.
    int videoType = 0;
    // Without a host, or when the host can't tell the type, the image's own offline video type is
    // used.
    if (!host || !host->GetOfflineVideoType(videoType))
        videoType = m_image.VideoType(false);
    // Type 0 gives 60, type 1 gives 50 and any other type 0. A "Shutter" row that applies to the
    // same video type still replaces this value further down.
    block.Shutter = videoType == 0 ? 60 : (videoType == 1 ? 50 : 0);
    block.NightMode = 2;
    block.NightModeThreshold = 30;
    block.Stabilization = 1;
    block.AutoFocus = 2;
    block.AutoIrisLevel = 8;
    block.IrisSpeed = 5;
    block.FocusSpeed = 2;
    block.MaxZoomSpeed = 1;
    block.DigitalZoom = 1;
    block.AutoPanSpeed = 30;
    block.TourPeriod = 2;
    block.PTZFixedSpeed = 4;
    block.InactivityPeriod = 11;
    block.Swivex = 1;
    block.TrackerCommunication = 1;
    block.CameraHeight = 12;
    block.TitleOSD = 2;
    block.CameraOSD = 1;
    for (int i = 0; i < dome::kAlarmInputs; ++i) {
        block.AlarmGoto[i] = i + 1;  // input n goes to shot n
        block.AlarmOSD[i] = 1;
    }

    // The model is looked up before the first row is asked for, because the rows belong to a
    // model. The view the host shows picks it, not the block being filled.
    if (host)
        host->FindModel(host->IsOnlineView());
    // A row's default counts whatever its State says; rows apply to the video standard they
    // were written for.
    const DatabaseDefaultLookup row = [host](const char* key, int& value) {
        ConfigEntry entry;
        // False means "no row", which leaves the built-in value in place; without a host this
        // holds for every key.
        if (!host || !host->GetConfigEntry(key, entry))
            return false;
        value = int(entry.DefaultValue);
        return true;
    };
    // The field is written only when the lookup succeeds, so a missing row can't reset a built-in
    // value to the 0 that value starts with.
    auto tableDefault = [&](const char* key, std::int32_t& field) {
        int value = 0;
        if (LookupDefaultForStandard(key, videoType, row, value))
            field = std::int32_t(value);
    };
    for (const TableDefault& d : kTableDefaults)
        tableDefault(d.key, block.*d.field);

    for (int i = 0; i < dome::kScenes; ++i) {
        // A default title is a single space followed by zeros, not an empty string.
        setTitle(block.SceneTitle[i], " ");
        block.SceneInTour[i] = 0;
    }
    for (int i = 0; i < dome::kSectors; ++i) {
        setTitle(block.SectorTitle[i], " ");
        block.SectorBlanking[i] = 0;
    }

    for (int n = 1; n <= dome::kAlarmInputs; ++n) {
        for (const AlarmTableDefault& d : kAlarmTableDefaults) {
            CString key(d.key);
            // Row names count inputs from 1 and the arrays from 0: for n = 3 the key "AlarmGoto3"
            // fills AlarmGoto[2], replacing the built-in 3 if the row applies.
            key.AppendFormat("%d", n);
            tableDefault(key, (block.*d.array)[n - 1]);
        }
    }
    // Runs last, so "AlarmTrigger" and the others here are looked up once all numbered alarm rows
    // are done.
    for (const TableDefault& d : kTrailingTableDefaults)
        tableDefault(d.key, block.*d.field);
    // OSDBrightness, Password and Address never take a table default.
    return 0;
}
