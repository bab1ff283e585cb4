// The main dialog: status log, the exit question, keyboard, connection changes, the overview page
// and the button rules.
#include "app/AppServicesAccess.h"
#include "app/ZentaQVApp.h"
#include "app/shell/MainButtonRules.h"
#include "app/shell/OverviewDlg.h"
#include "app/shell/QVDlg.h"
#include "app/shell/ServicePackDialogs.h"
#include "platform/win/Window.h"
#include "session/DeviceSession.h"
#include "pages-zrv/richview/KLTRichView.h"
#include "tests/app/shell/MainDialogWindow.h"
#include "platform/Clock.h"
#include "platform/win/PendingWait.h"
#include "tests/support/PaintWatch.h"
#include "tests/support/PumpMessages.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <thread>

namespace {

// Fifty rounds of the message loop, the count Open and TearDown pass too. Posted work is done only
// once messages run, so a check on its result comes after a pump and a check that nothing has
// happened yet comes before one.
void pump() { testsupport::PumpMessages(50); }

// Tests of the dialog without a device side: a test writes connection, device types and worker
// state straight into the session, then calls the dialog's methods as the program would. Opening
// is left to the test, because several must fill the session or post status lines first.
class MainDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Tests count the recorded message dialogs from zero, so what an earlier test left has to
        // go. The application gets its session here, before a dialog can be created.
        ClearRecordedMessageDialogs();
        app.m_pDeviceSession = &session;
    }
    void TearDown() override
    {
        // The runner goes first: the ones set here capture locals of the test body by reference,
        // and these no longer exist, while closing the dialog still pumps messages.
        SetShellDialogRunner(nullptr);
        testsupport::CloseMainDialog(dlg, 50);
    }
    void Open() { testsupport::OpenMainDialog(dlg, 50); }
    CZentaQVApp app;
    // Built from the services of app, so app has to stay declared above it. Destruction in reverse
    // order then takes the session down before the application.
    CDeviceSession session{app.Services()};
    // Null until Open fills it through the reference it passes on; CloseMainDialog deletes the
    // dialog and sets this back to null. A test that opens no dialog is closed the same way.
    CQVDlg* dlg = nullptr;
};

} // namespace

TEST_F(MainDialog, FiftyOneLinesBeforeTheDialogShowTheNewestFiftyNewestFirst)
{
    // No dialog is there to take the lines, so they wait in the application, which keeps the
    // newest fifty: after 1 to 51 it holds 51 down to 2.
    for (int i = 1; i <= 51; ++i) {
        CString s;
        s.Format("line %d", i);
        PostStatusLine(s);
    }
    pump();
    const auto pending = app.PendingStatusLines();
    ASSERT_EQ(pending.size(), 50u);
    EXPECT_EQ(pending.front(), CString("line 51 "));
    EXPECT_EQ(pending.back(), CString("line 2 ")) << "the 51st line pushed out the first";
    Open();
    const std::string markup = dlg->StatusLog()->View().Formatter().GetMarkup().c_str();
    EXPECT_NE(markup.find("Console connected..."), std::string::npos);
    // The waiting lines keep their order when the dialog takes them over, and the line logged at
    // its opening counts as newer than all of them.
    EXPECT_LT(markup.find("Console connected..."), markup.find("line 51")) << "newest on top";
    EXPECT_LT(markup.find("line 51"), markup.find("line 50 ")) << markup;
    EXPECT_EQ(markup.find("line 1 "), std::string::npos);
}

TEST_F(MainDialog, StatusLinesFromAnotherThreadAreShownByTheApplicationThread)
{
    Open();
    std::thread worker([this] { dlg->AddStatusLine("from the worker", false); });
    // After the join AddStatusLine has returned, and this thread has handled no message since.
    // Text found in the log before the pump could therefore only have been put there by the
    // worker.
    worker.join();
    auto shown = [&] { return std::string(dlg->StatusLog()->View().Formatter().GetMarkup().c_str()); };
    EXPECT_EQ(shown().find("from the worker"), std::string::npos) << "not drawn on the worker thread";
    pump();
    EXPECT_NE(shown().find("from the worker"), std::string::npos);
}

