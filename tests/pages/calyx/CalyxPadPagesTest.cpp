// The Calyx pages with the camera's set-up pad: motion detection (areas, level poll) and backlight
// compensation. Offline: the window group in the pad's room, the changes and their Select boxes,
// the model's entries; the report markup. Online against the simulated Calyx over RS-232: the menu
// openings and key strokes of the shared pad, the menu closed on leaving and before writes, the
// level poll's period and its rest while the worker transfers.
#include "pages/calyx/CalyxPadPage.h"
#include "tests/pages/calyx/CalyxRigs.h"
#include "tests/pages/fixed/PageControls.h"
#include "tests/pages/fixed/PageRig.h"
#include "ui-klt/controls/KLTLabel.h"

#include <algorithm>
#include <cstring>
#include <memory>

using namespace pagerig;
using namespace pagetests;
using calyxrig::OfflineCalyx;
using calyxrig::OnlineCalyx;
using VMD = CCalyxVMDDlg;
using BLC = CCalyxBLCDlg;

namespace {

// Builds a message by hand and passes it straight to the page's PreTranslateMessage, so no message
// loop is needed. The hwnd is the control's, so the page can tell which button was meant; wParam
// and lParam stay 0, so the message carries no cursor position.
void mouse(CDialog& page, UINT id, UINT message)
{
    MSG msg{};
    msg.hwnd = ::GetDlgItem(page.m_hWnd, int(id));
    msg.message = message;
    page.PreTranslateMessage(&msg);
}
// A plain click is a button-down followed by a button-up on the same control. Tests that care
// which half sends a key call mouse() for each half instead.
void click(CDialog& page, UINT id)
{
    mouse(page, id, WM_LBUTTONDOWN);
    mouse(page, id, WM_LBUTTONUP);
}

// Reads a label in one of two ways: a KLT label gives the text it holds itself, any other control
// is asked through Windows.
std::string labelText(CDialog& page, UINT id)
{
    if (CKLTLabel* label = Control<CKLTLabel>(page, id))
        return label->GetTextRef().str();
    // The buffer takes 127 characters and the terminating zero; longer text comes back cut. It
    // starts zeroed, so a control without text yields an empty string.
    char text[128] = {};
    ::GetDlgItemText(page.m_hWnd, int(id), text, int(sizeof text));
    return text;
}

// The report's opening, up to the column stops. The %d is a plain marker that head() replaces, not
// a printf format.
const std::string kHead = "$K(2)$n$n$U$r(%d)$al$u$n$T(50, 540, 550)$T(85, 700, 710)";
std::string head(int title)
{
    std::string h = kHead;
    // Replaces the two characters of the marker: head(2347) turns "$r(%d)" into "$r(2347)". The
    // marker must be in kHead, since replace() throws when find() returns npos.
    h.replace(h.find("%d"), 2, std::to_string(title));
    return h;
}
// Both reports finish with this tab reset; the motion report adds "$k" after it, the backlight
// report does not.
const std::string kTail = "$T(50, 540, 550)";

} // namespace

// ---- Offline --------------------------------------------------------------------------------------

