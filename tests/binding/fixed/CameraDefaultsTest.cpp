// Factory defaults of the fixed-camera block per model class, video standard and mode.
#include "binding/fixed/CameraDefaults.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The flags are positional, so reordering the members of CameraModelClass would silently change
// what these tests ask. kRux and kEncoder both keep the one flag kQuarn sets and add one of their
// own, so a check of the first flag alone matches all three.
constexpr CameraModelClass kOther{};
constexpr CameraModelClass kQuarn{true, false, false};
constexpr CameraModelClass kRux{true, true, false};
constexpr CameraModelClass kEncoder{true, false, true};

// A block whose every byte is 0x5A, so untouched parts are easy to see.
CAMERA_SETTINGS_STRUCT markedBlock()
{
    CAMERA_SETTINGS_STRUCT b;
    // memset covers padding bytes as well as fields, which the byte-by-byte check in
    // recordIsMarked relies on.
    std::memset(&b, 0x5A, sizeof b);
    return b;
}

// A single changed byte makes this false. False therefore proves that something was written, not
// that the whole record was filled.
bool recordIsMarked(const CAMERA_MODE_STRUCT& rec)
{
    const auto* p = reinterpret_cast<const unsigned char*>(&rec);
    for (std::size_t i = 0; i < sizeof rec; ++i)
        if (p[i] != 0x5A)
            return false;
    return true;
}

// One table row: cls, videoType and mode are the inputs, the members after them the expected
// results. The name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
struct ModeCase
{
    const char* name;
    CameraModelClass cls;
    int videoType;
    int mode;
    const char* modeId;
    int defaultShutter, fixedShutter, sensitivityUp, maxGain, copyMode, wdrBlc, dayNightPriority;
};

class ModeDefaults : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeDefaults, TellingFieldsMatchTheTable)
{
    const ModeCase& c = GetParam();
    CAMERA_MODE_STRUCT rec;
    // The mark makes an expected 0 meaningful: a 32-bit field the fill skipped would read
    // 0x5A5A5A5A, so unlisted fields have to be actively zeroed.
    std::memset(&rec, 0x5A, sizeof rec);
    FillCameraModeDefaults(rec, c.mode, CameraDefaultsInputs::Uniform(c.cls, c.videoType));
    EXPECT_STREQ(rec.ModeId, c.modeId);
    EXPECT_EQ(rec.DefaultShutter, c.defaultShutter);
    EXPECT_EQ(rec.FixedShutter, c.fixedShutter);
    EXPECT_EQ(rec.SensitivityUp, c.sensitivityUp);
    EXPECT_EQ(rec.MaxGain, c.maxGain);
    EXPECT_EQ(rec.CopyMode, c.copyMode);
    EXPECT_EQ(rec.WDRBLCMode, c.wdrBlc);
    EXPECT_EQ(rec.DayNightPriority, c.dayNightPriority);
    // Shutter and Gain are 1 for every row, so they are checked here and have no column in the
    // table.
    EXPECT_EQ(rec.Shutter, 1);
    EXPECT_EQ(rec.Gain, 1);
    EXPECT_EQ(rec.FixedGain, 0);  // not listed: stays 0
}

