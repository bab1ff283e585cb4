// The camera-platform motion detection and privacy mask pages: the three motion variants (one area
// on a Quarn camera, four on the Rux 5085 family, one through the Calyx binding), the Select flags
// each box stands for, the offline coordinates groups, the camera key pad and its shared menu count
// (as the simulated camera logs the keys), the live motion level, and the report markup.
#include "pages/camplatform/CameraQuarnVMD.h"
#include "pages/camplatform/QuarnBraskPrivacyMask.h"
#include "adapters/CameraAdapter.h"
#include "platform/Profile.h"
#include "session/ConfigImage.h"
#include "tests/pages/fixed/PageControls.h"
#include "tests/pages/fixed/PageRig.h"
#include "tests/support/WaitFor.h"

#include <algorithm>
#include <cstring>

using namespace pagerig;
using namespace pagetests;

namespace {

using VMD = CCameraQuarnVMD;
using Mask = CQuarnBraskPrivacyMask;

// Tests call this on pages that were only constructed and not shown, so the report has to come
// from the stored settings rather than from the controls.
std::string report(CSettingsPage& page)
{
    CKLTRichViewWnd view;
    page.WriteReport(MakeContext(view));
    return Markup(view);
}

// The result is in screen coordinates, which depend on where the window happens to stand. Tests
// therefore compare differences between two controls of one page, and only then compare one page
// with another.
CRect screenRect(CDialog& page, UINT id)
{
    CRect r;
    ::GetWindowRect(::GetDlgItem(page.m_hWnd, int(id)), &r);
    return r;
}

// Hands the message straight to PreTranslateMessage, because the pad reacts there, by the target
// window. Nothing is dispatched to the control itself, so this works for the pad's parts but not
// as a general way to press a button; PressButton does that for the boxes.
void mouse(CDialog& page, UINT id, UINT message)
{
    // Value-initialised, so the key state and the mouse position are zero. Only the window and the
    // message number tell the pad what was pressed.
    MSG msg{};
    msg.hwnd = ::GetDlgItem(page.m_hWnd, int(id));
    msg.message = message;
    page.PreTranslateMessage(&msg);
}
// A pad key is sent in two halves, a press on button down and a release on button up. Leaving out
// the second message would leave the key's release out of the traffic the tests compare.
void click(CDialog& page, UINT id)
{
    mouse(page, id, WM_LBUTTONDOWN);
    mouse(page, id, WM_LBUTTONUP);
}

// The position counts bytes, not 32-bit words: mask m of a block that starts at 628 is read at 628
// + 4 * m. Copying with memcpy avoids reading an int through a byte pointer that may not be
// aligned for it.
int flag32(const BYTE* flags, int position)
{
    std::int32_t word = 0;
    std::memcpy(&word, flags + position, sizeof word);
    return word;
}

// ---- Motion detection, offline --------------------------------------------------------------------

// Offline the pad, the level and Reset are hidden and the rectangle takes the set-up group's room:
// on a four-area camera, whose rows are all shown, 188 pixels below the area caption and list. A
// single-area camera has no sensitivity offline, and no gap for it: the alarm text stands where
// the sensitivity does on the four-area camera, and the rectangle follows it at the same distance.
TEST_F(OfflineRig, VMDOfflineHidesThePadAndLaysTheRectangleBelowTheRowsWithoutAGap)
{
    // A snapshot by value, so the four-area page's places can still be compared after that page
    // has been destroyed.
    struct Layout
    {
        CRect areaCaption, areaList, modeCaption, sensitivityCaption, textCaption, textSelect, rectCaption, rect,
            rectSelect;
    };
    // The initialisers are matched to the members by position, and all of them are CRect. Two
    // swapped entries would still compile and would compare the wrong controls, so keep this order
    // equal to the declaration.
    auto layoutOf = [](CDialog& page) {
        return Layout{screenRect(page, IDC_PLATFORM_AREA_CAPTION),  screenRect(page, IDC_PLATFORM_AREA),
                      screenRect(page, IDC_PLATFORM_QUARN_VMD_MODE_CAPTION),
                          screenRect(page, IDC_PLATFORM_SENSITIVITY_CAPTION),
                      screenRect(page, IDC_PLATFORM_TEXT_CAPTION),  screenRect(page, IDC_PLATFORM_TEXT_SELECT),
                      screenRect(page, IDC_PLATFORM_RECT_CAPTION),  screenRect(page, IDC_PLATFORM_RECT),
                      screenRect(page, IDC_PLATFORM_RECT_SELECT)};
    };
    // Declared outside the block because it is the reference for the single-area pages in the loop
    // below.
    Layout four;
    {
        // Type 9 covers both layouts. The model decides: RUX-5085 gets four areas here, RUX-5086
        // in the loop gets one.
        SetOffline(9, "RUX-5085");
        // The number in the title picks the mode record the page works on. "Mode 3 (VMD)" goes
        // with Mode[3], which is where the loop below stores its rectangle.
        VMD page(&host, "Mode 3 (VMD)");
        ASSERT_TRUE(Show(page, VMD::kTemplate, host));
        ASSERT_TRUE(IsShown(page, IDC_PLATFORM_SENSITIVITY));
        four = layoutOf(page);
        // The caption is measured from the area caption and the rectangle from the area list, so
        // the pair moves as a unit and keeps the spacing of the area row.
        EXPECT_EQ(four.rectCaption.top - four.areaCaption.top, VMD::kRectShift);
        EXPECT_EQ(four.rect.top - four.areaList.top, VMD::kRectShift);
        EXPECT_GT(four.textCaption.top, four.sensitivityCaption.top);
        EXPECT_GT(four.rectCaption.top, four.textCaption.top);
        SaveShot(Grab(page), "platform_vmd_offline_four_areas");
    }
    // Both bindings with a single area go through the same checks: a Quarn camera (type 9) and one
    // through the Calyx record (type 8).
    for (const auto& [type, model] : {std::pair{9, "RUX-5086"}, std::pair{8, "KRM0600"}}) {
        SCOPED_TRACE(model);
        SetOffline(type, model);
        if (type == 9) {
            // Only the first and the last of the four numbers are set, before the page is shown.
            // The text "(12,0) - (0,99)" then proves the order: entries 0 and 1 form the first
            // point, entries 2 and 3 the second.
            image.CameraBlock(false).Mode[3].VMDArea[0][0] = 12;
            image.CameraBlock(false).Mode[3].VMDArea[0][3] = 99;
        }
        VMD page(&host, "Mode 3 (VMD)");
        ASSERT_TRUE(Show(page, VMD::kTemplate, host));
        for (UINT id : {IDC_PLATFORM_QUARN_VMD_CENTRE, IDC_PLATFORM_QUARN_VMD_UP, IDC_PLATFORM_QUARN_VMD_SETUP_CAPTION,
                        IDC_PLATFORM_MOTION_CAPTION, IDC_PLATFORM_MOTION, IDC_PLATFORM_RESET,
                        IDC_PLATFORM_SENSITIVITY, IDC_PLATFORM_SENSITIVITY_SELECT, IDC_PLATFORM_SENSITIVITY_CAPTION})
            EXPECT_FALSE(IsShown(page, id)) << id;
        // A braced list in a range-for needs one element type, so the resource numbers are cast to
        // UINT to stand beside kSelectCaptionId.
        for (UINT id : {UINT(IDC_PLATFORM_QUARN_VMD_MODE_SELECT), UINT(IDC_PLATFORM_TEXT_SELECT),
                        UINT(IDC_PLATFORM_RECT_SELECT), UINT(IDC_PLATFORM_RECT_CAPTION),
                        UINT(IDC_PLATFORM_RECT), kSelectCaptionId})
            EXPECT_TRUE(IsShown(page, id)) << id;
        EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_AREA)) << "one area only";
        // Taken before any change is made on the page, so that it can also serve as the reference
        // for the second layout at the end of the loop.
        const Layout one = layoutOf(page);
        // No gap: the alarm text in the sensitivity's place, the rows below it as far apart as
        // where nothing is hidden.
        EXPECT_EQ(one.textCaption.top - one.modeCaption.top, four.sensitivityCaption.top - four.modeCaption.top);
        EXPECT_EQ(one.textSelect.top - one.textCaption.top, four.textSelect.top - four.textCaption.top);
        EXPECT_EQ(one.rectCaption.top - one.textCaption.top, four.rectCaption.top - four.textCaption.top);
        EXPECT_EQ(one.rectSelect.top - one.rectCaption.top, four.rectSelect.top - four.rectCaption.top);
        EXPECT_EQ(one.rect.top - one.rectCaption.top, one.areaList.top - one.areaCaption.top);
        EXPECT_EQ(one.rect.left, one.areaList.left);
        // The rectangle keeps the list's left edge and grows only to the right, by kRectWiden, to
        // make room for two coordinate pairs.
        EXPECT_EQ(one.rect.right - one.areaList.right, VMD::kRectWiden);
        // Only the Quarn record was given coordinates above, so only there is the text known.
        if (type == 9) {
            char text[64] = {};
            ::GetWindowText(::GetDlgItem(page.m_hWnd, IDC_PLATFORM_RECT), text, sizeof text);
            EXPECT_STREQ(text, "(12,0) - (0,99)");
            SaveShot(Grab(page), "platform_vmd_offline");
        }
        // A change lays the page out again, in the same places.
        ChooseListItem(page, IDC_PLATFORM_MODE, 2);
        // A layout that shifted the controls from wherever they stand now, and not from their
        // template places, would move them further with each change. Equal tops before and after
        // the change rule that out.
        EXPECT_EQ(screenRect(page, IDC_PLATFORM_RECT_CAPTION).top, one.rectCaption.top);
        EXPECT_EQ(screenRect(page, IDC_PLATFORM_RECT).top, one.rect.top);
    }
}

