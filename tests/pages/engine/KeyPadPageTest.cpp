// A page with the shared camera key pad handed to the engine: the engine binds the pad, gives it
// the page's mouse presses, and leaves a camera menu left open when the window opens, before a
// write and when the page goes with its window; the arrows wait for the first centre press. A
// test page of one slider on a small test policy, online without a device: the test link and the
// policy's step write one log, so the order of keys and writes shows.
#include "pages/engine/CameraKeyPad.h"
#include "pages/engine/SettingsPage.h"
#include "session/ConfigImage.h"
#include "tests/pages/fixed/PageControls.h"
#include "tests/pages/fixed/PageRig.h"

#include <memory>
#include <string>
#include <vector>

using namespace pagerig;
using namespace pagetests;

namespace {

// The Calyx backlight page's template: a slider row and the five pad buttons with their caption.
constexpr UINT kTemplate = IDD_CALYX_SETUP_PAD_PAGES_380;
constexpr CCameraKeyPad::Ids kPadIds{1032, 1033, 1034, 1035, 1012};

std::vector<std::string> g_log;

class TestKeys : public ICameraKeyLink
{
public:
    bool SendKey(CDeviceControl&, int key, int action) const override
    {
        g_log.push_back("key " + std::to_string(key) + (action == CCameraKeyPad::kPress ? " press" : " release"));
        return true;
    }
    bool EnterMenu(CDeviceControl&, int value) const override
    {
        g_log.push_back("menu " + std::to_string(value));
        return true;
    }
};
const TestKeys kKeys;

struct LevelSetting : PageSetting
{
};
const LevelSetting kLevel;
class TestPolicy : public CPagePolicy
{
public:
    std::int32_t* Field(CSettingsPage& p, const PageSetting&) const override
    {
        return &p.SettingsArea()->CalyxFamily.Calyx.BLCLevel;
    }
    BYTE* SelectFlag(CSettingsPage& p, const PageSetting&) const override
    {
        return &p.SelectFlags()[CalyxSelect::BLCLevel];
    }
    bool Upload(CSettingsPage&, const PageSetting&, int value) const override
    {
        g_log.push_back("write " + std::to_string(value));
        return true;
    }
    bool Download(CSettingsPage&, const PageSetting&, int&) const override { return true; }
    WriteRule Rule() const override { return WriteRule::WriteThenStore; }
    bool RereadsOnShow() const override { return false; }
};
const TestPolicy kPolicy;

const PageRow kRows[] = {
    {.caption = {IDC_CALYX_BLC_LEVEL_CAPTION, IDS_BLC_LEVEL_2}, .kind = PageControl::Slider,
     .control = IDC_CALYX_BLC_LEVEL, .range = {-15, 15}, .select = IDC_CALYX_BLC_LEVEL_SELECT, .at = &kLevel},
};

class PadPage : public CSettingsPage
{
public:
    explicit PadPage(CWnd* parent) : CSettingsPage(parent, "Pad", kTemplate, kPolicy)
    {
        SetRows(kRows);
        UseKeyPad(std::make_unique<CCameraKeyPad>(*this, kPadIds, kKeys, [] { return 2000; }),
                  {IDC_CALYX_BLC_SETUP_CAPTION, 2212});
    }
};

void press(CDialog& page, UINT id)
{
    for (UINT message : {UINT(WM_LBUTTONDOWN), UINT(WM_LBUTTONUP)}) {
        MSG msg{};
        msg.hwnd = ::GetDlgItem(page.m_hWnd, int(id));
        msg.message = message;
        page.PreTranslateMessage(&msg);
    }
}

class KeyPadPage : public OfflineRig
{
protected:
    void SetUp() override
    {
        OfflineRig::SetUp();
        g_log.clear();
        session.Identity(true).deviceType = 4;
        session.Identity(true).model = "KRM147X";
        session.SetCurrentViewOnline(true);
    }
};

} // namespace

TEST_F(KeyPadPage, AMenuLeftOpenIsClosedWhenShownBeforeAWriteAndWhenThePageGoes)
{
    const std::vector<std::string> centreStroke = {"key 5 press", "key 5 release"};
    session.SetCameraPageValue(1);  // another page's menu, a cycle of three
    auto page = std::make_unique<PadPage>(&host);
    ASSERT_TRUE(Show(*page, kTemplate, host));
    EXPECT_EQ(g_log, (std::vector<std::string>{"key 5 press", "key 5 release", "key 5 press", "key 5 release"}));
    EXPECT_EQ(session.CameraPageValue(), 0);
    EXPECT_FALSE(IsEnabled(*page, kPadIds.up)) << "the arrows wait for the menu";

    // The page's mouse presses reach the pad: the centre opens the menu and frees the arrows.
    g_log.clear();
    press(*page, kPadIds.centre);
    EXPECT_TRUE(IsEnabled(*page, kPadIds.up));
    EXPECT_EQ(g_log, std::vector<std::string>{"menu 2000"});
    EXPECT_EQ(session.CameraPageValue(), 1);

    // A write leaves the menu first.
    g_log.clear();
    MoveSlider(*page, IDC_CALYX_BLC_LEVEL, 7);
    EXPECT_EQ(g_log, (std::vector<std::string>{"key 5 press", "key 5 release", "key 5 press", "key 5 release",
                                               "write 7"}));
    EXPECT_EQ(session.CameraPageValue(), 0);

    // The page goes with its window while a menu is open: the cycle is completed.
    press(*page, kPadIds.centre);
    press(*page, kPadIds.centre);
    EXPECT_EQ(session.CameraPageValue(), 2);
    g_log.clear();
    page.reset();
    EXPECT_EQ(g_log, centreStroke);
    EXPECT_EQ(session.CameraPageValue(), 0);
}
