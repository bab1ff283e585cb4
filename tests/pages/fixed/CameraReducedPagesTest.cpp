// The reduced colour and motion pages of the first series and of the day/night model: which mode
// record they edit and report, white balance with the paints of ATW or AWB hold, the colour gate,
// the On/Off VMD mode, the day/night pad whose arrows hold their key until the button comes up
// (and never leave it held), the offline area group; against the simulated camera over RS-232.
#include "pages/PageFactory.h"
#include "pages/fixed/CameraColorDlg.h"
#include "pages/fixed/CameraVMDDlg.h"
#include "tests/pages/fixed/PageControls.h"
#include "tests/pages/fixed/PageRig.h"

#include "tests/sim/IdentityRegisters.h"

using namespace pagerig;
using pagetests::Checked;
using pagetests::ListPosition;

namespace {

// The camera's key and menu traffic as "enter N", "press K", "release K".
std::vector<std::string> KeyTraffic(sim::VexolDevice& device)
{
    std::vector<std::string> out;
    for (const auto& r : device.Executed()) {
        // Messages under five bytes are skipped because the lines below read bytes 0 to 4.
        if (r.group != 0x20 || r.message.size() < 5)
            continue;
        // Register and value are two bytes each, high byte first. The bytes 01 90 80 07 D1 give
        // register 0x190, type 0x80 and value 0x07D1, which is listed as "enter 2001".
        const int reg = (r.message[0] << 8) | r.message[1];
        const int type = r.message[2];
        const int value = (r.message[3] << 8) | r.message[4];
        // Register 0x190 counts only with type 0x80, while 0x191 tells a press from a release by
        // type 0x80 or 0x81. Requests of another type, such as reads (0x01), leave no entry, so
        // they can't disturb the expected sequences.
        if (reg == 0x190 && type == 0x80)
            out.push_back("enter " + std::to_string(value));
        else if (reg == 0x191 && (type == 0x80 || type == 0x81))
            out.push_back(std::string(type == 0x80 ? "press " : "release ") + std::to_string(value));
    }
    return out;
}

// Hands a hand-made mouse message straight to the page's PreTranslateMessage, without the message
// queue, so a test sets the exact order of events. An id of 0 addresses the page window itself,
// which stands for a button that comes up off the pad. keys becomes the wParam; its default of 0
// carries no MK_LBUTTON, so a WM_MOUSEMOVE sent this way says that the button is already up.
void Mouse(CDialog& page, UINT id, UINT message, WPARAM keys = 0)
{
    MSG msg{};
    msg.hwnd = id ? ::GetDlgItem(page.m_hWnd, int(id)) : page.m_hWnd;
    msg.message = message;
    msg.wParam = keys;
    page.PreTranslateMessage(&msg);
}

TEST(ReducedPages, AreRegisteredWithTheirTemplates)
{
    const std::pair<const char*, int> classes[] = {
        {"CCameraMidColorDlg", 292}, {"CCameraDNVantorColorDlg", 891}, {"CCameraMidVMDDlg", 291}, {"CCameraDNVantorVMDDlg", 443}};
    const CPageFactory pages = ProgramPageClasses();
    for (const auto& [name, id] : classes) {
        const PageClassEntry* entry = pages.Find(name);
        // This has to be an ASSERT: a missing class gives a null entry, and the next line
        // dereferences it.
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry->templateId, id) << name;
    }
}

// ---- Colour ------------------------------------------------------------------------------------

