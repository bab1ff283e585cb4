// The camera platform's special video page on both bindings (types 9 and 10: the camera block's
// common part and its flags 488 to 492; type 8: the Plexa block's common part, flags 455 to 459),
// the analogue-system row that only its model entry governs, online writes and the re-read against
// the simulated camera, and the report markup.
#include "pages/PageFactory.h"
#include "session/ConfigImage.h"
#include "tests/pages/fixed/PageControls.h"
#include "tests/pages/camplatform/RegisteredPage.h"
#include "tests/pages/fixed/PageRig.h"

#include <cstring>

using namespace pagerig;
using namespace pagetests;

namespace {

// Returns the markup of a single report; the view lives just for this call, so repeated reports
// don't add up.
std::string report(CSettingsPage& page)
{
    CKLTRichViewWnd view;
    page.WriteReport(MakeContext(view));
    return Markup(view);
}

// The integer at a position of the view's settings area, and the area as bytes.
std::int32_t& integerAt(CConfigImage& image, bool online, int position)
{
    // The position counts 32-bit integers from the start of the area, not bytes: 729 lies at byte
    // 2916. There is no range check, so the caller must keep the position inside the area.
    return reinterpret_cast<std::int32_t*>(&image.SettingsArea(online))[position];
}

class SpecialVideoOffline : public OfflineRig
{
};

TEST(SpecialVideoPage, IsRegisteredWithItsTemplateForATreeToPlace)
{
    const CPageFactory pages = ProgramPageClasses();
    const PageClassEntry* entry = pages.Find("CCameraQuarnSpecialVideo");
    // An assertion that stops the test, because the next line reads through the pointer and Find
    // gives null for a class that isn't registered.
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->templateId, IDD_PLATFORM_SPECIAL_VIDEO_PAGE_429);
}

TEST_F(SpecialVideoOffline, TickerBarAndSelectBoxesReachTheFieldAndFlagOfTheBinding)
{
    struct Case
    {
        int type;
        const char* model;
        // Position of the first of five consecutive integers. The five flags are consecutive too
        // and in the same order, so one offset k addresses a setting in both.
        int tickerInteger;
        int tickerFlag;
    };
    // Types 9 and 10 have to share one place, while type 8 must reach another: integers 622 to 626
    // with flags 455 to 459, against 729 to 733 with 488 to 492.
    for (const Case c : {Case{9, "RUX-5086", 729, 488}, Case{10, "RUX-5086", 729, 488}, Case{8, "KRM0600", 622, 455}}) {
        SCOPED_TRACE(c.type);
        SetOffline(c.type, c.model);
        session.SetOfflineModified(false);
        BYTE* flags = image.SelectFlags(false);
        // All five settings and flags start at 0, so the Off button is the expected state and a
        // stray flag can be noticed later.
        for (int k = 0; k < 5; ++k) {
            integerAt(image, false, c.tickerInteger + k) = 0;
            flags[c.tickerFlag + k] = 0;
        }
        const auto pageMade = MakePage("CCameraQuarnSpecialVideo", &host, "Special Video");
        CSettingsPage& page = *pageMade;
        ASSERT_TRUE(Show(page, IDD_PLATFORM_SPECIAL_VIDEO_PAGE_429, host));
        // Showing the page fills its controls, which must not count as an edit of the
        // configuration.
        EXPECT_FALSE(session.IsOfflineModified());
        EXPECT_TRUE(IsShown(page, IDC_PLATFORM_TICKER_SELECT));
        EXPECT_TRUE(IsShown(page, kSelectCaptionId));
        EXPECT_EQ(Checked(page, IDC_PLATFORM_QUARN_SPECIAL_VIDEO_TICKER_OFF), 1);

        PressButton(page, IDC_PLATFORM_QUARN_SPECIAL_VIDEO_TICKER_ON);
        EXPECT_EQ(integerAt(image, false, c.tickerInteger), 1);
        EXPECT_EQ(Checked(page, IDC_PLATFORM_QUARN_SPECIAL_VIDEO_TICKER_ON), 1);
        EXPECT_EQ(Checked(page, IDC_PLATFORM_QUARN_SPECIAL_VIDEO_TICKER_OFF), 0);
        EXPECT_TRUE(session.IsOfflineModified());
        PressButton(page, IDC_PLATFORM_TICKER_SELECT);
        EXPECT_EQ(flags[c.tickerFlag], 1);

        // The display AGC box sets its own flag and no other.
        PressButton(page, IDC_PLATFORM_AGC_SELECT);
        // The ticker flag set before and the AGC flag set now are the first two, so k of 0 and 1
        // must be 1 and the other three must still be 0.
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(flags[c.tickerFlag + k], k <= 1 ? 1 : 0) << k;
        PressButton(page, IDC_PLATFORM_WB_ON);
        // White balance is the last of the five, at offset 4: integer 733 on types 9 and 10, and
        // 626 on type 8.
        EXPECT_EQ(integerAt(image, false, c.tickerInteger + 4), 1);
        if (c.type == 8)
            SaveShot(Grab(page), "special_video_offline_plexa");
    }
}

