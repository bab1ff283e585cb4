// The camera-platform pages for the connections (Quarn; Melos and Brask), the camera
// identification and the illuminator: offline in the configuration image, online against the
// simulated Quarn camera over RS-232 (the paced clock), the rows per model, the cable measurement
// and its confirmations, and the report markup.
#include "pages/camplatform/CameraQuarnCameraID.h"
#include "pages/camplatform/CameraQuarnConnections.h"
#include "session/ConfigImage.h"
#include "tests/pages/fixed/PageControls.h"
#include "tests/pages/camplatform/RegisteredPage.h"
#include "tests/pages/fixed/PageRig.h"
#include "tests/sim/CalyxDevice.h"
#include "tests/sim/CalyxErrorReplies.h"
#include "tests/sim/IdentityRegisters.h"
#include "tests/sim/RegisterResponder.h"
#include "tests/support/DeviceSideRig.h"
#include "tests/support/TestServices.h"
#include "platform/res/Resources.h"

#include "platform/Bstr.h"
#include "ui-klt/control/KLTControl.h"
#include "ui-klt/controls/KLTBitmapButton.h"
#include "ui-klt/controls/KLTLabel.h"
#include "ui-klt/controls/KLTSliderEdit.h"
#include "ui-klt/dialogs/MsgDlg.h"

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cstring>

using namespace pagerig;
using namespace pagetests;

namespace {

using Connections = CCameraQuarnConnections;
using CameraID = CCameraQuarnCameraID;

// The values of the Win32 IDYES and IDNO button ids. The tests answer a question by sending
// WM_MSGDLG_ANSWER with the question's tag as wParam and one of these as lParam, so no dialog has
// to be open.
constexpr int kYes = 6, kNo = 7;

// Lets the page write into a fresh view and returns what the view recorded, so two calls never mix
// their lines. The page need not be shown first: several tests call this on a page that has no
// window, and the report then comes from the settings image alone.
std::string report(CSettingsPage& page)
{
    CKLTRichViewWnd view;
    page.WriteReport(MakeContext(view));
    return Markup(view);
}

// The opening markup expected of a report, with the title given as a string resource id:
// kHead(2494) yields "$K(2)$n$n$U$r(2494)$al$u$n" and then the two tab settings. Comparing ids
// instead of words keeps the expectation independent of the string texts.
std::string kHead(UINT title)
{
    return "$K(2)$n$n$U$r(" + std::to_string(title) + ")$al$u$n$T(50, 540, 550)$T(85, 700, 710)";
}
const std::string kTail = "$T(50, 540, 550)$k";

// Counts the recorded dialogs with one caption and ignores the rest. The record grows until
// ClearRecordedMessageDialogs empties it, so the result is a running total: a second question with
// the same caption gives 2, not 1.
int questions(const std::vector<MessageDialogRequest>& all, UINT captionId)
{
    return int(std::count_if(all.begin(), all.end(), [&](const MessageDialogRequest& r) { return r.captionId == captionId; }));
}

// The select flags are a byte array, but the heater's entry is read here as one 32-bit number over
// four bytes. Copying with memcpy avoids an unaligned or wrongly typed read, and comparing the
// whole number shows a stray bit in the upper bytes as well.
std::int32_t heaterFlag(CConfigImage& image, bool online)
{
    std::int32_t v = 0;
    std::memcpy(&v, image.SelectFlags(online) + CameraSelect::Heater, sizeof v);
    return v;
}

std::string labelText(CDialog& page, UINT id)
{
    CKLTLabel* label = Control<CKLTLabel>(page, id);
    if (!label)
        return "<none>";
    BSTR text = label->GetText();
    const std::string out = KLTFromSysString(text).str();
    SysFreeString(text);
    return out;
}

// Sends real key events, so filters and length limits that act on single keys take part. The
// window is activated and the box focused first, because key handling depends on focus; selectAll
// makes the typing replace the old text. No Return follows, so the entry is still unfinished
// afterwards. The function returns void because ASSERT_NE can only be used in such a function.
void typeInto(CDialog& page, UINT id, const char* text)
{
    auto* box = Control<CKLTEditBox>(page, id);
    ASSERT_NE(box, nullptr);
    box->window()->activateWindow();
    QApplication::setActiveWindow(box->window());
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

// ---- Offline ----------------------------------------------------------------------------------------

class ConnectionsOffline : public OfflineRig
{
};

// Builds the page once per model and compares which rows are visible, where they stand and how
// many cable types are offered. The model is read when the page is built and shown, so each round
// calls SetOffline before it makes a new page.
TEST_F(ConnectionsOffline, TheRowsFollowTheModelAndTheRowsBelowMoveUp)
{
    // The four booleans say which optional rows the model has. For the KJN-9095 all four are
    // false, which leaves the camera buttons row alone; the KHS-5085 has the heater and the cable
    // rows but neither sync nor notch.
    const struct { const char* model; bool sync, notch, heater, cable; const char* shot; } cases[] = {
        {"RUX-5086", true, true, false, true, "quarn_connections_other"},
        {"RUX-5085", false, false, false, true, "quarn_connections_rux5085"},
        {"KHS-5085", false, false, true, true, "quarn_connections_khs5085"},
        {"KJN-9095", false, false, false, false, "quarn_connections_kjn9095"},
    };
    for (const auto& c : cases) {
        SetOffline(9, c.model);
        // Type 2 is in the list of these models. A stored type the list lacks would get an item of
        // its own and raise the count checked below, as type 3 does on the RUX-5085, where 4 items
        // become 5.
        image.CameraBlock(false).CableCompType = 2;
        Connections page(&host, "Connections ");
        ASSERT_TRUE(Show(page, Connections::kTemplate, host)) << c.model;
        EXPECT_EQ(IsShown(page, IDC_PLATFORM_SYNC_HIGH), c.sync) << c.model;
        EXPECT_EQ(IsShown(page, IDC_PLATFORM_SYNC_SELECT), c.sync) << c.model;
        EXPECT_EQ(IsShown(page, IDC_PLATFORM_QUARN_CONNECTIONS_NOTCH_ON), c.notch) << c.model;
        EXPECT_TRUE(IsShown(page, IDC_PLATFORM_QUARN_CONNECTIONS_BUTTONS_ON)) << c.model;
        EXPECT_TRUE(IsShown(page, IDC_PLATFORM_QUARN_CONNECTIONS_BUTTONS_SELECT)) << c.model;
        EXPECT_EQ(IsShown(page, IDC_PLATFORM_QUARN_CONNECTIONS_HEATER_AUTO), c.heater) << c.model;
        EXPECT_EQ(IsShown(page, IDC_PLATFORM_QUARN_CONNECTIONS_HEATER_SELECT), c.heater) << c.model;
        // These six controls share one expectation: the cable list, the level and the automatic
        // setup appear or vanish together, along with the note and the two select boxes.
        for (UINT id : {UINT(IDC_PLATFORM_CABLE), UINT(IDC_PLATFORM_QUARN_CONNECTIONS_LEVEL),
                        UINT(IDC_PLATFORM_AUTO_SETUP),
                        UINT(IDC_PLATFORM_NOTE), UINT(IDC_PLATFORM_CABLE_SELECT),
                            UINT(IDC_PLATFORM_QUARN_CONNECTIONS_LEVEL_SELECT)})
            EXPECT_EQ(IsShown(page, id), c.cable) << c.model << " control " << id;
        // The first row the model has stands at the top, the next one below it.
        CRect buttons;
        ::GetWindowRect(::GetDlgItem(page.m_hWnd, IDC_PLATFORM_QUARN_CONNECTIONS_BUTTONS_CAPTION), &buttons);
        // The sync caption marks the top row even on models that hide it, since GetWindowRect also
        // works on a hidden window. It therefore has to keep its place when the other rows move
        // up, or the comparison below loses its reference.
        CRect top;
        ::GetWindowRect(::GetDlgItem(page.m_hWnd, IDC_PLATFORM_SYNC_CAPTION), &top);
        if (!c.sync) {
            EXPECT_EQ(buttons.top, top.top) << c.model << ": the camera buttons take the first row";
        }
        if (c.heater) {
            CRect heater;
            ::GetWindowRect(::GetDlgItem(page.m_hWnd, IDC_PLATFORM_QUARN_CONNECTIONS_HEATER_CAPTION), &heater);
            EXPECT_GT(heater.top, buttons.top) << c.model;
        }
        // The RUX-5086 offers five cable types, the other models four. The count is also checked
        // for the KJN-9095, so its list is filled although the control is hidden.
        EXPECT_EQ(ListCount(page, IDC_PLATFORM_CABLE), std::string(c.model) == "RUX-5086" ? 5 : 4) << c.model;
        SaveShot(Grab(page), c.shot);
    }
}

// Checks that the heater's select box treats its flag as one 32-bit value, both when reading and
// when writing, and that edits reach the camera block and mark the offline configuration as
// modified.
TEST_F(ConnectionsOffline, AChangeMarksTheConfigurationAndTheHeaterBoxKeepsItsWholeFlag)
{
    SetOffline(9, "KHS-5085");
    CAMERA_SETTINGS_STRUCT& s = image.CameraBlock(false);
    s.Heater = 0;
    s.ButtonsModeQuarn = 0;
    BYTE* flags = image.SelectFlags(false);
    // All flags start at zero so that the later count over the whole array can prove that a press
    // touched no other setting's flag.
    std::fill(flags, flags + kConfigSelectFlagCount, BYTE(0));
    flags[CameraSelect::Heater + 2] = 1;  // a flag set in its third byte is set all the same
    Connections page(&host, "Connections ");
    ASSERT_TRUE(Show(page, Connections::kTemplate, host));
    EXPECT_EQ(Checked(page, IDC_PLATFORM_QUARN_CONNECTIONS_HEATER_SELECT), 1) << "the whole 32-bit flag is read";
    EXPECT_EQ(Checked(page, IDC_PLATFORM_QUARN_CONNECTIONS_HEATER_OFF), 1);

    // The box starts out ticked because of the byte in the third position, so this first press
    // unticks it. Clearing just the first byte would leave 1 in the third, and the box would read
    // as ticked again.
    PressButton(page, IDC_PLATFORM_QUARN_CONNECTIONS_HEATER_SELECT);
    EXPECT_EQ(heaterFlag(image, false), 0) << "all four bytes cleared";
    EXPECT_TRUE(session.IsOfflineModified());
    PressButton(page, IDC_PLATFORM_QUARN_CONNECTIONS_HEATER_SELECT);
    EXPECT_EQ(heaterFlag(image, false), 1);
    // On a little-endian machine the 32-bit value 1 is the bytes 1, 0, 0, 0, so a correctly
    // written heater flag adds exactly one byte of 1 to the array.
    EXPECT_EQ(std::count(flags, flags + kConfigSelectFlagCount, BYTE(1)), 1) << "no other flag";

    // The select box has already marked the configuration. The mark is taken back here so that the
    // check below proves that changing the heater setting sets it by itself.
    session.SetOfflineModified(false);
    PressButton(page, IDC_PLATFORM_QUARN_CONNECTIONS_HEATER_AUTO);
    EXPECT_EQ(s.Heater, 1);
    EXPECT_TRUE(session.IsOfflineModified());
    PressButton(page, IDC_PLATFORM_QUARN_CONNECTIONS_BUTTONS_ON);
    EXPECT_EQ(s.ButtonsModeQuarn, 1) << "the Quarn copy of the setting";
    PressButton(page, IDC_PLATFORM_QUARN_CONNECTIONS_BUTTONS_SELECT);
    EXPECT_EQ(flags[CameraSelect::ButtonsModeQuarn], 1);
}

// With cable type 0 the level cannot be moved, yet its stored value of 6 stays in the block. The
// second half presses automatic setup in the offline view: one message appears and the level is
// left alone.
TEST_F(ConnectionsOffline, CableOffRestsTheLevelAndAutoSetupWithoutADeviceSaysSo)
{
    SetOffline(9, "RUX-5086");
    CAMERA_SETTINGS_STRUCT& s = image.CameraBlock(false);
    s.CableCompType = 0;
    s.CableCompLevel = 6;
    Connections page(&host, "Connections ");
    ASSERT_TRUE(Show(page, Connections::kTemplate, host));
    EXPECT_FALSE(SliderEnabled(page, IDC_PLATFORM_QUARN_CONNECTIONS_LEVEL));
    EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_QUARN_CONNECTIONS_LEVEL_SELECT));
    // On the RUX-5086 list position 3 also stores type 3. The two numbers do not agree on every
    // model: on the RUX-5085 the same position stores 4.
    ChooseListItem(page, IDC_PLATFORM_CABLE, 3);  // "Coax 12"
    EXPECT_EQ(s.CableCompType, 3);
    EXPECT_TRUE(SliderEnabled(page, IDC_PLATFORM_QUARN_CONNECTIONS_LEVEL)) << "another type enables the level at once";
    EXPECT_TRUE(IsEnabled(page, IDC_PLATFORM_QUARN_CONNECTIONS_LEVEL_SELECT));