TEST_F(OnlineRig, MidColourWritesThePaintOfTheCamerasWhiteBalance)
{
    SetCamera(2, "KRM0335");
    camera.SetValue(0x40, 0x191, 3, 0);   // AWB hold
    // The two red paints differ on purpose, -2 for hold and 3 for ATW, so the slider's position
    // tells which register the page took it from.
    camera.SetValue(0x40, 0x199, -2, 0);  // hold red paint
    camera.SetValue(0x40, 0x197, 3, 0);   // ATW red paint
    auto pageMade = MakePage<CCameraColorDlg>("CCameraMidColorDlg", &host, "Mode 1 (Color)");
    CCameraColorDlg& page = *pageMade;
    EXPECT_EQ(page.ModeIndex(), 0) << "online the first series' page edits mode 0 whatever its name";
    ASSERT_TRUE(Show(page, IDD_FIXED_CAMERA_REDUCED_PAGES_292, host));
    FireTimer(page, kPageReloadTimer);
    // The list position is not the register's value: position 1 stands for white balance 3 (AWB
    // hold) and position 0 for 0 (ATW).
    EXPECT_EQ(ListPosition(page, IDC_FIXED_MID_COLOR_BALANCE), 1);
    EXPECT_EQ(SliderPos(page, IDC_FIXED_MID_COLOR_RED), -2);
    EXPECT_FALSE(IsShown(page, kSelectCaptionId));

    // With AWB hold chosen, the one red slider writes register 0x199. The ATW paint in 0x197 must
    // keep its 3, or changing one balance would spoil the other.
    MoveSlider(page, IDC_FIXED_MID_COLOR_RED, 4);
    EXPECT_EQ(camera.Value(0x40, 0x199, 0), 4) << "the hold paint";
    EXPECT_EQ(camera.Value(0x40, 0x197, 0), 3);

    ChooseListItem(page, IDC_FIXED_MID_COLOR_BALANCE, 0);  // ATW: written, then read back
    EXPECT_EQ(camera.Value(0x40, 0x191, 0), 0);
    // Online the other pair of paints is checked only after a reload from the camera. The slider
    // then goes from the hold paint 4 to 3, the ATW value that the earlier move left alone.
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(SliderPos(page, IDC_FIXED_MID_COLOR_RED), 3);
    SaveShot(Grab(page), "color_mid_online");
}

// Covers both ways a transfer can fail: a write the camera refuses and a read whose answer lacks
// its value. In both cases the stored record must keep its last good number and not take the
// attempted or the damaged one.
TEST_F(OnlineRig, ColourRefusedWriteOrGarbledReadKeepsTheValue)
{
    SetCamera(2, "KRM0465");
    camera.SetValue(0x40, 0x198, 2, 0);  // ATW blue paint
    auto pageMade = MakePage<CCameraColorDlg>("CCameraDNVantorColorDlg", &host, "(Color)");
    CCameraColorDlg& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_FIXED_CAMERA_REDUCED_PAGES_891, host));
    FireTimer(page, kPageReloadTimer);
    // Confirms the starting value 2 first; without it the later check that 2 survives the refused
    // write would prove little.
    ASSERT_EQ(SliderPos(page, IDC_FIXED_DN_VANTOR_COLOR_BLUE), 2);

    camera.RefuseRegister(0x40, 0x198, 0);
    // Earlier log lines are dropped so that only the refused write can supply the "upload failed."
    // text.
    lines.clear();
    MoveSlider(page, IDC_FIXED_DN_VANTOR_COLOR_BLUE, -4);
    Pump();
    EXPECT_TRUE(AnyLineContains("upload failed.")) << "the refusal is told";
    EXPECT_EQ(image.CameraBlock(true).Mode[0].AutoBluePaint, 2) << "the stored value stays";

    // A garbled answer to a read (the value cut off): the page keeps what it had (a page's re-read
    // reports nothing in the status log).
    camera.SetValue(0x40, 0x197, -3, 0);
    // Answers only reads (type 0x01) of register 0x197, with four bytes that end before a value.
    // Returning false for the rest leaves those requests to be answered as before, which the blue
    // paint's 2 below depends on. A message under three bytes gives reg -1, so message[2] is not
    // touched for it.
    device.SetResponder([&](int group, const BYTE* message, int length, std::vector<BYTE>& reply) {
        const int reg = length >= 3 ? (message[0] << 8) | message[1] : -1;
        if (group == 0x40 && reg == 0x197 && message[2] == 0x01) {
            reply = {0x01, 0x97, 0x00, 0x02};
            return true;
        }
        return false;
    });
    FireTimer(page, kPageReloadTimer);
    // The camera was given -3 just before, so a 0 here shows that nothing was taken from the
    // cut-off answer.
    EXPECT_EQ(image.CameraBlock(true).Mode[0].AutoRedPaint, 0);
    EXPECT_EQ(SliderPos(page, IDC_FIXED_DN_VANTOR_COLOR_RED), 0);
    EXPECT_EQ(SliderPos(page, IDC_FIXED_DN_VANTOR_COLOR_BLUE), 2) << "the other values are read";
}