TEST_F(OfflineCalyx, VMDOfflineHidesThePadAndShowsTheChosenAreasWindowBelowTheAreaState)
{
    // Area 2 alone gets coordinates, four different ones, so the label can match later only if the
    // page reads the chosen area and keeps the order of the four values.
    Block().VMDArea[2][0] = 10;
    Block().VMDArea[2][1] = 20;
    Block().VMDArea[2][2] = 300;
    Block().VMDArea[2][3] = 240;
    VMD page(&host, "VMD");
    ASSERT_TRUE(Show(page, VMD::kTemplate, host));
    // These controls must stay hidden while there is no camera. Naming the list's type lets
    // resource ids and the page's own constants share one braced list even where their types
    // differ.
    for (UINT id : std::initializer_list<UINT>{IDC_CALYX_VMD_SETUP_CAPTION, VMD::kUp, VMD::kDown, VMD::kLeft,
                    VMD::kRight, VMD::kCentre, IDC_CALYX_MOTION,
                    IDC_CALYX_MOTION_CAPTION, IDC_CALYX_SENSITIVITY, IDC_CALYX_SENSITIVITY_CAPTION, IDC_CALYX_RESET,
                    IDC_CALYX_ALARM_TEXT_CAPTION, IDC_CALYX_ALARM_TEXT, IDC_CALYX_ALARM_TEXT_SELECT})
        EXPECT_FALSE(IsShown(page, id)) << id;
    for (UINT id : std::initializer_list<UINT>{kSelectCaptionId, IDC_CALYX_VMD_MODE_SELECT, IDC_CALYX_STATE_SELECT,
                    IDC_CALYX_VMD_WINDOW_CAPTION, IDC_CALYX_VMD_WINDOW,
                    IDC_CALYX_VMD_WINDOW_SELECT})
        EXPECT_TRUE(IsShown(page, id)) << id;
    // The page opens on an area whose window is still zero, which makes the change of label below
    // the effect of the choice.
    EXPECT_EQ(labelText(page, IDC_CALYX_VMD_WINDOW), "(0,0) - (0,0)");

    // List positions count from 0, so position 2 is VMDArea[2].
    ChooseListItem(page, IDC_CALYX_AREA, 2);
    EXPECT_EQ(page.SelectedArea(), 2);
    EXPECT_EQ(labelText(page, IDC_CALYX_VMD_WINDOW), "(10,20) - (300,240)");

    // Takes screen coordinates. Each rectangle in the comparisons below comes from here, so they
    // need no conversion to the page's client area.
    auto rect = [&](UINT id) {
        CRect r;
        ::GetWindowRect(::GetDlgItem(page.m_hWnd, int(id)), &r);
        return r;
    };
    // The window group is the next row below the area state: one row pitch, no gap.
    const CRect stateCaption = rect(IDC_CALYX_STATE_CAPTION), on = rect(IDC_CALYX_STATE_ON),
        box = rect(IDC_CALYX_STATE_SELECT);
    // The row pitch is measured from two neighbouring captions, not written as a number, so the
    // check holds for other font or dialog scales.
    const int pitch = stateCaption.top - rect(IDC_CALYX_AREA_CAPTION).top;
    // With a pitch of 0 the expected rectangles would lie on the state row itself and the
    // comparisons would prove nothing, so the test stops here.
    ASSERT_GT(pitch, 0);
    EXPECT_EQ(rect(IDC_CALYX_VMD_WINDOW_CAPTION),
        CRect(stateCaption.left, stateCaption.top + pitch, stateCaption.right, stateCaption.bottom + pitch));
    // The window text starts below the On button and runs 100 pixels further right, as its
    // coordinates need more room than a button's caption.
    EXPECT_EQ(rect(IDC_CALYX_VMD_WINDOW), CRect(on.left, on.top + pitch, on.right + 100, on.bottom + pitch));
    EXPECT_EQ(rect(IDC_CALYX_VMD_WINDOW_SELECT), CRect(box.left, box.top + pitch, box.right, box.bottom + pitch));
    SaveShot(Grab(page), "calyx_vmd_offline");
}

TEST_F(OfflineCalyx, VMDOfflineChangesStoreTheChosenAreaAndOneBoxSelectsAllFourAreas)
{
    // CalyxSelect::Last is an index, so the array has one entry more than its value.
    std::memset(Flags(), 0, CalyxSelect::Last + 1);
    // Only area 1 starts switched on, so the pair of buttons must change when the list moves to
    // it.
    Block().VMDAreaState[1] = 1;
    VMD page(&host, "VMD");
    ASSERT_TRUE(Show(page, VMD::kTemplate, host));
    EXPECT_FALSE(session.IsOfflineModified());

    ChooseListItem(page, IDC_CALYX_VMD_MODE, 2);
    EXPECT_EQ(Block().VMDMode, 2);
    EXPECT_TRUE(session.IsOfflineModified());

    ChooseListItem(page, IDC_CALYX_AREA, 1);
    EXPECT_EQ(Checked(page, IDC_CALYX_STATE_ON), 1);
    EXPECT_EQ(Checked(page, IDC_CALYX_STATE_OFF), 0);
    PressButton(page, IDC_CALYX_STATE_OFF);
    EXPECT_EQ(Block().VMDAreaState[1], 0);
    ChooseListItem(page, IDC_CALYX_AREA, 3);
    // Area 3 is switched on after area 1 was switched off; area 0, never chosen, must keep its 0.
    PressButton(page, IDC_CALYX_STATE_ON);
    EXPECT_EQ(Block().VMDAreaState[3], 1);
    EXPECT_EQ(Block().VMDAreaState[0], 0);

    // Box by box: the mode's flag, the four area states', the four windows'.
    session.SetOfflineModified(false);
    // Area 3 is the chosen one at this point, yet the box has to set the state flags of areas 0 to
    // 3.
    PressButton(page, IDC_CALYX_STATE_SELECT);
    EXPECT_TRUE(session.IsOfflineModified());
    PressButton(page, IDC_CALYX_VMD_WINDOW_SELECT);
    PressButton(page, IDC_CALYX_VMD_MODE_SELECT);
    for (int i = 0; i <= CalyxSelect::Last; ++i) {
        // Expects nine flags: one for the mode, four from VMDAreaState on and four from VMDArea
        // on. The rest must still be 0, which shows that no box reaches into a neighbour's range.
        const bool set = i == CalyxSelect::VMDMode || (i >= CalyxSelect::VMDAreaState && i < CalyxSelect::VMDAreaState + 4) ||
                         (i >= CalyxSelect::VMDArea && i < CalyxSelect::VMDArea + 4);
        EXPECT_EQ(Flags()[i], set ? 1 : 0) << "flag " << i;
    }
    // A second press unticks the box and must clear the four state flags together, not just the
    // chosen area's.
    PressButton(page, IDC_CALYX_STATE_SELECT);
    for (int a = 0; a < 4; ++a)
        EXPECT_EQ(Flags()[CalyxSelect::VMDAreaState + a], 0) << a;
}

