// The Tarn scene and sector page and the custom tour page: offline against the configuration image
// (titles, Select flags, counts, the tour list's edits, the report markup), and with the simulated
// Tarn dome connected over RS-232, in the offline view (transfer checks, uploads of the selected
// entries) and in the online view (the tables disabled until read, writes, refusals, the reset).
#include "binding/tarn/TarnTransfers.h"
#include "pages/tarn/TarnDisplay2Dlg.h"
#include "pages/tarn/TarnDisplay3Dlg.h"
#include "tests/pages/tarn/TarnOnlinePageRig.h"
#include "ui-klt/dialogs/MsgDlg.h"

#include <algorithm>
#include <cstring>

using namespace pagerig;
using namespace tarnpagerig;
using pagetests::Checked;
using pagetests::Control;
using pagetests::EditText;
using pagetests::EnterText;
using pagetests::ListCount;

namespace {

using D2 = CTarnDisplay2Dlg;
using D3 = CTarnDisplay3Dlg;

// The text ids of recorded message boxes.
std::vector<UINT> Captions(const std::vector<MessageDialogRequest>& asked)
{
    // The order in which the boxes were asked for is kept, so a test can press several buttons and
    // compare the whole sequence at once.
    std::vector<UINT> out;
    for (const MessageDialogRequest& r : asked)
        out.push_back(r.captionId);
    return out;
}

// The texts of a list's items, in order, without the padding the list adds.
std::vector<std::string> Items(CDialog& page, UINT id)
{
    std::vector<std::string> out;
    // A control that is not found gives an empty result, the same as a list without items.
    CKLTListBox* list = Control<CKLTListBox>(page, id);
    for (CKLTListItem* item = list ? list->GetFirstItem() : nullptr; item; item = list->GetNextItem(item)) {
        std::string text = item->GetColumnText(0) ? item->GetColumnText(0) : "";
        // For a text of blanks only, both searches return npos: the first erase removes
        // everything, and the second starts at npos + 1, which is 0, and erases nothing more.
        text.erase(0, text.find_first_not_of(' '));
        text.erase(text.find_last_not_of(' ') + 1);
        out.push_back(text);
    }
    return out;
}

// Zero-based position of the selected item, found by walking the list until the item's pointer
// matches. The result is -1 when nothing is selected or the control is not found.
int SelectedItem(CDialog& page, UINT id)
{
    CKLTListBox* list = Control<CKLTListBox>(page, id);
    CKLTListItem* item = list ? list->GetSelectedItem() : nullptr;
    if (!item)
        return -1;
    int index = 0;
    for (CKLTListItem* i = list->GetFirstItem(); i && i != item; i = list->GetNextItem(i))
        ++index;
    return index;
}

// Selects by zero-based list position, not by scene number; a negative index clears the selection
// instead. The assertion leaves only this helper when it fails, so the calling test runs on.
void SelectItem(CDialog& page, UINT id, int index)
{
    CKLTListBox* list = Control<CKLTListBox>(page, id);
    ASSERT_NE(list, nullptr);
    if (index < 0) {
        if (CKLTListItem* item = list->GetSelectedItem())
            list->SetSelected(item, FALSE);
        return;
    }
    list->SetSelected(list->GetItem(index), TRUE);
}

// The scene number counts from 1. The field is zeroed first and at most kTitleSize - 1 bytes are
// copied, so the last byte stays 0 even when strncpy cuts a long title and adds no terminator.
void SetTitle(TARN_SETTINGS_STRUCT& b, int scene, const char* title)
{
    std::memset(b.SceneTitle[scene - 1], 0, tarn::kTitleSize);
    std::strncpy(b.SceneTitle[scene - 1], title, tarn::kTitleSize - 1);
}

// Fills the slots from the first and leaves the rest 0. Scene numbers are stored unchecked,
// because some tests need entries such as 0 or 120 that name no scene; the caller must keep the
// list within the slot array.
void SetTour(TARN_SETTINGS_STRUCT& b, std::initializer_list<int> scenes)
{
    std::memset(b.CustomTourSlot, 0, sizeof b.CustomTourSlot);
    int n = 0;
    for (int s : scenes)
        b.CustomTourSlot[n++] = s;
    b.CustomTourCount = n;
}

// Reads as many slots as the count says, without filtering the scene numbers. The count is clamped
// to 0 to 50 so that a bad one cannot turn into an invalid range.
std::vector<int> Tour(const TARN_SETTINGS_STRUCT& b)
{
    return std::vector<int>(b.CustomTourSlot, b.CustomTourSlot + std::clamp(int(b.CustomTourCount), 0, 50));
}

// ---- Scene and sector page, offline -----------------------------------------------------------------

TEST_F(OfflineTarn, TitlesAndInTourAreStoredMarkTheConfigurationAndEachBoxSetsItsFlag)
{
    block() = TARN_SETTINGS_STRUCT{};
    SetTitle(block(), 3, "Gate");
    std::memset(select(), 0, 1700);
    D2 page(&host, "Display Setting Group 2");
    ASSERT_TRUE(Show(page, D2::kTemplate, host));
    MoveSlider(page, IDC_TARN_SCENE, 3);
    EXPECT_EQ(EditText(page, IDC_TARN_SCENE_TITLE), "Gate");
    EXPECT_EQ(Checked(page, IDC_TARN_IN_TOUR_NO), 1);
    EXPECT_TRUE(IsShown(page, IDC_TARN_SCENE_UPLOAD));
    EXPECT_TRUE(IsShown(page, kSelectCaptionId));
    SaveShot(Grab(page), "tarn_display2_offline");
    // Cleared just before the edit, so that the flag found set afterwards comes from the title and
    // not from showing the page or moving the slider.
    session.SetOfflineModified(false);
    EnterText(page, IDC_TARN_SCENE_TITLE, "North gate and a long tail");
    EXPECT_STREQ(block().SceneTitle[2], "North gate and a lon") << "cut to 20 characters";
    EXPECT_TRUE(session.IsOfflineModified());
    PressButton(page, IDC_TARN_IN_TOUR_YES);
    EXPECT_EQ(block().SceneInTour[2], 1);
    EXPECT_EQ(Checked(page, IDC_TARN_IN_TOUR_NO), 0);
    // Sliders count from 1 and the block's arrays from 0, so sector 5 is checked at index 4, as
    // scene 3 was at index 2.
    MoveSlider(page, IDC_TARN_SECTOR, 5);
    EnterText(page, IDC_TARN_SECTOR_TITLE, "Car park");
    EXPECT_STREQ(block().SectorTitle[4], "Car park");
    ChooseListItem(page, IDC_TARN_BLANKING, 1);
    EXPECT_EQ(block().SectorBlanking[4], 1);

    struct Case
    {
        UINT box;
        int flag;
    };
    // The sliders still stand at scene 3 and sector 5, so each expected flag is a table's first
    // flag plus 2 or 4: 51, 150, 1650 and 1666.
    for (const Case& c : {Case{IDC_TARN_SCENE_TITLE_SELECT, 49 + 2}, Case{IDC_TARN_IN_TOUR_SELECT, 148 + 2},
                          Case{IDC_TARN_SECTOR_TITLE_SELECT, 1646 + 4}, Case{IDC_TARN_BLANKING_SELECT, 1662 + 4}}) {
        // The flags are cleared before each press and all 1700 are compared afterwards, so a box
        // that also touched a neighbouring entry or another table would fail here.
        std::memset(select(), 0, 1700);
        PressButton(page, c.box);
        for (int i = 0; i < 1700; ++i)
            ASSERT_EQ(select()[i], i == c.flag ? 1 : 0) << "box " << c.box << ", flag " << i;
    }
    // The cases above use plain numbers on purpose of comparison; these lines tie the named
    // constants to the same numbers, so renumbering one of them shows up here.
    EXPECT_EQ(TarnFlag::SceneTitle, 49);
    EXPECT_EQ(TarnFlag::SceneInTour, 148);
    EXPECT_EQ(TarnFlag::SectorTitle, 1646);
    EXPECT_EQ(TarnFlag::SectorBlanking, 1662);
}

TEST_F(OfflineTarn, CountsStayWithinTheBlockAndFollowTheConfigurationsType)
{
    struct Case
    {
        int type;
        const char* rows;
        int scenes, sectors;
    };
    // The number after the 1 in a Prepositions row is the scene count, held within 1 to 99: 120
    // gives 99, 0 gives 1 and 32 stays 32. Without a row it is 99. The sector count follows the
    // type instead: 16 for type 3 and 8 for type 13.
    const Case cases[] = {
        {3, "", 99, 16},
        {3, "INSERT INTO TCam VALUES ('Prepositions', 0, 1, 120, 0);", 99, 16},
        {3, "INSERT INTO TCam VALUES ('Prepositions', 0, 1, 0, 0);", 1, 16},
        {3, "INSERT INTO TCam VALUES ('Prepositions', 0, 1, 32, 0);", 32, 16},
        {13, "", 99, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.rows);
        Use(c.type, "Tn_26DN", c.rows);
        block() = TARN_SETTINGS_STRUCT{};
        D2 page(&host, "Display Setting Group 2");
        ASSERT_TRUE(Show(page, D2::kTemplate, host));
        EXPECT_EQ(page.SceneCount(), c.scenes);
        EXPECT_EQ(page.SectorCount(), c.sectors);
        MoveSlider(page, IDC_TARN_SCENE, 120);
        EXPECT_LE(SliderPos(page, IDC_TARN_SCENE), c.scenes);
        // For type 3 this is the highest position itself; for type 13 it lies beyond the end, and
        // the slider must stop at 8.
        MoveSlider(page, IDC_TARN_SECTOR, 16);
        EXPECT_EQ(SliderPos(page, IDC_TARN_SECTOR), c.sectors);
        const std::string report = Report(page);
        // Both tables number their rows from 1, so the report is cut at the sector table's
        // headings before searching. Otherwise the check that 8 sectors have no row 9 would find
        // row 9 of the scenes.
        const std::string scenes = report.substr(0, report.find("$r(312)"));
        const std::string sectors = report.substr(report.find("$r(315)"));
        // Finding the last row and not finding the one after it pins the length of the table. The
        // block is zeroed, so the last scene has an empty title and the text 788, printed for a
        // scene that is not in the tour.
        EXPECT_NE(scenes.find("$n" + std::to_string(c.scenes) + "$t$t$r(788)$n"), std::string::npos);
        EXPECT_EQ(scenes.find("$n" + std::to_string(c.scenes + 1) + "$t"), std::string::npos);
        EXPECT_NE(sectors.find("$n" + std::to_string(c.sectors) + "$t$tNot Blanked$n"), std::string::npos) << report;
        EXPECT_EQ(sectors.find("$n" + std::to_string(c.sectors + 1) + "$t"), std::string::npos);
    }
}

TEST_F(OfflineTarn, WhileTheWorkerTransfersValueControlsAndBoxesAreDisabled)
{
    D2 page(&host, "Display Setting Group 2");
    ASSERT_TRUE(Show(page, D2::kTemplate, host));
    const UINT controls[] = {IDC_TARN_SCENE_TITLE, IDC_TARN_IN_TOUR_YES, IDC_TARN_SCENE_TITLE_SELECT,
                             IDC_TARN_SECTOR_TITLE,
                             IDC_TARN_BLANKING,   IDC_TARN_BLANKING_SELECT, IDC_TARN_SCENE_UPLOAD,
                                 IDC_TARN_SECTOR_DOWNLOAD};
    // Setting the busy state does not by itself change the controls in this test; the page's
    // worker timer is fired by hand so that it looks at the state again. The same pair of steps
    // releases them below.
    session.SetWorkerBusy(true);
    FireTimer(page, kPageWorkerTimer);
    for (UINT id : controls)
        EXPECT_FALSE(IsEnabled(page, id)) << id;
    // A title that still arrives is not stored while the worker uses the field.
    EnterText(page, IDC_TARN_SCENE_TITLE, "Typed meanwhile");
    EXPECT_STREQ(block().SceneTitle[0], "");
    session.SetWorkerBusy(false);
    FireTimer(page, kPageWorkerTimer);
    for (UINT id : controls)
        EXPECT_TRUE(IsEnabled(page, id)) << id;
}

TEST_F(OfflineTarn, SceneAndSectorReportGolden)
{
    // Three scenes keep the expected text short, and type 13 gives eight sectors. The second row
    // switches blanking off for sector 2 alone.
    Use(13, "Tn_26DN",
        "INSERT INTO TCam VALUES ('Prepositions', 0, 1, 3, 0);"
        "INSERT INTO TCam VALUES ('SectorBlanking2', 0, 0, 1, 0);");
    block() = TARN_SETTINGS_STRUCT{};
    // A dollar sign starts a markup code in the report, so one inside a title has to be doubled:
    // "Gate $1" is expected as "Gate $$1".
    SetTitle(block(), 1, "Gate $1");
    block().SceneInTour[1] = 1;
    std::strcpy(block().SectorTitle[0], "Yard");
    block().SectorBlanking[0] = 1;
    // Sector 2 is marked blanked in the block, yet the report must print "Not Applicable", because
    // the model's table takes precedence over the stored value.
    block().SectorBlanking[1] = 1;
    session.FindModel(false);  // the model's table, as the main dialog has it when it prints
    D2 page(&host, "Display Setting Group 2");
    const std::string expected =
        "$K(2)$n$n$U$r(2010)$al$u$n$T(50, 540, 550)$T(85, 700, 710)"
        "$r(308)$n$T(125,327,330,630,830)$K(3)$U$r(309)$t$r(310)$t$r(311)$al$u$n"
        "1$tGate $$1$t$r(788)$n2$t$t$r(787)$n3$t$t$r(788)$n"
        "$k$K(2)$T(85, 700, 710)$r(312)$n$T(125,327,330,630,830)$K(3)$U$r(313)$t$r(314)$t$r(315)$al$u$n"
        "1$tYard$tBlanked$n2$t$tNot Applicable$n3$t$tNot Blanked$n4$t$tNot Blanked$n"
        "5$t$tNot Blanked$n6$t$tNot Blanked$n7$t$tNot Blanked$n8$t$tNot Blanked$n$k";
    // Compared once before the window exists and once after it is shown: the report must come from
    // the configuration, not from the state of the controls.
    EXPECT_EQ(Report(page), expected);
    ASSERT_TRUE(Show(page, D2::kTemplate, host));
    EXPECT_EQ(Report(page), expected);
}

// A flag held as a value other than 0 and 1 (from a file or another dome) is on: the page shows
// and the report prints "Yes" or "Blanked", and showing it changes nothing.
TEST_F(OfflineTarn, AFlagHeldAsAnotherValueShowsAndPrintsAsOn)
{
    // All three values are nonzero but differ from 1, so code that compares with 1 instead of
    // testing for nonzero would show them as off.
    for (int held : {2, -1, 7919}) {
        SCOPED_TRACE(held);
        block() = TARN_SETTINGS_STRUCT{};
        block().SceneInTour[0] = held;
        block().SectorBlanking[0] = held;
        session.SetOfflineModified(false);
        D2 page(&host, "Display Setting Group 2");
        ASSERT_TRUE(Show(page, D2::kTemplate, host));
        EXPECT_EQ(Checked(page, IDC_TARN_IN_TOUR_YES), 1);
        EXPECT_EQ(Checked(page, IDC_TARN_IN_TOUR_NO), 0);
        EXPECT_EQ(pagetests::ListText(page, IDC_TARN_BLANKING), "Blanked");
        const std::string report = Report(page);
        EXPECT_NE(report.find("$n1$t$t$r(787)$n"), std::string::npos) << report;
        EXPECT_NE(report.find("$n1$t$tBlanked$n"), std::string::npos) << report;
        // The odd value itself must survive: showing and printing the page may read it as on but
        // must not rewrite it as 1 or mark the configuration as modified.
        EXPECT_EQ(block().SceneInTour[0], held);
        EXPECT_EQ(block().SectorBlanking[0], held);
        EXPECT_FALSE(session.IsOfflineModified());
        // No takes it out; the page shows what it stored.
        PressButton(page, IDC_TARN_IN_TOUR_NO);
        EXPECT_EQ(block().SceneInTour[0], 0);
        EXPECT_EQ(Checked(page, IDC_TARN_IN_TOUR_NO), 1);
    }
}

// ---- Custom tour page, offline ----------------------------------------------------------------------

class OfflineTour : public OfflineTarn
{
protected:
    void SetUp() override
    {
        OfflineTarn::SetUp();
        block() = TARN_SETTINGS_STRUCT{};
        // Only these scenes are stored, so they are the ones the available list can offer in the
        // tests that keep this block.
        for (int s : {2, 5, 7, 9})
            block().SceneStored[s - 1] = 1;
        // The leading blanks separate two expectations: Items strips them and gives "Dock", while
        // the report has to keep the title as stored, "  Dock".
        SetTitle(block(), 5, "  Dock");
        // The record of message boxes is reached through free functions and not held by this
        // fixture, so it is emptied here to keep earlier boxes out of the test's own checks.
        ClearRecordedMessageDialogs();
    }