// Checks which setting disables the colour controls on each of the two pages. The settings are put
// straight into the online image before a page is shown, and each case builds a page of its own,
// so the result doesn't depend on an open page noticing the change.
TEST_F(OnlineRig, ColourGateOfTheReducedPages)
{
    // The day/night model is a platform camera: its day/night mode tells a monochrome picture.
    SetCamera(2, "KRM0465");
    image.CameraBlock(true).Mode[0].DayNightColor = 1;
    {
        // The inner block destroys this page before the test switches to another camera model.
        auto pageMade = MakePage<CCameraColorDlg>("CCameraDNVantorColorDlg", &host, "(Color)");
        CCameraColorDlg& page = *pageMade;
        ASSERT_TRUE(Show(page, IDD_FIXED_CAMERA_REDUCED_PAGES_891, host));
        EXPECT_FALSE(IsEnabled(page, IDC_FIXED_DN_VANTOR_COLOR_BALANCE));
        EXPECT_FALSE(IsEnabled(page, IDC_FIXED_DN_VANTOR_COLOR_RED));
    }
    // The first series looks at the Lunex setting alone.
    SetCamera(2, "KRM0335");
    image.CameraBlock(true).Mode[0].Lunex = 1;
    {
        auto pageMade = MakePage<CCameraColorDlg>("CCameraMidColorDlg", &host, "Mode 0 (Color)");
        CCameraColorDlg& page = *pageMade;
        ASSERT_TRUE(Show(page, IDD_FIXED_CAMERA_REDUCED_PAGES_292, host));
        EXPECT_FALSE(IsEnabled(page, IDC_FIXED_MID_COLOR_BLUE));
    }
    // The counter-check: with Lunex back at 0 the same slider is enabled, so it was that setting
    // that had locked it.
    image.CameraBlock(true).Mode[0].Lunex = 0;
    auto pageMade = MakePage<CCameraColorDlg>("CCameraMidColorDlg", &host, "Mode 0 (Color)");
    CCameraColorDlg& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_FIXED_CAMERA_REDUCED_PAGES_292, host));
    EXPECT_TRUE(IsEnabled(page, IDC_FIXED_MID_COLOR_BLUE));
}