// Each mode has its own run of flags, so the index is the mode number times the length of the run
// plus an offset. For mode 2 the Quarn flags are 130 + 48 = 178 and 187 to 191; the Calyx ones are
// 108 + 106 = 214 and 223 to 227.
TEST_F(OfflineRig, VMDSingleAreaAndCalyxBoxesSetTheirBindingsFlags)
{
    // VMD mode, the four rectangles, the alarm text: 65 m + 48, 57-60, 61 on a Quarn camera;
    // 54 m + 106, 115-118, 119 on a Melos/Brask camera.
    for (int type : {9, 8}) {
        SetOffline(type, type == 9 ? "RUX-5086" : "KRM0600");
        BYTE* flags = image.SelectFlags(false);
        // Cleared before the page is shown, so the boxes start unticked, one press sets them, and
        // the count at the end sees nothing but the page's own work.
        std::fill(flags, flags + kConfigSelectFlagCount, BYTE(0));
        VMD page(&host, "Mode 2 (VMD)");
        ASSERT_TRUE(Show(page, VMD::kTemplate, host));
        PressButton(page, IDC_PLATFORM_QUARN_VMD_MODE_SELECT);
        PressButton(page, IDC_PLATFORM_RECT_SELECT);
        PressButton(page, IDC_PLATFORM_TEXT_SELECT);
        // One press can stand for several flags: the rectangle box alone accounts for the four
        // consecutive ones, so three presses give six flags.
        std::vector<int> expected = type == 9 ? std::vector<int>{2 * 65 + 48, 2 * 65 + 57, 2 * 65 + 58, 2 * 65 + 59, 2 * 65 + 60, 2 * 65 + 61}
                                              : std::vector<int>{2 * 54 + 106, 2 * 54 + 115, 2 * 54 + 116, 2 * 54 + 117,
                                                                 2 * 54 + 118, 2 * 54 + 119};
        for (int flag : expected)
            EXPECT_EQ(flags[flag], 1) << "type " << type << " flag " << flag;
        // The loop above shows that the right flags are set; the count shows that no other flag
        // was set to 1, for instance one of a neighbouring mode.
        EXPECT_EQ(std::count(flags, flags + kConfigSelectFlagCount, BYTE(1)), int(expected.size())) << type;
        EXPECT_TRUE(session.IsOfflineModified());

        ChooseListItem(page, IDC_PLATFORM_MODE, 1);  // "Silent"
        // The same list writes to a different record for each binding. Reading the wrong one would
        // only show a value the page does not touch.
        const int stored = type == 9 ? image.CameraBlock(false).Mode[2].VMDMode
                                     : image.SettingsArea(false).CalyxFamily.Plexa.Mode[2].VMDMode;
        EXPECT_EQ(stored, 1) << type;
    }
}