    // The message boxes this rig's pages asked for since the last call, by their text id.
    std::vector<UINT> TakeMessages()
    {
        // The ids are copied out before the record is cleared, so each call returns only what was
        // asked for since the one before.
        std::vector<UINT> out = Captions(RecordedMessageDialogs());
        ClearRecordedMessageDialogs();
        return out;
    }
};

TEST_F(OfflineTour, TheListsShowTheStoredScenesAndTheOrder)
{
    SetTour(block(), {9, 5});
    D3 page(&host, "Display Setting Group 3");
    ASSERT_TRUE(Show(page, D3::kTemplate, host));
    // The available scenes come in scene order and include those already in the tour; the tour
    // list keeps the order of its slots. A scene without a title is shown as "Scene" and its
    // number.
    EXPECT_EQ(Items(page, IDC_TARN_AVAILABLE_LIST),
        (std::vector<std::string>{"Scene 2", "Dock", "Scene 7", "Scene 9"}));
    EXPECT_EQ(Items(page, IDC_TARN_TOUR_LIST), (std::vector<std::string>{"Scene 9", "Dock"}));
    EXPECT_TRUE(IsShown(page, IDC_TARN_DISPLAY3_SELECT));
    SaveShot(Grab(page), "tarn_display3_offline");
}

// Each case sets up a tour, shows a new page, presses one button and then compares the stored
// order, the list, the selection and the modified state. An edit that has nothing to do must leave
// the configuration unmarked.
TEST_F(OfflineTour, EditsOfTheOrder)
{
    struct Case
    {
        const char* what;
        std::vector<int> tour;
        int selected;      // tour list item chosen before (-1 none)
        UINT button;
        int available;     // available scene chosen (0 none)
        std::vector<int> after;
        int selectedAfter;
        bool modified;
    };
    // Add inserts before the chosen item and the selection stays with that item: with 2 chosen in
    // 2, 9, 7, adding 5 gives 5, 2, 9, 7 and the selection moves from 0 to 1. With nothing chosen
    // the scene goes to the end. Remove keeps the position, so the next entry becomes selected:
    // taking 9 from 2, 9, 7 leaves position 1 on 7, and removing the last entry leaves none
    // selected. Up and Down carry the selection along with the moved entry.
    const Case cases[] = {
        {"add, first chosen", {2, 9, 7}, 0, IDC_TARN_ADD, 5, {5, 2, 9, 7}, 1, true},
        {"add, third chosen", {2, 9, 7}, 2, IDC_TARN_ADD, 5, {2, 9, 5, 7}, 3, true},
        {"add, none chosen", {2, 9, 7}, -1, IDC_TARN_ADD, 5, {2, 9, 7, 5}, -1, true},
        {"add, no scene chosen", {2, 9}, 0, IDC_TARN_ADD, 0, {2, 9}, 0, false},
        {"add to an empty tour", {}, -1, IDC_TARN_ADD, 7, {7}, -1, true},
        {"remove the chosen", {2, 9, 7}, 1, IDC_TARN_REMOVE, 0, {2, 7}, 1, true},
        {"remove the last", {2, 9, 7}, 2, IDC_TARN_REMOVE, 0, {2, 9}, -1, true},
        {"remove, none chosen", {2, 9, 7}, -1, IDC_TARN_REMOVE, 0, {2, 9, 7}, -1, false},
        {"up", {2, 9, 7}, 2, IDC_TARN_UP, 0, {2, 7, 9}, 1, true},
        {"up at the first", {2, 9, 7}, 0, IDC_TARN_UP, 0, {2, 9, 7}, 0, false},
        {"down", {2, 9, 7}, 0, IDC_TARN_DOWN, 0, {9, 2, 7}, 1, true},
        {"down at the last", {2, 9, 7}, 2, IDC_TARN_DOWN, 0, {2, 9, 7}, 2, false},
        {"down, none chosen", {2, 9, 7}, -1, IDC_TARN_DOWN, 0, {2, 9, 7}, -1, false},
        {"up, one entry", {2}, 0, IDC_TARN_UP, 0, {2}, 0, false},
        {"clear", {2, 9, 7}, 1, IDC_TARN_CLEAR, 0, {}, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The slots are filled by hand because SetTour takes an initializer list and the case
        // holds a vector.
        std::memset(block().CustomTourSlot, 0, sizeof block().CustomTourSlot);
        block().CustomTourCount = 0;
        for (int s : c.tour)
            block().CustomTourSlot[block().CustomTourCount++] = s;
        // Cleared after the tour is set up and before the page is shown, so a page that marked the
        // configuration merely by being shown would fail the cases that expect no change.
        session.SetOfflineModified(false);
        D3 page(&host, "Display Setting Group 3");
        ASSERT_TRUE(Show(page, D3::kTemplate, host));
        SelectItem(page, IDC_TARN_TOUR_LIST, c.selected);
        // Takes a scene number, where SelectItem takes a list position; 0 stands for no choice and
        // skips the call.
        if (c.available)
            page.SelectAvailable(c.available);
        PressButton(page, c.button);
        EXPECT_EQ(Tour(block()), c.after);
        // Every scene in the cases is a valid one, so the list must have exactly one item for each
        // stored entry.
        EXPECT_EQ(int(Items(page, IDC_TARN_TOUR_LIST).size()), int(c.after.size()));
        EXPECT_EQ(SelectedItem(page, IDC_TARN_TOUR_LIST), c.selectedAfter);
        EXPECT_EQ(session.IsOfflineModified(), c.modified);
        // A freed slot holds 0, as the dome's empty slot.
        if (c.button == IDC_TARN_REMOVE && c.modified)
            EXPECT_EQ(block().CustomTourSlot[c.after.size()], 0);
    }
    // Fifty entries: the limit's message, and nothing changes.
    std::vector<int> full(50, 2);
    // The same scene in all 50 slots is a valid tour, as a scene may occur more than once.
    for (int p = 0; p < 50; ++p)
        block().CustomTourSlot[p] = 2;
    block().CustomTourCount = 50;
    D3 page(&host, "Display Setting Group 3");
    ASSERT_TRUE(Show(page, D3::kTemplate, host));
    page.SelectAvailable(9);
    // Emptied after the page is shown, so that only a message caused by the button is counted.
    ClearRecordedMessageDialogs();
    PressButton(page, IDC_TARN_ADD);
    EXPECT_EQ(TakeMessages(), std::vector<UINT>{2286});
    EXPECT_EQ(Tour(block()), full);
}

TEST_F(OfflineTour, AnEntryThatNamesNoSceneIsNeitherListedNorReported)
{
    // As a configuration file may hold it: scene 0 in the second slot, 120 in the fourth.
    SetTour(block(), {9, 0, 5, 120, 2});
    D3 page(&host, "Display Setting Group 3");
    // Rows are numbered by slot and not by listed entry, so the skipped slots 2 and 4 leave gaps
    // and the numbers run 1, 3, 5.
    const std::string expected = "$K(2)$n$n$U$r(2011)$al$u$n$T(50, 540, 550)$T(85, 700, 710)"
                                 "$r(2012)$n$T(125,327,330,630,830)$K(3)$U$r(309)$t$r(310)$al$u$n"
                                 "1$tScene 9$n3$t  Dock$n5$tScene 2$n$k";
    EXPECT_EQ(Report(page), expected);
    ASSERT_TRUE(Show(page, D3::kTemplate, host));
    EXPECT_EQ(Items(page, IDC_TARN_TOUR_LIST), (std::vector<std::string>{"Scene 9", "Dock", "Scene 2"}));
    // Edits work on the entries the list shows; the others keep their places.
    SelectItem(page, IDC_TARN_TOUR_LIST, 1);
    // Item 1 is "Dock", scene 5 in the third slot. The next listed entry is scene 2 in the fifth
    // slot, so these two change places across the 120 between them.
    PressButton(page, IDC_TARN_DOWN);
    EXPECT_EQ(Tour(block()), (std::vector<int>{9, 0, 2, 120, 5}));
    // Item 0 is scene 9 in the first slot. Removing it moves every later entry up by one, those
    // that name no scene included, so the 0 now stands first and must still stay out of the
    // report.
    SelectItem(page, IDC_TARN_TOUR_LIST, 0);
    PressButton(page, IDC_TARN_REMOVE);
    EXPECT_EQ(Tour(block()), (std::vector<int>{0, 2, 120, 5}));
    EXPECT_EQ(Report(page).find("$tScene 0"), std::string::npos);
}

TEST_F(OfflineTour, WithoutTheCustomTourEveryButtonIsOffAndTheReportLeavesThePageOut)
{
    Use(3, "Tn_26DN", "INSERT INTO TCam VALUES ('CustomTour', 0, 0, 0, 0);");
    block() = TARN_SETTINGS_STRUCT{};
    // A stored scene that is also in the tour makes sure that the empty lists and the empty report
    // come from the missing custom tour and not from an empty configuration.
    block().SceneStored[0] = 1;
    SetTour(block(), {1});
    session.FindModel(false);
    D3 page(&host, "Display Setting Group 3");
    EXPECT_EQ(Report(page), "");
    ASSERT_TRUE(Show(page, D3::kTemplate, host));
    for (UINT id : {IDC_TARN_ADD, IDC_TARN_REMOVE, IDC_TARN_CLEAR, IDC_TARN_UP, IDC_TARN_DOWN, IDC_TARN_DOWNLOAD,
                    IDC_TARN_UPLOAD, IDC_TARN_RESET,
                    IDC_TARN_SCENES_DOWNLOAD, IDC_TARN_DISPLAY3_SELECT})
        EXPECT_FALSE(IsEnabled(page, id)) << id;
    // The Select box is shown as checked although it is disabled.
    EXPECT_EQ(Checked(page, IDC_TARN_DISPLAY3_SELECT), 1);
    EXPECT_TRUE(Items(page, IDC_TARN_TOUR_LIST).empty());
    EXPECT_TRUE(Items(page, IDC_TARN_AVAILABLE_LIST).empty());
}

// ---- Connected dome, offline view ----------------------------------------------------------------------

class ConnectedOffline : public OnlineTarn
{
protected:
    // The message boxes this rig's pages asked for since the last call, by their text id.
    std::vector<UINT> TakeMessages()
    {
        std::vector<UINT> out = Captions(RecordedMessageDialogs());
        ClearRecordedMessageDialogs();
        return out;
    }

protected:
    void SetUp() override
    {
        // The base connects the dome first; only then is the view switched to offline, which
        // leaves the connection up while the pages work on the offline configuration. Its block
        // and Select flags are zeroed, so no entry is selected for a transfer at the start.
        OnlineTarn::SetUp();
        session.SetCurrentViewOnline(false);
        image.SettingsArea(false).Tarn = TARN_SETTINGS_STRUCT{};
        std::memset(image.SelectFlags(false), 0, 1700);
        ClearRecordedMessageDialogs();
    }
    // A reference into the image, so what a test writes through it is what the pages and the
    // transfers read.
    TARN_SETTINGS_STRUCT& Offline() { return image.SettingsArea(false).Tarn; }
};

TEST_F(ConnectedOffline, TransfersWantSelectedEntriesAndTheUploadWritesTheSelectedTitles)
{
    D2 page(&host, "Display Setting Group 2");
    ASSERT_TRUE(Show(page, D2::kTemplate, host));
    // No Select flag is set yet, so each button is refused with a message of its own, and no
    // transfer timer may be left pending.
    PressButton(page, IDC_TARN_SCENE_UPLOAD);
    PressButton(page, IDC_TARN_SCENE_DOWNLOAD);
    PressButton(page, IDC_TARN_SECTOR_UPLOAD);
    PressButton(page, IDC_TARN_SECTOR_DOWNLOAD);
    EXPECT_EQ(TakeMessages(), (std::vector<UINT>{821, 822, 823, 824}));
    EXPECT_EQ(page.PendingTimer(), 0u);

    MoveSlider(page, IDC_TARN_SCENE, 4);
    // The title passes through three encodings: typed as UTF-8 (C3 A9), stored as one code page
    // byte (E9) and sent as UTF-16. The report turns it back into UTF-8.
    EnterText(page, IDC_TARN_SCENE_TITLE, "Caf\xC3\xA9 $");  // "Café $" as typed
    PressButton(page, IDC_TARN_SCENE_TITLE_SELECT);
    EXPECT_EQ(image.SelectFlags(false)[TarnFlag::SceneTitle + 3], 1);
    EXPECT_STREQ(Offline().SceneTitle[3], "Caf\xE9 $") << "the code page's bytes";
    PressButton(page, IDC_TARN_SCENE_UPLOAD);
    EXPECT_TRUE(TakeMessages().empty());
    // What the worker's operation 4 runs: the selected entries of the offline configuration.
    ASSERT_TRUE(CTarnTransfers(image).UploadTarnPrepositionTitles(false));
    // On the wire as UTF-16: the code page's 0xE9 is U+00E9.
    const auto written = RequestsTo(0x60, 0x2002 + 16 * 3);
    // Titles lie 16 registers apart, so scene 4 is at 0x2002 + 48 = 0x2032, and a single request
    // has to carry the whole title.
    ASSERT_EQ(written.size(), 1u);
    // Each character is two bytes with the high byte first. The sequence is searched for anywhere
    // in the message, so the bytes around the text do not matter.
    const std::vector<std::uint8_t> e9{0x00, 0xE9, 0x00, ' ', 0x00, '$'};
    EXPECT_NE(std::search(written[0].message.begin(), written[0].message.end(), e9.begin(), e9.end()),
              written[0].message.end());
    EXPECT_EQ(RequestsTo(0x60, 0x2002).size() + RequestsTo(0x60, 0x2002 + 16).size(), 0u) << "only the selected";
    EXPECT_NE(Report(page).find("4$tCaf\xC3\xA9 $$$t"), std::string::npos);

    // A dome of another model: the warning.
    session.Identity(false).model = "Other";
    PressButton(page, IDC_TARN_SCENE_UPLOAD);
    // Read directly instead of through TakeMessages, because the kind of the box is checked as
    // well as its text id.
    std::vector<MessageDialogRequest> asked = RecordedMessageDialogs();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].captionId, 817u);
    EXPECT_EQ(asked[0].kind, 1);
}

