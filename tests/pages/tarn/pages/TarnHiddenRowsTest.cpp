// Rows a Tarn page hides by model or set-up leave no gap: the rows below move up into their place
// (the custom tour period of a Lumo, the illuminator of a Holm dome whose illuminator is not set up
// as automatic, the stabilisation of the Holm Z41 Tessel). Each layout is saved as a screenshot.
#include "pages/tarn/TarnPages.h"
#include "tests/pages/camplatform/RegisteredPage.h"
#include "tests/pages/tarn/TarnOnlinePageRig.h"

#include <string>
#include <vector>

using namespace pagerig;
using namespace tarnpagerig;

namespace {

class TarnHiddenRows : public OfflineTarn
{
protected:
    void SetUp() override
    {
        OfflineTarn::SetUp();
        SetMissingControlHandler(failOnMissingControl);
        block() = TARN_SETTINGS_STRUCT{};
    }
    void TearDown() override
    {
        SetMissingControlHandler(nullptr);
        OfflineTarn::TearDown();
    }

    int pixels(CDialog& page, int dialogUnits)
    {
        CRect r(0, 0, 4, dialogUnits);
        ::MapDialogRect(page.m_hWnd, &r);
        return r.bottom;
    }
    int top(CDialog& page, UINT id)
    {
        CRect r;
        ::GetWindowRect(::GetDlgItem(page.m_hWnd, int(id)), &r);
        page.ScreenToClient(&r);
        return r.top;
    }
    // The shown captions top-down: the first where the template's first row stands, each one below
    // the last and no further from it than one row's step (30 dialog units).
    void expectNoGap(CDialog& page, const std::vector<UINT>& captions, int firstTop, const std::string& what)
    {
        int last = -1;
        for (UINT id : captions) {
            if (!IsShown(page, id))
                continue;
            const int t = top(page, id);
            if (last < 0)
                EXPECT_EQ(t, pixels(page, firstTop)) << what << ": a gap above caption " << id;
            else {
                EXPECT_GT(t, last) << what << ": caption " << id;
                EXPECT_LE(t - last, pixels(page, 30)) << what << ": a gap above caption " << id;
            }
            last = t;
        }
    }
};

TEST_F(TarnHiddenRows, ALumoHasNoCustomTourPeriodAndNoGapAtTheTop)
{
    for (const auto& [type, model] : {std::pair{13, "Tn_Lumo"}, std::pair{3, "Tn_26DN"}}) {
        Use(type, model, "");
        const auto pageMade = MakePage("CTarnPTZ2Dlg", &host, "PTZ Setting Group 2");
        CSettingsPage& page = *pageMade;
        ASSERT_TRUE(Show(page, IDD_TARN_PTZ_OPTION_PAGES_302, host));
        EXPECT_EQ(IsShown(page, IDC_TARN_PTZ2_TOUR_PERIOD), type != 13) << model;
        expectNoGap(page, {IDC_TARN_PTZ2_TOUR_PERIOD_CAPTION, IDC_TARN_ORIENTATION_CAPTION, IDC_TARN_FREEZE_CAPTION}, 14, model);
        SaveShot(Grab(page), (std::string("tarn_ptz2_rows_") + model).c_str());
    }
}

TEST_F(TarnHiddenRows, AHolmIlluminatorNotSetUpAsAutomaticLeavesNoGap)
{
    using P = CTarnCamera3Dlg;
    Use(17, "Holm_Z41_36X_E", "");
    for (int setup : {1, 2}) {
        block().IlluminatorSetup = setup;
        P page(&host, "Camera Setting Group 4");
        ASSERT_TRUE(Show(page, P::kTemplate, host));
        EXPECT_EQ(IsShown(page, IDC_TARN_ILLUMINATOR), setup == 2);
        EXPECT_TRUE(IsShown(page, IDC_TARN_IR_FOCUS));
        const std::string what = "illuminator set-up " + std::to_string(setup);
        expectNoGap(page, {IDC_TARN_PRE_COMP_CAPTION, IDC_TARN_AUDIO_CAPTION, IDC_TARN_WIPER_CAPTION, IDC_TARN_WASHER_CAPTION, IDC_TARN_ILLUMINATOR_CAPTION,
                           IDC_TARN_IR_FOCUS_CAPTION}, 14, what);
        SaveShot(Grab(page), (std::string("tarn_camera3_rows_setup") + std::to_string(setup)).c_str());
    }
}

TEST_F(TarnHiddenRows, TheTesselHasNoStabilisationAndNoGap)
{
    using P = CTarnCamera4Dlg;
    for (const auto& [type, model] : {std::pair{27, "Holm_Z41_Tessel_36X_E"}, std::pair{17, "Holm_Z41_36X_E"}}) {
        Use(type, model, "");
        P page(&host, "Camera Setting Group 3");
        ASSERT_TRUE(Show(page, P::kTemplate, host));
        EXPECT_EQ(IsShown(page, IDC_TARN_CAMERA4_STABILIZATION_ON), type != 27) << model;
        EXPECT_TRUE(IsShown(page, IDC_TARN_NOISE_LEVEL)) << model;
        expectNoGap(page,
                    {IDC_TARN_CAMERA4_NIGHT_MODE_CAPTION, IDC_TARN_CAMERA4_THRESHOLD_CAPTION, IDC_TARN_COLOR_CAPTION,
                     IDC_TARN_WDR_CAPTION, IDC_TARN_CAMERA4_STABILIZATION_CAPTION, IDC_TARN_NOISE_MODE_CAPTION,
                     IDC_TARN_NOISE_LEVEL_CAPTION},
                    14, model);
        SaveShot(Grab(page), (std::string("tarn_camera4_rows_") + model).c_str());
    }
}

} // namespace