// The model's entries: the area-state pair and its box stay as the lookup left them, and the
// sensitivity follows the key its steps look up.
TEST_F(OfflineCalyx, VMDEntriesDecideThePairAndTheSensitivityByTheStepsKeys)
{
    // One model table and what it leaves usable: the On/Off pair with its Select box, and the
    // sensitivity slider.
    struct Case
    {
        const char* rows;
        bool pairEnabled, sensitivityEnabled;
    };
    // In a row the third value is the State, followed by maximum and minimum: ('VMDSensitivity',
    // 0, 0, 127, 0) switches the slider off. The last case switches off a similar key,
    // VMDAreaSensitivity, and must change nothing. An empty table leaves both enabled.
    const Case cases[] = {
        {"", true, true},
        {"INSERT INTO TCalyx VALUES ('VMDAreaState', 0, 0, 1, 0);", false, true},
        {"INSERT INTO TCalyx VALUES ('VMDSensitivity', 0, 0, 127, 0);", true, false},
        {"INSERT INTO TCalyx VALUES ('VMDAreaSensitivity', 0, 0, 127, 0);", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        // The rows have to be in place before the page is made, so that its lookup meets them.
        UseModelRows(c.rows);
        VMD page(&host, "VMD");
        ASSERT_TRUE(Show(page, VMD::kTemplate, host));
        EXPECT_EQ(IsEnabled(page, IDC_CALYX_STATE_ON), c.pairEnabled);
        EXPECT_EQ(IsEnabled(page, IDC_CALYX_STATE_OFF), c.pairEnabled);
        EXPECT_EQ(IsEnabled(page, IDC_CALYX_STATE_SELECT), c.pairEnabled);
        EXPECT_EQ(SliderEnabled(page, IDC_CALYX_SENSITIVITY), c.sensitivityEnabled);
        EXPECT_TRUE(IsEnabled(page, IDC_CALYX_AREA));
    }
}

TEST_F(OfflineCalyx, VMDAndBLCReportsAreTheGoldenMarkup)
{
    Block().VMDMode = 2;
    // One area per way of writing a state: 1 and 0 become the texts 859 and 860, while 2 has no
    // text and appears as its number.
    const int states[] = {1, 0, 2, 0};
    // Copies four 32-bit integers as they lie in memory, so the local array must have the element
    // type and the length of the field.
    std::memcpy(Block().VMDAreaState, states, sizeof states);
    Block().BLCMode = 1;
    Block().BLCLevel = -3;
    {
        VMD page(&host, "VMD");
        // Mode 2 becomes text 2217. The areas are numbered from 1 in the report although the array
        // counts from 0, so VMDAreaState[2] = 2 gives the line "3$t2".
        EXPECT_EQ(Report(page), head(2347) + "$r(2214)$t$r(2217)$n$U$r(2218)$al$u$t$U$r(2219)$al$u$n"
                                             "1$t$r(859)$n2$t$r(860)$n3$t2$n4$t$r(860)$n" +
                                    kTail + "$k");
        // A mode the list lacks is its number; the report leaves out what the model switches off.
        Block().VMDMode = 7;
        EXPECT_NE(Report(page).find("$r(2214)$t7$n"), std::string::npos);
        // State 0 for both settings takes away the mode line and the whole area table, column
        // titles included; what remains is the head and the tail.
        UseModelRows("INSERT INTO TCalyx VALUES ('VMDMode', 0, 0, 2, 0);"
                     "INSERT INTO TCalyx VALUES ('VMDAreaState', 0, 0, 1, 0);");
        // The page exists already, so the test runs the model lookup itself before it asks for the
        // next report.
        session.FindModel(false);
        EXPECT_EQ(Report(page), head(2347) + kTail + "$k");
        // Empties the table again and repeats the lookup, so the backlight page below starts with
        // nothing switched off.
        UseModelRows("");
        session.FindModel(false);
    }
    {
        BLC page(&host, "BLC");
        // Mode 1 is written as text 859 and the level as a signed number.
        EXPECT_EQ(Report(page), head(2346) + "$r(2210)$t$r(859)$n$r(2211)$t-3$n" + kTail);
        // A mode of no button: the report says its number.
        Block().BLCMode = 2;
        EXPECT_EQ(Report(page), head(2346) + "$r(2210)$t2$n$r(2211)$t-3$n" + kTail);
        // Mode 0 is text 860. The State 0 row for BLCLevel removes the level line alone; the mode
        // line stays.
        Block().BLCMode = 0;
        UseModelRows("INSERT INTO TCalyx VALUES ('BLCLevel', 0, 0, 15, -15);");
        session.FindModel(false);
        EXPECT_EQ(Report(page), head(2346) + "$r(2210)$t$r(860)$n" + kTail);
    }
}

TEST_F(OfflineCalyx, BLCOfflineChangesSetTheModifiedFlagAndTheWindowBoxItsFlag)
{
    std::memset(Flags(), 0, CalyxSelect::Last + 1);
    // Mode 2 belongs to neither button, so the Off press further down is a real change from 2 to
    // 0.
    Block().BLCMode = 2;
    Block().BLCArea[0] = 1;
    Block().BLCArea[1] = 2;
    Block().BLCArea[2] = 3;
    Block().BLCArea[3] = 4;
    BLC page(&host, "BLC");
    ASSERT_TRUE(Show(page, BLC::kTemplate, host));
    EXPECT_EQ(Checked(page, IDC_CALYX_MODE_ON), 0) << "a mode of 2 checks neither";
    for (UINT id : std::initializer_list<UINT>{IDC_CALYX_BLC_SETUP_CAPTION, BLC::kUp, BLC::kCentre, BLC::kDown})
        EXPECT_FALSE(IsShown(page, id)) << id;
    EXPECT_TRUE(IsShown(page, IDC_CALYX_BLC_WINDOW_CAPTION));
    // The four values stored above all differ, so a swapped pair of coordinates would show in this
    // text.
    EXPECT_EQ(labelText(page, IDC_CALYX_BLC_WINDOW), "(1,2) - (3,4)");
    CRect level, text;
    ::GetWindowRect(::GetDlgItem(page.m_hWnd, int(IDC_CALYX_BLC_LEVEL)), &level);
    ::GetWindowRect(::GetDlgItem(page.m_hWnd, int(IDC_CALYX_BLC_WINDOW)), &text);
    CRect box;
    ::GetWindowRect(::GetDlgItem(page.m_hWnd, int(IDC_CALYX_BLC_LEVEL_SELECT)), &box);
    // The next row below the level (one row pitch, no gap), 50 pixels wider than the slider where
    // the room is, ending before the Select box.
    CRect modeCaption, levelCaption;
    ::GetWindowRect(::GetDlgItem(page.m_hWnd, int(IDC_CALYX_BLC_MODE_CAPTION)), &modeCaption);
    ::GetWindowRect(::GetDlgItem(page.m_hWnd, int(IDC_CALYX_BLC_LEVEL_CAPTION)), &levelCaption);
    // Mode and level are neighbouring rows here, so the distance between their captions is the
    // page's row pitch.
    const int pitch = levelCaption.top - modeCaption.top;
    ASSERT_GT(pitch, 0);
    // The right edge is the smaller of two limits. With a slider ending at 300 and a box starting
    // at 340, for example, 350 is wanted but 338 is taken, leaving 2 pixels before the box.
    EXPECT_EQ(text,
              CRect(level.left, level.top + pitch, std::min(level.right + 50, box.left - 2), level.bottom + pitch));
    // Even when the box limits the width, the text must still end to the right of the slider.
    EXPECT_GT(text.right, level.right);
    SaveShot(Grab(page), "calyx_blc_offline");

    EXPECT_FALSE(session.IsOfflineModified());
    PressButton(page, IDC_CALYX_MODE_OFF);
    EXPECT_EQ(Block().BLCMode, 0);
    EXPECT_TRUE(session.IsOfflineModified());
    MoveSlider(page, IDC_CALYX_BLC_LEVEL, 7);
    EXPECT_EQ(Block().BLCLevel, 7);

    // The edits above have set the modified flag; it is cleared so that the next check sees the
    // effect of the tick alone.
    session.SetOfflineModified(false);
    PressButton(page, IDC_CALYX_BLC_WINDOW_SELECT);
    EXPECT_TRUE(session.IsOfflineModified());
    PressButton(page, IDC_CALYX_BLC_MODE_SELECT);
    // The backlight window has a single flag, unlike the motion windows with one for each area, so
    // two presses must leave exactly two flags set.
    for (int i = 0; i <= CalyxSelect::Last; ++i)
        EXPECT_EQ(Flags()[i], i == CalyxSelect::BLCArea || i == CalyxSelect::BLCMode ? 1 : 0) << "flag " << i;
}

// ---- Online ----------------------------------------------------------------------------------------

namespace {

// Adds the shared menu count and a readable log of pad commands to the online fixture. The count
// tells how far the menu cycle has gone: 0 closed, 1 opened, 2 after one centre stroke. Closing
// sends the strokes that are left, 3 minus the count, and sets it to 0.
class CalyxPadOnline : public OnlineCalyx
{
protected:
    void SetUp() override
    {
        OnlineCalyx::SetUp();
        // The base set-up must come first, as it prepares the session. Starting from 0 means that
        // showing a page sends no closing strokes.
        session.SetCameraPageValue(0);
    }
    // The pad's traffic the camera saw since a point: "menu N", "press K", "release K".
    std::vector<std::string> PadTraffic(size_t from = 0) const
    {
        std::vector<std::string> out;
        // Works on a copy, so size and entries stay the same during the loop while the simulated
        // camera may still be receiving.
        const auto commands = camera.Commands();
        for (size_t i = from; i < commands.size(); ++i) {
            const auto& c = commands[i];
            // Register 0x190 opens a menu and its value says which; 0x191 is a key, with type 0x80
            // for the press and another type for the release. Any other register is listed by its
            // decimal number, so an unexpected command makes the comparison fail instead of
            // vanishing.
            if (c.reg == 0x190)
                out.push_back("menu " + std::to_string(c.value));
            else if (c.reg == 0x191)
                out.push_back(std::string(c.type == 0x80 ? "press " : "release ") + std::to_string(c.value));
            else
                out.push_back("command " + std::to_string(c.reg));
        }
        return out;
    }
    // Waits until the camera has seen as many pad commands as expected, then compares.
    void ExpectTraffic(const std::vector<std::string>& expected, size_t from = 0)
    {
        // Commands reach the camera some time after the click, hence the wait. It uses EXPECT so
        // that after a time-out the comparison still runs and prints what did arrive.
        EXPECT_TRUE(device.WaitUntil([&] { return PadTraffic(from).size() >= expected.size(); }));
        EXPECT_EQ(PadTraffic(from), expected);
    }
};

} // namespace

TEST_F(CalyxPadOnline, VMDFirstCentreOpensTheAreasMenuThenStepsItAndLeavingClosesIt)
{
    {
        // The page lives in its own block, so its end, and the strokes that this sends, come
        // before the last checks.
        VMD page(&host, "VMD");
        ASSERT_TRUE(Show(page, VMD::kTemplate, host));
        EXPECT_TRUE(IsShown(page, VMD::kCentre));
        EXPECT_FALSE(IsShown(page, IDC_CALYX_VMD_WINDOW_CAPTION));
        EXPECT_FALSE(IsShown(page, kSelectCaptionId));
        EXPECT_FALSE(IsEnabled(page, VMD::kUp)) << "the arrows wait for the menu";
        // Chosen while the count is still 0, so this change of area sends no closing strokes.
        ChooseListItem(page, IDC_CALYX_AREA, 2);
        click(page, VMD::kCentre);
        EXPECT_TRUE(IsEnabled(page, VMD::kUp));
        EXPECT_EQ(session.CameraPageValue(), 1);
        // The menu number is 2001 plus the area's position: area 2 gives 2003. Opening sends no
        // key.
        ExpectTraffic({"menu 2003"});
        // With the menu open, the same button sends key 5 as a press and a release, and the count
        // goes from 1 to 2.
        click(page, VMD::kCentre);
        EXPECT_EQ(session.CameraPageValue(), 2);
        // An arrow: a stroke on the press, one more release on the button-up; a double-click's
        // second press is one more stroke.
        click(page, VMD::kUp);
        // Windows reports a double-click as down, up, double-click, up; the second press arrives
        // as WM_LBUTTONDBLCLK and not as another WM_LBUTTONDOWN. A page that listened for the
        // latter alone would lose the second stroke.
        mouse(page, VMD::kLeft, WM_LBUTTONDOWN);
        mouse(page, VMD::kLeft, WM_LBUTTONUP);
        mouse(page, VMD::kLeft, WM_LBUTTONDBLCLK);
        mouse(page, VMD::kLeft, WM_LBUTTONUP);
        // Twelve entries: the menu, two for the centre stroke, three for the up arrow (key 3) and
        // twice three for the left arrow (key 1).
        ExpectTraffic({"menu 2003", "press 5", "release 5", "press 3", "release 3", "release 3", "press 1", "release 1",
                       "release 1", "press 1", "release 1", "release 1"});
    }
    // The page went with the menu open: its cycle is completed.
    ExpectTraffic({"menu 2003", "press 5", "release 5", "press 3", "release 3", "release 3", "press 1", "release 1",
                   "release 1", "press 1", "release 1", "release 1", "press 5", "release 5"});
    // The count stood at 2, so one centre stroke was enough to finish the cycle.
    EXPECT_EQ(session.CameraPageValue(), 0);
}

TEST_F(CalyxPadOnline, VMDClosesAMenuLeftOpenWhenShownAndBeforeAnAreaChangeOrAWrite)
{
    // Shown with the count at 1 (a menu another page opened): two strokes, then 0.
    session.SetCameraPageValue(1);
    VMD page(&host, "VMD");
    ASSERT_TRUE(Show(page, VMD::kTemplate, host));
    // The count is back at 0 as soon as Show returns. The log holds strokes and no menu command,
    // since the page closes the menu without opening one of its own.
    EXPECT_EQ(session.CameraPageValue(), 0);
    ExpectTraffic({"press 5", "release 5", "press 5", "release 5"});

    // The area changes with the menu open: the menu closes first.
    size_t from = camera.Commands().size();
    // The page still stands on area 0 here, hence menu 2001. The count is 1 when the area changes,
    // so two strokes close it.
    click(page, VMD::kCentre);
    ChooseListItem(page, IDC_CALYX_AREA, 1);
    EXPECT_EQ(session.CameraPageValue(), 0);
    ExpectTraffic({"menu 2001", "press 5", "release 5", "press 5", "release 5"}, from);

    // A write with the menu open: closed first, then the mode goes to register 0x100 of group 0x80.
    from = camera.Commands().size();
    // Area 1 is now chosen, hence menu 2002. The second centre press brings the count to 2, so of
    // the two strokes expected below the first is the user's and the second closes the menu.
    click(page, VMD::kCentre);
    click(page, VMD::kCentre);
    ChooseListItem(page, IDC_CALYX_VMD_MODE, 1);
    ExpectTraffic({"menu 2002", "press 5", "release 5", "press 5", "release 5"}, from);
    // The setting's write is not among the logged commands, so it is checked by the value the
    // camera holds.
    EXPECT_EQ(camera.Value(0x80, 0x100), 1);
    EXPECT_EQ(Block().VMDMode, 1);

    // Reset: the area command of the chosen area.
    from = camera.Commands().size();
    // Area 1 is chosen, and the areas' registers lie 16 apart from 0x200 on, so its command is
    // 0x210. The menu is closed by now, and no key may come before the command.
    PressButton(page, IDC_CALYX_RESET);
    ExpectTraffic({"command " + std::to_string(0x210)}, from);
}

TEST_F(CalyxPadOnline, VMDReloadReadsEveryAreaAndStateAndSensitivityGoToTheChosenArea)
{
    // The camera gets values that differ from area to area: states 0, 1, 0, 1 and sensitivities
    // 10, 20, 30, 40. A reload that read one area four times would be noticed.
    camera.SetValue(0x80, 0x100, 2);
    for (int a = 0; a < 4; ++a) {
        camera.SetValue(0x80, 0x201 + 16 * a, a % 2);
        camera.SetValue(0x80, 0x206 + 16 * a, 10 * (a + 1));
    }
    VMD page(&host, "VMD");
    ASSERT_TRUE(Show(page, VMD::kTemplate, host));
    // Fires the reload timer by hand, so the test need not wait for it.
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(Block().VMDMode, 2);
    for (int a = 0; a < 4; ++a) {
        EXPECT_EQ(Block().VMDAreaState[a], a % 2) << a;
        EXPECT_EQ(Block().VMDSensitivity[a], 10 * (a + 1)) << a;
    }
    // Reading four areas must not select a mode in either register group.
    EXPECT_EQ(camera.SelectedMode(0x40), 0);
    EXPECT_EQ(camera.SelectedMode(0x80), 0);
    EXPECT_EQ(ListPosition(page, IDC_CALYX_VMD_MODE), 2);
    ChooseListItem(page, IDC_CALYX_AREA, 3);
    // Area 3 shows its own sensitivity, 10 * (3 + 1) = 40, and its state 3 % 2 = 1.
    EXPECT_EQ(SliderPos(page, IDC_CALYX_SENSITIVITY), 40);
    EXPECT_EQ(Checked(page, IDC_CALYX_STATE_ON), 1);

    MoveSlider(page, IDC_CALYX_SENSITIVITY, 99);
    // The area's offset is 16 * 3 = 0x30, so the sensitivity goes to 0x236 and the state below to
    // 0x231.
    EXPECT_EQ(camera.Value(0x80, 0x206 + 16 * 3), 99);
    EXPECT_EQ(Block().VMDSensitivity[3], 99);
    PressButton(page, IDC_CALYX_STATE_OFF);
    EXPECT_EQ(camera.Value(0x80, 0x201 + 16 * 3), 0);
    EXPECT_EQ(Block().VMDAreaState[3], 0);
    EXPECT_FALSE(session.IsOfflineModified());
}

TEST_F(CalyxPadOnline, VMDLevelPollHonoursVMDDelayAndRestsWhileTheWorkerIsBusy)
{
    // A delay of 300 is raised to 500 and one of 2000 is taken as it is, which shows a lower limit
    // on the period.
    for (const auto& [delay, period] : {std::pair{300, 500u}, std::pair{2000, 2000u}}) {
        // The profile entry is written before the page is made, so the page finds it when it sets
        // its period.
        platform::WriteProfileInt("Init", "VMDDelay", delay);
        VMD page(&host, "VMD");
        ASSERT_TRUE(Show(page, VMD::kTemplate, host));
        EXPECT_EQ(page.PollPeriod(), period) << delay;
    }
    platform::WriteProfileInt("Init", "VMDDelay", 300);
    VMD page(&host, "VMD");
    ASSERT_TRUE(Show(page, VMD::kTemplate, host));
    ChooseListItem(page, IDC_CALYX_AREA, 2);
    // The level register of area 2 is 0x200 + 16 * 2 = 0x220.
    camera.SetValue(0x80, 0x220, 77);
    FireTimer(page, kPageLiveTimer);
    EXPECT_EQ(page.Level(), 77);
    SaveShot(Grab(page), "calyx_vmd_online");

    session.SetWorkerBusy(true);
    // The camera's level changes while the worker is busy. The page must go on showing 77, and the
    // read count proves that it did not even ask.
    camera.SetValue(0x80, 0x220, 12);
    const int reads = Reads(0x80, 0x220);
    FireTimer(page, kPageLiveTimer);
    EXPECT_EQ(Reads(0x80, 0x220), reads) << "no poll while the worker transfers";
    EXPECT_EQ(page.Level(), 77);
    session.SetWorkerBusy(false);
    // The next tick after the worker has finished polls again, with no need to show the page anew.
    FireTimer(page, kPageLiveTimer);
    EXPECT_EQ(page.Level(), 12);
    // The profile entry outlives the page, so the short delay is replaced before other tests run.
    platform::WriteProfileInt("Init", "VMDDelay", 1000);
}

TEST_F(CalyxPadOnline, BLCCentreOpensTheWindowMenuWith2000AndArrowsStrokeOnThePressOnly)
{
    {
        BLC page(&host, "BLC");
        ASSERT_TRUE(Show(page, BLC::kTemplate, host));
        EXPECT_TRUE(IsShown(page, BLC::kCentre));
        EXPECT_FALSE(IsShown(page, IDC_CALYX_BLC_WINDOW_CAPTION));
        EXPECT_FALSE(IsEnabled(page, BLC::kLeft));
        click(page, BLC::kCentre);
        EXPECT_TRUE(IsEnabled(page, BLC::kLeft));
        // The backlight window has one menu, number 2000, with no area added to it.
        ExpectTraffic({"menu 2000"});
        click(page, BLC::kCentre);
        // Three left presses follow: the click, a button-down and a double-click. Each sends one
        // press and release of key 1, and the button-up sends nothing, unlike on the motion page.
        click(page, BLC::kLeft);
        mouse(page, BLC::kLeft, WM_LBUTTONDOWN);
        mouse(page, BLC::kLeft, WM_LBUTTONDBLCLK);
        mouse(page, BLC::kLeft, WM_LBUTTONUP);
        ExpectTraffic({"menu 2000", "press 5", "release 5", "press 1", "release 1", "press 1", "release 1", "press 1",
                       "release 1"});
        SaveShot(Grab(page), "calyx_blc_online");
        // A write closes the menu first, then the level goes to register 0x151 of group 0x40.
        MoveSlider(page, IDC_CALYX_BLC_LEVEL, -4);
        EXPECT_EQ(camera.Value(0x40, 0x151), -4);
        EXPECT_EQ(Block().BLCLevel, -4);
        // The write has closed the cycle, so the end of the page adds no more strokes: the list
        // below holds just one closing pair.
        EXPECT_EQ(session.CameraPageValue(), 0);
    }
    ExpectTraffic({"menu 2000", "press 5", "release 5", "press 1", "release 1", "press 1", "release 1", "press 1",
                   "release 1", "press 5", "release 5"});

    // The count is shared: a cycle left at 2 on another page is closed by one stroke here.
    session.SetCameraPageValue(2);
    // Remembers the log's length, so that the strokes of the first page are left out of the
    // comparison.
    const size_t from = camera.Commands().size();
    BLC page(&host, "BLC");
    ASSERT_TRUE(Show(page, BLC::kTemplate, host));
    EXPECT_EQ(session.CameraPageValue(), 0);
    ExpectTraffic({"press 5", "release 5"}, from);
}

TEST_F(CalyxPadOnline, ThePadsDiscIsDrawnWithItsOutline)
{
    // The disc's fill is the page's own colour: only its outline (the default pen) shows it.
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which);
        // Held through the common base class, so one check serves both pages; the arrow ids it
        // uses come from that base as well.
        std::unique_ptr<CCalyxPadPage> page;
        if (which == 0)
            page = std::make_unique<BLC>(&host, "BLC");
        else
            page = std::make_unique<VMD>(&host, "VMD");
        ASSERT_TRUE(Show(*page, which == 0 ? BLC::kTemplate : VMD::kTemplate, host));
        EXPECT_TRUE(PadDiscOutlined(*page, CCalyxPadPage::kLeft, CCalyxPadPage::kRight, CCalyxPadPage::kUp,
                                    CCalyxPadPage::kDown));
    }
}

TEST_F(CalyxPadOnline, AMenuTheCameraRefusedIsNoStepOfTheCycle)
{
    // Makes the camera answer error 33 to the menu command, register 0x190 of group 0x20, until
    // the error is set back to 0.
    faults.SetError(0x20, 0x190, 33);
    BLC page(&host, "BLC");
    ASSERT_TRUE(Show(page, BLC::kTemplate, host));
    click(page, BLC::kCentre);
    EXPECT_EQ(session.CameraPageValue(), 0) << "the next centre press opens it again";
    // The arrows are enabled by the press itself, even though the camera refused and the count did
    // not move.
    EXPECT_TRUE(IsEnabled(page, BLC::kLeft));
    faults.SetError(0x20, 0x190, 0);
    click(page, BLC::kCentre);
    EXPECT_EQ(session.CameraPageValue(), 1);
    // The refused attempt is not in the camera's log, so a single menu command is expected after
    // two presses.
    ExpectTraffic({"menu 2000"});
}