// The list positions are not the stored numbers here: positions 0, 1 and 2 store 0, 2 and 3. State
// 1 has no position, so the list shows it as a bare number marked as not a choice.
TEST_F(OfflineRig, FourAreaVariantEditsTheAreaStatesAndItsVMDBoxSetsTheirFlags)
{
    SetOffline(9, "RUX-5085");
    BYTE* flags = image.SelectFlags(false);
    std::fill(flags, flags + kConfigSelectFlagCount, BYTE(0));
    // A reference into the image, so the checks below see what the page stores without fetching
    // the record again.
    CAMERA_MODE_STRUCT& m = image.CameraBlock(false).Mode[4];
    m = {};
    m.VMDAreaState[0] = 1;  // no item: its number
    m.VMDAreaState[1] = 3;
    VMD page(&host, "Mode 4 (VMD)");
    ASSERT_TRUE(Show(page, VMD::kTemplate, host));
    EXPECT_TRUE(page.FourAreas());
    EXPECT_TRUE(IsEnabled(page, IDC_PLATFORM_AREA));
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_SENSITIVITY)) << "the four-area sensitivity shows offline too";
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_SENSITIVITY_SELECT));
    EXPECT_FALSE(SliderEditEnabled(page, IDC_PLATFORM_SENSITIVITY));
    EXPECT_EQ(ListText(page, IDC_PLATFORM_MODE), "1 (not a choice)");

    // The box of the list selects the four area states, not the VMD mode the list does not edit.
    PressButton(page, IDC_PLATFORM_QUARN_VMD_MODE_SELECT);
    // For mode 4 the run starts at 260, so the four states are flags 309 to 312. Flag 308, the VMD
    // mode, has to stay 0, and the sensitivity box sets 313.
    for (int k = 49; k <= 52; ++k)
        EXPECT_EQ(flags[65 * 4 + k], 1) << k;
    EXPECT_EQ(flags[65 * 4 + 48], 0);
    PressButton(page, IDC_PLATFORM_SENSITIVITY_SELECT);
    EXPECT_EQ(flags[65 * 4 + 53], 1);

    // The list starts on a value that is not a choice, so the first pick is already a change.
    // Position 1 storing 2 is the case that fails if the position itself were stored.
    const struct { int position; int stored; } choices[] = {{1, 2}, {2, 3}, {0, 0}};
    for (const auto& c : choices) {
        ChooseListItem(page, IDC_PLATFORM_MODE, c.position);
        EXPECT_EQ(m.VMDAreaState[0], c.stored) << c.position;
    }
    // Position 1 is the second area. Its state was set to 3 before the page was shown and has not
    // been touched by the edits of area 1, so "OSD" shows that the list reloads from the newly
    // chosen area.
    ChooseListItem(page, IDC_PLATFORM_AREA, 1);
    EXPECT_EQ(page.AreaIndex(), 1);
    EXPECT_EQ(ListText(page, IDC_PLATFORM_MODE), "OSD");

    // The text of area 3 is stored as area 3's, blank-padded to 17 characters.
    ChooseListItem(page, IDC_PLATFORM_AREA, 2);
    EnterText(page, IDC_PLATFORM_TEXT, "GATE 3");
    // Six characters typed become 17 by adding eleven blanks. The index is 2 for area 3, and the
    // check after this one makes sure that the text did not land in the first area.
    EXPECT_STREQ(m.OSDAlarmText[2], "GATE 3           ");
    EXPECT_EQ(m.OSDAlarmText[0][0], '\0');
    CKLTEditBox* box = Control<CKLTEditBox>(page, IDC_PLATFORM_TEXT);
    ASSERT_NE(box, nullptr);
    // The box admits capitals, digits and the blank, up to the same 17 characters to which the
    // stored text is padded.
    EXPECT_EQ(box->GetValidationPattern().str(), "[0-9A-Z ]*");
    EXPECT_EQ(box->GetMaxLength(), 17);
}

// A text with a character the code page cannot hold (set in the box by other means than typing)
// stores nothing: the area's text stays as it was, as on every text page.
TEST_F(OfflineRig, AnAlarmTextOutsideTheCodePageLeavesTheStoredText)
{
    SetOffline(9, "RUX-5085");
    CAMERA_MODE_STRUCT& m = image.CameraBlock(false).Mode[4];
    m = {};
    std::strcpy(m.OSDAlarmText[0], "DOOR");
    VMD page(&host, "Mode 4 (VMD)");
    ASSERT_TRUE(Show(page, VMD::kTemplate, host));
    EXPECT_EQ(EditText(page, IDC_PLATFORM_TEXT), "DOOR");
    // The end of the string lies outside ASCII, while "GATE " before it would be storable. The
    // whole text must be refused, not cut off at the first character that does not fit.
    EnterText(page, IDC_PLATFORM_TEXT, "GATE \xD0\x96");
    // Compares the whole array and not just the C string: four letters and 14 zeros make its 18
    // bytes, 17 characters and a terminator. Padding blanks written behind an unchanged "DOOR"
    // would be caught too.
    EXPECT_EQ(std::string(m.OSDAlarmText[0], sizeof m.OSDAlarmText[0]), std::string("DOOR") + std::string(14, '\0'));
}

// Checks just the two constants. Their use on a live page is tested by
// TheLevelBarFollowsTheCameraAndRestsWhileTheWorkerIsBusy, where a profile value of 200 is raised
// to 500.
TEST(VMDLivePoll, ThePeriodComesFromTheProfileWithAFloorOf500)
{
    EXPECT_EQ(VMD::kPollMinimumMs, 500);
    EXPECT_EQ(VMD::kPollDefaultMs, 1000);
}

// ---- Motion detection and privacy masks, reports ---------------------------------------------------

