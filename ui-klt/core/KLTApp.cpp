#include "ui-klt/core/KLTApp.h"

#include "ui-klt/menu/KLTMenuHook.h"

#include "platform/ThreadHandOver.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>

#include <atomic>

namespace {
const CRuntimeClass classCWinAppInfo{"CWinApp", nullptr, nullptr};

// The host's Qt application goes before ours is built (the argument count is what Qt keeps).
int& ReleasedQtHost(int& argc)
{
    CWinApp::ReleaseQtHost();
    return argc;
}
} // namespace

const CRuntimeClass CKLTApp::classCKLTApp{"CKLTApp", &classCWinAppInfo, nullptr};

namespace {
// Posted to the application object when a message is queued for the application thread, so a
// loop of Qt's own (QDialog::exec, QMenu::exec) also delivers our messages.
const QEvent::Type kDrainQueueEvent = QEvent::Type(QEvent::User + 0x4B4C);
} // namespace

CKLTApp::CKLTApp() : CWinApp(), QApplication(ReleasedQtHost(KLTDefaultArguments::argc), KLTDefaultArguments::argv)
{
    Init();
}

CKLTApp::CKLTApp(int& argc, char** argv) : CWinApp(), QApplication(ReleasedQtHost(argc), argv)
{
    Init();
}

void CKLTApp::Init()
{
    InitApplicationThread();
    // The application thread's popup menus are themed from the start.
    CKLTMenuHook::InstallForThisThread();
    SetThreadQueueWaker(m_nThreadID, [this] {
        auto* drain = new QEvent(kDrainQueueEvent);
        VIMCO_HAND_OVER(drain);
        QCoreApplication::postEvent(static_cast<QApplication*>(this), drain);
    });
}

CKLTApp::~CKLTApp()
{
    // No thread may post to the Qt part once its destruction begins.
    if (m_nThreadID)
        SetThreadQueueWaker(m_nThreadID, nullptr);
    // Windows destroyed after the last loop step (the main dialog at the end, a dialog closed
    // outside any handler) left their widgets to deferred deletion, which no loop runs any more:
    // they go now, while the Qt part whose end would drop them unfreed still stands.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

CKLTApp* CKLTApp::Instance() { return dynamic_cast<CKLTApp*>(AfxGetApp()); }

void CKLTApp::exit(int code)
{
    CKLTApp* app = Instance();
    if (!app)
        return;
    app->m_bQuitRequest = true;
    app->m_nExitRequestCode = code;
    // Every nested loop ends, as Qt's exit ends all of its loops.
    for (QEventLoop* loop : app->m_loops)
        loop->exit(code);
    if (auto* dispatcher = QAbstractEventDispatcher::instance(app->QApplication::thread()))
        dispatcher->wakeUp();
}

bool CKLTApp::event(QEvent* e)
{
    VIMCO_TAKE_OVER(e); // a drain event another thread posted
    // A Quit event (what Qt's quit() sends while exec() runs, or another thread posts) is our quit.
    if (e->type() == QEvent::Quit) {
        exit(0);
        return true;
    }
    if (e->type() == kDrainQueueEvent) {
        // Only a Qt loop entered above our innermost pump step (or with no step at all) has no
        // one else to fetch the thread's messages; our own steps take one message each.
        if (QApplication::thread()->loopLevel() > m_nStepQtLevel)
            DrainQueue();
        return true;
    }
    return QApplication::event(e);
}

int CKLTApp::Run()
{
    // Our loop is Qt's outermost one; the level is not set back.
    m_nLoopLevel = 1;
    return CWinApp::Run();
}

BOOL CKLTApp::PumpMessage()
{
    ProcessNextEvent(true);
    return m_bQuitRequest ? FALSE : TRUE;
}

bool CKLTApp::ProcessNextEvent(bool mayWait) { return ProcessNextEvent(mayWait, m_msgCur); }

void CKLTApp::DrainQueue()
{
    MSG msg;
    while (::PeekMessage(&msg, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            m_nExitCode = int(msg.wParam);
            exit(int(msg.wParam));
            return;
        }
        if (!NativeMessageFilter(&msg))
            ::DispatchMessage(&msg);
    }
}

bool CKLTApp::ProcessNextEvent(bool mayWait, MSG& msg)
{
    struct LevelScope
    {
        int& level;
        int saved;
        LevelScope(int& l, int now) : level(l), saved(l) { level = now; }
        ~LevelScope() { level = saved; }
    } scope(m_nStepQtLevel, QApplication::thread()->loopLevel());
    struct DepthScope
    {
        int& depth;
        explicit DepthScope(int& d) : depth(d) { ++depth; }
        ~DepthScope() { --depth; }
    } depth(m_nStepDepth);
    // Objects whose deletion was deferred go when control is back in the outermost pump, never
    // in a step nested in a handler that may still use them.
    if (m_nStepDepth == 1)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();
    bool fetched = ::PeekMessage(&msg, PM_REMOVE);
    if (!fetched) {
        if (!mayWait) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            return false;
        }
        // Waits inside Qt's dispatcher, so Qt timers and window-system events run while no
        // message comes; a message queued for this thread wakes it. A step that woke for Qt's own
        // events only ends without a message, so a loop sees the flags those events set.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        fetched = ::PeekMessage(&msg, PM_REMOVE);
        if (!fetched) {
            msg = MSG{};
            QCoreApplication::sendPostedEvents();
            return true;
        }
    }
    if (msg.message == WM_QUIT) {
        m_nExitCode = int(msg.wParam);
        exit(int(msg.wParam));
        return false;
    }
    if (!NativeMessageFilter(&msg))
        ::DispatchMessage(&msg);
    // Qt's due timers and the events the message caused, in the same step.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents();
    return true;
}

BOOL CKLTApp::NativeMessageFilter(MSG* msg)
{
    if (CWinApp::PreTranslateMessage(msg))
        return TRUE;
    // A thread message goes to the application's thread message map; it is never dispatched to a
    // window, handled or not.
    if (!msg->hwnd) {
        DispatchThreadMessage(*msg);
        return TRUE;
    }
    return FALSE;
}

int CKLTApp::EnterLoop()
{
    QEventLoop loop;
    m_loops.push_back(&loop);
    ++m_nLoopLevel;
    const int result = m_bQuitRequest ? -1 : loop.exec();
    --m_nLoopLevel;
    m_loops.pop_back();
    if (m_nLoopLevel <= 0) {
        // The outermost loop ended: Qt's end of the application's event processing.
        m_nLoopLevel = 0;
        m_bQuitRequest = false;
        EmitAboutToQuit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (m_bQuitRequest) {
        // A quit inside a nested loop while one of our loops is the outermost: hand it on.
        m_bQuitRequest = false;
        ::PostQuitMessage(0);
    }
    return result;
}

void CKLTApp::EmitAboutToQuit()
{
    // aboutToQuit is a private signal of Qt; invoking it through the meta-object emits it.
    QMetaObject::invokeMethod(static_cast<QApplication*>(this), "aboutToQuit", Qt::DirectConnection);
}

int CKLTApp::ExitInstance()
{
    m_bQuitRequest = false;
    EmitAboutToQuit();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return CWinApp::ExitInstance();
}
