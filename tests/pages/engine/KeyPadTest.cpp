// A camera key pad handed to the engine (UseKeyPad): the page's mouse presses reach the pad, an
// arrow held until it is let go (a button-up anywhere on the page), and the engine leaving the
// camera's menu before a row's write and when the window goes, unless the page keeps the menu open.
// The pad talks to a link that records what it would send.
#include "pages/engine/CameraKeyPad.h"
#include "pages/fixed/FixedCameraPage.h"
#include "tests/pages/fixed/PageControls.h"
#include "tests/pages/fixed/PageRig.h"

#include <memory>
#include <string>
#include <vector>

using namespace pagerig;

namespace {

struct RecordingKeys : ICameraKeyLink
{
    mutable std::vector<std::string> sent;
    bool SendKey(CDeviceControl&, int key, int action) const override
    {
        sent.push_back((action == CCameraKeyPad::kPress ? "press " : "release ") + std::to_string(key));
        return true;
    }
    bool EnterMenu(CDeviceControl&, int value) const override
    {
        sent.push_back("enter " + std::to_string(value));
        return true;
    }
};

// The backlight page's template: a level slider and the pad.
const PageRow kLevelRow[] = {{.setting = "BLCLevel", .caption = {IDC_FIXED_BLC_LEVEL_CAPTION, IDS_BLC_LEVEL},
                              .kind = PageControl::Slider, .control = IDC_FIXED_BLC_LEVEL, .range = {-15, 15},
                              .select = IDC_FIXED_BLC_LEVEL_SELECT, .at = CAMERA_SETTING(BLCLevel)}};
constexpr CCameraKeyPad::Ids kPad{IDC_FIXED_BLC_UP, IDC_FIXED_BLC_DOWN, IDC_FIXED_BLC_LEFT, IDC_FIXED_BLC_RIGHT,
                                  IDC_FIXED_BLC_CENTRE};

class PadPage : public CFixedCameraPage
{
public:
    PadPage(CWnd* parent, bool leavesMenuOnClose)
        : CFixedCameraPage(parent, "Mode 0 (BLC)", IDD_FIXED_CAMERA_PAGES_247), pad(*this, kPad, keys, [] { return 2000; })
    {
        SetRows(kLevelRow);
        pad.SetArrowRule(CCameraKeyPad::ArrowRule::HeldUntilLetGo);
        UseKeyPad(pad, leavesMenuOnClose);
    }
    ~PadPage() override
    {
        if (m_hWnd && ::IsWindow(m_hWnd))
            DestroyWindow();
    }
    RecordingKeys keys;
    CCameraKeyPad pad;

protected:
    void BindOtherControls() override { pad.Bind(IDC_FIXED_PAD_CAPTION, IDS_SETUP); }
};

void Mouse(CDialog& page, UINT id, UINT message)
{
    MSG msg{};
    msg.hwnd = id ? ::GetDlgItem(page.m_hWnd, int(id)) : page.m_hWnd;
    msg.message = message;
    page.PreTranslateMessage(&msg);
}

TEST_F(OnlineRig, APadHandedToTheEngineTakesThePressesAndLeavesTheMenuBeforeAWrite)
{
    PadPage page(&host, true);
    ASSERT_TRUE(Show(page, IDD_FIXED_CAMERA_PAGES_247, host));
    Mouse(page, IDC_FIXED_BLC_CENTRE, WM_LBUTTONDOWN);
    Mouse(page, IDC_FIXED_BLC_LEFT, WM_LBUTTONDOWN);
    EXPECT_EQ(page.pad.HeldKey(), 1);
    Mouse(page, IDC_FIXED_BLC_RIGHT, WM_LBUTTONDOWN);  // one key at a time
    EXPECT_EQ(page.pad.HeldKey(), 2);
    Mouse(page, 0, WM_LBUTTONUP);  // the button came up off the pad
    EXPECT_EQ(page.pad.HeldKey(), 0);
    Mouse(page, IDC_FIXED_BLC_CENTRE, WM_LBUTTONDOWN);
    EXPECT_EQ(session.CameraPageValue(), 2);
    MoveSlider(page, IDC_FIXED_BLC_LEVEL, 3);
    EXPECT_EQ(session.CameraPageValue(), 0) << "the write left the menu";
    const std::vector<std::string> expected = {"enter 2000", "press 1",   "release 1", "press 2",   "release 2",
                                               "press 5",    "release 5", "press 5",   "release 5"};
    EXPECT_EQ(page.keys.sent, expected);
}

TEST_F(OnlineRig, TheWindowsEndLetsAHeldKeyGoAndLeavesTheMenuUnlessThePageKeepsIt)
{
    for (const bool leaves : {true, false}) {
        session.SetCameraPageValue(0);
        auto page = std::make_unique<PadPage>(&host, leaves);
        ASSERT_TRUE(Show(*page, IDD_FIXED_CAMERA_PAGES_247, host));
        Mouse(*page, IDC_FIXED_BLC_CENTRE, WM_LBUTTONDOWN);
        Mouse(*page, IDC_FIXED_BLC_UP, WM_LBUTTONDOWN);
        page->DestroyWindow();
        std::vector<std::string> expected = {"enter 2000", "press 3", "release 3"};
        if (leaves)
            expected.insert(expected.end(), {"press 5", "release 5", "press 5", "release 5"});
        EXPECT_EQ(page->keys.sent, expected) << leaves;
        EXPECT_EQ(session.CameraPageValue(), leaves ? 0 : 1) << leaves;
    }
}

} // namespace