TEST_F(OfflineRig, VMDReportsWordEveryAreaAsTheListAndEscapeTheAlarmText)
{
    // The three variants share this opening and the closing below. What stands between them is the
    // part that depends on the binding and the number of areas.
    const std::string head = "$K(2)$n$n$U$r(2347)$al$u$n$T(50, 540, 550)$T(85, 700, 710)";
    const std::string tail = "$T(50, 540, 550)$k";

    SetOffline(9, "RUX-5086");
    CAMERA_MODE_STRUCT& q = image.CameraBlock(false).Mode[1];
    q = {};
    q.VMDMode = 1;
    // The dollar sign introduces the report's own markup, so one inside a text must be doubled:
    // "ALARM$1" has to appear as "ALARM$$1". Without that it would be read as a command.
    std::strcpy(q.OSDAlarmText[0], "ALARM$1          ");
    {
        VMD page(&host, "Mode 1 (VMD)");
        // A single-area camera keeps its area section; the text keeps its trailing blanks.
        EXPECT_EQ(report(page), head + "$r(2214)$t$r(2216)$n$U$r(2218)$al$u$t$U$r(2219)$al$u$n1$t$r(860)$n"
                                       "$r(2516)$tALARM$$1          $n" + tail);
    }

    SetOffline(9, "RUX-5085");
    CAMERA_MODE_STRUCT& r = image.CameraBlock(false).Mode[2];
    r = {};
    r.VMDMode = 2;  // not the four-area page's: not reported
    // Covers all the states with a wording and the one without. States 0, 2 and 3 come out as
    // $r(2215), $r(2216) and $r(2217), and state 1 as the plain digit. On the single-area page
    // above, $r(2216) stands for the value 1, so the two numberings must not be mixed.
    const int states[4] = {0, 1, 2, 3};
    // The empty third text still gets its row in the report, so the rows can be matched to the
    // areas by their order.
    const char* texts[4] = {"ALARM$1", "DOOR", "", "YARD 4"};
    for (int a = 0; a < 4; ++a) {
        r.VMDAreaState[a] = states[a];
        std::strcpy(r.OSDAlarmText[a], texts[a]);
    }
    {
        VMD page(&host, "Mode 2 (VMD)");
        EXPECT_EQ(report(page), head +
                                    "$U$r(2218)$al$u$t$U$r(2219)$al$u$n"
                                    "1$t$r(2215)$n2$t1$n3$t$r(2216)$n4$t$r(2217)$n"
                                    "$r(2516)$tALARM$$1$n$r(2516)$tDOOR$n$r(2516)$t$n$r(2516)$tYARD 4$n" +
                                    tail);
    }

    SetOffline(8, "KRM0600");
    PlexaModeRecord& p = image.SettingsArea(false).CalyxFamily.Plexa.Mode[5];
    p = {};
    // Unlike the four-area state 1, this value lies far outside the list. It too is printed as a
    // number and neither dropped nor replaced by a neighbouring wording.
    p.VMDMode = 9;  // no text stands for it: its number
    // Text made only of markup characters: two dollar signs must become four. This record holds
    // one text, not an array with one for each area.
    std::strcpy(p.OSDAlarmText, "$$");
    {
        VMD page(&host, "Mode 5 (VMD)");
        EXPECT_EQ(report(page), head + "$r(2214)$t9$n$U$r(2218)$al$u$t$U$r(2219)$al$u$n1$t$r(860)$n"
                                       "$r(2516)$t$$$$$n" + tail);
    }
}

TEST_F(OfflineRig, PrivacyReportsWhatThePageEditsForEveryMask)
{
    const std::string head = "$K(2)$n$n$U$r(2538)$al$u$n$T(50, 540, 550)$T(85, 700, 710)";
    const std::string tail = "$T(50, 540, 550)$k";
    const std::string activeHead = "$U$r(2533)$al$u$t$U$r(2534)$al$u$n";

    SetOffline(9, "RUX-5085");
    CAMERA_SETTINGS_STRUCT& c = image.CameraBlock(false);
    // Set so that a wrong choice would show: had the report used this common pattern, it would
    // hold a single pattern row with $r(2531) in place of the fifteen rows expected below.
    c.PrivacyZonePatterns = 2;  // the Rux 5085 family keeps a pattern per mask
    std::string patterns = "$U$r(2533)$al$u$t$U$r(2527)$al$u$n", active = activeHead;
    // The patterns repeat every 5 masks and the states every 3, so the 15 masks go through each
    // pairing of the two once. Mask 5 (m = 4), for example, has pattern 4, printed as "4", and
    // state 0, printed as $r(2536).
    for (int m = 0; m < 15; ++m) {
        c.PrivacyZonePatternsArea[m] = m % 5;  // 4: no pattern, its number
        c.PrivacyMask[m] = m % 3 == 0 ? 1 : (m % 3 == 1 ? 0 : 2);  // 2: no state, its number
        patterns += std::to_string(m + 1) + "$t" +
                    ((m % 5) == 4 ? std::string("4") : "$r(" + std::to_string(2529 + m % 5) + ")") + "$n";
        active += std::to_string(m + 1) + "$t" + (m % 3 == 0 ? "$r(2535)" : m % 3 == 1 ? "$r(2536)" : "2") + "$n";
    }
    {
        Mask page(&host, "PrivacyMask");
        EXPECT_EQ(report(page), head + patterns + active + tail);
    }

    // The mask states are the ones left by the loop above: the first four are 1, 0, 2, 1, hence
    // On, Off, the bare number 2 and On. The common pattern 3 is now the one reported, as 2529 + 3
    // = 2532.
    SetOffline(10, "QRX-100");
    c.PrivacyZonePatterns = 3;
    {
        Mask page(&host, "PrivacyMask");
        EXPECT_EQ(report(page), head + "$r(2527)$t$r(2532)$n" + activeHead +
                                    "1$t$r(2535)$n2$t$r(2536)$n3$t2$n4$t$r(2535)$n" + tail);
    }

    SetOffline(8, "KRM0600");
    PlexaCommon& p = image.SettingsArea(false).CalyxFamily.Plexa.Common;
    p.PrivacyZonePatterns = 1;
    // Only the fourth mask is active, so a report that was shifted by one mask or stopped at three
    // would differ from the expected text.
    for (int m = 0; m < 4; ++m)
        p.PrivacyMask[m] = m == 3;
    {
        Mask page(&host, "PrivacyMask");
        EXPECT_EQ(report(page), head + "$r(2527)$t$r(2530)$n" + activeHead +
                                    "1$t$r(2536)$n2$t$r(2536)$n3$t$r(2536)$n4$t$r(2535)$n" + tail);
    }
}

// ---- Privacy masks, offline ------------------------------------------------------------------------