TEST_F(ConnectedOffline, TourTransfersWantTheTourSelected)
{
    SetTour(Offline(), {2});
    D3 page(&host, "Display Setting Group 3");
    ASSERT_TRUE(Show(page, D3::kTemplate, host));
    // Without the Select flag all three buttons only ask, and the expected ids follow the order of
    // the presses.
    PressButton(page, IDC_TARN_UPLOAD);
    PressButton(page, IDC_TARN_DOWNLOAD);
    PressButton(page, IDC_TARN_RESET);
    EXPECT_EQ(TakeMessages(), (std::vector<UINT>{2306, 2305, 2307}));
    EXPECT_EQ(Tour(Offline()), std::vector<int>{2}) << "a download not started empties nothing";
    PressButton(page, IDC_TARN_DISPLAY3_SELECT);
    EXPECT_EQ(image.SelectFlags(false)[TarnFlag::CustomTour], 1);
    EXPECT_TRUE(session.IsOfflineModified());
    // With the flag set the same button raises no message. The test runs no worker, so nothing has
    // been read from the dome when the order is checked.
    PressButton(page, IDC_TARN_DOWNLOAD);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(Tour(Offline()), std::vector<int>{2}) << "the order stays until a download has read the dome's";
    // Operation 9 writes the order: a reset, then slot x 256 + scene to 0x185.
    ASSERT_TRUE(CTarnTransfers(image).UploadTarnCustomTour(true, false));
    // Slots count from 0 in the written value, so scene 2 in the first slot is 0 x 256 + 2 = 2.
    EXPECT_EQ(WritesTo(0x60, 0x185), std::vector<int>{2});
    EXPECT_EQ(dome.CustomTourSlots(), std::vector<int>{2});
    // Entries that name no scene (from a file) are not written as scene 1 or 99.
    SetTour(Offline(), {4, 0, 120, 7});
    ASSERT_TRUE(CTarnTransfers(image).UploadTarnCustomTour(true, false));
    // The 0 and the 120 are left out, so the dome ends up with 4 followed by 7.
    EXPECT_EQ(dome.CustomTourSlots(), (std::vector<int>{4, 7}));
}

