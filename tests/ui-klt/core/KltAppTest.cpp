// The application object's pump: our loops drive Qt's event processing and Qt's nested loops hand
// a quit to our loops. This executable builds the application object in its own main().
#include "ui-klt/core/KLTApp.h"

#include "platform/Profile.h"
#include "platform/win/Dialog.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>

namespace {

constexpr UINT kPing = WM_USER + 21;
constexpr UINT kTemplateModal = 9101;

CKLTApp& App() { return *CKLTApp::Instance(); }

void RegisterModalTemplate()
{
    DialogTemplate modal;
    modal.id = kTemplateModal;
    modal.style = WS_POPUP | WS_CAPTION;
    modal.cx = 100;
    modal.cy = 50;
    RegisterDialogTemplate(modal);
}

class CTestDlg : public CDialog
{
public:
    CTestDlg() : CDialog(kTemplateModal) {}
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        if (onInit)
            onInit(*this);
        return TRUE;
    }
    std::function<void(CTestDlg&)> onInit;
};

struct AboutToQuitCount
{
    AboutToQuitCount()
    {
        connection = QObject::connect(&App(), &QCoreApplication::aboutToQuit, [this] { ++n; });
    }
    ~AboutToQuitCount() { QObject::disconnect(connection); }
    int count() const { return n; }
    int n = 0;
    QMetaObject::Connection connection;
};

// Takes what the tests left in the queue (a WM_QUIT that ended a loop) and the quit request.
void Settle()
{
    MSG m;
    while (::PeekMessage(&m, PM_REMOVE)) {
    }
    App().ClearQuitRequest();
}

class KltAppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterModalTemplate();
        Settle();
    }
    void TearDown() override
    {
        App().OnThreadMessage(kPing, [](WPARAM, LPARAM) {});
        Settle();
    }
};

TEST_F(KltAppTest, IsBothApplicationObjects)
{
    EXPECT_EQ(static_cast<CWinApp*>(&App()), AfxGetApp());
    EXPECT_EQ(static_cast<QCoreApplication*>(&App()), QCoreApplication::instance());
    EXPECT_EQ(AfxGetThread(), static_cast<CWinThread*>(&App()));
    EXPECT_STREQ(CKLTApp::classCKLTApp.m_lpszClassName, "CKLTApp");
    EXPECT_STREQ(CKLTApp::classCKLTApp.m_pBaseClass->m_lpszClassName, "CWinApp");
}

TEST_F(KltAppTest, ThreadMessageDuringModalDialogIsHandledOnceAndQtTimerKeepsFiring)
{
    int pings = 0;
    App().OnThreadMessage(kPing, [&](WPARAM, LPARAM) { ++pings; });
    int ticks = 0;
    CTestDlg dlg;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        if (ticks >= 3 && pings == 1)
            dlg.EndDialog(IDOK);
    });
    dlg.onInit = [&](CTestDlg&) {
        ::PostThreadMessage(App().m_nThreadID, kPing, 7, 0);
        // Nothing else happens while the dialog is open: only the timer wakes the pump.
        timer.start(1);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    timer.stop();
    EXPECT_EQ(pings, 1);
    EXPECT_GE(ticks, 3);
    for (int i = 0; i < 5; ++i)
        App().ProcessNextEvent(false);
    EXPECT_EQ(pings, 1);
}

TEST_F(KltAppTest, PumpTakesOneMessagePerStepIntoTheCurrentMessage)
{
    std::vector<WPARAM> seen;
    App().OnThreadMessage(kPing, [&](WPARAM w, LPARAM) { seen.push_back(w); });
    ::PostThreadMessage(App().m_nThreadID, kPing, 1, 0);
    ::PostThreadMessage(App().m_nThreadID, kPing, 2, 0);
    EXPECT_TRUE(App().PumpMessage());
    EXPECT_EQ(seen, std::vector<WPARAM>{1});
    EXPECT_EQ(App().m_msgCur.message, kPing);
    EXPECT_EQ(App().m_msgCur.wParam, 1u);
    EXPECT_TRUE(App().PumpMessage());
    EXPECT_EQ(seen, (std::vector<WPARAM>{1, 2}));
    // Without a message and without waiting, the step handles nothing.
    EXPECT_FALSE(App().ProcessNextEvent(false));
}

TEST_F(KltAppTest, QtPostedEventsAndZeroTimersRunInTheSameStep)
{
    bool posted = false;
    QMetaObject::invokeMethod(&App(), [&] { posted = true; }, Qt::QueuedConnection);
    ::PostThreadMessage(App().m_nThreadID, kPing, 0, 0);
    EXPECT_TRUE(App().PumpMessage());
    EXPECT_TRUE(posted);
}

