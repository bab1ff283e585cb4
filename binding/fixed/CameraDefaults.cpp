/*
 * Fills a fixed-camera settings block with factory values worked out from the inputs alone,
 * without asking a device. FillCameraDefaults picks the range of mode records, has
 * FillCameraModeDefaults write each one and then adds the mode-independent part. Rux mode records
 * are handed on to FillCameraQuarnModeDefaults, which has its own tables. A mode record is cleared
 * before its values go in, so a field that gets no value here ends as zero. The record range, the
 * choice of Rux mode tables and the other model-dependent values hang on separate inputs, which
 * may disagree.
 */
#include "binding/fixed/CameraDefaults.h"

#include <cstdio>
#include <cstring>

namespace {

// Guards the seven-entry tables below, which are indexed by mode; a mode outside the range leaves
// the record as it was.
bool validMode(int mode) { return mode >= 0 && mode < kCameraModeRecords; }

// Shutter defaults follow the field rate of the video standard; an unknown standard keeps 0.
int fieldRate(int videoType)
{
    if (videoType == 0)
        return 60;
    if (videoType == 1)
        return 50;
    return 0;
}

// Zero the record, then a 10-blank name, then the mode's own name with its zero over the start.
void clearRecord(CAMERA_MODE_STRUCT& rec, int mode, const char* const names[])
{
    std::memset(&rec, 0, sizeof rec);
    // For mode 2, TRAFFIC takes bytes 0 to 6 and its zero byte 7, while bytes 8 and 9 stay blank.
    // The longest names have nine characters, so with the zero they just fill the ten blanks. Mode
    // 0 keeps all ten.
    std::memset(rec.ModeId, ' ', 10);
    if (mode > 0)
        std::memcpy(rec.ModeId, names[mode], std::strlen(names[mode]) + 1);
}

void setText(char* field, std::size_t size, const char* text)
{
    // strncpy pads a short text with zeros but writes no terminator when the text is too long, so
    // the last byte is set separately. The size must be at least 1.
    std::strncpy(field, text, size - 1);
    field[size - 1] = '\0';
}

const char* const kModeNames[kCameraModeRecords] = {"", "24 HOUR", "TRAFFIC", "LOW LIGHT", "SMART BLC", "LOW NOISE", "ANALOGUE"};
const char* const kRuxModeNames[kCameraModeRecords] = {"", "24 HOUR", "TRAFFIC", "LOW LIGHT", "SMART BLC", "LOW NOISE", "VIBRANT"};

} // namespace

void FillCameraModeDefaults(CAMERA_MODE_STRUCT& rec, int mode, const CameraDefaultsInputs& in)
{
    if (!validMode(mode))
        return;
    // The Rux routine clears the record itself, so the hand-over comes before clearRecord. The
    // test is on ruxModes; view.rux decides only the common part.
    if (in.ruxModes) {
        FillCameraQuarnModeDefaults(rec, mode, in);
        return;
    }
    clearRecord(rec, mode, kModeNames);

    // The tables for other cameras also cover modes 4 to 6, because quarnRecords can ask for those
    // records while view.quarn is false.
    static constexpr int kSensitivityOther[] = {0, 4, 0, 10, 0, 0, 0};
    static constexpr int kSensitivityQuarn[] = {0, 4, 0, 10, 4, 10, 4};
    static constexpr int kMaxGainOther[] = {20, 20, 20, 28, 28, 28, 28};
    static constexpr int kMaxGainQuarn[] = {0, 20, 20, 30, 20, 10, 20};

    const bool quarn = in.view.quarn;
    const int rate = fieldRate(in.videoType);

    rec.CopyMode = quarn ? mode : 0;
    rec.ALCSpeed = mode == 2 ? 2 : 1;
    rec.Shutter = 1;
    // Mode 2 gets 250 under every standard; the other modes follow the field rate, so PAL gives
    // 50.
    rec.DefaultShutter = mode == 2 ? 250 : rate;
    rec.FixedShutter = rate;
    rec.SensitivityUp = quarn ? kSensitivityQuarn[mode] : kSensitivityOther[mode];
    rec.Gain = 1;
    rec.MaxGain = quarn ? kMaxGainQuarn[mode] : kMaxGainOther[mode];
    rec.Lunex = 2;
    rec.DayNightColor = 2;
    // Even modes get 1 and odd modes 0: mode 2 gives 3 % 2 = 1, mode 3 gives 4 % 2 = 0.
    rec.DayNightPriority = (mode + 1) % 2;
    rec.DayNightMonoBurst = quarn && mode != 6 ? 1 : 0;
    rec.IlluminatorIntensity = in.view.encoder ? 15 : 0;
    rec.AnalougueSystem = quarn && mode != 6 ? 1 : 0;
    rec.ContourLevel = !quarn ? 0 : mode == 2 ? 5 : mode == 4 ? 3 : 0;
    rec.EnhanceContrast = quarn ? 1 : 0;
    rec.DynamicNoiseReduction = quarn && mode == 2 ? 0 : 1;
    rec.DynamicRange = mode <= 2 ? 2 : 3;
    rec.QMXR = quarn ? 1 : 0;
    rec.ColorSpeed = 1;
    rec.WDRBLCMode = !quarn ? 0 : mode == 4 ? 2 : 1;
    rec.VMDAreaState[0] = 1;
    setText(rec.OSDAlarmText[0], sizeof rec.OSDAlarmText[0], "MOTION DETECTED");
}