TEST_F(OfflineRig, MidColourOfflineEditsRecordOneAndRedrawsAtOnce)
{
    SetOffline(2, "KRM0435");  // first series, new generation: it has a colour report
    // m refers to the record inside the offline image, so edits made through the page show up in
    // it at once.
    CAMERA_MODE_STRUCT& m = image.CameraBlock(false).Mode[1];
    m.AutoRedPaint = 1;
    m.HoldRedPaint = -4;
    m.HoldBluePaint = 3;
    auto pageMade = MakePage<CCameraColorDlg>("CCameraMidColorDlg", &host, "Mode 0 (Color)");
    CCameraColorDlg& page = *pageMade;
    // The name says mode 0, but offline this page edits record 1; online the same class edits
    // record 0.
    EXPECT_EQ(page.ModeIndex(), 1);
    ASSERT_TRUE(Show(page, IDD_FIXED_CAMERA_REDUCED_PAGES_292, host));
    EXPECT_EQ(SliderPos(page, IDC_FIXED_MID_COLOR_RED), 1);
    ChooseListItem(page, IDC_FIXED_MID_COLOR_BALANCE, 1);  // AWB hold
    EXPECT_EQ(m.WhiteBalance, 3);
    // No reload timer is fired between the choice and this check: offline the slider has to go
    // from the ATW paint 1 to the hold paint -4 as part of the choice itself.
    EXPECT_EQ(SliderPos(page, IDC_FIXED_MID_COLOR_RED), -4) << "the hold paints show at once";
    EXPECT_TRUE(session.IsOfflineModified());

    // The Select flags lie in runs of 65 bytes for each mode record, so 65 + index is a flag of
    // record 1. One blue box sets the flags of the gain and of both blue paints, since the same
    // slider stands for whichever the balance uses; the red gain's flag must stay 0.
    BYTE* select = image.SelectFlags(false);
    PressButton(page, IDC_FIXED_MID_COLOR_BLUE_SELECT);
    for (int index : {CameraSelect::BGain, CameraSelect::AutoBluePaint, CameraSelect::HoldBluePaint})
        EXPECT_EQ(select[65 + index], 1) << index;
    EXPECT_EQ(select[65 + CameraSelect::RGain], 0);
    SaveShot(Grab(page), "color_mid_offline");

    // The report follows the page: AWB hold with the hold paints (not the ATW paints).
    CKLTRichViewWnd view;
    page.WriteReport(MakeContext(view));
    const std::string markup = Markup(view);
    // The 489 row carries -4 and the 491 row 3, the two hold paints. Had the report used the ATW
    // paints, the 489 row would show 1.
    EXPECT_NE(markup.find("$r(481)$t$r(483)$n$r(489)$t-4$n$r(491)$t3$n"), std::string::npos) << markup;
}

TEST_F(OfflineRig, ReducedColourReportsAManualBalanceAsTheListShowsIt)
{
    SetOffline(2, "KRM0465");
    CAMERA_MODE_STRUCT& m = image.CameraBlock(false).Mode[0];
    // Balance 5 has no entry in the reduced list, so the list shows the raw number with a note,
    // and the sliders fall back to the ATW paints. RGain is set to 40 to prove that a slider move
    // doesn't land in the gain.
    m.WhiteBalance = 5;
    m.AutoRedPaint = -1;
    m.AutoBluePaint = 2;
    m.RGain = 40;
    auto pageMade = MakePage<CCameraColorDlg>("CCameraDNVantorColorDlg", &host, "(Color)");
    CCameraColorDlg& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_FIXED_CAMERA_REDUCED_PAGES_891, host));
    EXPECT_EQ(pagetests::ListText(page, IDC_FIXED_DN_VANTOR_COLOR_BALANCE), "5 (not a choice)");
    EXPECT_EQ(SliderPos(page, IDC_FIXED_DN_VANTOR_COLOR_RED), -1);
    MoveSlider(page, IDC_FIXED_DN_VANTOR_COLOR_RED, 2);
    EXPECT_EQ(m.AutoRedPaint, 2) << "the move is kept, as the ATW paint";
    EXPECT_EQ(m.RGain, 40);
    SaveShot(Grab(page), "color_dn_offline");

    CKLTRichViewWnd view;
    page.WriteReport(MakeContext(view));
    // The balance is reported as the bare number 5. The red 2 comes from the slider move above and
    // the blue 2 is the value stored at the start.
    EXPECT_NE(Markup(view).find("$r(481)$t5$n$r(489)$t2$n$r(491)$t2$n"), std::string::npos) << Markup(view);
}

// ---- Motion detection ----------------------------------------------------------------------------