TEST_F(OfflineRig, PrivacyOfflineLaysTheCoordinatesBelowMaskActiveAndABoxSelectsEveryMask)
{
    // The two type 9 rows differ only in the model, so the number of masks, the second coordinate
    // line and the larger shift all hang on the model and not on the type.
    const struct { int type; const char* model; int masks; int shift; bool rux; } cases[] = {
        {9, "RUX-5085", 15, Mask::kSizeShiftRux, true},
        {9, "RUX-5086", 4, Mask::kSizeShift, false},
        {8, "KRM0600", 4, Mask::kSizeShift, false},
    };
    for (const auto& c : cases) {
        SetOffline(c.type, c.model);
        BYTE* flags = image.SelectFlags(false);
        std::fill(flags, flags + kConfigSelectFlagCount, BYTE(0));
        // A stored selection of 3 is placed in both records, whichever binding is in use, to prove
        // that the page ignores it and opens on the first mask.
        image.CameraBlock(false).SelectedPrivacyMask = 3;
        image.SettingsArea(false).CalyxFamily.Plexa.Common.PrivacyMaskIndex = 3;
        if (c.type == 9) {
            // Eight different numbers, 10 to 17, for the first mask. The first four fill the first
            // coordinate line and the last four the second, so a mix-up within or between the
            // lines would show in the texts below.
            int* outline = image.CameraBlock(false).PrivacyMaskOutline[0];
            for (int i = 0; i < 8; ++i)
                outline[i] = 10 + i;
        }
        Mask page(&host, "PrivacyMask");
        ASSERT_TRUE(Show(page, Mask::kTemplate, host));
        EXPECT_EQ(page.ShownMask(), 0) << "the page opens on mask 1";
        EXPECT_EQ(ListCount(page, IDC_PLATFORM_MASK), c.masks) << c.model;
        EXPECT_EQ(IsShown(page, IDC_PLATFORM_MOSAIC_ON), c.rux) << c.model;
        EXPECT_EQ(IsShown(page, IDC_PLATFORM_MOSAIC_SELECT), c.rux) << c.model;
        EXPECT_EQ(IsShown(page, IDC_PLATFORM_SIZE2), c.rux) << c.model;
        EXPECT_FALSE(IsShown(page, IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_CENTRE)) << "no pad offline";
        EXPECT_FALSE(IsShown(page, IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_SETUP_CAPTION));
        EXPECT_TRUE(IsShown(page, IDC_PLATFORM_SIZE));
        // Positions are taken from the Mask Active row, because the coordinates are laid out
        // relative to it. Caption, text and box must all lie the same distance below their
        // counterparts.
        const CRect heading = screenRect(page, IDC_PLATFORM_ACTIVE_CAPTION),
            on = screenRect(page, IDC_PLATFORM_ACTIVE_ON);
        const CRect box = screenRect(page, IDC_PLATFORM_ACTIVE_SELECT);
        EXPECT_EQ(screenRect(page, IDC_PLATFORM_SIZE_CAPTION).top - heading.top, c.shift) << c.model;
        const CRect size = screenRect(page, IDC_PLATFORM_SIZE);
        EXPECT_EQ(size.top - on.top, c.shift) << c.model;
        EXPECT_EQ(size.right - on.right, Mask::kSizeWiden) << c.model;
        EXPECT_EQ(screenRect(page, IDC_PLATFORM_SIZE_SELECT).top - box.top, c.shift) << c.model;
        if (c.rux) {
            // The second line is measured from the Mask Active row too, not from the first
            // coordinate line.
            EXPECT_EQ(screenRect(page, IDC_PLATFORM_SIZE2).top - on.top, Mask::kSecondLineShift);
            char text[64] = {};
            ::GetWindowText(::GetDlgItem(page.m_hWnd, IDC_PLATFORM_SIZE2), text, sizeof text);
            EXPECT_STREQ(text, "(14,15) - (16,17)");
            ::GetWindowText(::GetDlgItem(page.m_hWnd, IDC_PLATFORM_SIZE), text, sizeof text);
            EXPECT_STREQ(text, "(10,11) - (12,13)");
        }
        SaveShot(Grab(page), (std::string("platform_privacy_offline_") + c.model).c_str());

        // One tick of the Mask Active box or of the coordinates box selects every mask of the model.
        PressButton(page, IDC_PLATFORM_ACTIVE_SELECT);
        PressButton(page, IDC_PLATFORM_SIZE_SELECT);
        // Goes through all 15 places even for a model with 4 masks, to show that the flags behind
        // the last mask stay 0. For type 9 each flag takes four bytes: the first block runs from
        // 628 to 687 and the second starts right after it, at 688.
        for (int m = 0; m < 15; ++m) {
            const bool covered = m < c.masks;
            if (c.type == 9) {
                EXPECT_EQ(flag32(flags, 628 + 4 * m), covered ? 1 : 0) << c.model << " mask " << m;
                EXPECT_EQ(flag32(flags, 688 + 4 * m), covered ? 1 : 0) << c.model << " mask " << m;
            } else if (m < 4) {
                EXPECT_EQ(flags[474 + m], 1) << m;
                EXPECT_EQ(flags[470 + m], 1) << m;
            }
        }
        EXPECT_TRUE(session.IsOfflineModified());
        // A 32-bit flag is cleared whole.
        if (c.type == 9) {
            // The word at 628 now reads 1 + 7 * 256 = 1793. Unticking by clearing just the first
            // byte would leave 1792, which still counts as selected.
            flags[629] = 7;  // a file's high byte
            PressButton(page, IDC_PLATFORM_ACTIVE_SELECT);
            EXPECT_EQ(flag32(flags, 628), 0);
        }

        // Mask Active On for the shown mask; another mask shows its own.
        ChooseListItem(page, IDC_PLATFORM_MASK, 2);
        EXPECT_EQ(page.ShownMask(), 2);
        PressButton(page, IDC_PLATFORM_ACTIVE_ON);
        const int stored = c.type == 9 ? image.CameraBlock(false).PrivacyMask[2]
                                       : image.SettingsArea(false).CalyxFamily.Plexa.Common.PrivacyMask[2];
        EXPECT_EQ(stored, 1) << c.model;
        EXPECT_EQ(Checked(page, IDC_PLATFORM_ACTIVE_ON), 1);
        EXPECT_EQ(Checked(page, IDC_PLATFORM_ACTIVE_OFF), 0);
        EXPECT_FALSE(IsShown(page, IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_CENTRE)) << "offline the pad stays hidden";
        // The second mask was not edited, so it must show Off. If the page kept the buttons of the
        // mask shown before, On would still be checked.
        ChooseListItem(page, IDC_PLATFORM_MASK, 1);
        EXPECT_EQ(Checked(page, IDC_PLATFORM_ACTIVE_ON), 0);
        EXPECT_EQ(Checked(page, IDC_PLATFORM_ACTIVE_OFF), 1);
    }
}

