// The colour page: the sliders follow the white balance (paints of ATW or AWB hold, gains of
// manual), a mode the list does not know is ATW everywhere, the red box stands for three flags.
#include "pages/fixed/CameraColorDlg.h"
#include "tests/pages/fixed/PageRig.h"

#include "ui-klt/controls/KLTSliderEdit.h"

using namespace pagerig;

namespace {

using Page = CCameraColorDlg;

std::pair<int, int> Range(CDialog& page, UINT id)
{
    auto* s = dynamic_cast<CKLTSliderEdit*>(CWnd::FromHandlePermanent(::GetDlgItem(page.m_hWnd, int(id))));
    return s ? std::make_pair(s->Slider().GetRangeMin(), s->Slider().GetRangeMax()) : std::make_pair(0, 0);
}

TEST_F(OnlineRig, ManualWhiteBalanceShowsTheGainsAndEnablesGreen)
{
    camera.SetValue(0x40, 0x193, 33, 0);  // red gain
    camera.SetValue(0x40, 0x195, -20, 0); // green gain
    Page page(&host, "Mode 0 (Color)");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    FireTimer(page, kPageReloadTimer);
    EXPECT_FALSE(IsEnabled(page, IDC_FIXED_GREEN));
    EXPECT_EQ(Range(page, IDC_FIXED_COLOR_RED), std::make_pair(-5, 5));

    ChooseListItem(page, IDC_FIXED_COLOR_BALANCE, 2);  // "Manual"
    EXPECT_EQ(camera.Value(0x40, 0x191, 0), 5);
    FireTimer(page, kPageReloadTimer);  // all values of the new mode come back
    EXPECT_EQ(Range(page, IDC_FIXED_COLOR_RED), std::make_pair(-50, 50));
    EXPECT_EQ(SliderPos(page, IDC_FIXED_COLOR_RED), 33);
    EXPECT_EQ(SliderPos(page, IDC_FIXED_GREEN), -20);
    EXPECT_TRUE(IsEnabled(page, IDC_FIXED_GREEN));
    EXPECT_FALSE(IsEnabled(page, IDC_FIXED_COLOR_SPEED));
}

TEST_F(OfflineRig, AnUnknownWhiteBalanceIsItsNumberOnThePageAndInTheReportAndATWForTheSliders)
{
    CAMERA_MODE_STRUCT& m = image.CameraBlock(false).Mode[1];
    m.WhiteBalance = 1;
    m.AutoRedPaint = 2;
    m.HoldRedPaint = -3;
    Page page(&host, "Mode 1 (Color)");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    EXPECT_EQ(SliderPos(page, IDC_FIXED_COLOR_RED), 2);
    MoveSlider(page, IDC_FIXED_COLOR_RED, 4);
    EXPECT_EQ(m.AutoRedPaint, 4) << "the slider move is kept, as an ATW paint";

    CKLTRichViewWnd view;
    page.WriteReport(MakeContext(view));
    EXPECT_NE(Markup(view).find("$r(481)$t1$n"), std::string::npos) << Markup(view);
    EXPECT_NE(Markup(view).find("$r(489)$t4$n"), std::string::npos);

    ChooseListItem(page, IDC_FIXED_COLOR_BALANCE, 1);  // AWB hold: the hold paints, speed disabled
    EXPECT_EQ(m.WhiteBalance, 3);
    EXPECT_EQ(SliderPos(page, IDC_FIXED_COLOR_RED), -3);
    EXPECT_FALSE(IsEnabled(page, IDC_FIXED_COLOR_SPEED));
    SaveShot(Grab(page), "color_hold_offline");

    BYTE* select = image.SelectFlags(false);
    PressButton(page, IDC_FIXED_COLOR_RED_SELECT);
    EXPECT_EQ(select[65 + CameraSelect::RGain], 1);
    EXPECT_EQ(select[65 + CameraSelect::AutoRedPaint], 1);
    EXPECT_EQ(select[65 + CameraSelect::HoldRedPaint], 1);
    EXPECT_EQ(select[65 + CameraSelect::BGain], 0);
}

TEST_F(OfflineRig, OlderModelsHaveNoColourSection)
{
    SetOffline(2, "KRM0385");
    Page page(&host, "Mode 1 (Color)");
    CKLTRichViewWnd view;
    page.WriteReport(MakeContext(view));
    EXPECT_EQ(Markup(view), "$K(2)");
}

} // namespace
