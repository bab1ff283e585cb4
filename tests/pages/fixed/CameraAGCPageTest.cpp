// The shutter and gain page: the speed lists of the video standard, the groups that share a
// place, the Lunex group by model, and the report, which words a value as the page shows it.
#include "pages/fixed/FixedCameraPage.h"
#include "tests/pages/fixed/PageRig.h"

#include "ui-klt/controls/KLTComboBox.h"

using namespace pagerig;

namespace {

std::string ListText(CDialog& page, UINT id)
{
    auto* c = dynamic_cast<CKLTComboBox*>(CWnd::FromHandlePermanent(::GetDlgItem(page.m_hWnd, int(id))));
    return c ? c->currentText().toStdString() : std::string("<none>");
}

TEST_F(OfflineRig, PalSpeedListsStartAt50AndAnUnknownSpeedShowsItsNumber)
{
    CAMERA_MODE_STRUCT& m = image.CameraBlock(false).Mode[1];
    m.Shutter = 0;       // fixed
    m.FixedShutter = 60;  // an NTSC speed in a PAL configuration
    auto pageMade = MakePage<CFixedCameraPage>("CCameraAGCDlg", &host, "Mode 1 (AGC)");
    CFixedCameraPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_FIXED_CAMERA_PAGES_239, host));
    EXPECT_EQ(ListText(page, IDC_FIXED_AGC_FIXED), "60 (not a choice)");

    // Item 1 is the second entry of the PAL list (50, 100, ...), so choosing it replaces the
    // unlisted 60 with 100.
    ChooseListItem(page, IDC_FIXED_AGC_FIXED, 1);
    EXPECT_EQ(m.FixedShutter, 100);

    // The report words the stored value as the list shows it.
    m.FixedShutter = 60;
    CKLTRichViewWnd view;
    page.WriteReport(MakeContext(view));
    // The report prints the bare number without the list's "(not a choice)" suffix. The closing $n
    // is part of the search, so any text after the 60 would make it fail.
    EXPECT_NE(Markup(view).find("$r(426)$t60$n"), std::string::npos) << Markup(view);
}

TEST_F(OfflineRig, NtscSpeedListsStartAt60)
{
    SetOffline(2, "KRM0495", 0);
    image.CameraBlock(false).Mode[1].DefaultShutter = 60;
    image.CameraBlock(false).Mode[1].Shutter = 1;
    auto pageMade = MakePage<CFixedCameraPage>("CCameraAGCDlg", &host, "Mode 1 (AGC)");
    CFixedCameraPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_FIXED_CAMERA_PAGES_239, host));
    EXPECT_EQ(ListText(page, IDC_FIXED_AGC_DEFAULT), "1/60");
}

TEST_F(OfflineRig, ShutterAndGainModesChooseTheirGroups)
{
    SetOffline(2, "KRM0400");  // a camera with Lunex, which takes effect under AGC only
    CAMERA_MODE_STRUCT& m = image.CameraBlock(false).Mode[1];
    m.Shutter = 1;
    m.Gain = 1;
    auto pageMade = MakePage<CFixedCameraPage>("CCameraAGCDlg", &host, "Mode 1 (AGC)");
    CFixedCameraPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_FIXED_CAMERA_PAGES_239, host));
    // Taken while the default group is still on view, because its top edge is the reference for
    // the fixed group once the two have swapped. The coordinates are screen coordinates, so both
    // readings need the page to stay where it is.
    const CRect defaultPlace = [&] {
        CRect r;
        ::GetWindowRect(::GetDlgItem(page.m_hWnd, IDC_FIXED_AGC_DEFAULT), &r);
        return r;
    }();
    EXPECT_TRUE(IsShown(page, IDC_FIXED_AGC_DEFAULT));
    EXPECT_FALSE(IsShown(page, IDC_FIXED_AGC_FIXED));
    EXPECT_TRUE(IsEnabled(page, IDC_FIXED_BOOST));
    EXPECT_TRUE(IsShown(page, IDC_FIXED_MAX_GAIN));
    EXPECT_FALSE(IsShown(page, IDC_FIXED_AGC_FIXED_GAIN));
    SaveShot(Grab(page), "agc_aes_agc");

    // The item index is the stored value: item 2 gives Shutter 2. The default group keeps its
    // place in this mode but is disabled, and the boost control is disabled with it.
    ChooseListItem(page, IDC_FIXED_AGC_SHUTTER, 2);  // FL
    EXPECT_EQ(m.Shutter, 2);
    EXPECT_TRUE(IsShown(page, IDC_FIXED_AGC_DEFAULT));
    EXPECT_FALSE(IsEnabled(page, IDC_FIXED_AGC_DEFAULT));
    EXPECT_FALSE(IsEnabled(page, IDC_FIXED_BOOST));

    ChooseListItem(page, IDC_FIXED_AGC_SHUTTER, 0);  // fixed: the fixed group takes the default's place
    EXPECT_FALSE(IsShown(page, IDC_FIXED_AGC_DEFAULT));
    EXPECT_TRUE(IsShown(page, IDC_FIXED_AGC_FIXED));
    CRect fixedPlace;
    ::GetWindowRect(::GetDlgItem(page.m_hWnd, IDC_FIXED_AGC_FIXED), &fixedPlace);
    EXPECT_EQ(fixedPlace.top, defaultPlace.top);

    // Gain 0 swaps the maximum gain for the fixed gain, and Lunex is disabled because the gain is
    // no longer under AGC.
    PressButton(page, IDC_FIXED_GAIN_FIXED);
    EXPECT_EQ(m.Gain, 0);
    EXPECT_FALSE(IsShown(page, IDC_FIXED_MAX_GAIN));
    EXPECT_TRUE(IsShown(page, IDC_FIXED_AGC_FIXED_GAIN));
    EXPECT_FALSE(IsEnabled(page, IDC_FIXED_AGC_LUNEX));
    EXPECT_TRUE(session.IsOfflineModified());
    SaveShot(Grab(page), "agc_fixed_fixed");
}