void FillCameraQuarnModeDefaults(CAMERA_MODE_STRUCT& rec, int mode, const CameraDefaultsInputs& in)
{
    // Checked here as well because this routine can also be called directly.
    if (!validMode(mode))
        return;
    clearRecord(rec, mode, kRuxModeNames);

    static constexpr int kALCLevel[] = {0, 0, 0, 0, 0, 0, 3};
    static constexpr int kALCSpeed[] = {1, 1, 2, 1, 0, 1, 1};
    static constexpr int kSensitivityUp[] = {2, 4, 2, 10, 4, 10, 10};
    static constexpr int kMaxGain[] = {25, 20, 20, 30, 20, 30, 25};
    static constexpr int kDayNightPriority[] = {0, 0, 1, 0, 0, 1, 0};
    static constexpr int kNoiseReduction3D[] = {3, 2, 1, 3, 2, 3, 3};
    static constexpr int kNoiseReduction2D[] = {2, 2, 2, 2, 2, 3, 0};
    static constexpr int kWDRBLCMode[] = {0, 4, 4, 4, 3, 0, 0};

    // The Rux treats every standard but NTSC as PAL for its shutters.
    const bool ntscShutter = in.videoType == 0;

    rec.ALCLevel = kALCLevel[mode];
    rec.ALCSpeed = kALCSpeed[mode];
    rec.Shutter = 1;
    // With video type 2, for example, mode 2 gets 100 and the other modes 50.
    rec.DefaultShutter = mode == 2 ? (ntscShutter ? 120 : 100) : (ntscShutter ? 60 : 50);
    rec.FixedShutter = ntscShutter ? 60 : 50;
    rec.SensitivityUp = kSensitivityUp[mode];
    rec.Gain = 1;
    rec.MaxGain = kMaxGain[mode];
    rec.DayNightColor = mode == 6 ? 0 : 2;
    rec.DayNightSwitchDelay = 4;
    rec.DayNightPriority = kDayNightPriority[mode];
    rec.DayNightMonoBurst = 1;
    rec.ContourLevel = mode == 6 ? 1 : 0;
    rec.EnhanceContrast = mode == 3 ? 0 : 1;
    rec.NoiseReduction3D = kNoiseReduction3D[mode];
    rec.NoiseReduction2D = kNoiseReduction2D[mode];
    rec.WhiteBalance = mode == 2 || mode == 5 ? 2 : 1;
    rec.ColorSpeed = mode == 2 ? 2 : 1;
    rec.Saturation = mode == 6 ? 5 : 0;
    rec.WDRBLCMode = kWDRBLCMode[mode];

    // Motion areas: a 2 x 2 grid; only PAL moves the rows down, any other standard keeps NTSC's.
    static constexpr int kColumns[2][2] = {{60, 210}, {270, 420}};
    static constexpr int kRowsNtsc[2][2] = {{33, 113}, {133, 213}};
    static constexpr int kRowsPal[2][2] = {{50, 130}, {150, 230}};
    // An unknown standard such as video type 2 therefore pairs the 50 Hz shutters with the NTSC
    // rows.
    const auto& rows = in.videoType == 1 ? kRowsPal : kRowsNtsc;
    for (int area = 0; area < kCameraMotionAreas; ++area) {
        // Areas run left to right, then down: area 3 is column 1, row 1, so under PAL its edges
        // are 270, 150, 420, 230. The tables have room for four areas.
        const int column = area % 2;
        const int row = area / 2;
        rec.VMDSensitivity[area] = 1;
        rec.VMDArea[area][0] = kColumns[column][0];
        rec.VMDArea[area][1] = rows[row][0];
        rec.VMDArea[area][2] = kColumns[column][1];
        rec.VMDArea[area][3] = rows[row][1];
        // A one-digit area number gives 16 characters and the zero, which fits; setText then cuts
        // the text if the field is shorter.
        char text[18];
        std::snprintf(text, sizeof text, "MOTION DETECT %d ", area + 1);
        setText(rec.OSDAlarmText[area], sizeof rec.OSDAlarmText[area], text);
    }
}