TEST_F(OnlineRig, DayNightPadHoldsAnArrowUntilTheButtonComesUp)
{
    SetCamera(2, "KRM0465");
    // The page is held by a pointer so that the test can destroy it later while a key is still
    // down.
    auto page = MakePage<CCameraVMDDlg>("CCameraDNVantorVMDDlg", &host, "(VMD)");
    ASSERT_TRUE(Show(*page, IDD_FIXED_CAMERA_REDUCED_PAGES_443, host));
    // The arrows stay disabled until the centre button has opened the camera's menu.
    EXPECT_FALSE(IsEnabled(*page, IDC_FIXED_DN_VANTOR_VMD_LEFT));
    Mouse(*page, IDC_FIXED_DN_VANTOR_VMD_CENTRE, WM_LBUTTONDOWN);
    Mouse(*page, IDC_FIXED_DN_VANTOR_VMD_CENTRE, WM_LBUTTONUP);
    EXPECT_TRUE(IsEnabled(*page, IDC_FIXED_DN_VANTOR_VMD_LEFT));

    Mouse(*page, IDC_FIXED_DN_VANTOR_VMD_LEFT, WM_LBUTTONDOWN);
    // The key codes follow from the expected traffic below: left is 1, right 2, up 3 and down 4.
    // HeldKey gives 0 when no key is down.
    EXPECT_EQ(page->HeldKey(), 1);
    Mouse(*page, IDC_FIXED_DN_VANTOR_VMD_LEFT, WM_LBUTTONUP);  // the release on its own button
    EXPECT_EQ(page->HeldKey(), 0);

    // From here on no arrow gets an ordinary release. Each case ends the press another way: the
    // button up on the page itself, a move without the button, a lost capture, and the page's
    // destruction. Each must still send the release, or the camera would go on acting on the key.
    Mouse(*page, IDC_FIXED_DN_VANTOR_VMD_UP, WM_LBUTTONDOWN);
    Mouse(*page, 0, WM_LBUTTONUP);  // the button came up off the pad
    Mouse(*page, IDC_FIXED_DN_VANTOR_VMD_RIGHT, WM_LBUTTONDOWN);
    Mouse(*page, IDC_FIXED_DN_VANTOR_VMD_RIGHT, WM_MOUSEMOVE, 0);  // moved with the button up: capture lost
    Mouse(*page, IDC_FIXED_DN_VANTOR_VMD_DOWN, WM_LBUTTONDOWN);
    ::SendMessage(page->m_hWnd, WM_CAPTURECHANGED, 0, 0);
    Mouse(*page, IDC_FIXED_DN_VANTOR_VMD_LEFT, WM_LBUTTONDOWN);
    page.reset();  // the page goes with the key held

    const std::vector<std::string> expected = {"enter 2001", "press 1", "release 1", "press 3", "release 3", "press 2",
                                               "release 2", "press 4", "release 4", "press 1", "release 1"};
    // The traffic reaches the simulated camera with a delay, so the test waits for enough entries
    // first. The exact comparison then also catches an extra, missing or misplaced release.
    ASSERT_TRUE(device.WaitUntil([&] { return KeyTraffic(device).size() >= expected.size(); }));
    EXPECT_EQ(KeyTraffic(device), expected);
    EXPECT_EQ(session.CameraPageValue(), 1) << "this page leaves the menu to the next page";
}

TEST_F(OnlineRig, DayNightPadDrivesOnlyItsModel)
{
    // The test selects no camera model itself, so the page meets the rig's own camera and not the
    // day/night model. The value 2 makes the session believe that a menu is open, which is why
    // showing the page sends key 5.
    session.SetCameraPageValue(2);  // another page left the menu open
    auto pageMade = MakePage<CCameraVMDDlg>("CCameraDNVantorVMDDlg", &host, "(VMD)");
    CCameraVMDDlg& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_FIXED_CAMERA_REDUCED_PAGES_443, host));
    Mouse(page, IDC_FIXED_DN_VANTOR_VMD_CENTRE, WM_LBUTTONDOWN);
    // The arrows become enabled even on this camera; what is held back is the key traffic and the
    // held key.
    EXPECT_TRUE(IsEnabled(page, IDC_FIXED_DN_VANTOR_VMD_UP));
    Mouse(page, IDC_FIXED_DN_VANTOR_VMD_UP, WM_LBUTTONDOWN);
    Mouse(page, IDC_FIXED_DN_VANTOR_VMD_UP, WM_LBUTTONUP);
    // The page's opening closes the menu on any camera; the pad itself sends nothing here.
    const std::vector<std::string> expected = {"press 5", "release 5"};
    ASSERT_TRUE(device.WaitUntil([&] { return KeyTraffic(device).size() >= expected.size(); }));
    // The condition is never true, so this is a plain pause that gives any unwanted key time to
    // arrive before the exact comparison.
    device.WaitUntil([&] { return false; }, 50);
    EXPECT_EQ(KeyTraffic(device), expected);
    EXPECT_EQ(page.HeldKey(), 0);
}