    ClearRecordedMessageDialogs();
    ::SendMessage(page.m_hWnd, WM_KLTBUTTON_CLICK, IDC_PLATFORM_AUTO_SETUP, 0);
    ASSERT_EQ(RecordedMessageDialogs().size(), 1u);
    // Caption 815 is the message shown when there is no camera to measure with. The online test
    // expects caption 811 for the same button, which is the question that comes before a
    // measurement.
    EXPECT_EQ(RecordedMessageDialogs()[0].captionId, 815u);
    EXPECT_EQ(s.CableCompLevel, 6);
}

// Follows one level change from drag to answer. The page keeps the new position pending and writes
// CableCompLevel only on Yes; the stored level is also what No falls back to, so it must not
// change before the answer arrives.
TEST_F(ConnectionsOffline, TheLevelAsksOncePerFinishedChangeAndYesStoresIt)
{
    SetOffline(9, "RUX-5086");
    CAMERA_SETTINGS_STRUCT& s = image.CameraBlock(false);
    s.CableCompType = 2;
    s.CableCompLevel = 4;
    Connections page(&host, "Connections ");
    ASSERT_TRUE(Show(page, Connections::kTemplate, host));
    ClearRecordedMessageDialogs();

    // A drag: the positions it passes are only tracked; the release is the one finished change.
    auto* slider = Control<CKLTSliderEdit>(page, IDC_PLATFORM_QUARN_CONNECTIONS_LEVEL);
    ASSERT_NE(slider, nullptr);
    for (int position = 5; position <= 9; ++position) {
        // The thumb is moved and the tracking message sent by hand for positions 5 to 9, which is
        // what the page sees during a drag. Asking on tracking would raise five questions here
        // instead of one.
        slider->SetPos(position);
        ::SendMessage(page.m_hWnd, WM_KLTSLIDEREDIT_TRACKING, IDC_PLATFORM_QUARN_CONNECTIONS_LEVEL, position);
    }
    EXPECT_EQ(questions(RecordedMessageDialogs(), 2588), 0) << "no question while the thumb moves";
    // The finished change. The question count goes from 0 to 1 here, while the block still holds
    // the old level 4.
    MoveSlider(page, IDC_PLATFORM_QUARN_CONNECTIONS_LEVEL, 9);
    EXPECT_EQ(questions(RecordedMessageDialogs(), 2588), 1);
    EXPECT_TRUE(session.IsOfflineModified()) << "marked at once";
    EXPECT_EQ(s.CableCompLevel, 4) << "nothing stored before the answer";
    // A further change while the question is open asks nothing more; Yes takes where it ends.
    MoveSlider(page, IDC_PLATFORM_QUARN_CONNECTIONS_LEVEL, 11);
    // The move to 11 comes while the question about 9 is unanswered, so the count stays at 1. The
    // Yes that follows stores 11, which shows that the position is taken when the answer arrives
    // and not when the question was asked.
    EXPECT_EQ(questions(RecordedMessageDialogs(), 2588), 1);
    ::SendMessage(page.m_hWnd, WM_MSGDLG_ANSWER, Connections::kLevelTag, kYes);
    EXPECT_EQ(s.CableCompLevel, 11);

    // The answer above closed the pending change, so this move opens a new question. If the
    // pending state were not reset by an answer, the count would stay at 1 and the level could not
    // be changed a second time.
    MoveSlider(page, IDC_PLATFORM_QUARN_CONNECTIONS_LEVEL, 14);
    EXPECT_EQ(questions(RecordedMessageDialogs(), 2588), 2) << "the next change asks again";
    ::SendMessage(page.m_hWnd, WM_MSGDLG_ANSWER, Connections::kLevelTag, kNo);
    EXPECT_EQ(s.CableCompLevel, 11);
    EXPECT_EQ(SliderPos(page, IDC_PLATFORM_QUARN_CONNECTIONS_LEVEL), 11) << "No puts the slider back";
}