// ---- Connected dome, online view ------------------------------------------------------------------------

TEST_F(OnlineTarn, ScenesStayDisabledUntilReadThenShowTheDomesTitles)
{
    dome.SetText(0x60, 0x2002 + 16 * 1, "Lobby");
    // With this at 0 the online table counts as not read, which is what keeps the scene controls
    // disabled below.
    Online().ScenesRead = 0;
    D2 page(&host, "Display Setting Group 2");
    ASSERT_TRUE(Show(page, D2::kTemplate, host));
    for (UINT id : {IDC_TARN_SCENE_TITLE, IDC_TARN_IN_TOUR_YES, IDC_TARN_IN_TOUR_NO})
        EXPECT_FALSE(IsEnabled(page, id)) << id;
    EXPECT_TRUE(IsEnabled(page, IDC_TARN_SCENE_DOWNLOAD));
    EXPECT_FALSE(IsShown(page, IDC_TARN_SCENE_UPLOAD));
    EXPECT_FALSE(IsShown(page, IDC_TARN_SCENE_TITLE_SELECT));
    PressButton(page, IDC_TARN_SCENE_DOWNLOAD);
    // The press only starts the wait. The test then does the transfer itself and sets ScenesRead
    // before firing the timer, because the page looks at the result when the timer fires.
    EXPECT_EQ(page.PendingTimer(), D2::kScenesTimer);
    // What the worker's operation 5 and the session's end of it do.
    ASSERT_TRUE(CTarnTransfers(image).DownloadTarnPrepositionTitles(true));
    Online().ScenesRead = 1;
    FireTimer(page, D2::kScenesTimer);
    EXPECT_EQ(page.PendingTimer(), 0u);
    MoveSlider(page, IDC_TARN_SCENE, 2);
    EXPECT_EQ(EditText(page, IDC_TARN_SCENE_TITLE), "Lobby");
    EXPECT_TRUE(IsEnabled(page, IDC_TARN_SCENE_TITLE));
    // Once the titles have been read, the download is no longer offered.
    EXPECT_FALSE(IsEnabled(page, IDC_TARN_SCENE_DOWNLOAD));
    SaveShot(Grab(page), "tarn_display2_online_read");
}

