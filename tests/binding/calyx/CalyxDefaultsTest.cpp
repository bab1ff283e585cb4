// Factory defaults of the Calyx blocks, through the configuration image's defaults dispatch: by
// model (basic or other), by the offline video standard, per Plexa mode, and what they leave alone.
#include "binding/calyx/CalyxDefaults.h"
#include "binding/calyx/CalyxSteps.h"
#include "binding/calyx/CalyxText.h"
#include "binding/calyx/CalyxTransfers.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"
#include "session/SessionImageHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Asks the configuration image for the factory defaults and compares the resulting settings block,
// field by field, with tables of expected values. The fixture joins a session, its image host and
// an image whose registry holds the Calyx binding, so SetDefaults reaches the Calyx code through
// the image's own dispatch. UseModel has to run before SetDefaults, because the device type, model
// and video standard it sets decide which block is filled and with what. The last test needs no
// fixture and checks how texts are cut to the size of their field.
class CalyxDefaultsTest : public ::testing::Test
{
protected:
    CalyxDefaultsTest()
    {
        // The image finds the Calyx defaults by way of its registry, so the binding has to be
        // registered before a test calls SetDefaults.
        RegisterCalyxBinding(image.Registry());
        image.SetHost(&host);
    }

    // Both identities the same model; the offline configuration keeps the video standard.
    void UseModel(int type, const char* model, int offlineVideoType, int onlineVideoType = 1)
    {
        for (bool online : {true, false}) {
            session.Identity(online).deviceType = type;
            session.Identity(online).model = model;
        }
        // The two standards can differ, which lets a test show which one the defaults read. The
        // offline one goes into the session identity and into the header of the offline image, so
        // both sources agree.
        session.Identity(false).videoType = offlineVideoType;
        session.Identity(true).videoType = onlineVideoType;
        image.Online().Identity.DeviceType = type;
        image.Offline().Header.DeviceType = type;
        image.Offline().Header.VideoStandard = offlineVideoType;
    }

    // The host and the image are built from the session, so it is declared first: it exists before
    // them and is destroyed after them.
    CDeviceSession session;
    CSessionImageHost host{session};
    CConfigImage image{&session};
};

// One model and offline standard with the seven fields that depend on them. A basic model expects
// zero in all seven.
struct Type4Case
{
    const char* model;
    int videoType;
    bool online;
    int shutter, defaultShutter, fixedShutter, maxGain, alcSpeed, dayNightColor, dynamicRange;
};

TEST_F(CalyxDefaultsTest, TypeFourDefaultsFollowTheModelAndTheOfflineVideoStandard)
{
    const Type4Case cases[] = {
        {"KRM134X", 0, false, 0, 0, 0, 0, 0, 0, 0},   // basic model
        {"KRM145X", 1, true, 0, 0, 0, 0, 0, 0, 0},    // basic model, online image
        {"KRM147X", 0, false, 1, 60, 60, 20, 1, 2, 2},
        {"KRM147X", 1, false, 1, 50, 50, 20, 1, 2, 2},
        {"KRM148X", 2, false, 1, 0, 0, 20, 1, 2, 2},  // neither standard: no shutter default
        // The online image takes the offline video standard (PAL here, NTSC online).
        {"KRM148X", 1, true, 1, 50, 50, 20, 1, 2, 2},
    };
    for (const Type4Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + (c.online ? " online" : " offline") + " video " + std::to_string(c.videoType));
        // The online identity gets a different standard from the offline one. With offline 1 and
        // online 0, a shutter of 50 proves that the offline standard was read; the online one
        // would have given 60.
        UseModel(4, c.model, c.videoType, c.videoType == 1 ? 0 : 1);
        CALYX_SETTINGS_STRUCT& b = CalyxBlock(image, c.online);
        // The block starts with 0x5A in every byte, so an expected zero below passes only if the
        // defaults wrote it.
        std::memset(&b, 0x5A, sizeof b);
        image.SetDefaults(c.online);
        EXPECT_EQ(b.Shutter, c.shutter);
        EXPECT_EQ(b.DefaultShutter, c.defaultShutter);
        EXPECT_EQ(b.FixedShutter, c.fixedShutter);
        EXPECT_EQ(b.MaxGain, c.maxGain);
        EXPECT_EQ(b.ALCSpeed, c.alcSpeed);
        EXPECT_EQ(b.DayNightColor, c.dayNightColor);
        EXPECT_EQ(b.DynamicRange, c.dynamicRange);
        // The values of every model, and zero everywhere else.
        EXPECT_EQ(b.Gain, 1);
        EXPECT_EQ(b.Lunex, 2);
        EXPECT_EQ(b.AutoBlack, 1);
        EXPECT_EQ(b.ColorSpeed, 1);
        EXPECT_EQ(b.VMDAreaState[0], 1);
        EXPECT_EQ(b.VMDAreaState[1], 0);
        EXPECT_EQ(b.OSDFeedback, 1);
        EXPECT_EQ(b.ButtonsMode, 1);
        EXPECT_EQ(b.Heater, 0);
        EXPECT_EQ(b.Spare53[0], 0);
        EXPECT_EQ(b.CameraId[0], '\0');
    }
}