TEST_F(MainDialog, EscapeAndEnterDoNotCloseAndTheCloseBoxAsksBeforeExit)
{
    Open();
    for (UINT key : {VK_ESCAPE, VK_RETURN}) {
        MSG msg{};
        msg.hwnd = dlg->m_hWnd;
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        // TRUE means the dialog has taken the key itself. Passed on, Escape and Enter would reach
        // the standard dialog handling, which turns them into Cancel and OK.
        EXPECT_TRUE(dlg->PreTranslateMessage(&msg));
    }
    pump();
    EXPECT_TRUE(::IsWindow(dlg->m_hWnd));
    ::SendMessage(dlg->m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    pump();
    const auto asked = RecordedMessageDialogs();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].captionId, 830u);
    EXPECT_EQ(asked[0].buttons, 4);
    // The tag names the question when its answer comes back: the same 400 goes into
    // OnMessageAnswer below, together with the button chosen.
    EXPECT_EQ(asked[0].callerTag, 400);
    EXPECT_TRUE(::IsWindow(dlg->m_hWnd)) << "the question does not close anything by itself";
    EXPECT_EQ(CQVDlg::Current(), dlg);
    // Yes: the main dialog lets go of the application object and ends.
    dlg->OnMessageAnswer(400, IDYES);
    EXPECT_EQ(CQVDlg::Current(), nullptr);
    EXPECT_EQ(::GetProp(dlg->m_hWnd, kMainWindowProperty), nullptr);
}

TEST_F(MainDialog, ExitDuringADeviceOperationStopsItAndEndsWhenItHasStopped)
{
    Open();
    // Set before AskExit, so that the Yes finds operation 11 running and has to wait instead of
    // ending the dialog at once.
    session.SetRunningWorkerOperation(11); // the log download
    dlg->AskExit();
    pump();
    const auto asked = RecordedMessageDialogs();
    ASSERT_EQ(asked.size(), 1u) << "Exit asks also while an operation runs";
    EXPECT_EQ(asked[0].captionId, 830u);
    auto log = [&] { return std::string(dlg->StatusLog()->View().Formatter().GetMarkup().c_str()); };
    // Yes: every request is refused from now on, so the operation stops at its next one; the
    // dialog waits for its end.
    dlg->OnMessageAnswer(400, IDYES);
    EXPECT_TRUE(app.IsShuttingDown());
    EXPECT_NE(log().find("Stopping the log download"), std::string::npos) << log();
    // Still the current dialog: it has to live on to hear of the operation's end and to log it. A
    // second AskExit in this state must add no question to the one recorded.
    EXPECT_EQ(CQVDlg::Current(), dlg);
    dlg->AskExit();
    pump();
    EXPECT_EQ(RecordedMessageDialogs().size(), 1u) << "asked once";
    // The operation ends (the session enables the buttons at the end of its last one).
    session.SetRunningWorkerOperation(-1);
    // The dialog learns of the end through this call, so the -1 has to be in the session
    // beforehand. The stop is logged within the call, as the check without a pump shows; the
    // dialog's own end may need messages and is waited for.
    dlg->EnableButtons(true, false);
    EXPECT_NE(log().find("The log download was stopped."), std::string::npos) << log();
    EXPECT_TRUE(testsupport::PumpUntil(pump, [] { return CQVDlg::Current() == nullptr; })) << "the dialog did not end";
    app.m_bShuttingDown = false;
}

TEST_F(MainDialog, AClickOnACommandThatWaitsForTheWorkerSaysWhyNothingHappens)
{
    Open();
    session.SetWorkerBusy(true);
    // The busy flag alone does not grey the button; the state is set first and the buttons are
    // then told, in the same order as at the end of the test.
    dlg->EnableButtons(false, false);
    CWnd* download = dlg->GetDlgItem(1014);
    ASSERT_NE(download, nullptr);
    EXPECT_FALSE(download->IsWindowEnabled());
    CRect r;
    download->GetWindowRect(&r);
    // GetWindowRect gives screen coordinates, while a mouse message carries coordinates of the
    // client area of the window it is sent to, here the dialog. Without the conversion the point
    // would depend on where the window stands.
    dlg->ScreenToClient(&r);
    // The off button takes no mouse input: the click comes to the dialog at that point.
    MSG msg{};
    msg.hwnd = dlg->m_hWnd;
    msg.message = WM_LBUTTONDOWN;
    msg.lParam = MAKELPARAM(r.CenterPoint().x, r.CenterPoint().y);
    dlg->PreTranslateMessage(&msg);
    // Read without a pump: the explanation is written while PreTranslateMessage handles the click.
    const std::string log = dlg->StatusLog()->View().Formatter().GetMarkup().c_str();
    EXPECT_NE(log.find("A device operation is running: the download can start when it has ended."), std::string::npos) << log;
    session.SetWorkerBusy(false);
    dlg->EnableButtons(true, false);
    EXPECT_TRUE(download->IsWindowEnabled());
}

