// The Calyx miscellaneous pages (ordinary and Plexa set, and the Plexa page as the "Defaults" page
// of types 8, 9 and 10): the pairs and their one wording for page and report, the optional heater,
// the camera buttons gated by the key their steps use, the restore with its question offline and
// online, the restore-only layout, the report markup; offline and against the simulated Calyx
// over RS-232.
#include "pages/calyx/CalyxMiscPage.h"
#include "session/MainDialogLink.h"
#include "tests/pages/calyx/CalyxRigs.h"
#include "tests/pages/fixed/PageControls.h"
#include "tests/pages/fixed/PageRig.h"
#include "ui-klt/dialogs/MsgDlg.h"

#include <array>
#include <cstring>
#include <tuple>

using namespace pagerig;
using namespace pagetests;
using calyxrig::OfflineCalyx;
using calyxrig::OnlineCalyx;
using Misc = CCalyxMiscDlg;
using PlexaMisc = CCalyxPlexaMiscDlg;

namespace {

// These are the Windows values IDYES and IDNO, which the tests send as the answer to the restore
// question.
constexpr int kYes = 6;
constexpr int kNo = 7;
constexpr int kClosed = 2;  // IDCANCEL: the question closed without a button

// This opens the section: its title, then the line tabs and the value tabs. The expected setting
// lines go between it and kTail.
const std::string kHead = "$n$n$U$r(2351)$al$u$n$T(50, 540, 550)$T(85, 700, 710)";
// The line tabs are set again, then $k ends the two-column block.
const std::string kTail = "$T(50, 540, 550)$k";

// What the main dialog was asked to do: the downloads it began.
class MainDialogLink : public IMainDialogLink
{
public:
    // The link reports itself ready so that a page can begin its download through it.
    bool IsReady() const override { return true; }
    // The arguments are kept in call order as {reload, quiet, all}, so a test can compare both the
    // number of downloads and how each was asked for.
    void BeginDownload(int reload, int quiet, int all) override { downloads.push_back({reload, quiet, all}); }
    void EnableButtons(bool, bool) override {}
    void ShowPage(int) override {}
    std::vector<std::array<int, 3>> downloads;
};

// ---- Offline ----------------------------------------------------------------------------------------------

TEST_F(OfflineCalyx, MiscPairsShowAValueOfNoButtonAsNeitherAndTheReportSaysItsNumber)
{
    Block().OSDFeedback = 2;  // from a file: not one of the two values
    Block().ButtonsMode = 0;
    Block().Heater = 1;
    Misc page(&host, "Miscellaneous");
    ASSERT_TRUE(Show(page, Misc::kTemplate, host));
    // The third member is the stored value the pair should show: 1 checks the first button, 0 the
    // second, and -1 stands for a value that checks neither.
    const std::tuple<UINT, UINT, int> pairs[] = {
        {IDC_CALYX_MISC_FEEDBACK_ON, IDC_CALYX_MISC_FEEDBACK_OFF, -1},
         {IDC_CALYX_MISC_BUTTONS_ON, IDC_CALYX_MISC_BUTTONS_OFF, 0},
        {IDC_CALYX_HEATER_AUTO, IDC_CALYX_MISC_HEATER_OFF, 1}};
    for (const auto& [first, second, firstChecked] : pairs) {
        EXPECT_EQ(Checked(page, first), firstChecked == 1 ? 1 : 0) << first;
        EXPECT_EQ(Checked(page, second), firstChecked == 0 ? 1 : 0) << second;
        // A pair with neither button checked must still be usable, so that a valid value can be
        // chosen.
        EXPECT_TRUE(IsEnabled(page, first));
    }
    for (UINT id : {UINT(IDC_CALYX_MISC_FEEDBACK_SELECT), UINT(IDC_CALYX_MISC_BUTTONS_SELECT),
                    UINT(IDC_CALYX_MISC_HEATER_SELECT),
                    UINT(kSelectCaptionId), UINT(IDC_CALYX_MISC_RESTORE)})
        EXPECT_TRUE(IsShown(page, id)) << id;
    // Feedback 2 has no wording and appears as its number. Buttons mode 0 gives text 2228 and
    // heater 1 gives text 2353.
    EXPECT_EQ(Report(page), kHead + "$r(2225)$t2$n$r(2226)$t$r(2228)$n$r(2352)$t$r(2353)$n" + kTail);
    // Showing the page and writing its report must leave an unknown value alone and must not count
    // as an edit.
    EXPECT_FALSE(session.IsOfflineModified());
    SaveShot(Grab(page), "calyx_misc_offline");
}

TEST_F(OfflineCalyx, MiscHeaterChangeIsStoredAndMarksTheConfigurationModifiedAndItsBoxSetsItsFlag)
{
    Block().Heater = 1;
    // Starting from all zeros lets the loop below detect a flag set at the wrong index.
    std::memset(Flags(), 0, CalyxSelect::Last + 1);
    Misc page(&host, "Miscellaneous");
    ASSERT_TRUE(Show(page, Misc::kTemplate, host));
    PressButton(page, IDC_CALYX_MISC_HEATER_OFF);
    EXPECT_EQ(Block().Heater, 0);
    EXPECT_EQ(Checked(page, IDC_CALYX_MISC_HEATER_OFF), 1);
    EXPECT_EQ(Checked(page, IDC_CALYX_HEATER_AUTO), 0);
    EXPECT_TRUE(session.IsOfflineModified());

    // The heater change has already set the mark. Clearing it shows that pressing the selection
    // box sets it without help.
    session.SetOfflineModified(false);
    PressButton(page, IDC_CALYX_MISC_HEATER_SELECT);
    EXPECT_TRUE(session.IsOfflineModified());
    // Every flag is checked, not just the heater's, so a box wired to another setting's flag would
    // be noticed.
    for (int i = 0; i <= CalyxSelect::Last; ++i)
        EXPECT_EQ(Flags()[i], i == CalyxSelect::Heater ? 1 : 0) << "flag " << i;
    // The box toggles: a second press returns the flag to 0.
    PressButton(page, IDC_CALYX_MISC_HEATER_SELECT);
    EXPECT_EQ(Flags()[CalyxSelect::Heater], 0);

    // In these pairs the first button stores 1 and the second stores 0.
    PressButton(page, IDC_CALYX_MISC_FEEDBACK_ON);
    PressButton(page, IDC_CALYX_MISC_BUTTONS_OFF);
    EXPECT_EQ(Block().OSDFeedback, 1);
    EXPECT_EQ(Block().ButtonsMode, 0);
}

TEST_F(OfflineCalyx, MiscSettingsTheModelLacks)
{
    // All three settings hold a value with a wording, so a line absent from the report is absent
    // because of the model row.
    Block().OSDFeedback = 1;
    Block().ButtonsMode = 1;
    Block().Heater = 1;
    struct Case
    {
        const char* rows;
        // The two settings are withheld differently: camera buttons are disabled in place, while
        // the heater's caption, buttons and selection box are hidden. In both cases the report
        // drops the line.
        bool buttonsEnabled, heaterShown;
        std::string lines;
    };
    const Case cases[] = {
        // No camera buttons: the key the buttons' steps gate on.
        {"INSERT INTO TCalyx VALUES ('ButtonsMode', 0, 0, 1, 0);", false, true,
         "$r(2225)$t$r(859)$n$r(2352)$t$r(2353)$n"},
        // A row under the other spelling decides nothing.
        {"INSERT INTO TCalyx VALUES ('ButtonMode', 0, 0, 1, 0);", true, true,
         "$r(2225)$t$r(859)$n$r(2226)$t$r(2227)$n$r(2352)$t$r(2353)$n"},
        // No heater: the whole row goes.
        {"INSERT INTO TCalyx VALUES ('Heater', 0, 0, 1, 0);", true, false, "$r(2225)$t$r(859)$n$r(2226)$t$r(2227)$n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        // The rows have to be in place before the page is made, since each case is judged on a
        // newly shown page.
        UseModelRows(c.rows);
        Misc page(&host, "Miscellaneous");
        ASSERT_TRUE(Show(page, Misc::kTemplate, host));
        EXPECT_EQ(IsEnabled(page, IDC_CALYX_MISC_BUTTONS_ON), c.buttonsEnabled);
        EXPECT_EQ(IsEnabled(page, IDC_CALYX_MISC_BUTTONS_OFF), c.buttonsEnabled);
        EXPECT_EQ(IsEnabled(page, IDC_CALYX_MISC_BUTTONS_SELECT), c.buttonsEnabled);
        for (UINT id : {IDC_CALYX_MISC_HEATER_CAPTION, IDC_CALYX_HEATER_AUTO, IDC_CALYX_MISC_HEATER_OFF,
            IDC_CALYX_MISC_HEATER_SELECT})
            EXPECT_EQ(IsShown(page, id), c.heaterShown) << id;
        EXPECT_TRUE(IsShown(page, IDC_CALYX_MISC_FEEDBACK_ON));
        // The whole report is compared, so a line that should have gone or an extra one fails the
        // case.
        EXPECT_EQ(Report(page), kHead + c.lines + kTail);
        if (!c.heaterShown)
            SaveShot(Grab(page), "calyx_misc_no_heater");
    }
}

TEST_F(OfflineCalyx, PlexaMiscShowsOnlyItsRestoreButtonAndReportsItsSettings)
{
    SetOffline("KRM134X");
    Block().OSDFeedback = 0;
    // A buttons mode of 3 matches neither wording and is reported as "3".
    Block().ButtonsMode = 3;
    Block().Heater = 1;
    PlexaMisc page(&host, "Miscellaneous");
    ASSERT_TRUE(Show(page, PlexaMisc::kTemplate, host));
    EXPECT_TRUE(IsShown(page, IDC_CALYX_PLEXA_MISC_RESTORE));
    // The list's type is spelled out so that control constants of differing types all convert to
    // UINT.
    for (UINT id : std::initializer_list<UINT>{IDC_CALYX_PLEXA_MISC_FEEDBACK_CAPTION, IDC_CALYX_PLEXA_MISC_FEEDBACK_ON,
                    IDC_CALYX_PLEXA_MISC_FEEDBACK_OFF,
                    IDC_CALYX_PLEXA_MISC_FEEDBACK_SELECT, IDC_CALYX_PLEXA_MISC_BUTTONS_CAPTION,
                        IDC_CALYX_PLEXA_MISC_BUTTONS_ON,
                    IDC_CALYX_PLEXA_MISC_BUTTONS_OFF, IDC_CALYX_PLEXA_MISC_BUTTONS_SELECT,
                        IDC_CALYX_PLEXA_MISC_HEATER_CAPTION, IDC_CALYX_HEATER_ON,
                    IDC_CALYX_PLEXA_MISC_HEATER_OFF, IDC_CALYX_PLEXA_MISC_HEATER_SELECT, UINT(kSelectCaptionId)})
        EXPECT_FALSE(IsShown(page, id)) << id;
    // Both rectangles are in screen coordinates, and a hidden button still has one, so the
    // positions can be compared directly.
    CRect restore, authored;
    ::GetWindowRect(::GetDlgItem(page.m_hWnd, IDC_CALYX_PLEXA_MISC_RESTORE), &restore);
    ::GetWindowRect(::GetDlgItem(page.m_hWnd, IDC_CALYX_PLEXA_MISC_FEEDBACK_ON), &authored);
    EXPECT_NE(restore.TopLeft(), authored.TopLeft()) << "type 4: the button stays where it is authored";
    // The settings are reported although their controls are hidden. Heater 1 reads as text 2359
    // here, where the ordinary page uses 2353.
    EXPECT_EQ(Report(page), kHead + "$r(2225)$t$r(860)$n$r(2226)$t3$n$r(2352)$t$r(2359)$n" + kTail);
}

TEST_F(OfflineCalyx, PlexaMiscOnTheDefaultsPagesOfTypes8To10ServesOnlyTheRestore)
{
    for (int type : {8, 9, 10}) {
        SCOPED_TRACE(type);
        // Type and model are set directly on the offline identity, and before the page is made, so
        // that its layout is chosen for them.
        session.Identity(false).deviceType = type;
        session.Identity(false).model = type == 8 ? "KRM0600" : "KRM0620";
        PlexaMisc page(&host, "Defaults");
        ASSERT_TRUE(Show(page, PlexaMisc::kTemplate, host));
        EXPECT_TRUE(IsShown(page, IDC_CALYX_PLEXA_MISC_RESTORE));
        EXPECT_TRUE(IsEnabled(page, IDC_CALYX_PLEXA_MISC_RESTORE));
        EXPECT_FALSE(IsShown(page, IDC_CALYX_PLEXA_MISC_FEEDBACK_ON));
        EXPECT_FALSE(IsShown(page, kSelectCaptionId));
        // The same comparison as for type 4, with the opposite result: here the restore button has
        // been moved onto the hidden On button.
        CRect restore, authored;
        ::GetWindowRect(::GetDlgItem(page.m_hWnd, IDC_CALYX_PLEXA_MISC_RESTORE), &restore);
        ::GetWindowRect(::GetDlgItem(page.m_hWnd, IDC_CALYX_PLEXA_MISC_FEEDBACK_ON), &authored);
        EXPECT_EQ(restore.TopLeft(), authored.TopLeft()) << "in the feedback's On button's place";
        // There is no section head and no setting line, but the closing markup is still written.
        EXPECT_EQ(Report(page), kTail) << "the page only closes the two-column block";
        if (type == 9)
            SaveShot(Grab(page), "calyx_plexa_misc_defaults_type9");
    }
}

TEST_F(OfflineCalyx, MiscRestoreButtonIsDisabledWhileTheWorkerRunsALongOperation)
{
    Misc page(&host, "Miscellaneous");
    ASSERT_TRUE(Show(page, Misc::kTemplate, host));
    EXPECT_TRUE(IsEnabled(page, IDC_CALYX_MISC_RESTORE));
    session.SetWorkerBusy(true);
    // The page takes up a change of the busy state on this timer, so the test fires it after
    // setting the state and again after clearing it.
    FireTimer(page, kPageWorkerTimer);
    EXPECT_FALSE(IsEnabled(page, IDC_CALYX_MISC_RESTORE));
    session.SetWorkerBusy(false);
    FireTimer(page, kPageWorkerTimer);
    EXPECT_TRUE(IsEnabled(page, IDC_CALYX_MISC_RESTORE));
}

// ---- Online (and the offline restore with status lines) ---------------------------------------------------

TEST_F(OnlineCalyx, MiscOfflineRestoreAsksThenFillsTheDefaultsAndSaysSoOnlyWhenApplied)
{
    // The online rig is used for its recorded status lines. From here the page works on the
    // offline configuration, which is Block(false).
    session.SetCurrentViewOnline(false);
    session.SetOfflineModified(false);
    // The values are chosen to be recognisable, so that an untouched block can be told from a
    // restored one.
    Block(false).OSDFeedback = 7;
    Block(false).ALCLevel = 9;
    Misc page(&host, "Miscellaneous");
    ASSERT_TRUE(Show(page, Misc::kTemplate, host));
    ClearRecordedMessageDialogs();
    // Pressing the button only asks. The restore itself waits for a separate WM_MSGDLG_ANSWER
    // message carrying the page's tag, which the test sends itself.
    PressButton(page, IDC_CALYX_MISC_RESTORE);
    const auto asked = RecordedMessageDialogs();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].captionId, 810u);
    EXPECT_EQ(asked[0].callerTag, Misc::kRestoreTag);
    EXPECT_EQ(asked[0].buttons, 4);
    EXPECT_FALSE(session.IsOfflineModified()) << "asking changes nothing";