TEST_F(OfflineRig, LunexFollowsTheModelTableAndTheFamily)
{
    struct Case
    {
        const char* model;
        const char* rows;
        bool shown;
    };
    // The first two cases share a model, so only the inserted row can explain why Lunex disappears
    // in the second. The third has no row at all and is hidden by the model alone.
    const Case cases[] = {
        {"KRM0400", "", true},
        {"KRM0400", "INSERT INTO TCam VALUES ('Lunex', 0, 0, 2, 0);", false},
        {"KRM0495", "", false},  // a platform camera never shows it
    };
    for (const Case& c : cases) {
        // Names the model and the row in a failure message, since the model alone would not tell
        // the first two cases apart.
        SCOPED_TRACE(std::string(c.model) + " " + c.rows);
        UseModelRows(c.rows);
        SetOffline(2, c.model);
        auto pageMade = MakePage<CFixedCameraPage>("CCameraAGCDlg", &host, "Mode 1 (AGC)");
        CFixedCameraPage& page = *pageMade;
        ASSERT_TRUE(Show(page, IDD_FIXED_CAMERA_PAGES_239, host));
        EXPECT_EQ(IsShown(page, IDC_FIXED_AGC_LUNEX), c.shown);
        EXPECT_EQ(IsShown(page, IDC_FIXED_AGC_LUNEX_SELECT), c.shown);
    }
}

TEST_F(OfflineRig, AGCReportIsTheGoldenMarkup)
{
    SetOffline(2, "KRM0400");
    CAMERA_MODE_STRUCT& m = image.CameraBlock(false).Mode[2];
    m.Shutter = 1;
    m.DefaultShutter = 250;
    m.SensitivityUp = 0;  // a factory default: printed "Off"
    m.Gain = 3;  // no item: its number; the maximum gain's place
    m.MaxGain = 20;
    m.Lunex = 2;
    auto pageMade = MakePage<CFixedCameraPage>("CCameraAGCDlg", &host, "Mode 2 (AGC)");
    CFixedCameraPage& page = *pageMade;
    CKLTRichViewWnd view;
    // The page is never shown here: the report is built from the image values, not from the
    // controls.
    page.WriteReport(MakeContext(view));
    // Traced from the values above: Shutter 1 prints string 422 and brings the default speed line,
    // 250 as "1/250"; SensitivityUp 0 prints string 428; Gain 3 has no wording and prints "3",
    // followed by the maximum gain 20; Lunex 2 prints string 437.
    EXPECT_EQ(Markup(view),
              "$K(2)$n$n$U$r(137)$al$u$n$T(50, 540, 550)$T(85, 700, 710)"
              "$r(421)$t$r(422)$n$r(425)$t1/250$n$r(427)$t$r(428)$n$r(429)$t3$n$r(432)$t20$n"
              "$r(434)$t$r(437)$n$T(50, 540, 550)$k");
}

TEST_F(OnlineRig, ARefusedGainWriteRereadsThePage)
{
    SetCamera(2, "KRM0400");
    camera.SetValue(0x40, 0x130, 1, 0);
    std::atomic<bool> refuse{false};
    device.SetResponder([&](int group, const BYTE* message, int length, std::vector<BYTE>& reply) {
        // The register number is the first two bytes, high byte first: 0x01, 0x30 gives 0x130. A
        // message shorter than three bytes gives -1, which matches no register, so the test below
        // stops before it reads message[2].
        const int reg = length >= 3 ? (message[0] << 8) | message[1] : -1;
        // Only writes (type 0x02) are refused. Reads still reach the simulated camera, and the
        // page depends on them to recover its real value.
        if (refuse && group == 0x40 && reg == 0x130 && message[2] == 0x02) {
            reply = sim::ErrorReply(reg, 0x0102);
            return true;
        }
        return false;
    });
    auto pageMade = MakePage<CFixedCameraPage>("CCameraAGCDlg", &host, "Mode 0 (AGC)");
    CFixedCameraPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_FIXED_CAMERA_PAGES_239, host));
    FireTimer(page, kPageReloadTimer);
    ASSERT_TRUE(IsShown(page, IDC_FIXED_MAX_GAIN));

    refuse = true;
    PressButton(page, IDC_FIXED_GAIN_FIXED);
    // The refused value must not enter the image: it keeps the 1 read from the camera, although
    // the button for fixed gain was pressed.
    EXPECT_EQ(image.CameraBlock(true).Mode[0].Gain, 1);
    // The re-read puts the groups back to match the camera's gain of 1, so the maximum gain is on
    // view again.
    FireTimer(page, kPageReloadTimer);
    EXPECT_TRUE(IsShown(page, IDC_FIXED_MAX_GAIN));
    EXPECT_FALSE(IsShown(page, IDC_FIXED_AGC_FIXED_GAIN));
    EXPECT_EQ(camera.Value(0x40, 0x130, 0), 1);
}

} // namespace