TEST_F(MainDialog, ADisconnectInTheOnlineViewSaysTheProgramReturnsToOfflineMode)
{
    Open();
    session.SetConnectionState(1);
    session.SetOnlineDeviceType(2);
    session.SetCurrentViewOnline(true);
    // No offline configuration: the start choice is offered (cancelled here, see
    // ConnectionRefreshTest.cpp for what follows).
    int choices = 0;
    // Has to be in place before the connection change, which opens the choice within the call. The
    // runner takes the place of showing the dialog, and its return value counts as the user's
    // answer.
    SetShellDialogRunner([&](CDialog&) {
        ++choices;
        return INT_PTR(IDCANCEL);
    });
    dlg->OnConnectionChanged(0, 0);
    EXPECT_EQ(choices, 1);
    const std::string text = std::string(dlg->StatusLog()->View().Formatter().GetMarkup().c_str());
    EXPECT_NE(text.find("Device is disconnected."), std::string::npos);
    EXPECT_NE(text.find("Return to offline mode because no compatible device is detected."), std::string::npos);
    // The change was reported as 0, but the session ends in state 2 with device type 0. The second
    // call below starts from there and so has nothing left to announce.
    EXPECT_EQ(session.GetConnectionState(), 2);
    EXPECT_EQ(session.GetOnlineDeviceType(), 0);
    // Already without a device: no second notice.
    dlg->OnConnectionChanged(0, 0);
    const std::string again = std::string(dlg->StatusLog()->View().Formatter().GetMarkup().c_str());
    // First and last match at the same place mean one occurrence. That the text is there at all
    // was checked above, which rules out both searches failing alike.
    EXPECT_EQ(again.find("Return to offline"), again.rfind("Return to offline"));
    EXPECT_EQ(again.find("Device is disconnected."), again.rfind("Device is disconnected.")) << "logged once";
    EXPECT_EQ(choices, 1) << "asked once";
}

// A device reported by the link is identified after a settling pause: the window paints through
// it under the busy cursor, and the connection is logged at its end.
TEST_F(MainDialog, TheSettleBeforeANewDeviceIsIdentifiedKeepsTheWindowPainting)
{
    // Installed before Open, so that the dialog's waits run on the test clock from the start. The
    // clock is declared before the scope that uses it and so outlives it.
    platform::TestClock clock{1000, 0};
    platform::ScopedClock scope{clock};
    Open();
    QWidget* widget = dlg->GetWidget();
    ASSERT_NE(widget, nullptr);
    testsupport::PaintWatch watch;
    widget->installEventFilter(&watch);
    // Keeps apart two ways to fail: -1 stays if the timer never ran during the settle, -2 means it
    // ran but found no busy cursor.
    int cursorWhileSettling = -1;
    // A timer of 0 ms fires only when events are processed. Nothing between here and
    // OnConnectionChanged does so, which makes the lambda run inside the settle.
    QTimer::singleShot(0, [&] {
        const QCursor* c = QGuiApplication::overrideCursor();
        cursorWhileSettling = c ? int(c->shape()) : -2;
        widget->update();  // something to paint while the program waits
    });
    const DWORD start = GetTickCount();
    dlg->OnConnectionChanged(1, 0);
    widget->removeEventFilter(&watch);
    // Only paints after the busy cursor is due and before 500 ms count, so one made at once on
    // entry proves nothing. With start at 1000, a paint at 1499 still counts and one at 1500 does
    // not.
    bool paintedWhileSettling = false;
    for (DWORD t : watch.paints)
        paintedWhileSettling |= t >= start + CPendingWait::kBusyCursorMs && t < start + 500;
    EXPECT_TRUE(paintedWhileSettling) << watch.paints.size() << " paints";
    EXPECT_EQ(cursorWhileSettling, int(Qt::WaitCursor));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the busy cursor stayed";
    EXPECT_EQ(session.GetConnectionState(), 1);
    const std::string log = dlg->StatusLog()->View().Formatter().GetMarkup().c_str();
    EXPECT_NE(log.find("Device is connected."), std::string::npos) << log;
}