// The RUX-5085 list has no item for type 3, so list positions and stored types part ways from
// there on. The page must show the stored number instead of the item that happens to stand at
// position 3, and must not alter the setting just by showing it.
TEST_F(ConnectionsOffline, ARux5085StoredCoax12IsShownAndReportedAsItsNumber)
{
    SetOffline(9, "RUX-5085");
    CAMERA_SETTINGS_STRUCT& s = image.CameraBlock(false);
    s.CableCompType = 3;
    s.CableCompLevel = 7;
    Connections page(&host, "Connections ");
    ASSERT_TRUE(Show(page, Connections::kTemplate, host));
    EXPECT_EQ(ListText(page, IDC_PLATFORM_CABLE), "3 (not a choice)") << "not \"Coax 6\"";
    EXPECT_EQ(ListCount(page, IDC_PLATFORM_CABLE), 5);
    // A value without a text of its own is written as the bare number after the tab, "$t3". A
    // value from the list is written as a string resource, as the "$t$r(626)" expected further
    // down for type 4.
    EXPECT_NE(report(page).find("$r(148)$t3$n"), std::string::npos);

    // "Coax 6" stands at position 3 and stores 4; the stored type's own item then goes.
    ChooseListItem(page, IDC_PLATFORM_CABLE, 3);
    EXPECT_EQ(s.CableCompType, 4);
    EXPECT_EQ(ListText(page, IDC_PLATFORM_CABLE), "Coax 6");
    EXPECT_EQ(ListCount(page, IDC_PLATFORM_CABLE), 4);
    EXPECT_NE(report(page).find("$r(148)$t$r(626)$n"), std::string::npos);
}

// Compares the complete report text for each case, so a missing, additional or reordered line
// fails as well as a wrong value. The page is not shown here, which means the report may not
// depend on its controls.
TEST_F(ConnectionsOffline, ReportMarkupPerModel)
{
    // A line is "$r(caption)$t", the value and "$n". In the first case notch 2 has no text and
    // prints 2, buttons 1 gives string 859, sync 0 gives 646, cable type 4 gives 626 and level 9
    // prints as a number. The heater is set too but has no line, since the RUX-5086 has no such
    // row. Buttons 0 gives string 860 instead, as in the second case.
    const struct { const char* model; int notch, heater, buttons, sync, type, level; std::string lines; } cases[] = {
        {"RUX-5086", 2, 1, 1, 0, 4, 9,
         "$r(2480)$t2$n$r(642)$t$r(859)$n$r(2566)$t$r(646)$n$r(148)$t$r(626)$n$r(627)$t9$n"},
        {"RUX-5086", 0, 0, 0, 1, 7, 0,
         "$r(2480)$t$r(860)$n$r(642)$t$r(860)$n$r(2566)$t$r(464)$n$r(148)$t7$n$r(627)$t0$n"},
        // A heater of 2 and buttons of 3: no choices, their numbers.
        {"KHS-5085", 1, 2, 3, 1, 1, 3, "$r(2352)$t2$n$r(642)$t3$n$r(148)$t$r(623)$n$r(627)$t3$n"},
        {"KHS-5085", 1, 1, 1, 1, 2, 3, "$r(2352)$t$r(2353)$n$r(642)$t$r(859)$n$r(148)$t$r(624)$n$r(627)$t3$n"},
        // The cable lines are written for the KJN-9095 too, whose page hides them.
        {"KJN-9095", 1, 1, 0, 1, 2, 5, "$r(642)$t$r(860)$n$r(148)$t$r(624)$n$r(627)$t5$n"},
    };
    for (const auto& c : cases) {
        SetOffline(9, c.model);
        CAMERA_SETTINGS_STRUCT& s = image.CameraBlock(false);
        s.Notch = c.notch;
        s.Heater = c.heater;
        s.ButtonsModeQuarn = c.buttons;
        s.SyncIn = c.sync;
        s.CableCompType = c.type;
        s.CableCompLevel = c.level;
        Connections page(&host, "Connections ");
        EXPECT_EQ(report(page), kHead(2494) + c.lines + kTail) << c.model;
    }
}

// A stored value other than 0 or 1 must leave both buttons of the pair unchecked. Checking one of
// them would show a state the configuration does not hold.
TEST_F(ConnectionsOffline, AHeaterOfTwoAndANotchOfTwoCheckNeitherButton)
{
    SetOffline(9, "KHS-5085");
    image.CameraBlock(false).Heater = 2;
    Connections page(&host, "Connections ");
    ASSERT_TRUE(Show(page, Connections::kTemplate, host));
    EXPECT_EQ(Checked(page, IDC_PLATFORM_QUARN_CONNECTIONS_HEATER_AUTO), 0);
    EXPECT_EQ(Checked(page, IDC_PLATFORM_QUARN_CONNECTIONS_HEATER_OFF), 0);
    SetOffline(9, "RUX-5086");
    image.CameraBlock(false).Notch = 2;
    Connections other(&host, "Connections ");
    ASSERT_TRUE(Show(other, Connections::kTemplate, host));
    EXPECT_EQ(Checked(other, IDC_PLATFORM_QUARN_CONNECTIONS_NOTCH_ON), 0);
    EXPECT_EQ(Checked(other, IDC_PLATFORM_QUARN_CONNECTIONS_NOTCH_OFF), 0);
}

// ---- Melos and Brask connections (device type 8) ----------------------------------------------------