TEST_F(KltAppTest, DeferredDeletionsRunInTheOutermostPumpOnly)
{
    QPointer<QObject> outer;
    QPointer<QObject> survivedNested;
    App().OnThreadMessage(kPing, [&](WPARAM w, LPARAM) {
        if (w != 1)
            return;
        outer = new QObject;
        outer->deleteLater();
        // A nested pump step (a modal loop inside this handler) must not delete what the
        // handler may still use.
        ::PostThreadMessage(App().m_nThreadID, kPing, 2, 0);
        App().PumpMessage();
        survivedNested = outer;
    });
    ::PostThreadMessage(App().m_nThreadID, kPing, 1, 0);
    EXPECT_TRUE(App().PumpMessage());
    EXPECT_FALSE(survivedNested.isNull());
    EXPECT_FALSE(outer.isNull());
    // The next outermost step deletes it.
    App().ProcessNextEvent(false);
    EXPECT_TRUE(outer.isNull());
}

TEST_F(KltAppTest, QuitDuringModalDialogEndsItWithMinusOne)
{
    CTestDlg dlg;
    dlg.onInit = [](CTestDlg&) { ::PostQuitMessage(5); };
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_EQ(App().m_nExitCode, 5);
    // The modal loop hands the quit on to the loop around it.
    MSG m;
    ASSERT_TRUE(::PeekMessage(&m, PM_REMOVE));
    EXPECT_EQ(m.message, UINT(WM_QUIT));
    EXPECT_EQ(m.wParam, 5u);
}

TEST_F(KltAppTest, PumpReturnsFalseInTheStepWhoseMessageRequestedTheQuit)
{
    App().OnThreadMessage(kPing, [](WPARAM, LPARAM) { CKLTApp::quit(); });
    ::PostThreadMessage(App().m_nThreadID, kPing, 0, 0);
    EXPECT_FALSE(App().PumpMessage());
}

TEST_F(KltAppTest, NestedLoopOfOnlyModalLoopsIsTheOutermostAndEndsTheQtSide)
{
    // Run's level stays, so this case needs the level of a program that never entered Run:
    // that is the level EnterLoop sees when it is the outermost loop (0 before it).
    if (App().loopLevel() != 0)
        GTEST_SKIP() << "Run already held the level in this process";
    AboutToQuitCount aboutToQuit;
    QPointer<QObject> doomed = new QObject;
    doomed->deleteLater();
    QTimer::singleShot(0, [] { CKLTApp::quit(); });
    App().EnterLoop();
    EXPECT_EQ(aboutToQuit.count(), 1);
    EXPECT_TRUE(doomed.isNull());
    EXPECT_FALSE(App().QuitRequested());
    MSG m;
    EXPECT_FALSE(::PeekMessage(&m, PM_REMOVE)) << "no WM_QUIT for the outermost loop";
}

TEST_F(KltAppTest, QuitInNestedLoopWhileRunHoldsTheLevelPostsQuitToOurLoop)
{
    int nestedResult = 99;
    bool nestedEnded = false;
    AboutToQuitCount aboutToQuit;
    App().OnThreadMessage(kPing, [&](WPARAM, LPARAM) {
        EXPECT_EQ(App().loopLevel(), 1);
        QTimer::singleShot(0, [&] {
            EXPECT_EQ(App().loopLevel(), 2);
            CKLTApp::quit();
        });
        nestedResult = App().EnterLoop();
        nestedEnded = true;
        // The quit request is cleared and handed on as WM_QUIT.
        EXPECT_FALSE(App().QuitRequested());
    });
    ::PostThreadMessage(App().m_nThreadID, kPing, 0, 0);
    // Run ends through ExitInstance, which emits aboutToQuit once more.
    EXPECT_EQ(App().Run(), 0);
    EXPECT_TRUE(nestedEnded);
    EXPECT_EQ(nestedResult, 0);
    // Only ExitInstance emitted it: the nested loop was not the outermost one.
    EXPECT_EQ(aboutToQuit.count(), 1);
}

TEST_F(KltAppTest, ThreadMessagesReachTheMapInsideQtsOwnLoops)
{
    int pings = 0;
    QEventLoop loop;
    App().OnThreadMessage(kPing, [&](WPARAM, LPARAM) {
        ++pings;
        loop.quit();
    });
    QTimer::singleShot(0, [] { ::PostThreadMessage(App().m_nThreadID, kPing, 0, 0); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, [&] { loop.exit(1); });
    guard.start(10000);
    EXPECT_EQ(loop.exec(), 0);
    EXPECT_EQ(pings, 1);
}

TEST_F(KltAppTest, ExitInstanceEmitsAboutToQuitAndDeletesDeferredObjectsFirst)
{
    AboutToQuitCount aboutToQuit;
    QPointer<QObject> doomed = new QObject;
    doomed->deleteLater();
    App().OnThreadMessage(kPing, [](WPARAM, LPARAM) {});
    EXPECT_EQ(App().ExitInstance(), App().m_nExitCode);
    EXPECT_EQ(aboutToQuit.count(), 1);
    EXPECT_TRUE(doomed.isNull());
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    CKLTApp app;
    QTemporaryDir dir;
    setenv("VIMCO_STATE_DIR", (dir.path() + "/state").toUtf8().constData(), 1);
    platform::SetProfileFile(CString(dir.path() + "/profile.ini"));
    return RUN_ALL_TESTS();
}