// The values that differ from mode to mode; those shared by the modes are constants in the loop.
// The mode is also the index of its record, and the table begins at 1 because record 0 is the live
// mode.
struct PlexaModeCase
{
    int mode;
    const char* name;
    int alcSpeed, sensitivityUp, maxGain, priority, analogue, contour, dynamicRange, wdrBlc;
};

TEST_F(CalyxDefaultsTest, PlexaModesGetTheirOwnValuesAndTrafficAFastShutter)
{
    const PlexaModeCase cases[] = {
        {1, "24 HOUR", 1, 4, 20, 0, 1, 0, 2, 1},   {2, "TRAFFIC", 2, 0, 20, 1, 1, 5, 2, 1},
        {3, "LOW LIGHT", 1, 10, 30, 0, 1, 0, 3, 1}, {4, "SMART BLC", 1, 4, 20, 1, 1, 3, 3, 2},
        {5, "LOW NOISE", 1, 10, 10, 0, 1, 0, 3, 1}, {6, "ANALOGUE", 1, 4, 20, 1, 0, 0, 3, 1},
    };
    for (int videoType : {0, 1, 5}) {
        UseModel(8, "ORVIN_DN", videoType);
        image.SetDefaults(false);
        const PLEXA_SETTINGS_STRUCT& p = PlexaBlock(image, false);
        // Standard 0 gives 60 and standard 1 gives 50. The 5 in the loop is neither, so no shutter
        // default is expected and the fields stay zero.
        const int shutter = videoType == 0 ? 60 : videoType == 1 ? 50 : 0;
        for (const PlexaModeCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " video " + std::to_string(videoType));
            const PlexaModeRecord& r = p.Mode[c.mode];
            EXPECT_STREQ(r.ModeName, c.name);
            EXPECT_EQ(r.ALCSpeed, c.alcSpeed);
            EXPECT_EQ(r.SensitivityUp, c.sensitivityUp);
            EXPECT_EQ(r.MaxGain, c.maxGain);
            EXPECT_EQ(r.DayNightPriority, c.priority);
            EXPECT_EQ(r.AnalougueSystem, c.analogue);
            EXPECT_EQ(r.ContourLevel, c.contour);
            EXPECT_EQ(r.DynamicRange, c.dynamicRange);
            EXPECT_EQ(r.WDRBLCMode, c.wdrBlc);
            // TRAFFIC keeps 250 under each standard, even under 5 where the other modes get 0. Its
            // fixed shutter still follows the standard like the rest.
            EXPECT_EQ(r.DefaultShutter, c.mode == 2 ? 250 : shutter);
            EXPECT_EQ(r.FixedShutter, shutter);
            EXPECT_EQ(r.Shutter, 1);
            EXPECT_EQ(r.Gain, 1);
            EXPECT_EQ(r.DayNightColor, 2);
            EXPECT_EQ(r.DayNightMonoBurst, 1);
            EXPECT_EQ(r.AutoBlack, 1);
            EXPECT_EQ(r.ColorSpeed, 1);
            EXPECT_EQ(r.Spare22, 1);
            EXPECT_EQ(r.Spare36, 1);
            EXPECT_EQ(r.VMDAreaState[0], 1);
            EXPECT_EQ(r.WhiteBalance, 0);
            EXPECT_EQ(r.CopyMode, 0);
            EXPECT_STREQ(r.OSDAlarmText, "MOTION DETECTED");
        }
    }
    // The name sits over ten blanks with its zero; the rest of the field is zero.
    const char* name = PlexaBlock(image, false).Mode[1].ModeName;
    // Both strings are built with an explicit length of 12, since a plain C string would end at
    // the first zero. Byte by byte: seven characters of name, a zero at 7, blanks at 8 and 9,
    // zeros at 10 and 11.
    EXPECT_EQ(std::string(name, 12), std::string("24 HOUR\0  \0\0", 12));
}