TEST_F(ConnectionsOffline, MelosBraskRowsEditThePlexaCommonPart)
{
    SetOffline(8, "KRM0600");
    PlexaCommon& p = image.SettingsArea(false).CalyxFamily.Plexa.Common;
    p.Heater = 0;
    p.Notch = 1;
    p.ButtonsMode = 0;
    BYTE* flags = image.SelectFlags(false);
    std::fill(flags, flags + kConfigSelectFlagCount, BYTE(0));
    // The page is made from its class name and held by pageMade for the whole test; page is just a
    // reference to the same object, so pageMade must stay in scope as long as page is used.
    const auto pageMade = MakePage("CMelosBraskConnection", &host, "Connections ");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_PLATFORM_CONNECTION_PAGES_437, host));
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_MELOS_BRASK_CONNECTION_HEATER_SELECT));
    EXPECT_EQ(Checked(page, IDC_PLATFORM_MELOS_BRASK_CONNECTION_NOTCH_ON), 1);

    PressButton(page, IDC_PLATFORM_MELOS_BRASK_CONNECTION_HEATER_AUTO);
    EXPECT_EQ(p.Heater, 1);
    EXPECT_EQ(Checked(page, IDC_PLATFORM_MELOS_BRASK_CONNECTION_HEATER_AUTO), 1);
    EXPECT_EQ(Checked(page, IDC_PLATFORM_MELOS_BRASK_CONNECTION_HEATER_OFF), 0);
    EXPECT_EQ(p.Notch, 1) << "the notch row is untouched";
    EXPECT_TRUE(session.IsOfflineModified());

    // Pairs each select box with the index of its flag: heater 447, notch 454, buttons 449. The
    // indexes do not follow the order of the rows, so they cannot be worked out from a row's
    // position.
    const struct { UINT box; int flag; } boxes[] = {{IDC_PLATFORM_MELOS_BRASK_CONNECTION_HEATER_SELECT, 447},
                                                    {IDC_PLATFORM_MELOS_BRASK_CONNECTION_NOTCH_SELECT, 454},
                                                    {IDC_PLATFORM_MELOS_BRASK_CONNECTION_BUTTONS_SELECT, 449}};
    for (const auto& b : boxes) {
        PressButton(page, b.box);
        EXPECT_EQ(flags[b.flag], 1) << b.flag;
    }
    // Three presses on select boxes give three flags. The earlier press on the heater's Auto
    // button must not have set one, since changing a value and selecting it are separate.
    EXPECT_EQ(std::count(flags, flags + kConfigSelectFlagCount, BYTE(1)), 3);

    // A heater of 2: neither button on the page, 2 in the report.
    p.Heater = 2;
    // The values are written straight into the image, behind the first page's back, so a second
    // page is built to pick them up. The report then lists heater, notch and buttons in that
    // order: 2 as a number, 0 as string 860 and 1 as string 859.
    p.Notch = 0;
    p.ButtonsMode = 1;
    const auto secondMade = MakePage("CMelosBraskConnection", &host, "Connections ");
    CSettingsPage& second = *secondMade;
    ASSERT_TRUE(Show(second, IDD_PLATFORM_CONNECTION_PAGES_437, host));
    EXPECT_EQ(Checked(second, IDC_PLATFORM_MELOS_BRASK_CONNECTION_HEATER_OFF), 0);
    EXPECT_EQ(report(second), kHead(2494) + "$r(2352)$t2$n$r(2480)$t$r(860)$n$r(642)$t$r(859)$n" + kTail);
    SaveShot(Grab(second), "melos_brask_connections_offline");
}

// Tests in this suite install model rows of their own with UseModelRows, and do so before
// SetOffline picks the model.
class PlatformModelRowsB : public OfflineRig
{
};

// A model row can switch the heater off for a model. Its three controls are then disabled, the
// notch row stays usable, and the report begins directly with the notch line.
TEST_F(PlatformModelRowsB, AHeaterStateZeroDisablesItsRowAndLeavesItsLineOut)
{
    UseModelRows("INSERT INTO Model VALUES ('pb', 'Calyx', 'KRM0610', '', 'TCam', 0, 1);"
                 "INSERT INTO TCam VALUES ('Heater', 0, 0, 1, 0);");
    SetOffline(8, "KRM0610");
    PlexaCommon& p = image.SettingsArea(false).CalyxFamily.Plexa.Common;
    // The stored heater is 1, a value that normally has a text, so the absent report line can only
    // come from the model row and not from the value.
    p.Heater = 1;
    p.Notch = 1;
    p.ButtonsMode = 0;
    const auto pageMade = MakePage("CMelosBraskConnection", &host, "Connections ");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_PLATFORM_CONNECTION_PAGES_437, host));
    EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_MELOS_BRASK_CONNECTION_HEATER_AUTO));
    EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_MELOS_BRASK_CONNECTION_HEATER_OFF));
    EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_MELOS_BRASK_CONNECTION_HEATER_SELECT));
    EXPECT_TRUE(IsEnabled(page, IDC_PLATFORM_MELOS_BRASK_CONNECTION_NOTCH_ON));
    EXPECT_EQ(report(page), kHead(2494) + "$r(2480)$t$r(859)$n$r(642)$t$r(860)$n" + kTail);
}

// ---- Illuminator -----------------------------------------------------------------------------------------

TEST_F(ConnectionsOffline, IlluminatorEditsItsModeAndReportsWithoutTheTail)
{
    SetOffline(9, "KWE-30 gen2");
    CAMERA_MODE_STRUCT& m = image.CameraBlock(false).Mode[3];
    m.Illuminator = 3;  // no item: the page and the report say 3
    m.IlluminatorIntensity = 12;
    BYTE* flags = image.SelectFlags(false);
    std::fill(flags, flags + kConfigSelectFlagCount, BYTE(0));
    const auto pageMade = MakePage("CCameraIlluminator", &host, "Mode 3 (Illuminator)");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_PLATFORM_CONNECTION_PAGES_439, host));
    EXPECT_EQ(ListText(page, IDC_PLATFORM_ILLUMINATOR), "3 (not a choice)");
    EXPECT_EQ(SliderPos(page, IDC_PLATFORM_INTENSITY), 12);
    const std::string head = "$K(2)$n$n$U$r(2593)$al$u$n$T(50, 540, 550)$T(85, 700, 710)";
    EXPECT_EQ(report(page), head + "$r(2593)$t3$n$r(2594)$t12$n");

    ChooseListItem(page, IDC_PLATFORM_ILLUMINATOR, 2);
    EXPECT_EQ(m.Illuminator, 2);
    EXPECT_TRUE(session.IsOfflineModified());
    MoveSlider(page, IDC_PLATFORM_INTENSITY, 30);
    EXPECT_EQ(m.IlluminatorIntensity, 30) << "written whatever the illuminator's state";
    PressButton(page, IDC_PLATFORM_ILLUMINATOR_SELECT);
    PressButton(page, IDC_PLATFORM_INTENSITY_SELECT);
    // The flags of the modes repeat every 65 entries. For mode 3 the illuminator's flag is 65 * 3
    // + 20 = 215 and the intensity's is the next one, 216.
    EXPECT_EQ(flags[65 * 3 + 20], 1);
    EXPECT_EQ(flags[65 * 3 + 21], 1);
    EXPECT_EQ(report(page), head + "$r(2593)$t$r(2595)$n$r(2594)$t30$n");
    SaveShot(Grab(page), "illuminator_offline");
}

// The counterpart to the heater case: a state of zero disables the list and its select box here
// too, but the report line stays. With mode 1 holding 1 and 4, it reads string 859 for the
// illuminator and 4 for the intensity.
TEST_F(PlatformModelRowsB, IlluminatorStateZeroDisablesTheListButTheReportKeepsItsLine)
{
    UseModelRows("INSERT INTO Model VALUES ('kw', 'Vantor', 'KWE-30 gen2', '', 'TCam', 0, 1);"
                 "INSERT INTO TCam VALUES ('Illuminator', 0, 0, 2, 0);");
    SetOffline(9, "KWE-30 gen2");
    image.CameraBlock(false).Mode[1].Illuminator = 1;
    image.CameraBlock(false).Mode[1].IlluminatorIntensity = 4;
    const auto pageMade = MakePage("CCameraIlluminator", &host, "Mode 1 (Illuminator)");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_PLATFORM_CONNECTION_PAGES_439, host));
    EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_ILLUMINATOR));
    EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_ILLUMINATOR_SELECT));
    EXPECT_EQ(report(page), "$K(2)$n$n$U$r(2593)$al$u$n$T(50, 540, 550)$T(85, 700, 710)$r(2593)$t$r(859)$n$r(2594)$t4$n");
}