    // Lines recorded so far are dropped, so the success text searched for below can come only from
    // the answers.
    lines.clear();
    for (int answer : {kNo, kClosed}) {
        ::SendMessage(page.m_hWnd, WM_MSGDLG_ANSWER, Misc::kRestoreTag, answer);
        EXPECT_EQ(Block(false).OSDFeedback, 7);
    }
    // A running transfer refuses the defaults: no success is said.
    session.SetWorkerBusy(true);
    ::SendMessage(page.m_hWnd, WM_MSGDLG_ANSWER, Misc::kRestoreTag, kYes);
    // The worker is released before the next Yes, which must then succeed where this one was
    // refused.
    session.SetWorkerBusy(false);
    EXPECT_EQ(Block(false).OSDFeedback, 7);
    EXPECT_FALSE(AnyLineContains("Default values are reset successfully!"));
    EXPECT_FALSE(session.IsOfflineModified());

    ::SendMessage(page.m_hWnd, WM_MSGDLG_ANSWER, Misc::kRestoreTag, kYes);
    // The offline block is copied before the next call fills the online one.
    const CALYX_SETTINGS_STRUCT restored = Block(false);
    image.SetDefaults(true);  // the online camera is the same model: its defaults, to compare with
    EXPECT_EQ(restored.OSDFeedback, Block(true).OSDFeedback);
    EXPECT_EQ(restored.ALCLevel, Block(true).ALCLevel);
    // Equality with the online defaults would prove little if the default happened to be 7, so the
    // change itself is checked too.
    EXPECT_NE(restored.OSDFeedback, 7);
    EXPECT_TRUE(session.IsOfflineModified());
    EXPECT_TRUE(AnyLineContains("Default values are reset successfully!"));
    EXPECT_TRUE(device.Executed().empty() || RequestsTo(0x20, 0x170).empty()) << "offline sends nothing";
}