TEST_F(OnlineTarn, TheTransferTimerThatFiredIsTheOneThatEnds)
{
    D2 page(&host, "Display Setting Group 2");
    ASSERT_TRUE(Show(page, D2::kTemplate, host));
    // Two transfers are started one after the other, and PendingTimer then names the later one.
    PressButton(page, IDC_TARN_SCENE_DOWNLOAD);
    PressButton(page, IDC_TARN_SECTOR_DOWNLOAD);
    EXPECT_EQ(page.PendingTimer(), D2::kSectorsTimer);
    // The scenes' timer fires first: it ends itself, the sectors' one stays pending.
    FireTimer(page, D2::kScenesTimer);
    EXPECT_EQ(page.PendingTimer(), D2::kSectorsTimer);
    FireTimer(page, D2::kSectorsTimer);
    EXPECT_EQ(page.PendingTimer(), 0u);
}

TEST_F(OnlineTarn, InTourYesWritesOneAndARefusedWriteKeepsTheValueTheDomeHolds)
{
    // The table must count as read or the controls would stay disabled. Scenes 3 and 4 start with
    // opposite values, so each press below is a real change.
    Online().ScenesRead = 1;
    Online().SceneInTour[2] = 0;
    Online().SceneInTour[3] = 1;
    D2 page(&host, "Display Setting Group 2");
    ASSERT_TRUE(Show(page, D2::kTemplate, host));
    MoveSlider(page, IDC_TARN_SCENE, 3);
    PressButton(page, IDC_TARN_IN_TOUR_YES);
    EXPECT_EQ(WritesTo(0x60, 0x200B + 16 * 2), std::vector<int>{1});
    EXPECT_EQ(Online().SceneInTour[2], 1);
    EXPECT_EQ(Checked(page, IDC_TARN_IN_TOUR_YES), 1);

    // Only scene 4's in-tour register, 0x200B + 48 = 0x203B, is refused. Its title register is a
    // different one, so the title written at the end of this test still goes through.
    dome.RefuseRegister(0x60, 0x200B + 16 * 3);
    MoveSlider(page, IDC_TARN_SCENE, 4);
    PressButton(page, IDC_TARN_IN_TOUR_NO);
    // The refused write still counts as sent; what must not change is the value held in the online
    // block and shown on the page.
    EXPECT_EQ(WritesTo(0x60, 0x200B + 16 * 3), std::vector<int>{0});
    EXPECT_EQ(Online().SceneInTour[3], 1) << "the dome still holds 1";
    EXPECT_EQ(Checked(page, IDC_TARN_IN_TOUR_YES), 1);
    EXPECT_EQ(Checked(page, IDC_TARN_IN_TOUR_NO), 0);
    EXPECT_EQ(LinesWith("upload failed."), 1);

    // A title is written at once, on its finished entry.
    EnterText(page, IDC_TARN_SCENE_TITLE, "Stairs");
    // The write has to be finished before the simulated dome's text is read back.
    Settle();
    EXPECT_EQ(dome.Text(0x60, 0x2002 + 16 * 3), "Stairs");
    EXPECT_STREQ(Online().SceneTitle[3], "Stairs");
    EXPECT_EQ(EditText(page, IDC_TARN_SCENE_TITLE), "Stairs");
}

