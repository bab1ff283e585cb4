// The enhance pages: values, the report that follows the page for every value, the reduced pages'
// modes.
#include "pages/fixed/FixedCameraPage.h"
#include "tests/pages/fixed/PageRig.h"

using namespace pagerig;

namespace {

TEST_F(OfflineRig, EnhanceReportWordsEveryValueAsThePageShowsIt)
{
    // The index must match the number in the page's caption, "Mode 2 (Enhance)": that is how the
    // page knows which mode it edits.
    CAMERA_MODE_STRUCT& m = image.CameraBlock(false).Mode[2];
    m.AutoBlack = 2;             // no item: its number
    m.BlackLevel = -50;
    m.ContourLevel = 15;
    m.DynamicNoiseReduction = 2;  // no item either
    m.DynamicRange = 9;           // nor here
    auto pageMade = MakePage<CFixedCameraPage>("CCameraEnhanceDlg", &host, "Mode 2 (Enhance)");
    CFixedCameraPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_FIXED_CAMERA_PAGES_240, host));
    EXPECT_EQ(SliderPos(page, IDC_FIXED_BLACK), -50);
    CKLTRichViewWnd view;
    page.WriteReport(MakeContext(view));
    // The values without an item appear as their plain numbers, 2, 2 and 9, so the report neither
    // drops a line nor words it wrongly. The two levels print as they are, with the sign: "-50".
    EXPECT_EQ(Markup(view),
              "$K(2)$n$n$U$r(138)$al$u$n$T(50, 540, 550)$T(85, 700, 710)"
              "$r(451)$t2$n$r(452)$t-50$n$r(456)$t15$n$r(457)$t2$n$r(460)$t9$n$T(50, 540, 550)");

    // A value unknown to the list can still be replaced by a choice: 9 becomes 3.
    ChooseListItem(page, IDC_FIXED_RANGE, 3);
    EXPECT_EQ(m.DynamicRange, 3);
    PressButton(page, IDC_FIXED_NOISE_OFF);
    EXPECT_EQ(m.DynamicNoiseReduction, 0);
    EXPECT_TRUE(session.IsOfflineModified());
}

TEST_F(OfflineRig, ReducedEnhancePagesEditTheirModes)
{
    auto midMade = MakePage<CFixedCameraPage>("CCameraMidEnhanceDlg", &host, "Mode 1 (Enhance)");
    CFixedCameraPage& mid = *midMade;
    ASSERT_TRUE(Show(mid, IDD_FIXED_CAMERA_PAGES_290, host));
    PressButton(mid, IDC_FIXED_MID_ENHANCE_BLC_ON);
    EXPECT_EQ(image.CameraBlock(false).Mode[1].BLCMode, 1);

    // This caption has no mode number, and the page then works on mode 0, which is why the
    // button's value is looked for in Mode[0].
    auto dnMade = MakePage<CFixedCameraPage>("CCameraDNVantorEnhanceDlg", &host, "(Enhance)");
    CFixedCameraPage& dn = *dnMade;
    EXPECT_EQ(dn.ModeIndex(), 0);
    ASSERT_TRUE(Show(dn, IDD_FIXED_CAMERA_PAGES_442, host));
    PressButton(dn, IDC_FIXED_DN_VANTOR_ENHANCE_AUTO_BLACK_ON);
    EXPECT_EQ(image.CameraBlock(false).Mode[0].AutoBlack, 1);
}

TEST_F(OnlineRig, EnhanceSharpnessGoesToTheCamera)
{
    auto pageMade = MakePage<CFixedCameraPage>("CCameraEnhanceDlg", &host, "Mode 0 (Enhance)");
    CFixedCameraPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_FIXED_CAMERA_PAGES_240, host));
    FireTimer(page, kPageReloadTimer);
    MoveSlider(page, IDC_FIXED_SHARP, -7);
    // The last argument is the mode, 0 as in the caption. A negative value is used so that a sign
    // lost on the way to the camera would show.
    EXPECT_EQ(camera.Value(0x40, 0x171, 0), -7);
}

} // namespace