// Video type 0 is NTSC and 1 is PAL; 2, 3 and 7 stand for unknown standards. There kOther gets a
// FixedShutter of 0, while kRux falls back to the PAL value 50. The TRAFFIC DefaultShutter is 250
// for kOther under PAL and unknown alike, but for kRux it follows the standard: 120 or 100.
INSTANTIATE_TEST_SUITE_P(
    Table, ModeDefaults,
    ::testing::Values(
        ModeCase{"OtherNtscMode0", kOther, 0, 0, "          ", 60, 60, 0, 20, 0, 0, 1},
        ModeCase{"OtherPalMode2", kOther, 1, 2, "TRAFFIC", 250, 50, 0, 20, 0, 0, 1},
        ModeCase{"OtherPalMode3", kOther, 1, 3, "LOW LIGHT", 50, 50, 10, 28, 0, 0, 0},
        ModeCase{"OtherUnknownStandardMode1", kOther, 2, 1, "24 HOUR", 0, 0, 4, 20, 0, 0, 0},
        ModeCase{"OtherUnknownStandardMode2", kOther, 7, 2, "TRAFFIC", 250, 0, 0, 20, 0, 0, 1},
        ModeCase{"QuarnNtscMode4", kQuarn, 0, 4, "SMART BLC", 60, 60, 4, 20, 4, 2, 1},
        ModeCase{"QuarnPalMode5", kQuarn, 1, 5, "LOW NOISE", 50, 50, 10, 10, 5, 1, 0},
        ModeCase{"QuarnPalMode6", kQuarn, 1, 6, "ANALOGUE", 50, 50, 4, 20, 6, 1, 1},
        ModeCase{"RuxNtscMode2", kRux, 0, 2, "TRAFFIC", 120, 60, 2, 20, 0, 4, 1},
        ModeCase{"RuxPalMode2", kRux, 1, 2, "TRAFFIC", 100, 50, 2, 20, 0, 4, 1},
        ModeCase{"RuxUnknownStandardIsPalForShutters", kRux, 3, 1, "24 HOUR", 50, 50, 4, 20, 0, 4, 0},
        ModeCase{"RuxMode6", kRux, 1, 6, "VIBRANT", 50, 50, 10, 25, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CameraModeDefaults, Mode0NameIsTenBlanksAndTwoZeros)
{
    CAMERA_MODE_STRUCT rec;
    std::memset(&rec, 0x5A, sizeof rec);
    FillCameraModeDefaults(rec, 0, CameraDefaultsInputs::Uniform(kOther, 0));
    // A string comparison would stop at the first zero, so memcmp checks all 12 bytes: ten blanks
    // and both closing zeros.
    EXPECT_EQ(std::memcmp(rec.ModeId, "          \0\0", 12), 0);

    // A short name is followed by its zero and the remaining blanks.
    FillCameraModeDefaults(rec, 1, CameraDefaultsInputs::Uniform(kOther, 0));
    // 7 letters, 1 zero, 2 blanks and 2 zeros again make 12 bytes.
    EXPECT_EQ(std::memcmp(rec.ModeId, "24 HOUR\0  \0\0", 12), 0);
}

TEST(CameraModeDefaults, QuarnOnlyValuesAndOsdText)
{
    // Neither record is initialised, so every value read below has to come from the fill.
    CAMERA_MODE_STRUCT other, quarn;
    FillCameraModeDefaults(other, 2, CameraDefaultsInputs::Uniform(kOther, 1));
    // Mode and standard equal those of the call above, so any difference between the records comes
    // from the model class.
    FillCameraModeDefaults(quarn, 2, CameraDefaultsInputs::Uniform(kQuarn, 1));
    EXPECT_EQ(other.ContourLevel, 0);
    EXPECT_EQ(quarn.ContourLevel, 5);
    EXPECT_EQ(other.DynamicNoiseReduction, 1);
    EXPECT_EQ(quarn.DynamicNoiseReduction, 0);
    EXPECT_EQ(other.QMXR, 0);
    EXPECT_EQ(quarn.QMXR, 1);
    EXPECT_EQ(quarn.AnalougueSystem, 1);
    EXPECT_EQ(quarn.DayNightMonoBurst, 1);
    EXPECT_EQ(other.ALCSpeed, 2);
    EXPECT_EQ(other.DynamicRange, 2);
    EXPECT_EQ(other.VMDAreaState[0], 1);
    EXPECT_EQ(other.VMDAreaState[1], 0);
    EXPECT_STREQ(other.OSDAlarmText[0], "MOTION DETECTED");
    EXPECT_STREQ(other.OSDAlarmText[1], "");
}

TEST(CameraModeDefaults, EncoderGetsIlluminatorIntensityInEveryFilledMode)
{
    CAMERA_SETTINGS_STRUCT enc = markedBlock(), quarn = markedBlock();
    FillCameraDefaults(enc, CameraDefaultsInputs::Uniform(kEncoder, 1));
    FillCameraDefaults(quarn, CameraDefaultsInputs::Uniform(kQuarn, 1));
    for (int mode = 1; mode <= 6; ++mode) {
        // The two inputs differ only in the third class flag, which ties 15 against 0 to it. A
        // record left unfilled would fail as well, since its mark is neither value.
        EXPECT_EQ(enc.Mode[mode].IlluminatorIntensity, 15) << mode;
        EXPECT_EQ(quarn.Mode[mode].IlluminatorIntensity, 0) << mode;
    }
}

TEST(CameraModeDefaults, RuxMotionGridPerStandard)
{
    // Each rectangle lists four edges in the order VMDArea stores them. Between the standards only
    // the second and fourth move, by 17 (133 to 150, 213 to 230), so the size stays the same.
    struct GridCase { int videoType; int area2[4]; int area1[4]; };
    const GridCase cases[] = {
        {0, {60, 133, 210, 213}, {270, 33, 420, 113}},
        {1, {60, 150, 210, 230}, {270, 50, 420, 130}},
        {5, {60, 133, 210, 213}, {270, 33, 420, 113}},  // unknown standard keeps NTSC rows
    };
    for (const GridCase& c : cases) {
        CAMERA_MODE_STRUCT rec;
        FillCameraModeDefaults(rec, 3, CameraDefaultsInputs::Uniform(kRux, c.videoType));
        for (int e = 0; e < 4; ++e) {
            EXPECT_EQ(rec.VMDArea[2][e], c.area2[e]) << c.videoType;
            EXPECT_EQ(rec.VMDArea[1][e], c.area1[e]) << c.videoType;
        }
        for (int area = 0; area < 4; ++area) {
            EXPECT_EQ(rec.VMDSensitivity[area], 1);
            EXPECT_EQ(rec.VMDAreaState[area], 0);
            // The text counts areas from 1 and ends in a blank: area 0 reads "MOTION DETECT 1 ".
            EXPECT_EQ(std::string(rec.OSDAlarmText[area]), "MOTION DETECT " + std::to_string(area + 1) + " ");
        }
    }
}

TEST(CameraModeDefaults, OutOfRangeModeTouchesNothing)
{
    CAMERA_MODE_STRUCT rec;
    std::memset(&rec, 0x5A, sizeof rec);
    // 7 and -1 lie just outside the valid modes 0 to 6. Both calls share one record because
    // neither may change a byte of it.
    FillCameraModeDefaults(rec, 7, CameraDefaultsInputs::Uniform(kOther, 0));
    FillCameraModeDefaults(rec, -1, CameraDefaultsInputs::Uniform(kRux, 0));
    EXPECT_TRUE(recordIsMarked(rec));
}

TEST(CameraDefaults, RecordsFilledPerModelClass)
{
    CAMERA_SETTINGS_STRUCT quarn = markedBlock(), other = markedBlock();
    // The block named quarn is filled for kRux here: records 1 to 6 are written and record 0 keeps
    // its mark. The plain class fills 0 to 3 instead.
    FillCameraDefaults(quarn, CameraDefaultsInputs::Uniform(kRux, 1));
    FillCameraDefaults(other, CameraDefaultsInputs::Uniform(kOther, 1));

    EXPECT_TRUE(recordIsMarked(quarn.Mode[0]));
    for (int mode = 1; mode <= 6; ++mode)
        EXPECT_FALSE(recordIsMarked(quarn.Mode[mode])) << mode;
    for (int mode = 0; mode <= 3; ++mode)
        EXPECT_FALSE(recordIsMarked(other.Mode[mode])) << mode;
    for (int mode = 4; mode <= 6; ++mode)
        EXPECT_TRUE(recordIsMarked(other.Mode[mode])) << mode;
}

TEST(CameraDefaults, CommonPartPerModelClass)
{
    struct CommonCase { CameraModelClass cls; int osd, osdQuarn, buttons, buttonsQuarn, syncIn, sync; const char* idQuarn; };
    const CommonCase cases[] = {
        {kOther, 1, 0, 1, 0, 1, 0, ""},
        {kQuarn, 1, 1, 1, 1, 1, 0, " "},
        {kRux, 0, 0, 0, 1, 0, 1, " "},
    };
    for (const CommonCase& c : cases) {
        CAMERA_SETTINGS_STRUCT b = markedBlock();
        FillCameraCommonDefaults(b, CameraDefaultsInputs::Uniform(c.cls, 0));
        EXPECT_EQ(b.OSDFeedback, c.osd);
        EXPECT_EQ(b.OSDFeedbackQuarn, c.osdQuarn);
        EXPECT_EQ(b.ButtonsMode, c.buttons);
        EXPECT_EQ(b.ButtonsModeQuarn, c.buttonsQuarn);
        EXPECT_EQ(b.SyncIn, c.syncIn);
        EXPECT_EQ(b.Synchronization, c.sync);
        EXPECT_EQ(b.AlarmOutSelect, 1);
        EXPECT_EQ(b.CurrentMode, 0);
        EXPECT_EQ(b.Heater, 0);
        EXPECT_STREQ(b.CameraIdQuarn, c.idQuarn);
        // The conversion stops at the first zero, so this demands exactly 17 blanks followed by a
        // terminator.
        EXPECT_EQ(std::string(b.CameraId), std::string(17, ' '));
        EXPECT_TRUE(recordIsMarked(b.Mode[6]));  // the common part only
    }
}

TEST(CameraDefaults, RuxPrivacyOutlinesPerStandard)
{
    CAMERA_SETTINGS_STRUCT pal = markedBlock(), ntsc = markedBlock(), quarn = markedBlock();
    FillCameraCommonDefaults(pal, CameraDefaultsInputs::Uniform(kRux, 1));
    // Video type 4 is neither standard, and the NTSC outlines are expected for it.
    FillCameraCommonDefaults(ntsc, CameraDefaultsInputs::Uniform(kRux, 4));
    FillCameraCommonDefaults(quarn, CameraDefaultsInputs::Uniform(kQuarn, 1));

    // Mask 7 = row 2, column 1: corners (x1, y1), (x2, y2), (x2, y1), (x1, y2).
    const int pal7[8] = {167, 117, 312, 172, 312, 117, 167, 172};
    const int ntsc7[8] = {167, 99, 317, 145, 317, 99, 167, 145};
    // Counting from 0 with three columns to a row, mask 14 is row 4, column 2 (4 * 3 + 2). Its
    // left edge 317 is the right edge of column 1 in mask 7.
    const int ntsc14[8] = {317, 191, 464, 239, 464, 191, 317, 239};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(pal.PrivacyMaskOutline[7][i], pal7[i]);
        EXPECT_EQ(ntsc.PrivacyMaskOutline[7][i], ntsc7[i]);
        EXPECT_EQ(ntsc.PrivacyMaskOutline[14][i], ntsc14[i]);
        // Without the kRux flag the outlines are zeroed, not left marked.
        EXPECT_EQ(quarn.PrivacyMaskOutline[7][i], 0);
    }
}

TEST(CameraDefaults, ViewsAskedSeparately)
{
    // Offline identity says Quarn (records 1 to 6) while the view is a plain camera.
    CameraDefaultsInputs in = CameraDefaultsInputs::Uniform(kOther, 0);
    // This overrides one answer after Uniform has set them all alike: quarnRecords picks which
    // records are filled, while the class still picks the values.
    in.quarnRecords = true;
    CAMERA_SETTINGS_STRUCT b = markedBlock();
    FillCameraDefaults(b, in);
    EXPECT_TRUE(recordIsMarked(b.Mode[0]));
    // kRux would give 25 and "VIBRANT" for mode 6, so 28 and "ANALOGUE" show that the plain table
    // has values beyond the records 0 to 3 a plain camera normally fills.
    EXPECT_EQ(b.Mode[6].MaxGain, 28);  // values of the plain table
    EXPECT_STREQ(b.Mode[6].ModeId, "ANALOGUE");
}

} // namespace