// The overview shown while a device is connected and no configuration is loaded: once the device
// is lost, the overview behind the start choice shows no device online, already while the choice
// is open.
TEST_F(MainDialog, AfterTheDeviceIsLostTheOverviewShowsNoDeviceOnline)
{
    session.SetConnectionState(1);
    session.SetOnlineDeviceType(2);
    session.SetOnlineModel("KRM0335");
    session.SetOnlineVideoType(1);
    Open();
    dlg->ShowOverview();
    // Looks the page up on each call, since ShowOverview replaces it and a pointer kept from
    // before would point to the old page.
    auto overviewMarkup = [&] {
        auto* page = dynamic_cast<COverviewDlg*>(dlg->GetCurrentPage());
        if (!page || !page->m_hWnd || !page->View())
            return std::string("(no overview)");
        return std::string(page->View()->View().Formatter().GetMarkup().c_str());
    };
    EXPECT_NE(overviewMarkup().find("$r(199)"), std::string::npos) << "connected: the online section";
    // Shown again while connected: made afresh, with the same online section.
    dlg->ShowOverview();
    EXPECT_NE(overviewMarkup().find("$r(199)"), std::string::npos) << "shown again: " << overviewMarkup();
    std::string behindTheChoice;
    // Reads the overview from inside the runner, the moment at which the user would have the
    // choice in front of him. A check after OnConnectionChanged alone would miss a page refreshed
    // only once the choice is closed.
    SetShellDialogRunner([&](CDialog&) {
        behindTheChoice = overviewMarkup();
        return INT_PTR(IDCANCEL);
    });
    dlg->OnConnectionChanged(0, 0);
    EXPECT_EQ(behindTheChoice.find("$r(199)"), std::string::npos) << behindTheChoice;
    EXPECT_EQ(behindTheChoice.find("KRM0335"), std::string::npos) << behindTheChoice;
    EXPECT_EQ(overviewMarkup().find("$r(199)"), std::string::npos) << overviewMarkup();
}

TEST_F(MainDialog, TheOverviewShowsOnlyTheOfflineSectionWithTheFirmwareAsAWildcard)
{
    // The offline identity goes in before Open, because the overview read below is the one the
    // opening itself puts up. Firmware "1" appears there as "1.x".
    session.SetOfflineDeviceType(2);
    session.SetOfflineModel("KRM0335");
    session.SetOfflineVideoType(1);
    session.SetOfflineFirmware("1");
    Open();
    auto* page = dynamic_cast<COverviewDlg*>(dlg->GetCurrentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->m_hWnd && page->View());
    const std::string markup = page->View()->View().Formatter().GetMarkup().c_str();
    EXPECT_EQ(markup.find("$r(199)"), std::string::npos) << "no online section: " << markup;
    EXPECT_NE(markup.find("$r(200)"), std::string::npos) << markup;
    EXPECT_NE(markup.find("$r(195)$t1.x$n"), std::string::npos) << markup;
    EXPECT_NE(markup.find("$r(192)$tKRM0335$n"), std::string::npos) << markup;
    // A picture for looking at; the result of the save is not checked, so a missing folder does
    // not fail the test.
    GetWindowOuterWidget(dlg->m_hWnd)->grab().save(QStringLiteral(VIMCO_SHOT_DIR "/shell_main_overview_offline.png"));
}

TEST(MainButtonRules, EnablingFollowsTheViewTheDeviceAndTheProfile)
{
    struct Case
    {
        const char* what;
        MainButtonInputs in;
        // The rows below fill these by position. "no device", for one, reads: firmware and
        // download on, the other six off.
        bool firmware, save, upload, download, configOnline, logs, selectAllShown, migration;
    };
    // Starts each row from a connected device whose transport can upload firmware, so that a row
    // names only what differs. The camera and Tarn dome settings rows differ only in type 2
    // against 3, which is what turns save, logs and migration on.
    auto inputs = [](auto change) {
        MainButtonInputs in;
        in.connected = true;
        in.transportCanUploadFirmware = true;
        change(in);
        return in;
    };
    const Case cases[] = {
        {"no device", inputs([](MainButtonInputs& i) { i.connected = false; }), true, false, false, true, false, false,
         false, false},
        {"day/night model without FirmwareUpload",
         inputs([](MainButtonInputs& i) { i.onlineType = 2, i.onlineModel = "KRM0465"; }), false, false, false, true,
         true, false, false, false},
        {"day/night model with FirmwareUpload",
         inputs([](MainButtonInputs& i) { i.onlineType = 2, i.onlineModel = "KRM0465", i.firmwareUploadProfile = true; }),
         true, false, false, true, true, false, false, false},
        {"first-series Vantor", inputs([](MainButtonInputs& i) { i.onlineType = 2, i.vantorFirstSeries = true; }), false,
         false, false, true, true, false, false, false},
        {"Tarn dome online settings",
         inputs([](MainButtonInputs& i) { i.onlineType = 3, i.onlineView = true, i.pageShown = 2; }), true, true, false,
         true, true, true, false, true},
        {"camera online settings",
         inputs([](MainButtonInputs& i) { i.onlineType = 2, i.onlineView = true, i.pageShown = 2; }), true, false, false,
         true, true, false, false, false},
        {"offline settings", inputs([](MainButtonInputs& i) { i.offlineType = 1, i.pageShown = 2; }), true, true, true,
         true, true, false, true, false},
        {"boot loader", inputs([](MainButtonInputs& i) { i.onlineType = 3, i.bootLoader = true; }), true, false, false,
         false, false, false, false, false},
        {"upload pending", inputs([](MainButtonInputs& i) { i.uploadPending = true; }), true, false, false, false, true,
         false, false, false},
        {"KPX-R26 online", inputs([](MainButtonInputs& i) { i.onlineType = 5, i.kpxR26 = true; }), false, false, false,
         false, false, false, false, false},
    };
    for (const Case& c : cases) {
        const MainButtonStates s = ComputeMainButtonStates(c.in);
        EXPECT_EQ(s.firmware, c.firmware) << c.what;
        EXPECT_EQ(s.save, c.save) << c.what;
        EXPECT_EQ(s.upload, c.upload) << c.what;
        EXPECT_EQ(s.download, c.download) << c.what;
        EXPECT_EQ(s.configOnline, c.configOnline) << c.what;
        EXPECT_EQ(s.logs, c.logs) << c.what;
        EXPECT_EQ(s.selectAllShown, c.selectAllShown) << c.what;
        EXPECT_EQ(s.migration, c.migration) << c.what;
    }
    // After a worker operation the day/night model's firmware button follows the profile again.
    EXPECT_FALSE(FirmwareEnabledAfterOperation(2, "KRM0465", false));
    EXPECT_TRUE(FirmwareEnabledAfterOperation(2, "KRM0465", true));
    // The same model name under type 4 stays enabled without the profile, so the rule looks at the
    // type as well as the name.
    EXPECT_TRUE(FirmwareEnabledAfterOperation(4, "KRM0465", false));
}