TEST_F(OnlineRig, DayNightVMDWritesOnAndReportsAnyOtherValueAsItsNumber)
{
    SetCamera(2, "KRM0465");
    // The areas' registers lie 0x10 apart: sensitivity is 0x206 for area 1, 0x216 for area 2 and
    // 0x236 for area 4.
    camera.SetValue(0x80, 0x206, 77, 0);  // sensitivity of area 1
    camera.SetValue(0x80, 0x216, 99, 0);  // area 2: not this page's
    auto pageMade = MakePage<CCameraVMDDlg>("CCameraDNVantorVMDDlg", &host, "(VMD)");
    CCameraVMDDlg& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_FIXED_CAMERA_REDUCED_PAGES_443, host));
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(SliderPos(page, IDC_FIXED_DN_VANTOR_VMD_SENSITIVITY), 77);
    EXPECT_EQ(image.CameraBlock(true).Mode[0].VMDSensitivity[1], 0) << "the page reads the first area only";
    EXPECT_TRUE(IsShown(page, IDC_FIXED_DN_VANTOR_VMD_CENTRE));
    EXPECT_FALSE(IsShown(page, IDC_FIXED_DN_VANTOR_VMD_SIZE));
    SaveShot(Grab(page), "vmd_dn_online");

    PressButton(page, IDC_FIXED_DN_VANTOR_VMD_MODE_ON);
    EXPECT_EQ(camera.Value(0x80, 0x100, 0), 1);
    MoveSlider(page, IDC_FIXED_DN_VANTOR_VMD_SENSITIVITY, 100);
    EXPECT_EQ(camera.Value(0x80, 0x206, 0), 100);

    // These values go straight into the image because the page's buttons can't produce them. Mode
    // 2 is neither Off (0) nor On (1), and area state 3 is likewise outside the pair, so both must
    // be reported as numbers.
    image.CameraBlock(true).Mode[0].VMDMode = 2;
    image.CameraBlock(true).Mode[0].VMDAreaState[0] = 3;
    CKLTRichViewWnd view;
    page.WriteReport(MakeContext(view));
    const std::string markup = Markup(view);
    EXPECT_NE(markup.find("$r(531)$t2$n"), std::string::npos) << "no item stands for 2" << markup;
    EXPECT_NE(markup.find("$n1$t3$n$T"), std::string::npos) << "one area, its number" << markup;
    // A row for a second area would begin with "2" followed by a state text, so its absence shows
    // that the report stops after area 1.
    EXPECT_EQ(markup.find("2$t$r("), std::string::npos) << markup;
}

