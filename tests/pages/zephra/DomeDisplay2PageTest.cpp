// The Zephra dome's second display page with the program's worker thread: the online gating by a
// successful download, item writes and a refused in-tour write, the offline transfer commands'
// messages, edits that mark the configuration, Select boxes that a running transfer cannot
// change, the pending refresh of a page left during a download, and the report markup.
#include "pages/engine/RecordListPage.h"
#include "tests/pages/camplatform/RegisteredPage.h"
#include "tests/pages/zephra/DomeOnlineRig.h"
#include "tests/pages/fixed/PageControls.h"

#include <cstring>

using namespace pagerig;
using pagetests::Checked;
using pagetests::EditText;
using pagetests::EnterText;
using pagetests::ListPosition;

namespace {

// The page's refresh timers of the scene and sector downloads.
constexpr UINT_PTR kSceneRefreshTimer = 200, kSectorRefreshTimer = 201;
// The refresh timer a download left pending (-1: none).
int PendingRefresh(const CRecordListPage& page) { return page.PendingTimer() ? int(page.PendingTimer()) : -1; }

// This executable's device side runs the worker: set before the first fixture is built.
const bool kWithWorker = (domerig::g_startWorker = true);

// Fixture for a dome whose transfers run on a worker thread. Tests fire the page's timers by hand,
// so they decide when the page notices that a transfer started or ended.
class DomeDisplay2 : public domerig::OnlineDome
{
protected:
    void SetUp() override
    {
        domerig::OnlineDome::SetUp();
        // Set after the base set-up, so that nothing done there can replace it.
        image.Online().Identity.ConnectionState = 1;  // connected, as the main dialog records it
    }

    // Returns a reference to the online or offline block, so tests both prepare and check the
    // stored values through it.
    DOME_SETTINGS_STRUCT& Dome(bool online) { return image.SettingsArea(online).Dome; }

    // The modified mark is cleared together with the switch, so later checks see only edits made
    // after it.
    void GoOffline()
    {
        session.SetCurrentViewOnline(false);
        session.SetOfflineModified(false);
    }

    // Passes its own limit instead of WaitPosted's default, because a transfer covers many items.
    // Callers assert the result: going on while the worker runs would check a block that is still
    // being filled.
    bool WaitIdle()
    {
        return WaitPosted([&] { return !session.IsWorkerBusy(); }, 60000);
    }

    std::string Report(CSettingsPage& page)
    {
        CKLTRichViewWnd view;
        page.WriteReport(MakeContext(view));
        return Markup(view);
    }

    // Pumps first, so that answers still waiting in the message queue are recorded before the list
    // is read. The ids keep the order in which the dialogs came.
    std::vector<int> MessageIds()
    {
        Pump();
        std::vector<int> ids;
        for (const MessageDialogRequest& r : RecordedMessageDialogs())
            ids.push_back(int(r.captionId));
        return ids;
    }

