// The BLC page: the key pad that drives the camera's menu (as the simulated camera logs the keys),
// the closing centre keys before a write, the offline area group in the pad's room (one row step
// below the group above, on every pad page), the report.
#include "pages/fixed/CameraBLCDlg.h"
#include "pages/fixed/CameraVMDDlg.h"
#include "tests/pages/fixed/PageControls.h"
#include "tests/pages/fixed/PageRig.h"

#include <functional>
#include <memory>

using namespace pagerig;

namespace {

using Page = CCameraBLCDlg;

// The menu and key requests the camera executed, as "enter 2000", "press 5", "release 5", and the
// writes of the BLC level as "level N".
std::vector<std::string> MenuTraffic(sim::VexolDevice& device)
{
    std::vector<std::string> out;
    for (const auto& r : device.Executed()) {
        if (r.message.size() < 3)
            continue;
        const int reg = (r.message[0] << 8) | r.message[1];
        const int type = r.message[2];
        const int value = r.message.size() >= 5 ? (r.message[3] << 8) | r.message[4] : -1;
        if (r.group == 0x20 && reg == 0x190 && type == 0x80)
            out.push_back("enter " + std::to_string(value));
        else if (r.group == 0x20 && reg == 0x191 && (type == 0x80 || type == 0x81))
            out.push_back(std::string(type == 0x80 ? "press " : "release ") + std::to_string(value));
        else if (r.group == 0x40 && reg == 0x151 && type == 0x02)
            out.push_back("level " + std::to_string(std::int16_t(value)));
    }
    return out;
}

void Press(Page& page, UINT id)
{
    MSG msg{};
    msg.hwnd = ::GetDlgItem(page.m_hWnd, int(id));
    msg.message = WM_LBUTTONDOWN;
    page.PreTranslateMessage(&msg);
}

TEST_F(OnlineRig, CentreKeysOpenTheMenuThenStepIt)
{
    Page page(&host, "Mode 0 (BLC)");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    EXPECT_FALSE(IsEnabled(page, IDC_FIXED_BLC_UP));
    for (int i = 0; i < 3; ++i)
        Press(page, IDC_FIXED_BLC_CENTRE);
    EXPECT_TRUE(IsEnabled(page, IDC_FIXED_BLC_UP));
    const std::vector<std::string> expected = {"enter 2000", "press 5", "release 5", "press 5", "release 5"};
    ASSERT_TRUE(device.WaitUntil([&] { return MenuTraffic(device).size() >= expected.size(); }));
    EXPECT_EQ(MenuTraffic(device), expected);
    EXPECT_EQ(session.CameraPageValue(), 3);
}

TEST_F(OnlineRig, AWriteAfterOneCentrePressClosesTheMenuFirst)
{
    Page page(&host, "Mode 0 (BLC)");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    Press(page, IDC_FIXED_BLC_CENTRE);
    MoveSlider(page, IDC_FIXED_BLC_LEVEL, -4);
    const std::vector<std::string> expected = {"enter 2000", "press 5", "release 5", "press 5", "release 5", "level -4"};
    ASSERT_TRUE(device.WaitUntil([&] { return MenuTraffic(device).size() >= expected.size(); }));
    EXPECT_EQ(MenuTraffic(device), expected);
    EXPECT_EQ(session.CameraPageValue(), 0);
}

TEST_F(OnlineRig, ClosingThePageClosesAnOpenMenu)
{
    {
        Page page(&host, "Mode 0 (BLC)");
        ASSERT_TRUE(Show(page, Page::kTemplate, host));
        Press(page, IDC_FIXED_BLC_CENTRE);
        Press(page, IDC_FIXED_BLC_CENTRE);
        Press(page, IDC_FIXED_BLC_LEFT);
    }
    const std::vector<std::string> expected = {"enter 2000", "press 5", "release 5", "press 1", "release 1",
                                               "press 5", "release 5"};
    ASSERT_TRUE(device.WaitUntil([&] { return MenuTraffic(device).size() >= expected.size(); }));
    EXPECT_EQ(MenuTraffic(device), expected);
    EXPECT_EQ(session.CameraPageValue(), 0);
}

TEST_F(OfflineRig, OfflineTheAreaTakesThePadsRoomAndItsBoxFlipsOnlyItsFlag)
{
    CAMERA_MODE_STRUCT& m = image.CameraBlock(false).Mode[1];
    m.BLCArea[0] = 10;
    m.BLCArea[1] = 20;
    m.BLCArea[2] = 30;
    m.BLCArea[3] = 40;
    Page page(&host, "Mode 1 (BLC)");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    EXPECT_FALSE(IsShown(page, IDC_FIXED_BLC_CENTRE));
    EXPECT_TRUE(IsShown(page, IDC_FIXED_AREA_SELECT));
    CString text;
    page.GetDlgItemText(IDC_FIXED_AREA, text);
    EXPECT_EQ(text.str(), "(10,20) - (30,40)");
    CRect level, area;
    ::GetWindowRect(::GetDlgItem(page.m_hWnd, IDC_FIXED_BLC_LEVEL_SELECT), &level);
    ::GetWindowRect(::GetDlgItem(page.m_hWnd, IDC_FIXED_AREA_SELECT), &area);
    EXPECT_EQ(area.top - level.top, Page::kAreaShift);
    SaveShot(Grab(page), "blc_offline");

    BYTE* select = image.SelectFlags(false);
    PressButton(page, IDC_FIXED_AREA_SELECT);
    EXPECT_EQ(select[CameraSelect::ModeFlag(1, CameraSelect::BLCArea)], 1);
    EXPECT_EQ(select[CameraSelect::ModeFlag(1, CameraSelect::BLCLevel)], 0);
    EXPECT_EQ(select[CameraSelect::ModeFlag(1, CameraSelect::BLCMode)], 0);
}

// A mode of 2 is neither On nor Off: the page checks neither, the report says 2.
TEST_F(OfflineRig, BLCReportFollowsThePage)
{
    CAMERA_MODE_STRUCT& m = image.CameraBlock(false).Mode[3];
    m.BLCMode = 2;
    m.BLCLevel = -15;
    Page page(&host, "Mode 3 (BLC)");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    EXPECT_EQ(pagetests::Checked(page, IDC_FIXED_BLC_MODE_ON), 0);
    EXPECT_EQ(pagetests::Checked(page, IDC_FIXED_BLC_MODE_OFF), 0);
    CKLTRichViewWnd view;
    page.WriteReport(MakeContext(view));
    EXPECT_EQ(Markup(view),
              "$K(2)$n$n$U$r(140)$al$u$n$T(50, 540, 550)$T(85, 700, 710)"
              "$r(511)$t2$n$r(512)$t-15$n$T(50, 540, 550)");
}

} // namespace