TEST_F(OfflineRig, DayNightVMDOfflineMovesTheAreaUpAndItsBoxIsTheFirstAreasAlone)
{
    SetOffline(2, "KRM0465");
    CAMERA_MODE_STRUCT& m = image.CameraBlock(false).Mode[0];
    m.VMDArea[0][0] = 4;
    m.VMDArea[0][1] = 8;
    m.VMDArea[0][2] = 60;
    m.VMDArea[0][3] = 40;
    auto pageMade = MakePage<CCameraVMDDlg>("CCameraDNVantorVMDDlg", &host, "(VMD)");
    CCameraVMDDlg& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_FIXED_CAMERA_REDUCED_PAGES_443, host));
    EXPECT_FALSE(IsShown(page, IDC_FIXED_DN_VANTOR_VMD_CENTRE));
    EXPECT_FALSE(IsShown(page, IDC_FIXED_DN_VANTOR_VMD_MOTION));
    EXPECT_TRUE(IsShown(page, IDC_FIXED_DN_VANTOR_VMD_SIZE));
    CRect modeCaption, sizeCaption, on, label, box;
    ::GetWindowRect(::GetDlgItem(page.m_hWnd, IDC_FIXED_DN_VANTOR_VMD_MODE_CAPTION), &modeCaption);
    ::GetWindowRect(::GetDlgItem(page.m_hWnd, IDC_FIXED_DN_VANTOR_VMD_SIZE_CAPTION), &sizeCaption);
    ::GetWindowRect(::GetDlgItem(page.m_hWnd, IDC_FIXED_DN_VANTOR_VMD_MODE_ON), &on);
    ::GetWindowRect(::GetDlgItem(page.m_hWnd, IDC_FIXED_DN_VANTOR_VMD_SIZE), &label);
    ::GetWindowRect(::GetDlgItem(page.m_hWnd, IDC_FIXED_DN_VANTOR_VMD_SIZE_SELECT), &box);
    // Positions are compared with one another and not with fixed coordinates, so the checks hold
    // wherever the window opens. The size row must sit kAreaShift below the mode row, caption and
    // label alike.
    EXPECT_EQ(sizeCaption.top - modeCaption.top, CCameraPadPage::kAreaShift);
    EXPECT_EQ(label.top - on.top, CCameraPadPage::kAreaShift);
    EXPECT_EQ(label.Width(), on.Width() + 100);
    EXPECT_EQ(box.top, label.top);
    EXPECT_LT(box.Height(), 2 * label.Height()) << "the box keeps its size";
    CString text;
    page.GetDlgItemText(IDC_FIXED_DN_VANTOR_VMD_SIZE, text);
    // The four stored numbers 4, 8, 60, 40 are shown as two pairs in the order they are stored.
    EXPECT_EQ(text.str(), "(4,8) - (60,40)");
    SaveShot(Grab(page), "vmd_dn_offline");

    BYTE* select = image.SelectFlags(false);
    PressButton(page, IDC_FIXED_DN_VANTOR_VMD_SIZE_SELECT);
    // Bytes 57 and 58 are the size flags of the first and second area in record 0. This page's box
    // sets just the first, unlike the box of the full page, which sets 57 to 60.
    EXPECT_EQ(select[57], 1);
    EXPECT_EQ(select[58], 0);
    PressButton(page, IDC_FIXED_DN_VANTOR_VMD_MODE_ON);
    EXPECT_EQ(m.VMDMode, 1);
    EXPECT_TRUE(session.IsOfflineModified());
}

TEST_F(OnlineRig, MidVMDEditsRecordZeroOnlineAndRereadsEveryArea)
{
    SetCamera(2, "KRM0335");
    camera.SetValue(0x80, 0x100, 2, 0);
    camera.SetValue(0x80, 0x206, 50, 0);
    camera.SetValue(0x80, 0x0236, 21, 0);  // area 4's sensitivity
    auto pageMade = MakePage<CCameraVMDDlg>("CCameraMidVMDDlg", &host, "Mode 1 (VMD)");
    CCameraVMDDlg& page = *pageMade;
    EXPECT_EQ(page.ModeIndex(), 0);
    ASSERT_TRUE(Show(page, IDD_FIXED_CAMERA_REDUCED_PAGES_291, host));
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(Checked(page, IDC_FIXED_MID_VMD_MODE_ON), 0) << "2 is neither On nor Off";
    EXPECT_EQ(Checked(page, IDC_FIXED_MID_VMD_MODE_OFF), 0);
    EXPECT_EQ(SliderPos(page, IDC_FIXED_MID_VMD_SENSITIVITY), 50);
    // The page shows a single sensitivity slider, yet its reload also brings in area 4's value, so
    // the stored record agrees with the camera beyond what is visible.
    EXPECT_EQ(image.CameraBlock(true).Mode[0].VMDSensitivity[3], 21);
    SaveShot(Grab(page), "vmd_mid_online");

    // Centre opens the editor of the first area, the second press steps it; a write closes it.
    Mouse(page, IDC_FIXED_MID_VMD_CENTRE, WM_LBUTTONDOWN);
    // Windows reports the second of two quick clicks as a double click instead of another
    // button-down. The pad has to treat it as a press, or fast clicking would lose steps.
    Mouse(page, IDC_FIXED_MID_VMD_CENTRE, WM_LBUTTONDBLCLK);
    PressButton(page, IDC_FIXED_MID_VMD_MODE_OFF);
    EXPECT_EQ(camera.Value(0x80, 0x100, 0), 0);
    // The first centre press gives "enter 2001", the second gives the first press and release of
    // key 5, and the Off write closes the menu with the second pair. The session's page value is
    // then back at 0.
    const std::vector<std::string> expected = {"enter 2001", "press 5", "release 5", "press 5", "release 5"};
    ASSERT_TRUE(device.WaitUntil([&] { return KeyTraffic(device).size() >= expected.size(); }));
    EXPECT_EQ(KeyTraffic(device), expected);
    EXPECT_EQ(session.CameraPageValue(), 0);

    // A refused write re-reads the page: the camera's value comes back.
    camera.RefuseRegister(0x80, 0x206, 0);
    lines.clear();
    MoveSlider(page, IDC_FIXED_MID_VMD_SENSITIVITY, 90);
    Pump();
    EXPECT_TRUE(AnyLineContains("upload failed."));
    // Neither the refused 90 nor an empty value may remain: the record holds the camera's 50
    // again.
    EXPECT_EQ(image.CameraBlock(true).Mode[0].VMDSensitivity[0], 50);
}