TEST_F(OnlineTarn, TheAvailableListHoldsTheScenesTheDomeHasStored)
{
    Online().ScenesRead = 0;
    // The dome's stored sense is inverted: a register reading 0 is a stored scene.
    for (int i = 0; i < tarn::kScenes; ++i)
        dome.SetValue(0x60, 0x2007 + 16 * i, i == 2 || i == 10 ? 0 : 1);
    // Of the two stored scenes only scene 3 gets a title; scene 11, at index 10, has none and must
    // appear under its number.
    dome.SetText(0x60, 0x2002 + 16 * 2, "Hall");
    D3 page(&host, "Display Setting Group 3");
    ASSERT_TRUE(Show(page, D3::kTemplate, host));
    EXPECT_TRUE(Items(page, IDC_TARN_AVAILABLE_LIST).empty());
    PressButton(page, IDC_TARN_SCENES_DOWNLOAD);
    ASSERT_TRUE(CTarnTransfers(image).DownloadTarnPrepositionTitles(true));
    // Set after the download and before the timer fires, since the list is filled only from a
    // table that counts as read.
    Online().ScenesRead = 1;
    FireTimer(page, D3::kScenesTimer);
    EXPECT_EQ(Items(page, IDC_TARN_AVAILABLE_LIST), (std::vector<std::string>{"Hall", "Scene 11"}));
    SaveShot(Grab(page), "tarn_display3_online");
}