TEST_F(OnlineCalyx, MiscPairsWriteTheirRegistersAndEveryShowingReadsThemBack)
{
    // The three registers belong, in order, to the feedback, the camera buttons and the heater.
    // Buttons start at 1 and the others at 0, so a pair reading its neighbour's register is likely
    // to show.
    camera.SetValue(0x20, 0x194, 0);
    camera.SetValue(0x20, 0x192, 1);
    camera.SetValue(0x40, 0x230, 0);
    Misc page(&host, "Miscellaneous");
    ASSERT_TRUE(Show(page, Misc::kTemplate, host));
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(Checked(page, IDC_CALYX_MISC_FEEDBACK_OFF), 1);
    EXPECT_EQ(Checked(page, IDC_CALYX_MISC_BUTTONS_ON), 1);
    EXPECT_EQ(Checked(page, IDC_CALYX_MISC_HEATER_OFF), 1);
    // The selection boxes and their caption go away online, but the restore button stays.
    for (UINT id : {UINT(IDC_CALYX_MISC_FEEDBACK_SELECT), UINT(IDC_CALYX_MISC_BUTTONS_SELECT),
                    UINT(IDC_CALYX_MISC_HEATER_SELECT),
                    UINT(kSelectCaptionId)})
        EXPECT_FALSE(IsShown(page, id)) << id;
    EXPECT_TRUE(IsShown(page, IDC_CALYX_MISC_RESTORE));

    PressButton(page, IDC_CALYX_MISC_FEEDBACK_ON);
    // The list must hold exactly one word, so a repeated write would fail as well as a wrong
    // value.
    EXPECT_EQ(WordsWritten(0x20, 0x194), std::vector<int>{1});
    EXPECT_EQ(Block().OSDFeedback, 1);
    PressButton(page, IDC_CALYX_HEATER_AUTO);
    EXPECT_EQ(WordsWritten(0x40, 0x230), std::vector<int>{1});
    EXPECT_EQ(Block().Heater, 1);
    PressButton(page, IDC_CALYX_MISC_BUTTONS_OFF);
    EXPECT_EQ(WordsWritten(0x20, 0x192), std::vector<int>{0});

    // A refused write keeps the old value and the re-read shows the camera's.
    faults.SetError(0x40, 0x230, 33);
    PressButton(page, IDC_CALYX_MISC_HEATER_OFF);
    // The press asked for 0, but the local value stays 1 because the camera refused it. The reload
    // then puts the check mark back on Auto.
    EXPECT_EQ(Block().Heater, 1);
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(Checked(page, IDC_CALYX_HEATER_AUTO), 1);
    SaveShot(Grab(page), "calyx_misc_online");
}