// ---- Online against the simulated camera -----------------------------------------------------------

// The menu and key requests the camera executed: "enter N", "press K", "release K".
std::vector<std::string> menuTraffic(sim::VexolDevice& device, size_t from = 0)
{
    std::vector<std::string> out;
    const auto executed = device.Executed();
    for (size_t i = from; i < executed.size(); ++i) {
        const auto& r = executed[i];
        // Register and type take three bytes, so a shorter message cannot be read below. Other
        // groups carry settings and not keys.
        if (r.message.size() < 3 || r.group != 0x20)
            continue;
        const int reg = (r.message[0] << 8) | r.message[1];
        const int type = r.message[2];
        // A request with no value bytes gives -1, which shows up as such in the text instead of
        // reading past the end of the message.
        const int value = r.message.size() >= 5 ? (r.message[3] << 8) | r.message[4] : -1;
        if (reg == 0x190 && type == 0x80)
            out.push_back("enter " + std::to_string(value));
        else if (reg == 0x191 && (type == 0x80 || type == 0x81))
            out.push_back(std::string(type == 0x80 ? "press " : "release ") + std::to_string(value));
    }
    return out;
}

// What the shell's event sink does with a closed camera menu.
class MenuSink : public ICameraEventSink
{
public:
    // Keeps a reference and does not own the session, which must outlive the sink.
    explicit MenuSink(CDeviceSession& session) : m_session(session) {}
    bool MainDialogExists() override { return false; }
    int OnlineCurrentMode() override { return 0; }
    void SelectControlPage() override {}
    void AddStatusLine(const CString&) override {}
    void ShowMotionState(bool) override {}
    void ShowAlarmState(bool) override {}
    // The one callback with an effect: it passes the adapter's notice on to the session's count.
    // The others are there because the interface requires them.
    void ResetCameraPageValue() override { m_session.ResetCameraPageValue(); }

private:
    CDeviceSession& m_session;
};

// The count of centre presses lives in the session and not in a page, so it carries over from page
// to page. That is why each test starts from an explicit 0.
class PlatformPadOnline : public OnlineRig
{
protected:
    void SetUp() override
    {
        OnlineRig::SetUp();
        SetCamera(9, "RUX-5086");
        session.SetCameraPageValue(0);
    }
    // Waits for the number of entries, not their contents, since the keys reach the device some
    // time after the click. Callers compare the list itself afterwards, which gives a readable
    // difference when it fails.
    bool waitTraffic(const std::vector<std::string>& expected, size_t from = 0)
    {
        return device.WaitUntil([&] { return menuTraffic(device, from).size() >= expected.size(); });
    }
    // The privacy page shown and read, the camera's first mask active or not.
    bool showMasks(Mask& page, int firstActive)
    {
        // The state goes both into the program's copy and into the simulated camera, so that the
        // page sees the same value before and after the reload. With only one of them set, the
        // reload could turn the pad on or off again.
        image.CameraBlock(true).PrivacyMask[0] = firstActive;
        camera.SetValue(0x40, 0x300, firstActive);
        if (!Show(page, Mask::kTemplate, host))
            return false;
        // Fires the reload directly, so the test does not wait for the real timer.
        FireTimer(page, kPageReloadTimer);
        return true;
    }
};

TEST_F(PlatformPadOnline, CentreTwiceThenLeavingThePageClosesTheAreaEditor)
{
    {
        // The block matters: leaving it destroys the page, and that is what sends the final keys
        // the test expects.
        VMD page(&host, "Mode 0 (VMD)");
        ASSERT_TRUE(Show(page, VMD::kTemplate, host));
        EXPECT_TRUE(IsShown(page, IDC_PLATFORM_QUARN_VMD_CENTRE));
        EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_QUARN_VMD_UP)) << "the arrows wait for the editor";
        click(page, IDC_PLATFORM_QUARN_VMD_CENTRE);
        EXPECT_TRUE(IsEnabled(page, IDC_PLATFORM_QUARN_VMD_UP));
        // The first centre click opens the editor with "enter 2001" and sends no key; the second
        // sends key 5. The count goes from 0 to 1 to 2 and tells the page which of the two to do.
        click(page, IDC_PLATFORM_QUARN_VMD_CENTRE);
        EXPECT_EQ(session.CameraPageValue(), 2);
        mouse(page, IDC_PLATFORM_QUARN_VMD_LEFT, WM_LBUTTONDOWN);
        mouse(page, IDC_PLATFORM_QUARN_VMD_LEFT, WM_LBUTTONUP);
        // A double-click: its second press comes as the double-click message and is one press.
        mouse(page, IDC_PLATFORM_QUARN_VMD_DOWN, WM_LBUTTONDOWN);
        mouse(page, IDC_PLATFORM_QUARN_VMD_DOWN, WM_LBUTTONUP);
        mouse(page, IDC_PLATFORM_QUARN_VMD_DOWN, WM_LBUTTONDBLCLK);
        mouse(page, IDC_PLATFORM_QUARN_VMD_DOWN, WM_LBUTTONUP);
    }
    // The last "press 5" comes from the page being destroyed. The editor is a cycle of three
    // centre steps, and with two of them taken, one more closes it: 3 - 2 = 1.
    const std::vector<std::string> expected = {"enter 2001", "press 5",   "release 5", "press 1",   "release 1", "press 4",
                                               "release 4",  "press 4",   "release 4", "press 5",   "release 5"};
    ASSERT_TRUE(waitTraffic(expected));
    EXPECT_EQ(menuTraffic(device), expected);
    EXPECT_EQ(session.CameraPageValue(), 0);
}

TEST_F(PlatformPadOnline, ThePadsDiscIsDrawnWithItsOutline)
{
    // The disc's fill is the page's own colour: only its outline (the default pen) shows it.
    VMD page(&host, "Mode 0 (VMD)");
    ASSERT_TRUE(Show(page, VMD::kTemplate, host));
    EXPECT_TRUE(PadDiscOutlined(page, IDC_PLATFORM_QUARN_VMD_LEFT, IDC_PLATFORM_QUARN_VMD_RIGHT,
        IDC_PLATFORM_QUARN_VMD_UP, IDC_PLATFORM_QUARN_VMD_DOWN));
    SaveShot(Grab(page), "quarn_vmd_pad_online");
}