TEST_F(CalyxDefaultsTest, PlexaDefaultsLeaveTheLiveModeAndThePrivacyMasksAlone)
{
    UseModel(8, "ORVIN_DN", 1);
    PLEXA_SETTINGS_STRUCT& p = PlexaBlock(image, true);
    std::memset(&p, 0x5A, sizeof p);
    image.SetDefaults(true);

    // Compared as raw bytes, so a write to any field or padding of the record shows up. ASSERT
    // stops at the first changed byte instead of reporting each one.
    const auto* live = reinterpret_cast<const unsigned char*>(&p.Mode[0]);
    for (std::size_t i = 0; i < sizeof p.Mode[0]; ++i)
        ASSERT_EQ(live[i], 0x5A) << "record 0 byte " << i;
    const auto* head = reinterpret_cast<const unsigned char*>(&p.Head);
    for (std::size_t i = 0; i < sizeof p.Head; ++i)
        ASSERT_EQ(head[i], 0x5A) << "head byte " << i;

    const PlexaCommon& c = p.Common;
    EXPECT_EQ(c.OSDFeedback, 1);
    EXPECT_EQ(c.Heater, 1);
    EXPECT_EQ(c.ButtonsMode, 1);
    EXPECT_STREQ(c.CameraId, " ");
    EXPECT_EQ(c.CurrentMode, 0);
    EXPECT_EQ(c.VerticalPhase, 0);
    EXPECT_EQ(c.Spare450[1], 0);
    EXPECT_EQ(c.DisplayModeID, 0);
    EXPECT_EQ(c.Language, 0);
    // Four fill bytes of 0x5A read back as one int: this field and those below were not written.
    EXPECT_EQ(c.CameraIDBorder, 0x5A5A5A5A);
    EXPECT_EQ(c.PrivacyZonePatterns, 0x5A5A5A5A);
    EXPECT_EQ(c.PrivacyMask[3], 0x5A5A5A5A);
    EXPECT_EQ(c.PrivacyMaskPosition[2][1], 0x5A5A5A5A);
    EXPECT_EQ(c.Spare467[0], 0x5A5A5A5A);
    // The defaults left the online image current, and the offline one untouched.
    EXPECT_EQ(image.CurrentSettings(), &image.SettingsArea(true));
    // The default for mode 1 would be 1, so the zero shows that nothing was written to the offline
    // block.
    EXPECT_EQ(PlexaBlock(image, false).Mode[1].ALCSpeed, 0);
}

// The size passed to Fitting counts the closing zero, so a field of 12 holds 11 bytes of text and
// a field of 1 holds none. A null text gives an empty one.
TEST(CalyxText, TextsAreCutToTheirFieldByBytes)
{
    struct Case
    {
        const char* text;
        std::size_t size;
        const char* expected;
    };
    const Case cases[] = {
        {"SHORT", 12, "SHORT"},
        {"EXACTLY 11C", 12, "EXACTLY 11C"},
        {"TWELVE CHARS", 12, "TWELVE CHAR"},
        // Code-page bytes, one a character: "Ü" (DC) and "©" (A9) take a byte each.
        {"ABCDEFGHIJ\xDC\xA9", 12, "ABCDEFGHIJ\xDC"},
        {"ABCDEFGH\xDC\xA9", 12, "ABCDEFGH\xDC\xA9"},
        {"", 12, ""},
        {nullptr, 12, ""},
        {"ANY", 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(calyxtext::Fitting(c.text, c.size), c.expected) << (c.text ? c.text : "(null)") << " in " << c.size;

    // A source without its zero is read no further than the field it came from.
    char field[4] = {'A', 'B', 'C', 'D'};
    // All four bytes are characters, yet only three come back, because the result must leave room
    // for a zero in a field of the same size.
    EXPECT_EQ(calyxtext::Fitting(field, sizeof field), "ABC");
    char target[6];
    std::memset(target, 'x', sizeof target);
    // The size is taken from the array type, so the target must be a real array and not a pointer.
    // Of its six bytes five take text and the last the zero, which replaces the 'x' filled in
    // before.
    calyxtext::CopyInto(target, "HELLO WORLD");
    EXPECT_STREQ(target, "HELLO");
}

} // namespace