TEST_F(OnlineCalyx, MiscRestoreSendsTheCommandThenHasTheMainDialogReadEverything)
{
    // A window of its own plays the main dialog, so the test can see it being disabled and
    // enabled.
    Host mainDialog;
    app.m_hMainWnd = mainDialog.m_hWnd;
    MainDialogLink link;
    session.SetMainDialogLink(&link);
    {
        // The inner scope destroys the page before the link and the main window are put back, so
        // the page never outlives what it uses.
        Misc page(&host, "Miscellaneous");
        ASSERT_TRUE(Show(page, Misc::kTemplate, host));
        FireTimer(page, kPageReloadTimer);

        // Refused: the main dialog enabled again, nothing sent, nothing read.
        for (int answer : {kNo, kClosed}) {
            PressButton(page, IDC_CALYX_MISC_RESTORE);
            // The main dialog is disabled while the question is open. Any answer must enable it
            // again, including closing the question without a button.
            EXPECT_FALSE(::IsWindowEnabled(mainDialog.m_hWnd));
            ::SendMessage(page.m_hWnd, WM_MSGDLG_ANSWER, Misc::kRestoreTag, answer);
            EXPECT_TRUE(::IsWindowEnabled(mainDialog.m_hWnd));
        }
        EXPECT_TRUE(RequestsTo(0x20, 0x170).empty());
        EXPECT_TRUE(link.downloads.empty());

        lines.clear();
        PressButton(page, IDC_CALYX_MISC_RESTORE);
        // The time is taken just before the answer, because the wait happens inside its handling
        // and SendMessage returns after it.
        const DWORD before = ::GetTickCount();
        ::SendMessage(page.m_hWnd, WM_MSGDLG_ANSWER, Misc::kRestoreTag, kYes);
        EXPECT_TRUE(::IsWindowEnabled(mainDialog.m_hWnd));
        EXPECT_EQ(RequestsTo(0x20, 0x170).size(), 1u);
        EXPECT_GE(::GetTickCount() - before, 500u) << "the camera is given 500 ms first";
        // One download is begun, with reload 1, quiet 0 and all 1.
        EXPECT_EQ(link.downloads, (std::vector<std::array<int, 3>>{{1, 0, 1}}));
        EXPECT_FALSE(AnyLineContains("Default values are reset successfully!")) << "sent is not done";
        // The success text is held back until the page reloads, so it appears after this timer and
        // not with the command.
        FireTimer(page, kPageReloadTimer);
        EXPECT_TRUE(AnyLineContains("Default values are reset successfully!"));
    }
    // The link and the window are locals of this test. The session and the application must stop
    // pointing to them before they are destroyed.
    session.SetMainDialogLink(nullptr);
    app.m_hMainWnd = &calyxrig::g_mainWindow;
}

