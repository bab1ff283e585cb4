// Rows a page hides leave no gap: the rows below move up into their place (the day/night page on
// a camera without switch delay and illuminator, the white balance page under ATW, the platform
// shutter page offline without its live rows), and a row shown again goes back. Each layout is
// saved as a screenshot.
#include "pages/fixed/CameraDayNightDlg.h"
#include "pages/camplatform/CameraQuarnShutter.h"
#include "pages/camplatform/CameraQuarnWhiteBalance.h"
#include "tests/pages/fixed/PageRig.h"

#include <string>
#include <vector>

using namespace pagerig;

namespace {

// A page that binds a control its template lacks fails the running test but does not stop it,
// since ADD_FAILURE is non-fatal, so the later checks and screenshots still run.
void failOnMissingControl(const char* pageClass, UINT id) { ADD_FAILURE() << pageClass << " binds missing control " << id; }

// Fixture for the layout tests: it turns missing controls into failures for the length of each
// test and supplies the two helpers that compare row positions in pixels.
class HiddenRows : public OfflineRig
{
protected:
    void SetUp() override
    {
        OfflineRig::SetUp();
        SetMissingControlHandler(failOnMissingControl);
        UseModelRows("");
    }
    void TearDown() override
    {
        // Taken out again so that the handler does not outlive the test that installed it.
        SetMissingControlHandler(nullptr);
        OfflineRig::TearDown();
    }