// Share of the dots of a focus mark's top edge (four pixels inside the face, every other pixel)
// that are drawn in the buttons' text colour.
double FocusDotsShown(HWND button)
{
    const QImage face = GetWindowWidget(button)->grab().toImage();
    int dots = 0, white = 0;
    // Samples row 4 at x = 5, 7, 9 and so on, stopping 5 short of the right edge; the mask drops
    // the alpha byte. A face 30 wide gives the 10 dots 5 to 23, and 9 white ones make 0.9, a mark
    // for the callers' limit of 0.8.
    for (int x = 5; x < face.width() - 5; x += 2, ++dots)
        white += (face.pixel(x, 4) & 0xFFFFFF) == 0xFFFFFF ? 1 : 0;
    // A face of 10 pixels or less has no dot to sample and counts as unmarked instead of dividing
    // by zero.
    return dots ? double(white) / dots : 0.0;
}

TEST_F(MainDialog, TabMovesAVisibleFocusMarkOverTheButtons)
{
    Open();
    QWidget* window = GetWindowOuterWidget(dlg->m_hWnd);
    window->activateWindow();
    pump();
    // A click on a navigation button first, as a user starts: the mouse's focus shows no mark.
    constexpr int kOfflineConfigButton = 1012;
    const HWND offline = ::GetDlgItem(dlg->m_hWnd, kOfflineConfigButton);
    ASSERT_NE(offline, nullptr);
    QWidget* nav = GetWindowWidget(offline);
    const QPointF at(10, 10);
    QMouseEvent press(QEvent::MouseButtonPress, at, nav->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(nav, &press);
    pump();
    // The button list is empty here, unlike in the press: Qt gives the state after the event, when
    // the left button is already up.
    QMouseEvent release(QEvent::MouseButtonRelease, at, nav->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(nav, &release);
    pump();
    EXPECT_LT(FocusDotsShown(offline), 0.2);

    // Tab as the keyboard delivers it: each press marks the next button and unmarks the last.
    HWND from = ::GetFocus();
    ASSERT_NE(from, nullptr);
    for (int i = 0; i < 3; ++i) {
        // The key goes to whichever button has the focus now, not to the window, so each round
        // starts where the last one ended.
        QWidget* target = GetWindowWidget(from);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &up);
        pump();
        const HWND to = ::GetFocus();
        ASSERT_NE(to, nullptr);
        ASSERT_NE(to, from);
        SCOPED_TRACE(::GetDlgCtrlID(to));
        EXPECT_GT(FocusDotsShown(to), 0.8) << "the focused button shows its mark";
        // The clicked button was checked above and had no mark to lose; from the second button on,
        // the one just left was marked a round earlier.
        if (from != offline)
            EXPECT_LT(FocusDotsShown(from), 0.2) << "the mark left with the focus";
        from = to;
    }
    window->grab().save(QStringLiteral(VIMCO_SHOT_DIR "/shell_main_focused_button.png"));
}