TEST_F(PlatformPadOnline, TheCamerasMenuClosedEventResetsTheCount)
{
    MenuSink sink(session);
    adapter.SetEventSink(&sink);
    VMD page(&host, "Mode 0 (VMD)");
    ASSERT_TRUE(Show(page, VMD::kTemplate, host));
    click(page, IDC_PLATFORM_QUARN_VMD_CENTRE);
    ASSERT_EQ(session.CameraPageValue(), 1);
    // The camera's own notice, in the same form as a request: register 0x190, type 0x70, value 0.
    // It arrives without the page having sent any closing key.
    device.SendEvent(0x20, {0x01, 0x90, 0x70, 0x00, 0x00});
    // Both calls are needed on each attempt: one dispatches the events the session has received,
    // the other lets the window messages run.
    EXPECT_TRUE(testsupport::WaitFor([&] {
        session.DispatchDeviceEvents();
        Pump();
        return session.CameraPageValue() == 0;
    }));
    // The next centre press opens the editor again.
    const size_t from = device.Executed().size();
    click(page, IDC_PLATFORM_QUARN_VMD_CENTRE);
    ASSERT_TRUE(waitTraffic({"enter 2001"}, from));
    EXPECT_EQ(menuTraffic(device, from), std::vector<std::string>{"enter 2001"});
    adapter.SetEventSink(nullptr);
}

TEST_F(PlatformPadOnline, TheLevelBarFollowsTheCameraAndRestsWhileTheWorkerIsBusy)
{
    // Written before the page is shown, because the page has its poll period by the time Show
    // returns.
    platform::WriteProfileInt("Init", "VMDDelay", 200);
    VMD page(&host, "Mode 0 (VMD)");
    ASSERT_TRUE(Show(page, VMD::kTemplate, host));
    EXPECT_EQ(page.LivePollPeriod(), 500u) << "200 ms is raised to 500 ms";
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_MOTION));
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_RECT_CAPTION));
    {
        // Online the rectangle's row is hidden and its place kept: the level stays beside the pad.
        CRect setup, motion;
        ::GetWindowRect(::GetDlgItem(page.m_hWnd, IDC_PLATFORM_QUARN_VMD_SETUP_CAPTION), &setup);
        ::GetWindowRect(::GetDlgItem(page.m_hWnd, IDC_PLATFORM_MOTION_CAPTION), &motion);
        // The template is in dialog units, whose size in pixels depends on the dialog's font.
        // Converting the distance of 10 units on this very page gives the number of pixels to
        // expect.
        CRect units(0, 134, 4, 144);  // the two captions' tops in the template
        ::MapDialogRect(page.m_hWnd, &units);
        EXPECT_EQ(motion.top - setup.top, units.bottom - units.top);
    }
    camera.SetValue(0x80, 0x200, 77, 0);
    FireTimer(page, kPageLiveTimer);
    EXPECT_EQ(page.Level(), 77);
    SaveShot(Grab(page), "platform_vmd_online");

    session.SetWorkerBusy(true);
    camera.SetValue(0x80, 0x200, 12, 0);
    // Counting the requests is the stricter check: an unchanged level alone could also come from a
    // poll whose answer was ignored. The camera already holds 12 at this point, so a poll that got
    // through would also change the 77.
    const int reads = Requests(0x80, 0x200);
    FireTimer(page, kPageLiveTimer);
    EXPECT_EQ(Requests(0x80, 0x200), reads) << "no poll while the worker transfers";
    EXPECT_EQ(page.Level(), 77);
    session.SetWorkerBusy(false);
    // The skipped poll is not made up for when the worker is free; the next tick simply reads the
    // current value, 12.
    FireTimer(page, kPageLiveTimer);
    EXPECT_EQ(page.Level(), 12);
    platform::WriteProfileInt("Init", "VMDDelay", 1000);
}

TEST_F(PlatformPadOnline, SilentWritesOneToTheVMDModeRegisterOfThePagesMode)
{
    VMD page(&host, "Mode 0 (VMD)");
    ASSERT_TRUE(Show(page, VMD::kTemplate, host));
    FireTimer(page, kPageReloadTimer);
    click(page, IDC_PLATFORM_QUARN_VMD_CENTRE);  // the editor is closed before the write
    // Taken after the opening click, so the list below holds only the closing keys. The count is 1
    // at this point, and 3 - 1 = 2 centre presses finish the cycle.
    const size_t from = device.Executed().size();
    ChooseListItem(page, IDC_PLATFORM_MODE, 1);
    EXPECT_EQ(camera.Value(0x80, 0x100, 0), 1);
    EXPECT_EQ(image.CameraBlock(true).Mode[0].VMDMode, 1);
    const std::vector<std::string> closing = {"press 5", "release 5", "press 5", "release 5"};
    EXPECT_EQ(menuTraffic(device, from), closing);
    EXPECT_EQ(session.CameraPageValue(), 0);
}

TEST_F(PlatformPadOnline, AnOfflinePageForgetsTheCountAndSendsNothingToTheConnectedCamera)
{
    // The camera stays connected and only the view is switched to offline. A page that looked at
    // the connection and not at the view would send keys here.
    session.SetCurrentViewOnline(false);
    session.Identity(false).deviceType = 9;
    session.Identity(false).model = "RUX-5085";
    session.SetCameraPageValue(1);  // left by an online page
    const size_t from = device.Executed().size();
    {
        VMD page(&host, "Mode 1 (VMD)");
        ASSERT_TRUE(Show(page, VMD::kTemplate, host));
        EXPECT_EQ(session.CameraPageValue(), 0);
        // Set again by hand, since showing the page has just cleared it. This checks that changing
        // the area drops the count too, without the closing keys an online page would send.
        session.SetCameraPageValue(1);
        ChooseListItem(page, IDC_PLATFORM_AREA, 2);  // leaves the menu
        EXPECT_EQ(session.CameraPageValue(), 0);
        session.SetCameraPageValue(2);
        // Opened while the first page still exists. The count of 2 must be forgotten by this page
        // as well, and neither destructor may send anything afterwards.
        Mask mask(&host, "PrivacyMask");
        ASSERT_TRUE(Show(mask, Mask::kTemplate, host));
    }
    EXPECT_EQ(session.CameraPageValue(), 0);
    // Lets pending messages run first, so that a key set off late would be in the traffic before
    // it is checked to be empty.
    Pump();
    EXPECT_TRUE(menuTraffic(device, from).empty()) << "no key and no menu reaches the connected camera";
}

