// The ALC page: online against the simulated camera (writes, refusals and the re-read), offline
// in the configuration image (values, Select flags, modified flag), the Calyx-platform record of
// device type 8, and its report section.
#include "pages/fixed/CameraALCDlg.h"
#include "tests/pages/fixed/PageRig.h"

#include "session/blocks/CalyxSettings.h"


#include <cstring>

using namespace pagerig;

namespace {

using Page = CCameraALCDlg;

TEST_F(OnlineRig, ALCPageShowsTheCameraValuesAndWritesALevelChange)
{
    // The arguments are group, register, value and mode index, so the camera's mode 0 holds level
    // -15 before the page exists.
    camera.SetValue(0x40, 0x100, -15, 0);
    camera.SetValue(0x40, 0x101, 2, 0);
    Page page(&host, "Mode 0 (ALC)");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    FireTimer(page, kPageReloadTimer);  // the page re-reads the camera at once

    EXPECT_EQ(SliderPos(page, IDC_FIXED_ALC_LEVEL), -15);
    EXPECT_EQ(SliderText(page, IDC_FIXED_ALC_LEVEL), "-15");
    // Reading the camera fills the online image block as well as the controls.
    EXPECT_EQ(image.CameraBlock(true).Mode[0].ALCLevel, -15);
    // The Select column belongs to offline editing, so an online page hides both its caption and
    // its boxes.
    EXPECT_FALSE(IsShown(page, kSelectCaptionId));
    EXPECT_FALSE(IsShown(page, IDC_FIXED_ALC_LEVEL_SELECT));
    EXPECT_FALSE(IsShown(page, IDC_FIXED_OUTPUT_ON));  // type 2 has no analogue output

    // Empties the log so that the search below can match only a line caused by this slider move.
    lines.clear();
    MoveSlider(page, IDC_FIXED_ALC_LEVEL, 7);
    Pump();
    EXPECT_EQ(camera.Value(0x40, 0x100, 0), 7);
    EXPECT_EQ(image.CameraBlock(true).Mode[0].ALCLevel, 7);
    // The fallback text matters: calling back() on an empty vector is undefined, and an empty log
    // is just what a failure here could leave.
    EXPECT_TRUE(AnyLineContains("ALC Level(0) is uploaded.")) << (lines.empty() ? "" : lines.back().c_str());
    // An online write changes the online image block and must leave the offline configuration
    // unmarked.
    EXPECT_FALSE(session.IsOfflineModified());
}

TEST_F(OnlineRig, ARefusedWritePutsTheSliderBackOnTheCameraValue)
{
    camera.SetValue(0x40, 0x100, 4, 0);
    // Atomic, so that the test can flip it without a data race should the responder run on another
    // thread. It stays false during setup, which lets the page load normally first.
    std::atomic<bool> refuse{false};
    device.SetResponder([&](int group, const BYTE* message, int length, std::vector<BYTE>& reply) {
        const int reg = length >= 3 ? (message[0] << 8) | message[1] : -1;
        // Matches only a write (type 0x02) to the level register. The re-read after the failure
        // passes through and brings back the 4.
        if (refuse && group == 0x40 && reg == 0x100 && message[2] == 0x02) {
            reply = sim::ErrorReply(reg, 0x0102);
            return true;
        }
        return false;
    });
    Page page(&host, "Mode 0 (ALC)");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    FireTimer(page, kPageReloadTimer);
    ASSERT_EQ(SliderPos(page, IDC_FIXED_ALC_LEVEL), 4);

    refuse = true;
    lines.clear();
    MoveSlider(page, IDC_FIXED_ALC_LEVEL, 9);
    Pump();
    EXPECT_EQ(image.CameraBlock(true).Mode[0].ALCLevel, 4);  // the image keeps the old value
    EXPECT_TRUE(AnyLineContains("ALC Level(0) upload failed.")) << (lines.empty() ? "" : lines.back().c_str());
    FireTimer(page, kPageReloadTimer);  // started by the failure
    EXPECT_EQ(camera.Value(0x40, 0x100, 0), 4);
    EXPECT_EQ(SliderPos(page, IDC_FIXED_ALC_LEVEL), 4);
    EXPECT_EQ(SliderText(page, IDC_FIXED_ALC_LEVEL), "4");
}

TEST_F(OnlineRig, AWriteWithoutItsReplyIsNeverShownAsDoneAndItsLateRefusalKeepsTheOldValue)
{
    camera.SetValue(0x40, 0x100, 4, 0);
    std::atomic<bool> swallow{false};
    device.SetResponder([&](int group, const BYTE* message, int length, std::vector<BYTE>& reply) {
        const int reg = length >= 3 ? (message[0] << 8) | message[1] : -1;
        if (swallow && group == 0x40 && reg == 0x100 && message[2] == 0x02) {
            reply.clear();  // taken, not answered in time
            // Returning true with an empty reply means the request was taken and no answer goes
            // out. Returning false would hand it to the simulated camera, which would carry out
            // the write.
            return true;
        }
        return false;
    });
    Page page(&host, "Mode 0 (ALC)");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    FireTimer(page, kPageReloadTimer);
    ASSERT_EQ(SliderPos(page, IDC_FIXED_ALC_LEVEL), 4);

    swallow = true;
    lines.clear();
    MoveSlider(page, IDC_FIXED_ALC_LEVEL, 9);
    Pump();
    // Silence counts as failure: without a reply the page must log the failed upload and leave the
    // image at 4, just as after an explicit refusal.
    EXPECT_FALSE(AnyLineContains("ALC Level(0) is uploaded."));
    EXPECT_TRUE(AnyLineContains("ALC Level(0) upload failed."));
    EXPECT_EQ(image.CameraBlock(true).Mode[0].ALCLevel, 4);
    // The refusal comes after the write's wait: nothing the user sees or the image holds moves.
    device.SendEvent(0x40, {0x01, 0x00, 0x6F, 0x01, 0x02});
    swallow = false;
    FireTimer(page, kPageReloadTimer);
    Pump();
    // Checked again after the late refusal and the re-read, because a late answer matched to the
    // wrong request could still report success or move the value.
    EXPECT_FALSE(AnyLineContains("ALC Level(0) is uploaded."));
    EXPECT_EQ(image.CameraBlock(true).Mode[0].ALCLevel, 4);
    EXPECT_EQ(SliderPos(page, IDC_FIXED_ALC_LEVEL), 4);
    EXPECT_EQ(SliderText(page, IDC_FIXED_ALC_LEVEL), "4");
}

TEST_F(OfflineRig, ALCPageOfflineEditsTheImageAndItsSelectFlags)
{
    CAMERA_MODE_STRUCT& mode2 = image.CameraBlock(false).Mode[2];
    mode2.ALCLevel = -15;
    mode2.ALCSpeed = 1;
    BYTE* select = image.SelectFlags(false);
    // The two flags start opposite, 1 and 0, so the button presses below test both clearing and
    // setting.
    select[CameraSelect::ModeFlag(2, CameraSelect::ALCLevel)] = 1;
    select[CameraSelect::ModeFlag(2, CameraSelect::PeakAverage)] = 0;

    Page page(&host, "Mode 2 (ALC)");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    EXPECT_EQ(SliderPos(page, IDC_FIXED_ALC_LEVEL), -15);
    EXPECT_EQ(SliderText(page, IDC_FIXED_ALC_LEVEL), "-15");
    EXPECT_TRUE(IsShown(page, kSelectCaptionId));
    EXPECT_TRUE(IsShown(page, IDC_FIXED_ALC_LEVEL_SELECT));

    MoveSlider(page, IDC_FIXED_PEAK, -3);
    EXPECT_EQ(mode2.PeakAverage, -3);
    EXPECT_TRUE(session.IsOfflineModified());

    // A tick selects the setting for the transfers; taking it away deselects it.
    session.SetOfflineModified(false);
    PressButton(page, IDC_FIXED_PEAK_SELECT);
    EXPECT_EQ(select[CameraSelect::ModeFlag(2, CameraSelect::PeakAverage)], 1);
    // The modified mark was cleared after the slider move, so it can only come from the tick
    // itself.
    EXPECT_TRUE(session.IsOfflineModified());
    PressButton(page, IDC_FIXED_ALC_LEVEL_SELECT);
    EXPECT_EQ(select[CameraSelect::ModeFlag(2, CameraSelect::ALCLevel)], 0);

    ChooseListItem(page, IDC_FIXED_ALC_SPEED, 2);
    EXPECT_EQ(mode2.ALCSpeed, 2);
    EXPECT_EQ(image.CameraBlock(false).Mode[1].ALCSpeed, 0) << "only the page's mode changes";
    SaveShot(Grab(page), "alc_offline");
}

TEST_F(OfflineRig, ASettingTheModelLacksIsDisabledAndUnreported)
{
    UseModelRows("INSERT INTO TCam VALUES ('PeakAverage', 0, 0, 15, -15);");
    Page page(&host, "Mode 1 (ALC)");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    // A setting the model lacks stays visible but disabled here, while the level next to it is
    // unaffected.
    EXPECT_FALSE(IsEnabled(page, IDC_FIXED_PEAK));
    EXPECT_TRUE(IsEnabled(page, IDC_FIXED_ALC_LEVEL));

    CKLTRichViewWnd view;
    page.WriteReport(MakeContext(view));
    // String 402 is the caption of the peak line in the report, so its absence shows that the
    // whole line is left out.
    EXPECT_EQ(Markup(view).find("$r(402)"), std::string::npos);
}

TEST_F(OfflineRig, Type8PagesWorkOnTheCalyxPlatformRecord)
{
    SetOffline(8, "KRM0600");
    Page page(&host, "Mode 2 (ALC)");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    EXPECT_TRUE(IsShown(page, IDC_FIXED_OUTPUT_ON));
    EXPECT_TRUE(IsShown(page, IDC_FIXED_ALC_OUTPUT_SELECT));

    MoveSlider(page, IDC_FIXED_ALC_LEVEL, -6);
    PressButton(page, IDC_FIXED_OUTPUT_ON);
    PressButton(page, IDC_FIXED_ALC_LEVEL_SELECT);

    const BYTE* area = reinterpret_cast<const BYTE*>(&image.SettingsArea(false));
    std::int32_t level = 0, output = 0;
    // Mode records start at byte 340 and are 300 bytes long, so mode 2 starts at 940; the level is
    // at 956 and the output at 1016. Reading raw bytes checks the stored layout independently of
    // the page's own field access, and memcpy avoids any alignment assumption.
    std::memcpy(&level, area + 340 + 300 * 2 + 16, 4);
    std::memcpy(&output, area + 340 + 300 * 2 + 76, 4);
    EXPECT_EQ(level, -6);
    EXPECT_EQ(output, 1);
    // Each mode has 54 flags here, so the level flag of mode 2 is at 2 * 54 + 68 = 176.
    EXPECT_EQ(image.SelectFlags(false)[2 * 54 + 68], 1);
    EXPECT_NE(image.CameraBlock(false).Mode[2].ALCLevel, -6) << "the camera layout is not the one written";
}

// The report section, golden: the frame, one line per setting, the output only for types 8-10.
TEST_F(OfflineRig, ALCReportIsTheGoldenMarkup)
{
    struct Case
    {
        int type;
        int level, peak, speed, output;
        const char* expected;
    };
    // Type 2 leaves its output of 1 out of the report, while type 9 adds the line with string
    // 2481. Speed 7 has no wording and prints as a number; speed 0 prints string 406.
    const Case cases[] = {
        {2, -15, 3, 7, 1,
         "$K(2)$n$n$U$r(136)$al$u$n$T(50, 540, 550)$T(85, 700, 710)"
         "$r(401)$t-15$n$r(402)$t3$n$r(403)$t7$n$T(50, 540, 550)"},
        {9, 0, 0, 0, 2,
         "$K(2)$n$n$U$r(136)$al$u$n$T(50, 540, 550)$T(85, 700, 710)"
         "$r(401)$t0$n$r(402)$t0$n$r(403)$t$r(406)$n$r(2481)$t2$n$T(50, 540, 550)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        SetOffline(c.type, "KRM0495");
        CAMERA_MODE_STRUCT& m = image.CameraBlock(false).Mode[1];
        m.ALCLevel = c.level;
        m.PeakAverage = c.peak;
        m.ALCSpeed = c.speed;
        m.AnalougueSystem = c.output;
        Page page(&host, "Mode 1 (ALC)");
        CKLTRichViewWnd view;
        page.WriteReport(MakeContext(view));
        EXPECT_EQ(Markup(view), c.expected);
    }
}

// A name without a number, or with one outside the modes (99, -1), falls back to mode 0, so the
// result can index the mode array.
TEST(CameraPageModeIndex, NamesGiveTheirMode)
{
    EXPECT_EQ(CFixedCameraPage::ModeIndexOfName("Current Mode"), 0);
    EXPECT_EQ(CFixedCameraPage::ModeIndexOfName("Mode 3 (AGC)"), 3);
    EXPECT_EQ(CFixedCameraPage::ModeIndexOfName("(ALC)"), 0);
    EXPECT_EQ(CFixedCameraPage::ModeIndexOfName("Mode 99 (ALC)"), 0);
    EXPECT_EQ(CFixedCameraPage::ModeIndexOfName("Mode -1 (ALC)"), 0);
}

TEST_F(OfflineRig, EscapeNeitherClosesNorChangesThePage)
{
    Page page(&host, "Mode 1 (ALC)");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    MSG msg{};
    msg.hwnd = page.m_hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_ESCAPE;
    // A true result marks the key as handled, so it never reaches the dialog's default processing,
    // where Escape would become a cancel command and end the dialog.
    EXPECT_TRUE(page.PreTranslateMessage(&msg));
    EXPECT_TRUE(::IsWindow(page.m_hWnd));
}

// The variants head their section with their mode; the day/night heading names its string by id.
TEST_F(OfflineRig, ALCVariantReportsHeadTheirMode)
{
    // The name "(ALC)" carries no number, so this page works on mode 0.
    CAMERA_MODE_STRUCT& m0 = image.CameraBlock(false).Mode[0];
    m0.ALCLevel = -15;
    m0.Shutter = 9;
    m0.Gain = 2;
    auto dnMade = MakePage<CFixedCameraPage>("CCameraDNVantorALCDlg", &host, "(ALC)");
    CFixedCameraPage& dn = *dnMade;
    CKLTRichViewWnd view;
    dn.WriteReport(MakeContext(view));
    // Shutter 9 and Gain 2 have no wording and print as numbers. This variant reports no peak or
    // speed line, even though those fields exist in the mode.
    EXPECT_EQ(Markup(view),
              "$K(2)$T(15, 540, 550)$B$-(2)$r(131)$b$al$n$T(50, 540, 550)$n$n$U$r(136)$al$u$n"
              "$T(50, 540, 550)$T(85, 700, 710)$r(401)$t-15$n$r(421)$t9$n$r(429)$t2$n$T(50, 540, 550)");

    // The second variant takes mode 1 from its name and heads its section with string 132 instead
    // of 131. Gain 0 prints string 860, and Lunex 7 prints as a number.
    CAMERA_MODE_STRUCT& m1 = image.CameraBlock(false).Mode[1];
    m1.ALCLevel = 3;
    m1.Shutter = 9;
    m1.Gain = 0;
    m1.Lunex = 7;
    auto midMade = MakePage<CFixedCameraPage>("CCameraMidALCDlg", &host, "Mode 1 (ALC)");
    CFixedCameraPage& mid = *midMade;
    CKLTRichViewWnd midView;
    mid.WriteReport(MakeContext(midView));
    EXPECT_EQ(Markup(midView),
              "$K(2)$T(15, 540, 550)$B$-(2)$r(132)$b$al$n$T(50, 540, 550)$n$n$U$r(136)$al$u$n"
              "$T(50, 540, 550)$T(85, 700, 710)$r(401)$t3$n$r(421)$t9$n$r(429)$t$r(860)$n$r(434)$t7$n"
              "$T(50, 540, 550)");
}

TEST_F(OnlineRig, FirstSeriesPageEditsTheLiveModeAndReportsMode1)
{
    // Only mode 1 of the image holds 11, so finding it in the report proves that the report reads
    // mode 1 although the page is on mode 0.
    image.CameraBlock(true).Mode[1].ALCLevel = 11;
    auto midMade = MakePage<CFixedCameraPage>("CCameraMidALCDlg", &host, "Mode 0 (ALC)");
    CFixedCameraPage& mid = *midMade;
    ASSERT_TRUE(Show(mid, IDD_FIXED_CAMERA_PAGES_289, host));
    EXPECT_EQ(mid.ModeIndex(), 0);
    CKLTRichViewWnd view;
    mid.WriteReport(MakeContext(view));
    EXPECT_NE(Markup(view).find("$r(401)$t11$n"), std::string::npos);
    // The report must not leave its own mode behind, or later edits on the page would go to mode 1
    // instead of the live mode.
    EXPECT_EQ(mid.ModeIndex(), 0) << "the report leaves the page on its own mode";
}

} // namespace