// ---- Camera identification ------------------------------------------------------------------------------

TEST_F(ConnectionsOffline, CameraIdReportMarkupDoublesTheDollarOnBothBindings)
{
    for (int type : {9, 8}) {
        SetOffline(type, type == 9 ? "RUX-5086" : "KRM0600");
        char* id = type == 9 ? image.CameraBlock(false).CameraIdQuarn : image.SettingsArea(false).CalyxFamily.Plexa.Common.CameraId;
        std::memset(id, 0, 20);
        // Copies exactly 17 characters, "A$B" and 14 blanks, and so leaves the zero from the
        // memset behind them as the terminator.
        std::memcpy(id, "A$B              ", 17);
        if (type == 9) {
            CAMERA_SETTINGS_STRUCT& s = image.CameraBlock(false);
            s.CameraIdPositionQuarn = 4;
            s.DisplayModeID = 7;
            s.CameraIDBorder = 2;
            s.TickerBar = 0;
            s.OSDFeedbackQuarn = 1;
        } else {
            PlexaCommon& p = image.SettingsArea(false).CalyxFamily.Plexa.Common;
            p.CameraIdPosition = 4;
            p.DisplayModeID = 7;
            p.CameraIDBorder = 2;
            p.TickerBar = 0;
            p.OSDFeedback = 1;
        }
        CameraID page(&host, "Camera ID");
        // "$" starts a command in the markup, so one inside the text must be written as "$$" or
        // the viewer would take "$B" for a command. Position 4 and the two on/off settings print
        // as strings, while mode 7 and border 2 have no text and print as numbers. The edit box,
        // checked below, shows the single "$".
        EXPECT_EQ(report(page), kHead(144) +
                                    "$r(144)$tA$$B              $n$r(2557)$t$r(2562)$n$r(2503)$t7$n"
                                    "$r(2563)$t2$n$r(2482)$t$r(860)$n$r(641)$t$r(859)$n" + kTail)
            << "type " << type;
        ASSERT_TRUE(Show(page, CameraID::kTemplate, host));
        EXPECT_EQ(EditText(page, IDC_PLATFORM_ID), "A$B              ") << "as stored, blanks included";
        EXPECT_EQ(ListText(page, IDC_PLATFORM_MODE_ID), "7 (not a choice)");
        EXPECT_EQ(Checked(page, IDC_PLATFORM_BORDER_OFF), 0) << "2 checks neither";
        EXPECT_EQ(Checked(page, IDC_PLATFORM_BORDER_ON), 0);
        EXPECT_EQ(labelText(page, IDC_PLATFORM_MAC), "") << "no camera connected: no address";
    }
}

// Whatever the length of the entry, the page stores 17 bytes filled up with blanks and a zero
// after them. The select flags depend on the device type, so the same three boxes are pressed for
// both types and looked up at different indexes.
TEST_F(ConnectionsOffline, CameraIdEntryStoresSeventeenBytesAndTheSelectFlagsOfTheBinding)
{
    for (int type : {9, 8}) {
        SetOffline(type, type == 9 ? "RUX-5086" : "KRM0600");
        BYTE* flags = image.SelectFlags(false);
        std::fill(flags, flags + kConfigSelectFlagCount, BYTE(0));
        CameraID page(&host, "Camera ID");
        ASSERT_TRUE(Show(page, CameraID::kTemplate, host));
        EnterText(page, IDC_PLATFORM_ID, "Gate\xC3\xA9");  // "Gateé": one byte in the code page
        const char* id = type == 9 ? image.CameraBlock(false).CameraIdQuarn : image.SettingsArea(false).CalyxFamily.Plexa.Common.CameraId;
        // Five bytes for the word and 12 blanks make 17; reading 18 also checks the terminator.
        // The two UTF-8 bytes of the last letter must become the single byte E9, otherwise the
        // padding would be one blank short.
        EXPECT_EQ(std::string(id, 18), std::string("Gate\xE9            ", 17) + '\0') << "type " << type;
        EXPECT_TRUE(session.IsOfflineModified());
        ChooseListItem(page, IDC_PLATFORM_POSITION, 4);
        PressButton(page, IDC_PLATFORM_ID_SELECT);
        PressButton(page, IDC_PLATFORM_POSITION_SELECT);
        PressButton(page, IDC_PLATFORM_FEEDBACK_SELECT);
        // The two flag groups have the same layout 33 entries apart: 493, 494 and 499 here, 460,
        // 461 and 466 for device type 8. A page using the wrong group would fail both these checks
        // and the ones for the other type.
        if (type == 9) {
            EXPECT_EQ(image.CameraBlock(false).CameraIdPositionQuarn, 4);
            EXPECT_EQ(flags[493], 1);
            EXPECT_EQ(flags[494], 1);
            EXPECT_EQ(flags[499], 1);
        } else {
            EXPECT_EQ(image.SettingsArea(false).CalyxFamily.Plexa.Common.CameraIdPosition, 4);
            EXPECT_EQ(flags[460], 1);
            EXPECT_EQ(flags[461], 1);
            EXPECT_EQ(flags[466], 1);
        }
        // Three boxes, three flags: entering the text and choosing the position set none by
        // themselves.
        EXPECT_EQ(std::count(flags, flags + kConfigSelectFlagCount, BYTE(1)), 3);
        EnterText(page, IDC_PLATFORM_ID, "");
        EXPECT_EQ(std::string(id, 17), std::string(17, ' ')) << "cleared: 17 blanks";
    }
}

TEST_F(ConnectionsOffline, TheRux5085CameraIdTakesDigitsCapitalsAndBlanksAndHasNoFeedbackRow)
{
    SetOffline(9, "RUX-5085");
    std::memset(image.CameraBlock(false).CameraIdQuarn, 0, 20);
    CameraID page(&host, "Camera ID");
    ASSERT_TRUE(Show(page, CameraID::kTemplate, host));
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_FEEDBACK_ON));
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_FEEDBACK_CAPTION));
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_FEEDBACK_SELECT));
    // On this model the lower-case letters and the hyphen are dropped as they are typed, so "aB
    // 1-c" leaves "B 1". The RUX-5086 below takes the same keys unchanged.
    typeInto(page, IDC_PLATFORM_ID, "aB 1-c");
    EXPECT_EQ(EditText(page, IDC_PLATFORM_ID), "B 1");
    SaveShot(Grab(page), "quarn_camera_id_rux5085_offline");

    SetOffline(9, "RUX-5086");
    CameraID other(&host, "Camera ID");
    ASSERT_TRUE(Show(other, CameraID::kTemplate, host));
    EXPECT_TRUE(IsShown(other, IDC_PLATFORM_FEEDBACK_ON));
    typeInto(other, IDC_PLATFORM_ID, "aB 1-c");
    EXPECT_EQ(EditText(other, IDC_PLATFORM_ID), "aB 1-c");
    // 21 letters are typed over the previous text, and the box stops taking them after the 17th,
    // Q. That matches the 17 bytes the setting holds.
    typeInto(other, IDC_PLATFORM_ID, "ABCDEFGHIJKLMNOPQRSTU");
    EXPECT_EQ(EditText(other, IDC_PLATFORM_ID), "ABCDEFGHIJKLMNOPQ") << "17 at most";
}

// ---- Online against the simulated Quarn camera ------------------------------------------------------------