TEST_F(OfflineRig, MidVMDOfflineEditsAndReportsRecordOne)
{
    SetOffline(2, "KRM0335");
    // Mode 2 goes into record 1 only, so finding both radio buttons clear and a 2 in the report
    // shows that the page uses that record in spite of its "Mode 0" name.
    image.CameraBlock(false).Mode[1].VMDMode = 2;
    auto pageMade = MakePage<CCameraVMDDlg>("CCameraMidVMDDlg", &host, "Mode 0 (VMD)");
    CCameraVMDDlg& page = *pageMade;
    EXPECT_EQ(page.ModeIndex(), 1);
    ASSERT_TRUE(Show(page, IDD_FIXED_CAMERA_REDUCED_PAGES_291, host));
    EXPECT_EQ(Checked(page, IDC_FIXED_MID_VMD_MODE_ON), 0) << "2 is neither On nor Off";
    EXPECT_FALSE(IsShown(page, IDC_FIXED_MID_VMD_SENSITIVITY));
    EXPECT_TRUE(IsShown(page, IDC_FIXED_MID_VMD_MODE_SELECT));
    SaveShot(Grab(page), "vmd_mid_offline");

    CKLTRichViewWnd view;
    page.WriteReport(MakeContext(view));
    EXPECT_EQ(Markup(view), "$K(2)$n$n$U$r(141)$al$u$n$T(50, 540, 550)$T(85, 700, 710)$r(531)$t2$n$T(50, 540, 550)$k");

    PressButton(page, IDC_FIXED_MID_VMD_MODE_OFF);
    EXPECT_EQ(image.CameraBlock(false).Mode[1].VMDMode, 0);
    EXPECT_EQ(image.CameraBlock(false).Mode[0].VMDMode, 0);
}

TEST_F(OnlineRig, FullVMDPageRereadsTheStatesOfEveryArea)
{
    using Page = CCameraVMDDlg;
    // Area 3 has list index 2, and its registers are 0x20 above those of area 1: 0x221 for the
    // state and 0x226 for the sensitivity.
    camera.SetValue(0x80, 0x221, 1, 0);  // area 3 on
    camera.SetValue(0x80, 0x226, 31, 0);
    Page page(&host, "Mode 0 (VMD)");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    FireTimer(page, kPageReloadTimer);
    ChooseListItem(page, IDC_FIXED_AREA_LIST, 2);
    EXPECT_EQ(Checked(page, IDC_FIXED_STATE_ON), 1);
    EXPECT_EQ(SliderPos(page, IDC_FIXED_VMD_SENSITIVITY), 31);
    SaveShot(Grab(page), "vmd_online");
}

} // namespace