    int Writes(int group, int reg)
    {
        int n = 0;
        // The register number is in the first two bytes, high byte first: 0x20 and 0x02 give
        // 0x2002. The size test stands before the indexing so that a short message is skipped.
        for (const auto& r : device.Executed())
            n += r.group == group && r.message.size() >= 3 && ((r.message[0] << 8) | r.message[1]) == reg
                 && r.message[2] == 0x02;
        return n;
    }
};

// ---- Online -----------------------------------------------------------------------------------------

TEST_F(DomeDisplay2, OnlineTheScenesStayDisabledUntilADownloadHasReadThem)
{
    ASSERT_TRUE(kWithWorker);
    // Both marks are cleared before the page is built, so scenes and sectors start out as not yet
    // read.
    Dome(true).ScenesRead = 0;
    Dome(true).SectorsRead = 0;
    const auto pageMade = MakePage("CDomeDisplay2Dlg", &host, "Display Setting Group 2");
    // The reference cast throws if the registry made a page of another class. pageMade owns the
    // page and must outlive the reference.
    auto& page = dynamic_cast<CRecordListPage&>(*pageMade);
    ASSERT_TRUE(Show(page, IDD_DOME_DISPLAY2_PAGE_267, host));
    for (UINT id : {UINT(IDC_ZEPHRA_SCENE_SLIDER), UINT(IDC_ZEPHRA_SCENE_TITLE), UINT(IDC_ZEPHRA_IN_TOUR_YES),
                    UINT(IDC_ZEPHRA_IN_TOUR_NO),
                    UINT(IDC_ZEPHRA_SECTOR_TITLE), UINT(IDC_ZEPHRA_BLANKING)})
        EXPECT_FALSE(IsEnabled(page, id)) << id;
    // The download stays available because it is what opens the other controls. Upload and the
    // Select boxes belong to the offline view.
    EXPECT_TRUE(IsEnabled(page, IDC_ZEPHRA_SCENE_DOWNLOAD));
    EXPECT_FALSE(IsShown(page, IDC_ZEPHRA_SCENE_UPLOAD));
    EXPECT_FALSE(IsShown(page, IDC_ZEPHRA_SCENE_TITLE_SELECT));
    EXPECT_FALSE(IsShown(page, kSelectCaptionId));

    PressButton(page, IDC_ZEPHRA_SCENE_DOWNLOAD);
    EXPECT_TRUE(session.IsWorkerBusy()) << "the download was not requested";
    EXPECT_EQ(PendingRefresh(page), int(kSceneRefreshTimer));
    // The press alone does not disable the buttons; the page learns of the busy worker at this
    // poll tick.
    FireTimer(page, kPageWorkerTimer);
    EXPECT_FALSE(IsEnabled(page, IDC_ZEPHRA_SCENE_DOWNLOAD)) << "the transfer buttons wait for the worker";
    ASSERT_TRUE(WaitIdle());
    // An ASSERT, because everything below depends on the download having succeeded, not merely
    // ended.
    ASSERT_EQ(Dome(true).ScenesRead, 1);
    // The refresh tick must end the pending refresh. The control states are checked after the
    // worker poll that follows, when both ticks have been handled.
    FireTimer(page, kSceneRefreshTimer);
    EXPECT_EQ(PendingRefresh(page), -1);
    FireTimer(page, kPageWorkerTimer);
    EXPECT_TRUE(IsEnabled(page, IDC_ZEPHRA_SCENE_TITLE));
    EXPECT_TRUE(IsEnabled(page, IDC_ZEPHRA_IN_TOUR_YES));
    // Once the scenes are read their download is closed, while the sectors' own download is still
    // open. The two groups are gated separately.
    EXPECT_FALSE(IsEnabled(page, IDC_ZEPHRA_SCENE_DOWNLOAD));
    EXPECT_EQ(EditText(page, IDC_ZEPHRA_SCENE_TITLE), "Scene 1");
    EXPECT_FALSE(IsEnabled(page, IDC_ZEPHRA_SECTOR_TITLE)) << "the sectors wait for their own download";
    EXPECT_TRUE(IsEnabled(page, IDC_ZEPHRA_SECTOR_DOWNLOAD));
    SaveShot(Grab(page), "dome_display2_online");
}

TEST_F(DomeDisplay2, OnlineATitleIsWrittenOnceWhenFinishedAndARefusedInTourShowsTheOldValue)
{
    Dome(true).ScenesRead = 1;
    // Arrays count from 0 and the slider from 1, so index 1 is scene 2, used for the refusal
    // below.
    Dome(true).SceneInTour[1] = 1;
    const auto pageMade = MakePage("CDomeDisplay2Dlg", &host, "Display Setting Group 2");
    auto& page = dynamic_cast<CRecordListPage&>(*pageMade);
    ASSERT_TRUE(Show(page, IDD_DOME_DISPLAY2_PAGE_267, host));
    // A baseline, so that title writes made before the edit do not count.
    const int before = Writes(0x60, 0x2002);
    EnterText(page, IDC_ZEPHRA_SCENE_TITLE, "GATE$2");
    // The dome may log the write after the step has its answer.
    EXPECT_TRUE(WaitPosted([&] { return Writes(0x60, 0x2002) >= before + 1; }));
    EXPECT_STREQ(Dome(true).SceneTitle[0], "GATE$2");

    PressButton(page, IDC_ZEPHRA_IN_TOUR_YES);
    EXPECT_TRUE(WaitPosted([&] { return Word(0x60, 0x200B) == 1; }));
    // Counted again after the in-tour write, so a title sent a second time by that later step
    // would show up here.
    EXPECT_EQ(Writes(0x60, 0x2002), before + 1) << "the title went out once";
    EXPECT_EQ(Dome(true).SceneInTour[0], 1);
    EXPECT_EQ(Checked(page, IDC_ZEPHRA_IN_TOUR_YES), 1);

    // Scene 2 is in the tour; the dome refuses to take it out.
    MoveSlider(page, IDC_ZEPHRA_SCENE_SLIDER, 2);
    // Scenes lie 16 registers apart: scene 1's in-tour item is 0x200B, scene 2's is 0x201B. Only
    // scene 2 is refused, so the earlier write to scene 1 is unaffected.
    Refuse(0x60, 0x200B + 16);
    PressButton(page, IDC_ZEPHRA_IN_TOUR_NO);
    EXPECT_EQ(Dome(true).SceneInTour[1], 1) << "the dome still holds 1";
    // Both buttons are checked, since the press had already chosen No and the page must move the
    // choice back.
    EXPECT_EQ(Checked(page, IDC_ZEPHRA_IN_TOUR_YES), 1);
    EXPECT_EQ(Checked(page, IDC_ZEPHRA_IN_TOUR_NO), 0);
    EXPECT_FALSE(session.IsOfflineModified());
}

// ---- Offline ----------------------------------------------------------------------------------------

TEST_F(DomeDisplay2, OfflineWithNothingSelectedTheCommandsAnswerAndStartNothing)
{
    GoOffline();
    // With both views on the same footing, the empty selection is what the commands have to
    // answer.
    ASSERT_TRUE(session.OnlineMatchesOffline());
    BYTE* flags = image.SelectFlags(false);
    // Clears two flags for each scene, title and in-tour, and the next line does the same for the
    // sectors. One flag left set would give a transfer something to do.
    std::memset(flags + dome::ElSceneTitle, 0, dome::kScenes * 2);
    std::memset(flags + dome::ElSectorTitle, 0, dome::kSectors * 2);
    const auto pageMade = MakePage("CDomeDisplay2Dlg", &host, "Display Setting Group 2");
    auto& page = dynamic_cast<CRecordListPage&>(*pageMade);
    ASSERT_TRUE(Show(page, IDD_DOME_DISPLAY2_PAGE_267, host));
    EXPECT_TRUE(IsShown(page, IDC_ZEPHRA_SCENE_UPLOAD));
    EXPECT_TRUE(IsShown(page, IDC_ZEPHRA_IN_TOUR_SELECT));
    ClearRecordedMessageDialogs();
    // Taken after Show, so requests made while the page was opening do not disturb the comparison
    // at the end.
    const size_t requests = device.Executed().size();
    for (UINT id : {UINT(IDC_ZEPHRA_SCENE_UPLOAD), UINT(IDC_ZEPHRA_SCENE_DOWNLOAD), UINT(IDC_ZEPHRA_SECTOR_UPLOAD),
                    UINT(IDC_ZEPHRA_SECTOR_DOWNLOAD)}) {
        PressButton(page, id);
        EXPECT_FALSE(session.IsWorkerBusy()) << id;
    }
    // Each button has its own message, in the order pressed: scene upload 821, scene download 822,
    // sector upload 823, sector download 824.
    EXPECT_EQ(MessageIds(), (std::vector<int>{821, 822, 823, 824}));
    EXPECT_EQ(device.Executed().size(), requests);
    EXPECT_EQ(PendingRefresh(page), -1);
    EXPECT_FALSE(session.IsOfflineModified()) << "a command is no edit";
}

TEST_F(DomeDisplay2, OfflineEditsMarkTheConfigurationAndAreStoredAsCodePageBytes)
{
    GoOffline();
    const auto pageMade = MakePage("CDomeDisplay2Dlg", &host, "Display Setting Group 2");
    auto& page = dynamic_cast<CRecordListPage&>(*pageMade);
    ASSERT_TRUE(Show(page, IDD_DOME_DISPLAY2_PAGE_267, host));
    // Slider position 5 is index 4 in the arrays, which is why the checks below use SceneTitle[4]
    // and SceneInTour[4].
    MoveSlider(page, IDC_ZEPHRA_SCENE_SLIDER, 5);
    EXPECT_FALSE(session.IsOfflineModified()) << "choosing a scene is no edit";
    // The edit box takes UTF-8 and the block holds single Windows-1252 bytes: C3 A9 becomes E9,
    // and E2 82 AC becomes 80.
    EnterText(page, IDC_ZEPHRA_SCENE_TITLE, "Caf\xC3\xA9 \xE2\x82\xAC");  // "Café €"
    EXPECT_TRUE(session.IsOfflineModified());
    EXPECT_STREQ(Dome(false).SceneTitle[4], "Caf\xE9 \x80");
    // The mark is cleared between edits, so that title, blanking and in-tour each have to set it
    // on their own.
    session.SetOfflineModified(false);
    MoveSlider(page, IDC_ZEPHRA_SECTOR_SLIDER, 16);
    ChooseListItem(page, IDC_ZEPHRA_BLANKING, 1);
    EXPECT_EQ(Dome(false).SectorBlanking[15], 1);
    EXPECT_TRUE(session.IsOfflineModified());
    session.SetOfflineModified(false);
    // The sector slider was moved in between, but the in-tour button still acts on scene 5.
    PressButton(page, IDC_ZEPHRA_IN_TOUR_YES);
    EXPECT_EQ(Dome(false).SceneInTour[4], 1);
    EXPECT_TRUE(session.IsOfflineModified());
    BYTE* flags = image.SelectFlags(false);
    // Cleared first, so that one press has to set it. The flag's index is the item's base plus the
    // scene's index.
    flags[dome::ElSceneInTour + 4] = 0;
    PressButton(page, IDC_ZEPHRA_IN_TOUR_SELECT);
    EXPECT_EQ(flags[dome::ElSceneInTour + 4], 1);
    // Scene 1's title is shown as the field holds it.
    MoveSlider(page, IDC_ZEPHRA_SCENE_SLIDER, 5);
    // Reading goes through the reverse conversion, so the same UTF-8 text comes back from the
    // stored bytes.
    EXPECT_EQ(EditText(page, IDC_ZEPHRA_SCENE_TITLE), "Caf\xC3\xA9 \xE2\x82\xAC");
    SaveShot(Grab(page), "dome_display2_offline");
}

TEST_F(DomeDisplay2, OfflineABoxTickedDuringAnUploadChangesNothingSent)
{
    GoOffline();
    BYTE* flags = image.SelectFlags(false);
    // All scene flags are cleared before one is set, so the upload has exactly one scene item to
    // send.
    std::memset(flags + dome::ElSceneTitle, 0, dome::kScenes * 2);
    flags[dome::ElSceneTitle] = 1;  // scene 1's title only
    const auto pageMade = MakePage("CDomeDisplay2Dlg", &host, "Display Setting Group 2");
    auto& page = dynamic_cast<CRecordListPage&>(*pageMade);
    ASSERT_TRUE(Show(page, IDD_DOME_DISPLAY2_PAGE_267, host));
    // The page shows scene 3 while scene 1 is uploaded, so the late edits aim at an item outside
    // the selection.
    MoveSlider(page, IDC_ZEPHRA_SCENE_SLIDER, 3);
    PressButton(page, IDC_ZEPHRA_SCENE_UPLOAD);
    // Must hold before the clicks below; with an idle worker they would be ordinary edits and
    // would be accepted.
    ASSERT_TRUE(session.IsWorkerBusy());
    // A click that reaches the page before the poll disabled the boxes changes nothing.
    PressButton(page, IDC_ZEPHRA_IN_TOUR_SELECT);
    EnterText(page, IDC_ZEPHRA_SCENE_TITLE, "LATE");
    EXPECT_EQ(flags[dome::ElSceneInTour + 2], 0);
    EXPECT_STRNE(Dome(false).SceneTitle[2], "LATE");
    // Only this tick disables the controls. Until then the page itself has to turn edits away, as
    // checked above.
    FireTimer(page, kPageWorkerTimer);
    for (UINT id : {UINT(IDC_ZEPHRA_IN_TOUR_SELECT), UINT(IDC_ZEPHRA_SCENE_TITLE), UINT(IDC_ZEPHRA_SCENE_SLIDER),
                    UINT(IDC_ZEPHRA_BLANKING), UINT(IDC_ZEPHRA_SCENE_UPLOAD)})
        EXPECT_FALSE(IsEnabled(page, id)) << id;
    ASSERT_TRUE(WaitIdle());
    // The poll after the transfer opens the controls and fills them from the block again, which
    // removes the typed "LATE" from the box.
    FireTimer(page, kPageWorkerTimer);
    EXPECT_TRUE(IsEnabled(page, IDC_ZEPHRA_IN_TOUR_SELECT));
    EXPECT_EQ(Checked(page, IDC_ZEPHRA_IN_TOUR_SELECT), 0) << "the page shows the flag as it stayed";
    EXPECT_EQ(EditText(page, IDC_ZEPHRA_SCENE_TITLE), "") << "and the title the block holds";
    EXPECT_TRUE(WaitPosted([&] { return Writes(0x60, 0x2002) == 1; }));
    // Scene 3's title is at 0x2002 + 32 = 0x2022, two steps of 16 after scene 1's. A write there
    // would mean the late tick had reached the transfer.
    EXPECT_EQ(Writes(0x60, 0x2002 + 16 * 2), 0) << "scene 3 was not selected";
}

TEST_F(DomeDisplay2, APageLeftDuringADownloadRefreshesOnceWhenShownAgain)
{
    Dome(true).ScenesRead = 0;
    const auto pageMade = MakePage("CDomeDisplay2Dlg", &host, "Display Setting Group 2");
    auto& page = dynamic_cast<CRecordListPage&>(*pageMade);
    ASSERT_TRUE(Show(page, IDD_DOME_DISPLAY2_PAGE_267, host));
    PressButton(page, IDC_ZEPHRA_SCENE_DOWNLOAD);
    // The window goes before the refresh timer has ticked, but the page object lives on and has to
    // remember the refresh.
    page.DestroyWindow();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(PendingRefresh(page), int(kSceneRefreshTimer));
    // The same object is shown again, so the remembered refresh can run now that the worker is
    // idle.
    ASSERT_TRUE(Show(page, IDD_DOME_DISPLAY2_PAGE_267, host));
    FireTimer(page, kSceneRefreshTimer);
    EXPECT_EQ(PendingRefresh(page), -1);
    EXPECT_EQ(EditText(page, IDC_ZEPHRA_SCENE_TITLE), "Scene 1");
    EXPECT_TRUE(IsEnabled(page, IDC_ZEPHRA_SCENE_TITLE));
    // Shown once more: nothing is pending any more.
    page.DestroyWindow();
    // A second showing tells a refresh that was finished from one that would start anew each time
    // the page opens.
    ASSERT_TRUE(Show(page, IDD_DOME_DISPLAY2_PAGE_267, host));
    EXPECT_EQ(PendingRefresh(page), -1);
}

TEST_F(DomeDisplay2, ScenesThenSectorsEachRefreshTimerEndsWithItsOwnTick)
{
    Dome(true).ScenesRead = 0;
    Dome(true).SectorsRead = 0;
    const auto pageMade = MakePage("CDomeDisplay2Dlg", &host, "Display Setting Group 2");
    auto& page = dynamic_cast<CRecordListPage&>(*pageMade);
    ASSERT_TRUE(Show(page, IDD_DOME_DISPLAY2_PAGE_267, host));
    PressButton(page, IDC_ZEPHRA_SCENE_DOWNLOAD);
    // The scenes must be finished before the sectors are requested, since a busy worker keeps the
    // page from starting another transfer.
    ASSERT_TRUE(WaitIdle());
    // The sectors are asked for before the scenes' timer has ticked.
    PressButton(page, IDC_ZEPHRA_SECTOR_DOWNLOAD);
    // The pending timer is a single value, and the later request replaces the scenes' 200 with
    // 201.
    EXPECT_EQ(PendingRefresh(page), int(kSectorRefreshTimer));
    FireTimer(page, kSceneRefreshTimer);  // the worker still reads the sectors: no refresh
    ASSERT_TRUE(WaitIdle());
    // Now the worker is idle, so this late scene tick does its refresh. It must not clear 201, or
    // the sectors would never be refreshed.
    FireTimer(page, kSceneRefreshTimer);
    EXPECT_EQ(PendingRefresh(page), int(kSectorRefreshTimer)) << "the sectors' refresh is still due";
    FireTimer(page, kSectorRefreshTimer);
    EXPECT_EQ(PendingRefresh(page), -1);
    EXPECT_TRUE(IsEnabled(page, IDC_ZEPHRA_SCENE_TITLE));
    EXPECT_TRUE(IsEnabled(page, IDC_ZEPHRA_SECTOR_TITLE));
}

// ---- Report -----------------------------------------------------------------------------------------

TEST_F(DomeDisplay2, ReportListsEveryItemWithTitlesEscaped)
{
    GoOffline();
    DOME_SETTINGS_STRUCT& d = Dome(false);
    // All items are cleared first, so every line of the report is known except scene 1 and sector
    // 16, which are set below.
    std::memset(d.SceneTitle, 0, sizeof d.SceneTitle);
    std::memset(d.SectorTitle, 0, sizeof d.SectorTitle);
    std::fill(std::begin(d.SceneInTour), std::end(d.SceneInTour), 0);
    std::fill(std::begin(d.SectorBlanking), std::end(d.SectorBlanking), 0);
    std::strcpy(d.SceneTitle[0], "GATE$2");
    d.SceneInTour[0] = 1;
    std::strcpy(d.SectorTitle[15], "Yard$");
    d.SectorBlanking[15] = 1;
    const auto pageMade = MakePage("CDomeDisplay2Dlg", &host, "Display Setting Group 2");
    auto& page = dynamic_cast<CRecordListPage&>(*pageMade);
    // A dollar sign starts a markup code, so one inside a title is doubled: "GATE$2" is expected
    // as "GATE$$2". In-tour 1 is reported as string 787.
    std::string expected =
        "$K(2)$T(50, 540, 550)$n$n$U$r(112)$al$u$n$T(50, 540, 550)$T(85, 700, 710)"
        "$r(308)$n$T(125,327,330,630,830)$K(3)$U$r(309)$t$r(310)$t$r(311)$al$u$n"
        "1$tGATE$$2$t$r(787)$n";
    // Scenes 2 to 99 are empty but still listed. The empty title leaves two tabs side by side, and
    // in-tour 0 is string 788.
    for (int n = 2; n <= 99; ++n)
        expected += std::to_string(n) + "$t$t$r(788)$n";
    expected += "$k$K(2)$T(85, 700, 710)$r(312)$n$T(125,327,330,630,830)$K(3)$U$r(313)$t$r(314)$t$r(315)$al$u$n";
    // Sectors 1 to 15 have blanking 0, reported as string 317. Sector 16 follows separately with
    // blanking 1 as string 316, and its title ends in a doubled dollar sign.
    for (int n = 1; n <= 15; ++n)
        expected += std::to_string(n) + "$t$t$r(317)$n";
    expected += "16$tYard$$$t$r(316)$n$k";
    EXPECT_EQ(Report(page), expected);
}

} // namespace