    // The shown captions top-down: each one below the last, no two further apart than the
    // template's largest step between two rows.
    void expectNoGap(CDialog& page, const std::vector<UINT>& captions, int largestStep, const char* what)
    {
        // Negative until a shown caption has been met. The first shown one therefore has nothing
        // to be compared with, and empty space above it is not checked.
        int last = -1;
        // The ids must be listed in the template's top-down order. A hidden caption is skipped
        // without touching last, so the next shown one is measured from the last shown one. With
        // tops 100, hidden, 160 and a largest step of 45, the distance of 60 fails; moved up to
        // 130, the row is 30 below and passes.
        for (UINT id : captions) {
            if (!IsShown(page, id))
                continue;
            CRect r;
            ::GetWindowRect(::GetDlgItem(page.m_hWnd, int(id)), &r);
            if (last >= 0) {
                // Strictly greater, so two shown captions at the same height fail as well.
                EXPECT_GT(r.top, last) << what << ": caption " << id;
                EXPECT_LE(r.top - last, largestStep) << what << ": a gap above caption " << id;
            }
            last = r.top;
        }
    }
    int pixels(CDialog& page, int dialogUnits)
    {
        // MapDialogRect scales by the dialog's own font, vertically in eighths of its character
        // height: 30 units at a height of 16 pixels give 60. It needs the page's window, so call
        // this only after Show. The width of 4 is not used.
        CRect r(0, 0, 4, dialogUnits);
        ::MapDialogRect(page.m_hWnd, &r);
        return r.bottom;
    }
};

TEST_F(HiddenRows, DayNightPageOfACameraWithoutDelayAndIlluminator)
{
    using P = CCameraDayNightDlg;
    const std::vector<UINT> captions = {IDC_FIXED_DAY_NIGHT_MODE_CAPTION,     IDC_FIXED_DAY_NIGHT_LEVEL_CAPTION,
                                        IDC_FIXED_DELAY_CAPTION, IDC_FIXED_PRIORITY_CAPTION,
                                        IDC_FIXED_IR_CAPTION,       IDC_FIXED_ILLUMINATOR_CAPTION,
                                            IDC_FIXED_BURST_CAPTION};
    for (const auto& [type, model] : {std::pair{9, "KRM0495"}, std::pair{8, "KRM0600"}, std::pair{9, "RUX-5085"}}) {
        SetOffline(type, model);
        P page(&host, "Mode 1 (Day/Night)");
        ASSERT_TRUE(Show(page, P::kTemplate, host));
        // Compared as std::string because model is a const char*, where == would compare
        // addresses. For this model both optional rows are expected, so the same caption list is
        // also checked with them in place.
        const bool rux = std::string(model) == "RUX-5085";
        EXPECT_EQ(IsShown(page, IDC_FIXED_DELAY), rux) << model;
        EXPECT_EQ(IsShown(page, IDC_FIXED_ILLUMINATOR), rux) << model;
        expectNoGap(page, captions, pixels(page, 30), model);
        SaveShot(Grab(page), (std::string("daynight_rows_") + model).c_str());
    }
}

TEST_F(HiddenRows, WhiteBalancePageMovesTheRowsBelowAHiddenGainUp)
{
    using P = CCameraQuarnWhiteBalance;
    const std::vector<UINT> captions = {IDC_PLATFORM_BALANCE_CAPTION, IDC_PLATFORM_SPEED_CAPTION,
                                        IDC_PLATFORM_RED_CAPTION,
                                        IDC_PLATFORM_GREEN_CAPTION,   IDC_PLATFORM_BLUE_CAPTION,
                                            IDC_PLATFORM_SATURATION_CAPTION};
    SetOffline(9, "KRM0495");
    struct Case
    {
        int balance;
        bool green;
        const char* name;
    };
    for (const Case c : {Case{0, false, "atw"}, Case{5, true, "manual"}, Case{3, false, "awb_hold"}, Case{0, false, "atw_again"}}) {
        P page(&host, "Mode 1 (White Balance)");
        // Set after the page is built, because the page supplies the mode index, and before Show,
        // so that the first layout already sees the balance.
        image.SettingsArea(false).Camera.Mode[page.ModeIndex()].WhiteBalance = c.balance;
        ASSERT_TRUE(Show(page, P::kTemplate, host));
        EXPECT_EQ(IsShown(page, IDC_PLATFORM_GREEN), c.green) << c.name;
        expectNoGap(page, captions, pixels(page, 30), c.name);
        SaveShot(Grab(page), (std::string("white_balance_rows_") + c.name).c_str());
    }
}

TEST_F(HiddenRows, ShutterPageOfflineHasNoLiveRowsAndNoGaps)
{
    using P = CCameraQuarnShutter;
    const std::vector<UINT> captions = {IDC_PLATFORM_QUARN_SHUTTER_SHUTTER_CAPTION, IDC_PLATFORM_DEFAULT_CAPTION,
                                        IDC_PLATFORM_FIXED_CAPTION,
                                        IDC_PLATFORM_ACTUAL_SHUTTER_CAPTION, IDC_PLATFORM_BOOST_CAPTION,
                                            IDC_PLATFORM_GAIN_CAPTION,
                                        IDC_PLATFORM_MAX_GAIN_CAPTION, IDC_PLATFORM_FIXED_GAIN_CAPTION,
                                            IDC_PLATFORM_ACTUAL_AGC_CAPTION};
    SetOffline(9, "KRM0495");
    // Shutter and gain change together, so each pass shows one row of either alternative: the
    // default shutter and maximum gain for 1, the fixed shutter and fixed gain for 0. The
    // screenshot name looks at the shutter alone; a mixed pair would overwrite one of these shots.
    for (const auto& [shutter, gain] : {std::pair{1, 1}, std::pair{0, 0}}) {
        P page(&host, "Mode 1 (Shutter)");
        image.SettingsArea(false).Camera.Mode[page.ModeIndex()].Shutter = shutter;
        image.SettingsArea(false).Camera.Mode[page.ModeIndex()].Gain = gain;
        ASSERT_TRUE(Show(page, P::kTemplate, host));
        EXPECT_FALSE(IsShown(page, IDC_PLATFORM_ACTUAL_SHUTTER));
        EXPECT_FALSE(IsShown(page, IDC_PLATFORM_ACTUAL_AGC));
        EXPECT_EQ(IsShown(page, IDC_PLATFORM_FIXED), shutter == 0);
        EXPECT_EQ(IsShown(page, IDC_PLATFORM_DEFAULT), shutter != 0);
        EXPECT_EQ(IsShown(page, IDC_PLATFORM_FIXED_GAIN), gain == 0);
        EXPECT_EQ(IsShown(page, IDC_PLATFORM_MAX_GAIN), gain != 0);
        expectNoGap(page, captions, pixels(page, 30), shutter == 0 ? "fixed" : "automatic");
        SaveShot(Grab(page), shutter == 0 ? "shutter_rows_fixed" : "shutter_rows_automatic");
    }
}

} // namespace