class PlatformPagesOnline : public OnlineRig
{
protected:
    void SetUp() override
    {
        OnlineRig::SetUp();
        SetCamera(9, "RUX-5086");
    }
    // Counts the write requests the simulated camera carried out for one register. A message
    // starts with the register, high byte first, followed by the request type, where 0x02 is a
    // write: 01 50 02 is a write to 0x150. Messages under three bytes are skipped before those
    // bytes are read. Passing an earlier Executed().size() as from leaves out the traffic before
    // that moment.
    size_t writes(int group, int reg, size_t from = 0)
    {
        size_t n = 0;
        const auto executed = device.Executed();
        for (size_t i = from; i < executed.size(); ++i) {
            const auto& m = executed[i].message;
            if (executed[i].group == group && m.size() >= 3 && ((m[0] << 8) | m[1]) == reg && m[2] == 0x02)
                ++n;
        }
        return n;
    }
    // The camera's cable measurement: a result (raw reading) once asked, or never one.
    void measureAs(std::atomic<int>& measured, std::atomic<bool>& answer)
    {
        // Answers the requests to register 0x1A1 in place of the camera. Both values are captured
        // by reference and read at each request, so a test can change the reading or turn the
        // result off between two measurements without installing a new responder.
        device.SetResponder([&](int group, const BYTE* message, int length, std::vector<BYTE>& reply) {
            // A message too short to hold a register and a type gets -1, which matches no
            // register, so message[2] is not read for it.
            const int reg = length >= 3 ? (message[0] << 8) | message[1] : -1;
            if (group == 0x20 && reg == 0x1A1) {
                if (message[2] == 0x01 && !answer)
                    reply = sim::DataReply(reg, {0, 0, 0});  // never ready
                else if (message[2] == 0x01)
                    reply = sim::DataReply(reg, {1, BYTE(measured >> 8), BYTE(measured)});
                else
                    reply = sim::WordReply(reg, 0);
                // True means the reply is complete. For a read its first byte says whether a
                // result is ready and the next two hold the reading, high byte first: 4000 is sent
                // as 1, 0F, A0. Any other register returns false and is left to the simulated
                // camera.
                return true;
            }
            return false;
        });
    }
};

// Follows the ID from the keyboard to the camera and back. The write belongs to the finished
// entry: not to the single keys, and not a second time when the focus leaves after Return has
// already finished it.
TEST_F(PlatformPagesOnline, TypingABThenReturnWritesThePaddedTextOnceAndTheReReadShowsIt)
{
    CameraID page(&host, "Camera ID");
    ASSERT_TRUE(Show(page, CameraID::kTemplate, host));
    // Firing the reload timer by hand makes the page read its settings from the camera now. Until
    // that has happened its controls do not reflect the camera, so the online tests do this before
    // they check or change anything.
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(EditText(page, IDC_PLATFORM_ID), "CAMERA 1") << "the camera's text";
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_ID_SELECT));

    // Marks how much traffic there was before the typing, so the write counts below cover this
    // entry alone.
    const size_t before = device.Executed().size();
    typeInto(page, IDC_PLATFORM_ID, "AB");
    Pump();
    EXPECT_EQ(EditText(page, IDC_PLATFORM_ID), "AB") << "typed";
    EXPECT_EQ(writes(0x20, 0x150, before), 0u) << "nothing while the entry goes on";
    QTest::keyClick(Control<CKLTEditBox>(page, IDC_PLATFORM_ID), Qt::Key_Return);
    Pump();
    EXPECT_EQ(writes(0x20, 0x150, before), 1u) << "one write for the finished entry";
    EXPECT_EQ(camera.Text(0x20, 0x150), "AB               ") << "blank-padded to 17";
    ::SetFocus(host.m_hWnd);  // the focus leaves: no second write
    Pump();
    EXPECT_EQ(writes(0x20, 0x150, before), 1u);

    // The second reload shows what the camera now holds, blanks included, and the online image
    // holds the same 17 characters.
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(EditText(page, IDC_PLATFORM_ID), "AB               ");
    EXPECT_EQ(std::string(image.CameraBlock(true).CameraIdQuarn, 17), "AB               ");
    SaveShot(Grab(page), "quarn_camera_id_online");
}

TEST_F(PlatformPagesOnline, TheCameraIdPageShowsTheConnectedMacAndARefusedBorderKeepsTheOldPair)
{
    camera.SetValue(0x20, 0x19E, 1);
    session.Identity(true).macAddress = "00:1A:2B:3C:4D:60";
    CameraID page(&host, "Camera ID");
    ASSERT_TRUE(Show(page, CameraID::kTemplate, host));
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(Checked(page, IDC_PLATFORM_BORDER_ON), 1);
    // Without this check the comparison below would also pass if the label and the address were
    // both empty.
    ASSERT_FALSE(session.GetOnlineMacAddress().IsEmpty());
    EXPECT_EQ(labelText(page, IDC_PLATFORM_MAC), std::string(session.GetOnlineMacAddress().c_str()));

    // The write of the border setting is now refused. The image may only take a new value once the
    // camera has accepted it, so it stays at 1; the reload then puts the buttons back in line with
    // the camera.
    camera.RefuseRegister(0x20, 0x19E);
    PressButton(page, IDC_PLATFORM_BORDER_OFF);
    Pump();
    EXPECT_EQ(image.CameraBlock(true).CameraIDBorder, 1) << "the old value kept";
    camera.SetValue(0x20, 0x19E, 1);
    FireTimer(page, kPageReloadTimer);  // started by the failure
    EXPECT_EQ(Checked(page, IDC_PLATFORM_BORDER_ON), 1);
    EXPECT_EQ(Checked(page, IDC_PLATFORM_BORDER_OFF), 0);
}

// Goes through an accepted and a refused write of the same pair. After the accepted one the
// camera, the online image and the buttons agree on 1; after the refused one the image still says
// 1, and the reload corrects the button that was pressed.
TEST_F(PlatformPagesOnline, CameraButtonsOnWritesOneAndARefusalLeavesTheOldPairAfterTheReRead)
{
    Connections page(&host, "Connections ");
    ASSERT_TRUE(Show(page, Connections::kTemplate, host));
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(Checked(page, IDC_PLATFORM_QUARN_CONNECTIONS_BUTTONS_OFF), 1);
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_QUARN_CONNECTIONS_BUTTONS_SELECT));

    PressButton(page, IDC_PLATFORM_QUARN_CONNECTIONS_BUTTONS_ON);
    EXPECT_EQ(camera.Value(0x20, 0x192), 1);
    EXPECT_EQ(image.CameraBlock(true).ButtonsModeQuarn, 1);
    EXPECT_EQ(Checked(page, IDC_PLATFORM_QUARN_CONNECTIONS_BUTTONS_ON), 1);

    camera.RefuseRegister(0x20, 0x192);
    // Earlier status lines are dropped so that the failure message checked below must come from
    // this upload.
    lines.clear();
    PressButton(page, IDC_PLATFORM_QUARN_CONNECTIONS_BUTTONS_OFF);
    Pump();
    EXPECT_EQ(image.CameraBlock(true).ButtonsModeQuarn, 1) << "the old value kept";
    EXPECT_TRUE(AnyLineContains("upload failed."));
    camera.SetValue(0x20, 0x192, 1);
    FireTimer(page, kPageReloadTimer);  // started by the failure
    EXPECT_EQ(Checked(page, IDC_PLATFORM_QUARN_CONNECTIONS_BUTTONS_ON), 1);
    EXPECT_EQ(Checked(page, IDC_PLATFORM_QUARN_CONNECTIONS_BUTTONS_OFF), 0);
}