TEST_F(PlatformPadOnline, RuxMaskActiveOnForTheThirdMaskAndItsFiveStepMenu)
{
    SetCamera(9, "RUX-5085");
    // Set only in the camera and not in the program's copy. The 3 found in the image after the
    // mask is chosen can therefore only have come from a new read.
    camera.SetValue(0x40, 0x329, 3);  // the third mask's pattern: "Noise"
    Mask page(&host, "PrivacyMask");
    ASSERT_TRUE(Show(page, Mask::kTemplate, host));
    FireTimer(page, kPageReloadTimer);
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_CENTRE)) << "mask 1 is not active";
    ChooseListItem(page, IDC_PLATFORM_MASK, 2);
    EXPECT_EQ(image.CameraBlock(true).PrivacyZonePatternsArea[2], 3) << "the new mask is read";
    EXPECT_EQ(ListText(page, IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_PATTERN), "Noise");

    PressButton(page, IDC_PLATFORM_ACTIVE_ON);
    EXPECT_EQ(camera.Value(0x40, 0x320), 1);
    EXPECT_EQ(image.CameraBlock(true).PrivacyMask[2], 1);
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_CENTRE)) << "an active mask shows the pad";
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_SIZE_SELECT));

    const size_t from = device.Executed().size();
    click(page, IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_CENTRE);
    click(page, IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_CENTRE);
    EXPECT_EQ(session.CameraPageValue(), 2);
    // With the count at 2, three more centre presses close the five-step menu. Together with the
    // one from the second click, that makes the four presses in the expected list.
    ChooseListItem(page, IDC_PLATFORM_MASK, 0);  // another mask closes the menu: a cycle of five
    const std::vector<std::string> expected = {"enter 2007", "press 5", "release 5", "press 5", "release 5",
                                               "press 5", "release 5", "press 5", "release 5"};
    ASSERT_TRUE(waitTraffic(expected, from));
    EXPECT_EQ(menuTraffic(device, from), expected);
    EXPECT_EQ(session.CameraPageValue(), 0);

    // Off hides the pad again.
    ChooseListItem(page, IDC_PLATFORM_MASK, 2);
    PressButton(page, IDC_PLATFORM_ACTIVE_OFF);
    EXPECT_EQ(camera.Value(0x40, 0x320), 0);
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_CENTRE));
}

TEST_F(PlatformPadOnline, ADoubleClickOnAnArrowOfTheMaskPadPressesAndReleasesTwice)
{
    Mask page(&host, "PrivacyMask");
    ASSERT_TRUE(showMasks(page, 1));
    ASSERT_TRUE(IsShown(page, IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_CENTRE));
    const size_t from = device.Executed().size();
    mouse(page, IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_UP, WM_LBUTTONDOWN);
    mouse(page, IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_UP, WM_LBUTTONUP);
    mouse(page, IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_UP, WM_LBUTTONDBLCLK);
    mouse(page, IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_UP, WM_LBUTTONUP);
    // Four messages give five entries. On this pad the double-click message sends a press and a
    // release by itself, and the button up that follows sends another release. The motion page's
    // pad differs: there the double-click message is just a press.
    const std::vector<std::string> expected = {"press 3", "release 3", "press 3", "release 3", "release 3"};
    ASSERT_TRUE(waitTraffic(expected, from));
    EXPECT_EQ(menuTraffic(device, from), expected);
    SaveShot(Grab(page), "platform_privacy_online");
}

TEST_F(PlatformPadOnline, TheMaskPadsDiscIsDrawnOnlyWhileThePadStandsForAnActiveMask)
{
    // Both states run through the same check, so it also proves that the disc disappears with the
    // buttons. Painting it regardless of the mask would pass for 1 and fail for 0.
    for (const int active : {0, 1}) {
        Mask page(&host, "PrivacyMask");
        ASSERT_TRUE(showMasks(page, active));
        EXPECT_EQ(IsShown(page, IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_CENTRE), active == 1);
        EXPECT_EQ(PadDiscOutlined(page, IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_LEFT, IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_RIGHT,
                                  IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_UP, IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_DOWN),
                  active == 1)
            << "mask active: " << active;
    }
}

// The camera takes no setting while a mask's menu is open: the pattern, like the mask's state, is
// written once the menu is closed.
TEST_F(PlatformPadOnline, APatternChangeClosesAnOpenMaskMenuBeforeItIsWritten)
{
    Mask page(&host, "PrivacyMask");
    ASSERT_TRUE(showMasks(page, 1));
    const size_t from = device.Executed().size();
    // Opens the menu and brings the count to 1. On this model the mask menu has three steps, so
    // two centre presses are needed before the pattern can be written.
    click(page, IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_CENTRE);
    ChooseListItem(page, IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_PATTERN, 2);
    const std::vector<std::string> expected = {"enter 2005", "press 5", "release 5", "press 5", "release 5"};
    ASSERT_TRUE(waitTraffic(expected, from));
    EXPECT_EQ(menuTraffic(device, from), expected);
    EXPECT_EQ(session.CameraPageValue(), 0);
    EXPECT_EQ(camera.Value(0x40, 0x2F0), 2);
    EXPECT_EQ(image.CameraBlock(true).PrivacyZonePatterns, 2);
    // The pattern's write follows the last key of the closing.
    const auto executed = device.Executed();
    // lastKey ends on the last key request, here the final "release 5", while patternWrite stops
    // at the first request to the pattern's register. Comparing those two proves that no key comes
    // after the write. Without any such request patternWrite stays 0 and the check fails.
    size_t lastKey = 0, patternWrite = 0;
    for (size_t i = from; i < executed.size(); ++i) {
        const auto& m = executed[i].message;
        const int reg = m.size() >= 3 ? (m[0] << 8) | m[1] : -1;
        if (executed[i].group == 0x20 && reg == 0x191)
            lastKey = i;
        else if (executed[i].group == 0x40 && reg == 0x2F0 && !patternWrite)
            patternWrite = i;
    }
    EXPECT_GT(patternWrite, lastKey);
}
} // namespace
