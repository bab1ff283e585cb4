/*
 * Fills Calyx and Plexa settings with factory values, using only the arguments and constant
 * tables. The public fills first clear the block, record or leading part they own and then set
 * single values, so a cleared field that is not named afterwards stays zero. Shutter values follow
 * the video standard, and the Plexa modes add values looked up by mode number.
 */
#include "binding/calyx/CalyxDefaults.h"

#include <cstring>

namespace {

constexpr int kModeNameBlanks = 10;
// The TRAFFIC mode's default shutter is fast, whatever the video standard.
constexpr int kTrafficMode = 2;
constexpr int kTrafficDefaultShutter = 250;

// Per stored mode 1 to 6 (index 0 unused).
struct ModeTable
{
    // The rows below are positional, so a change in the order of these members must be made in
    // every row too.
    int alcSpeed, sensitivityUp, maxGain, analogueSystem, contourLevel, dynamicRange, wdrBlcMode;
};
constexpr ModeTable kModes[kPlexaModeRecords] = {
    {0, 0, 0, 0, 0, 0, 0},
    {1, 4, 20, 1, 0, 2, 1},   // 24 HOUR
    {2, 0, 20, 1, 5, 2, 1},   // TRAFFIC
    {1, 10, 30, 1, 0, 3, 1},  // LOW LIGHT
    {1, 4, 20, 1, 3, 3, 2},   // SMART BLC
    {1, 10, 10, 1, 0, 3, 1},  // LOW NOISE
    {1, 4, 20, 0, 0, 3, 1},   // ANALOGUE
};
const char* const kModeNames[kPlexaModeRecords] = {nullptr,     "24 HOUR",   "TRAFFIC", "LOW LIGHT",
                                                   "SMART BLC", "LOW NOISE", "ANALOGUE"};

// Sets only these fields and clears nothing, so callers zero the block first.
void fillCommonValues(CALYX_SETTINGS_STRUCT& block)
{
    block.Gain = 1;
    block.Lunex = 2;
    block.AutoBlack = 1;
    block.ColorSpeed = 1;
    block.VMDAreaState[0] = 1;
    block.OSDFeedback = 1;
    block.ButtonsMode = 1;
    block.Heater = 0;
}

} // namespace

int CalyxShutterDefault(int videoType)
{
    switch (videoType) {
    case 0: return 60;
    case 1: return 50;
    default: return 0;
    }
}

// The video standard is ignored here, so the shutter fields stay zero, unlike in the standard
// defaults.
void FillCalyxBasicModelDefaults(CALYX_SETTINGS_STRUCT& block, int)
{
    std::memset(&block, 0, sizeof block);
    fillCommonValues(block);
}

void FillCalyxStandardDefaults(CALYX_SETTINGS_STRUCT& block, int videoType)
{
    std::memset(&block, 0, sizeof block);
    fillCommonValues(block);
    const int shutter = CalyxShutterDefault(videoType);
    block.ALCSpeed = 1;
    block.Shutter = 1;
    block.DefaultShutter = shutter;
    block.FixedShutter = shutter;
    block.SensitivityUp = 4;
    block.MaxGain = 20;
    block.DayNightColor = 2;
    block.DynamicNoiseReduction = 1;
    block.DynamicRange = 2;
}

const char* PlexaModeName(int mode)
{
    return mode >= kPlexaFirstStoredMode && mode <= kPlexaLastStoredMode ? kModeNames[mode] : nullptr;
}

void FillPlexaModeDefaults(PlexaModeRecord& record, int mode, int videoType)
{
    // The name lookup doubles as the range check: it must come before kModes is indexed, and an
    // unknown mode leaves the record untouched.
    const char* name = PlexaModeName(mode);
    if (!name)
        return;
    const ModeTable& t = kModes[mode];
    const int shutter = CalyxShutterDefault(videoType);

    std::memset(&record, 0, sizeof record);
    // Blanks go in first and the name with its terminator over them: "TRAFFIC" takes bytes 0 to 6,
    // its zero byte 7, and bytes 8 and 9 stay blank.
    std::memset(record.ModeName, ' ', kModeNameBlanks);
    std::memcpy(record.ModeName, name, std::strlen(name) + 1);

    record.ALCSpeed = t.alcSpeed;
    record.Shutter = 1;
    // Only the default shutter has the TRAFFIC exception: with PAL, mode 2 gets 250 here but 50 as
    // its fixed shutter.
    record.DefaultShutter = mode == kTrafficMode ? kTrafficDefaultShutter : shutter;
    record.FixedShutter = shutter;
    record.SensitivityUp = t.sensitivityUp;
    record.Gain = 1;
    record.MaxGain = t.maxGain;
    record.DayNightColor = 2;
    // Odd modes get 0 and even modes 1: mode 1 gives 2 % 2 = 0, mode 2 gives 3 % 2 = 1.
    record.DayNightPriority = (mode + 1) % 2;
    record.DayNightMonoBurst = 1;
    record.AnalougueSystem = t.analogueSystem;
    record.AutoBlack = 1;
    record.ContourLevel = t.contourLevel;
    record.Spare22 = 1;
    record.DynamicRange = t.dynamicRange;
    record.ColorSpeed = 1;
    record.Spare36 = 1;
    record.WDRBLCMode = t.wdrBlcMode;
    record.VMDAreaState[0] = 1;
    std::strcpy(record.OSDAlarmText, "MOTION DETECTED");
}

// The cleared length is the offset of CameraIDBorder, so moving a member across that point changes
// whether its old value survives.
void FillPlexaCommonDefaults(PlexaCommon& common)
{
    // Everything from CurrentMode up to DisplayModeID starts from zero; the fields after it keep
    // their values except Language and OSDFeedback.
    std::memset(&common, 0, offsetof(PlexaCommon, CameraIDBorder));
    common.Heater = 1;
    common.ButtonsMode = 1;
    std::strcpy(common.CameraId, " ");
    common.Language = 0;
    common.OSDFeedback = 1;
}