// The measurement begins with a question, polls the camera for a reading, turns it into a level by
// the rule of the cable type and writes that level. If no result ever arrives, the old level stays
// and a failure line is reported.
TEST_F(PlatformPagesOnline, AutoSetupWritesTheMeasuredLevelCappedAndNoResultFails)
{
    std::atomic<int> measured{4000};
    std::atomic<bool> answer{true};
    measureAs(measured, answer);
    camera.SetValue(0x20, 0x1A4, 2);  // RG59
    camera.SetValue(0x20, 0x1A2, 3);
    Connections page(&host, "Connections ");
    ASSERT_TRUE(Show(page, Connections::kTemplate, host));
    FireTimer(page, kPageReloadTimer);
    ASSERT_EQ(ListText(page, IDC_PLATFORM_CABLE), "RG59");

    ClearRecordedMessageDialogs();
    ::SendMessage(page.m_hWnd, WM_KLTBUTTON_CLICK, IDC_PLATFORM_AUTO_SETUP, 0);
    ASSERT_EQ(RecordedMessageDialogs().size(), 1u);
    EXPECT_EQ(RecordedMessageDialogs()[0].captionId, 811u);
    lines.clear();
    ::SendMessage(page.m_hWnd, WM_MSGDLG_ANSWER, Connections::kAutoSetupTag, kNo);
    Pump();
    EXPECT_EQ(camera.Value(0x20, 0x1A2), 3) << "No measures nothing";
    ::SendMessage(page.m_hWnd, WM_MSGDLG_ANSWER, Connections::kAutoSetupTag, kYes);
    Pump();
    // For cable type 2 the reading is divided by 40: 4000 / 40 = 100, which is limited to the
    // highest level, 15. The camera, the image and the slider must all end up at the limited
    // value.
    EXPECT_EQ(camera.Value(0x20, 0x1A2), 15) << "4000 / 40, at most 15";
    EXPECT_EQ(image.CameraBlock(true).CableCompLevel, 15);
    EXPECT_EQ(SliderPos(page, IDC_PLATFORM_QUARN_CONNECTIONS_LEVEL), 15);
    EXPECT_TRUE(AnyLineContains("Cable compensation is successfully set!"));

    // From here on the camera answers that no result is ready, so the page has to give up after a
    // number of polls instead of waiting for ever.
    answer = false;
    camera.SetValue(0x20, 0x1A2, 15);
    lines.clear();
    const int polls = Requests(0x20, 0x1A1);
    ::SendMessage(page.m_hWnd, WM_MSGDLG_ANSWER, Connections::kAutoSetupTag, kYes);
    Pump();
    // Compares with the count taken before the answer and asks for at least ten, so further
    // requests to the same register do not fail the test.
    EXPECT_GE(Requests(0x20, 0x1A1) - polls, 10) << "ten polls";
    EXPECT_TRUE(AnyLineContains("Failed to set cable compensation!"));
    EXPECT_EQ(image.CameraBlock(true).CableCompLevel, 15) << "the level stays";
}

// The rule for turning a reading into a level must be chosen by the stored cable type and not by a
// position in the model's list. Type 3 divides by 63.3, but position 3 is type 4, which divides by
// 120.
TEST_F(PlatformPagesOnline, ARux5085StoredCoax12IsMeasuredByItsOwnRule)
{
    SetCamera(9, "RUX-5085");
    std::atomic<int> measured{633};
    std::atomic<bool> answer{true};
    measureAs(measured, answer);
    camera.SetValue(0x20, 0x1A4, 3);  // Coax 12, which the family's list lacks
    Connections page(&host, "Connections ");
    ASSERT_TRUE(Show(page, Connections::kTemplate, host));
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(ListText(page, IDC_PLATFORM_CABLE), "3 (not a choice)");
    ::SendMessage(page.m_hWnd, WM_MSGDLG_ANSWER, Connections::kAutoSetupTag, kYes);
    Pump();
    // 633 / 63.3 = 10. Taking the rule from list position 3 would give 633 / 120, about 5.3, and
    // so level 5, the result that is right only after type 4 has been chosen below.
    EXPECT_EQ(camera.Value(0x20, 0x1A2), 10) << "633 / 63.3, not 633 / 120";

    ChooseListItem(page, IDC_PLATFORM_CABLE, 3);  // "Coax 6"
    EXPECT_EQ(camera.Value(0x20, 0x1A4), 4);
    ::SendMessage(page.m_hWnd, WM_MSGDLG_ANSWER, Connections::kAutoSetupTag, kYes);
    Pump();
    EXPECT_EQ(camera.Value(0x20, 0x1A2), 5) << "633 / 120";
}

// The online side of the level question: the slider alone sends nothing, Yes sends the new level,
// and the image follows only when the camera accepts it. After the refused 12 both the image and
// the reloaded slider are back at 8.
TEST_F(PlatformPagesOnline, TheLevelIsWrittenOnlyOnYesAndARefusalReReads)
{
    camera.SetValue(0x20, 0x1A4, 2);
    camera.SetValue(0x20, 0x1A2, 4);
    Connections page(&host, "Connections ");
    ASSERT_TRUE(Show(page, Connections::kTemplate, host));
    FireTimer(page, kPageReloadTimer);
    ClearRecordedMessageDialogs();
    const size_t before = device.Executed().size();
    MoveSlider(page, IDC_PLATFORM_QUARN_CONNECTIONS_LEVEL, 8);
    EXPECT_EQ(questions(RecordedMessageDialogs(), 2588), 1);
    EXPECT_EQ(writes(0x20, 0x1A2, before), 0u) << "nothing before the answer";
    ::SendMessage(page.m_hWnd, WM_MSGDLG_ANSWER, Connections::kLevelTag, kYes);
    Pump();
    EXPECT_EQ(camera.Value(0x20, 0x1A2), 8);
    EXPECT_EQ(image.CameraBlock(true).CableCompLevel, 8);

    camera.RefuseRegister(0x20, 0x1A2);
    MoveSlider(page, IDC_PLATFORM_QUARN_CONNECTIONS_LEVEL, 12);
    ::SendMessage(page.m_hWnd, WM_MSGDLG_ANSWER, Connections::kLevelTag, kYes);
    Pump();
    EXPECT_EQ(image.CameraBlock(true).CableCompLevel, 8) << "the old level kept";
    camera.SetValue(0x20, 0x1A2, 8);
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(SliderPos(page, IDC_PLATFORM_QUARN_CONNECTIONS_LEVEL), 8);
}

// A camera is connected, but the view is switched to the offline configuration. Edits must then go
// to the offline image, even though a working connection is there to write to.
TEST_F(PlatformPagesOnline, OfflineChangesMarkTheConfigurationAndTheConnectedCameraReceivesNothing)
{
    session.SetCurrentViewOnline(false);
    session.Identity(false).deviceType = 9;
    session.Identity(false).model = "KHS-5085";
    session.SetOfflineModified(false);
    BYTE* flags = image.SelectFlags(false);
    // Clears the four bytes of the heater's flag so that the box starts unticked and one press
    // gives the value 1.
    std::memset(flags + CameraSelect::Heater, 0, 4);
    const size_t before = device.Executed().size();
    Connections page(&host, "Connections ");
    ASSERT_TRUE(Show(page, Connections::kTemplate, host));
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_QUARN_CONNECTIONS_HEATER_SELECT));
    PressButton(page, IDC_PLATFORM_QUARN_CONNECTIONS_HEATER_AUTO);
    EXPECT_EQ(image.CameraBlock(false).Heater, 1);
    EXPECT_TRUE(session.IsOfflineModified());
    PressButton(page, IDC_PLATFORM_QUARN_CONNECTIONS_HEATER_SELECT);
    EXPECT_EQ(heaterFlag(image, false), 1);
    PressButton(page, IDC_PLATFORM_QUARN_CONNECTIONS_BUTTONS_ON);
    ChooseListItem(page, IDC_PLATFORM_CABLE, 1);
    Pump();
    // Compares the number of all carried-out messages, so a read request would fail this as well
    // as a write. It must be taken after Pump, which gives queued work the chance to run.
    EXPECT_EQ(device.Executed().size(), before) << "the connected camera receives nothing";
    EXPECT_EQ(camera.Value(0x40, 0x230), 0);
}