namespace {

// Offline the pad pages hide their pad, and the area group takes its room without a gap: its
// caption stands one row step of the template (30 dialog units) below the caption above it, as
// every other row stands below the one before.
TEST_F(OfflineRig, PadPagesOfflineAreaGroupLeavesNoGap)
{
    struct Case
    {
        const char* what;
        std::function<std::unique_ptr<CDialog>()> make;
        UINT templateId, above, area;
    };
    SetOffline(2, "KRM0465");
    const Case cases[] = {
        {"BLC", [&] { return std::make_unique<CCameraBLCDlg>(&host, "Mode 1 (BLC)"); }, CCameraBLCDlg::kTemplate,
         IDC_FIXED_BLC_LEVEL_CAPTION, IDC_FIXED_AREA_CAPTION},
        {"VMD", [&] { return std::make_unique<CCameraVMDDlg>(&host, "Mode 1 (VMD)"); }, CCameraVMDDlg::kTemplate,
         IDC_FIXED_STATE_CAPTION, IDC_FIXED_VMD_SIZE_CAPTION},
        {"day/night VMD", [&] { return MakePage<CCameraVMDDlg>("CCameraDNVantorVMDDlg", &host, "(VMD)"); },
         IDD_FIXED_CAMERA_REDUCED_PAGES_443, IDC_FIXED_DN_VANTOR_VMD_MODE_CAPTION, IDC_FIXED_DN_VANTOR_VMD_SIZE_CAPTION},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CDialog> page = c.make();
        ASSERT_TRUE(Show(*page, c.templateId, host)) << c.what;
        CRect step(0, 0, 4, 30), above, area;
        ::MapDialogRect(page->m_hWnd, &step);
        ::GetWindowRect(::GetDlgItem(page->m_hWnd, int(c.above)), &above);
        ::GetWindowRect(::GetDlgItem(page->m_hWnd, int(c.area)), &area);
        EXPECT_TRUE(IsShown(*page, c.area)) << c.what;
        EXPECT_EQ(area.top - above.top, step.bottom) << c.what << ": the area group one row below, no gap";
        page->DestroyWindow();
    }
}

} // namespace