// The row has no field or flag behind it. Pressing its controls sets the modified mark, and
// everything else must stay as it was.
TEST_F(SpecialVideoOffline, TheAnalogueSystemRowOnlyMarksTheConfiguration)
{
    SetOffline(9, "RUX-5086");
    session.SetOfflineModified(false);
    const auto pageMade = MakePage("CCameraQuarnSpecialVideo", &host, "Special Video");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_PLATFORM_SPECIAL_VIDEO_PAGE_429, host));
    // The whole settings area and all the flags are copied, so a write to an unexpected place is
    // found too and not just one near the video settings.
    std::vector<char> before(sizeof(CONFIG_SETTINGS_AREA));
    std::memcpy(before.data(), &image.SettingsArea(false), before.size());
    std::vector<BYTE> flagsBefore(image.SelectFlags(false), image.SelectFlags(false) + kConfigSelectFlagCount);
    PressButton(page, IDC_PLATFORM_ANALOGUE_ON);
    PressButton(page, IDC_PLATFORM_ANALOGUE_SELECT);
    EXPECT_TRUE(session.IsOfflineModified());
    EXPECT_EQ(std::memcmp(before.data(), &image.SettingsArea(false), before.size()), 0);
    EXPECT_TRUE(std::equal(flagsBefore.begin(), flagsBefore.end(), image.SelectFlags(false)));
    EXPECT_EQ(report(page).find("$r(2481)"), std::string::npos) << "the analogue system is not reported";
}

// The buttons stand for 0 and 1. A stored 2 fits neither, so both stay unchecked, the value
// survives the display, and the report writes the number where the others get text 859 for 1 or
// 860 for 0.
TEST_F(SpecialVideoOffline, AStoredTwoChecksNeitherButtonAndReportsTwo)
{
    SetOffline(9, "RUX-5086");
    CAMERA_SETTINGS_STRUCT& cam = image.CameraBlock(false);
    cam.TickerBar = 1;
    cam.DisplayAGC = 0;
    cam.DisplayShutter = 0;
    cam.DisplayGamma = 2;
    cam.DisplayWBPixels = 1;
    const auto pageMade = MakePage("CCameraQuarnSpecialVideo", &host, "Special Video");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_PLATFORM_SPECIAL_VIDEO_PAGE_429, host));
    EXPECT_EQ(Checked(page, IDC_PLATFORM_GAMMA_OFF), 0);
    EXPECT_EQ(Checked(page, IDC_PLATFORM_GAMMA_ON), 0);
    EXPECT_EQ(cam.DisplayGamma, 2) << "showing the page changed the block";
    const std::string expected =
        "$n$n$U$r(2496)$al$u$n$T(50, 540, 550)$T(85, 700, 710)"
        "$r(2482)$t$r(859)$n$r(2483)$t$r(860)$n$r(2484)$t$r(860)$n$r(2485)$t2$n$r(2486)$t$r(859)$n"
        "$T(50, 540, 550)$k";
    EXPECT_EQ(report(page), expected);
}

class SpecialVideoModelRows : public OfflineRig
{
};