// The intensity and the illuminator are read per mode, so the registers are set and checked with
// the mode, here 0, as an additional argument. Value 2 of the illuminator shows as "Auto".
TEST_F(PlatformPagesOnline, TheIlluminatorIntensityIsWrittenToTheCurrentModeAndARefusalReReadsBoth)
{
    SetCamera(9, "KWE-30 gen2");
    image.m_bindingFlags[CConfigImage::PlatformCameraFlag] = 1;  // a day/night camera, as identification sets it
    camera.SetValue(0x40, 0x410, 2, 0);
    camera.SetValue(0x40, 0x14B, 5, 0);
    const auto pageMade = MakePage("CCameraIlluminator", &host, "Mode 0 (Illuminator)");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_PLATFORM_CONNECTION_PAGES_439, host));
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(ListText(page, IDC_PLATFORM_ILLUMINATOR), "Auto");
    EXPECT_EQ(SliderPos(page, IDC_PLATFORM_INTENSITY), 5);
    MoveSlider(page, IDC_PLATFORM_INTENSITY, 20);
    EXPECT_EQ(camera.Value(0x40, 0x14B, 0), 20);
    EXPECT_EQ(image.CameraBlock(true).Mode[0].IlluminatorIntensity, 20);

    camera.RefuseRegister(0x40, 0x14B, 0);
    // Counts the requests to 0x410, the illuminator's register, although the refused write went to
    // the intensity's, 0x14B. A rise after the reload proves that the page reads both settings
    // again and not just the one that failed.
    const int reads = Requests(0x40, 0x410);
    MoveSlider(page, IDC_PLATFORM_INTENSITY, 25);
    Pump();
    EXPECT_EQ(image.CameraBlock(true).Mode[0].IlluminatorIntensity, 20);
    FireTimer(page, kPageReloadTimer);  // started by the failure
    EXPECT_GT(Requests(0x40, 0x410), reads) << "both settings read again";
}

// ---- Online against the simulated Melos/Brask camera (device type 8) at the message queue -------------

class PlexaOnline : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetStringTableLookup(&programStrings);
        app.SetStatusSink([this](const CString& line) { lines.push_back(line); });
        queue.SetLinkProbe([] { return true; });
        pump = std::make_unique<sim::ResponderPump>(queue, faults);
        clock.Attach(pump.get());
        // Both identities and, further down, both images get device type 8. The pages choose their
        // storage and registers by device type, so a mismatch would send them to the wrong part.
        for (bool online : {true, false}) {
            session.Identity(online).deviceType = 8;
            session.Identity(online).model = "KRM0600";
        }
        session.SetConnectionState(1);
        session.SetCurrentViewOnline(true);
        image.Online().Identity.DeviceType = 8;
        image.Offline().Header.DeviceType = 8;
        host.session = &session;
    }
    // Takes things down in the reverse direction of use: the host lets go of the session, then the
    // clock lets go of the pump before the pump is destroyed, because the clock holds a plain
    // pointer to it. The last loop runs what is still pending while the members it may use exist.
    void TearDown() override
    {
        host.session = nullptr;
        clock.Attach(nullptr);
        pump.reset();
        queue.SetLinkProbe(nullptr);
        while (app.PumpPending()) {
        }
    }
    // Turns the BOOL result of LoadStringInto into a bool. It is static so that it can be passed
    // to SetStringTableLookup as a plain function.
    static bool programStrings(UINT id, CString& out) { return LoadStringInto(out, id) != FALSE; }
    // Counts the write requests the pump has sent since the start of the test. There is no
    // starting index as in the other fixture, so a caller that wants a single write must count
    // before causing another.
    size_t writes(int group, int reg) const
    {
        size_t n = 0;
        for (const sim::WireRecord& m : pump->Sent())
            if (m.group == group && m.Register() == reg && m.Type() == 0x02)
                ++n;
        return n;
    }

    // The order of the members matters, since C++ builds them from top to bottom and destroys them
    // in reverse. The clock must exist before scope makes it current, app before side, which is
    // built from it, and side before the session, image and queue references, which point into it.
    // In the same way device comes before faults, which wraps it.
    sim::SettlingClock clock;
    platform::ScopedClock scope{clock};
    testsupport::CTestServices app;
    CDeviceSide side{testsupport::RigOptions(app)};
    CDeviceSession& session = side.Session();
    CConfigImage& image = side.Image();
    CMessageQueue& queue = *session.GetMessageQueue();
    sim::CalyxDevice device;
    sim::CalyxErrorReplies faults{device};
    std::unique_ptr<sim::ResponderPump> pump;
    std::vector<CString> lines;
    Host host;
};

// Runs the connections page and the camera ID page one after the other on the same simulated
// camera. Both must store in the Plexa common part of the online settings area, and a refused
// write must leave that part as it was.
TEST_F(PlexaOnline, TheHeaterAndTheCameraIdGoThroughTheCalyxStepsAndARefusalReReads)
{
    // The starting values: heater off, notch on, camera buttons off. The notch is the one that is
    // on, so the check after the reload shows that the page really took its state from the device.
    device.SetValue(0x40, 0x230, 0);
    device.SetValue(0x40, 0x2B0, 1);
    device.SetValue(0x20, 0x192, 0);
    const auto pageMade = MakePage("CMelosBraskConnection", &host, "Connections ");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_PLATFORM_CONNECTION_PAGES_437, host));
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(Checked(page, IDC_PLATFORM_MELOS_BRASK_CONNECTION_NOTCH_ON), 1);
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_MELOS_BRASK_CONNECTION_HEATER_SELECT));
    PressButton(page, IDC_PLATFORM_MELOS_BRASK_CONNECTION_HEATER_AUTO);
    EXPECT_EQ(device.Value(0x40, 0x230), 1);
    EXPECT_EQ(image.SettingsArea(true).CalyxFamily.Plexa.Common.Heater, 1);
    EXPECT_EQ(Checked(page, IDC_PLATFORM_MELOS_BRASK_CONNECTION_HEATER_AUTO), 1);

    device.RefuseRegister(0x20, 0x192);
    PressButton(page, IDC_PLATFORM_MELOS_BRASK_CONNECTION_BUTTONS_ON);
    EXPECT_EQ(image.SettingsArea(true).CalyxFamily.Plexa.Common.ButtonsMode, 0) << "the old value kept";
    FireTimer(page, kPageReloadTimer);  // started by the failure
    EXPECT_EQ(Checked(page, IDC_PLATFORM_MELOS_BRASK_CONNECTION_BUTTONS_OFF), 1);

    device.SetText(0x20, 0x150, "PLEXA");
    CameraID id(&host, "Camera ID");
    ASSERT_TRUE(Show(id, CameraID::kTemplate, host));
    FireTimer(id, kPageReloadTimer);
    EXPECT_EQ(EditText(id, IDC_PLATFORM_ID), "PLEXA");
    // Entering the text also finishes the entry, so exactly one write goes out. The 6 characters
    // are filled up with 11 blanks to 17, the same form as for the Quarn camera.
    EnterText(id, IDC_PLATFORM_ID, "DOOR 7");
    EXPECT_EQ(writes(0x20, 0x150), 1u);
    EXPECT_EQ(device.Text(0x20, 0x150), "DOOR 7           ");
    EXPECT_EQ(std::string(image.SettingsArea(true).CalyxFamily.Plexa.Common.CameraId, 17), "DOOR 7           ");
}

} // namespace