void FillCameraCommonDefaults(CAMERA_SETTINGS_STRUCT& block, const CameraDefaultsInputs& in)
{
    auto* common = reinterpret_cast<unsigned char*>(&block) + kCameraCommonOffset;
    // Only the common bytes are cleared, since FillCameraDefaults has already filled the mode
    // records by the time it gets here.
    std::memset(common, 0, kCameraCommonSize);
    std::memset(block.CameraId, ' ', 17);

    if (in.view.rux) {
        block.Synchronization = 1;
        block.AlarmOutSelect = 1;
        block.ButtonsModeQuarn = 1;
        setText(block.CameraIdQuarn, sizeof block.CameraIdQuarn, " ");

        // 15 privacy rectangles, three columns by five rows; mask = row * 3 + column; stored as
        // the corners (x1, y1), (x2, y2), (x2, y1), (x1, y2).
        static constexpr int kColumnsPal[3][2] = {{26, 167}, {167, 312}, {312, 460}};
        static constexpr int kRowsPal[5][2] = {{7, 62}, {62, 117}, {117, 172}, {172, 227}, {227, 282}};
        static constexpr int kColumnsNtsc[3][2] = {{16, 167}, {167, 317}, {317, 464}};
        static constexpr int kRowsNtsc[5][2] = {{7, 53}, {53, 99}, {99, 145}, {145, 191}, {191, 239}};
        const bool pal = in.videoType == 1;
        const auto& columns = pal ? kColumnsPal : kColumnsNtsc;
        const auto& rows = pal ? kRowsPal : kRowsNtsc;
        for (int mask = 0; mask < kCameraPrivacyMasks; ++mask) {
            // Mask 7 is column 1, row 2: under PAL x runs from 167 to 312 and y from 117 to 172,
            // stored as 167, 117, 312, 172, 312, 117, 167, 172.
            const int x1 = columns[mask % 3][0], x2 = columns[mask % 3][1];
            const int y1 = rows[mask / 3][0], y2 = rows[mask / 3][1];
            const int corners[8] = {x1, y1, x2, y2, x2, y1, x1, y2};
            std::memcpy(block.PrivacyMaskOutline[mask], corners, sizeof corners);
        }
        // A Rux camera skips the values below, so OSDFeedback, ButtonsMode and SyncIn are not set
        // to 1 for it.
        return;
    }

    block.OSDFeedback = 1;
    block.AlarmOutSelect = 1;
    block.ButtonsMode = 1;
    block.SyncIn = 1;
    if (in.view.quarn) {
        block.ButtonsModeQuarn = 1;
        setText(block.CameraIdQuarn, sizeof block.CameraIdQuarn, " ");
        block.OSDFeedbackQuarn = 1;
    }
}

void FillCameraDefaults(CAMERA_SETTINGS_STRUCT& block, const CameraDefaultsInputs& in)
{
    // The range follows quarnRecords even when view.quarn says otherwise.
    const int first = in.quarnRecords ? 1 : 0;
    const int last = in.quarnRecords ? 6 : 3;
    for (int mode = first; mode <= last; ++mode)
        FillCameraModeDefaults(block.Mode[mode], mode, in);
    FillCameraCommonDefaults(block, in);
}