TEST_F(OnlineTarn, ResetEmptiesTheOrderOnlyWhenTheDomeAccepted)
{
    // The accepted pass comes first because the refusal set up in the second pass is not lifted
    // again within this test.
    for (bool refuse : {false, true}) {
        SCOPED_TRACE(refuse ? "refused" : "accepted");
        Online().SceneStored[1] = 1;
        // The same scene twice, so the sizes checked below count entries and not distinct scenes.
        SetTour(Online(), {2, 2});
        if (refuse)
            dome.RefuseRegister(0x60, 0x180);
        D3 page(&host, "Display Setting Group 3");
        ASSERT_TRUE(Show(page, D3::kTemplate, host));
        // The answers are sent straight to the page as the message box would send them: 7 is the
        // Windows value IDNO and 6 is IDYES. The count taken here shows that "No" sends no reset
        // to the dome.
        const int resets = dome.CustomTourResets();
        // "No" changes nothing.
        ::SendMessage(page.m_hWnd, WM_MSGDLG_ANSWER, D3::kResetTag, 7);
        EXPECT_EQ(dome.CustomTourResets(), resets);
        ::SendMessage(page.m_hWnd, WM_MSGDLG_ANSWER, D3::kResetTag, 6);
        Settle();
        EXPECT_EQ(RequestsTo(0x60, 0x180).empty(), false);
        // The order is emptied only on the dome's acceptance; after a refusal the block and the
        // list must both still hold the two entries.
        EXPECT_EQ(Tour(Online()).size(), refuse ? 2u : 0u);
        EXPECT_EQ(Items(page, IDC_TARN_TOUR_LIST).size(), refuse ? 2u : 0u);
    }
}

} // namespace