TEST_F(OnlineCalyx, PlexaMiscReadsItsSettingsAndRestoresTheCalyx)
{
    SetCamera("KRM134X");
    camera.SetValue(0x20, 0x194, 1);
    camera.SetValue(0x40, 0x230, 0);
    MainDialogLink link;
    session.SetMainDialogLink(&link);
    {
        PlexaMisc page(&host, "Miscellaneous");
        ASSERT_TRUE(Show(page, PlexaMisc::kTemplate, host));
        FireTimer(page, kPageReloadTimer);
        // The page reads its settings from the camera even though its layout offers just the
        // restore button, so the report has current values.
        EXPECT_EQ(Block().OSDFeedback, 1);
        EXPECT_EQ(Block().Heater, 0);
        EXPECT_GE(Reads(0x20, 0x194), 1);
        ::SendMessage(page.m_hWnd, WM_MSGDLG_ANSWER, PlexaMisc::kRestoreTag, kYes);
        // The answer is sent without pressing the button first. The page acts on the message and
        // its own tag, sends the command once and begins one download.
        EXPECT_EQ(RequestsTo(0x20, 0x170).size(), 1u);
        EXPECT_EQ(link.downloads.size(), 1u);
    }
    // The link is detached after the page is gone and before the link itself goes out of scope.
    session.SetMainDialogLink(nullptr);
}

} // namespace