TEST_F(SpecialVideoModelRows, EntriesWithStateZeroDisableTheirRowsAndLeaveTheReportLinesOut)
{
    // The setting name is the lookup key, so AnalougueSystem has to be spelled as it is here for
    // the row to govern the analogue controls.
    UseModelRows("INSERT INTO Model VALUES ('rx', 'Vantor', 'RUX-5090', '', 'TCam', 0, 1);"
                 "INSERT INTO TCam VALUES ('AnalougueSystem', 0, 0, 1, 0);"
                 "INSERT INTO TCam VALUES ('DisplayShutter', 0, 0, 1, 0);");
    SetOffline(9, "RUX-5090");
    const auto pageMade = MakePage("CCameraQuarnSpecialVideo", &host, "Special Video");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_PLATFORM_SPECIAL_VIDEO_PAGE_429, host));
    for (UINT id : {UINT(IDC_PLATFORM_ANALOGUE_ON), UINT(IDC_PLATFORM_ANALOGUE_OFF),
                    UINT(IDC_PLATFORM_ANALOGUE_SELECT), UINT(IDC_PLATFORM_SHUTTER_ON),
                        UINT(IDC_PLATFORM_QUARN_SPECIAL_VIDEO_SHUTTER_SELECT)})
        EXPECT_FALSE(IsEnabled(page, id)) << id;
    // Gamma has no entry in the table, and a setting without one stays enabled and keeps its
    // report line.
    EXPECT_TRUE(IsEnabled(page, IDC_PLATFORM_GAMMA_ON));
    const std::string r = report(page);
    EXPECT_EQ(r.find("$r(2484)"), std::string::npos) << r;
    EXPECT_NE(r.find("$r(2485)"), std::string::npos) << r;
}

class SpecialVideoOnline : public OnlineRig
{
protected:
    void SetUp() override
    {
        // The rig comes first, since the camera it provides is given its type and model on the
        // next line.
        OnlineRig::SetUp();
        SetCamera(9, "RUX-5085");
    }
};

// Follows one setting through a successful write and then a refused one. The block must hold what
// the camera holds in both cases, and after the reload the buttons must as well.
TEST_F(SpecialVideoOnline, TickerBarIsWrittenAndARefusalKeepsAndReReadsTheCameraValue)
{
    camera.SetValue(0x20, 0x19D, 0);
    const auto pageMade = MakePage("CCameraQuarnSpecialVideo", &host, "Special Video");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_PLATFORM_SPECIAL_VIDEO_PAGE_429, host));
    FireTimer(page, kPageReloadTimer);
    // The Select boxes and their caption belong to the offline configuration, so they are hidden
    // in the online view.
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_TICKER_SELECT));
    EXPECT_FALSE(IsShown(page, kSelectCaptionId));
    EXPECT_EQ(Checked(page, IDC_PLATFORM_QUARN_SPECIAL_VIDEO_TICKER_OFF), 1);

    PressButton(page, IDC_PLATFORM_QUARN_SPECIAL_VIDEO_TICKER_ON);
    EXPECT_EQ(camera.Value(0x20, 0x19D), 1);
    EXPECT_EQ(image.CameraBlock(true).TickerBar, 1);
    EXPECT_EQ(Checked(page, IDC_PLATFORM_QUARN_SPECIAL_VIDEO_TICKER_ON), 1);

    camera.RefuseRegister(0x20, 0x19D);
    PressButton(page, IDC_PLATFORM_QUARN_SPECIAL_VIDEO_TICKER_OFF);
    // Handles the waiting messages first, so the block is checked after the refusal has been dealt
    // with.
    Pump();
    EXPECT_EQ(image.CameraBlock(true).TickerBar, 1) << "the camera still holds 1";
    FireTimer(page, kPageReloadTimer);  // started by the failure
    // Off was pressed but refused, so the buttons have to return to On; both are checked because
    // they must change together.
    EXPECT_EQ(Checked(page, IDC_PLATFORM_QUARN_SPECIAL_VIDEO_TICKER_ON), 1);
    EXPECT_EQ(Checked(page, IDC_PLATFORM_QUARN_SPECIAL_VIDEO_TICKER_OFF), 0);
}

} // namespace
