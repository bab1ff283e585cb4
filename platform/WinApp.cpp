/*
 * Runs the application thread's pump, which takes turns between Qt's events and the thread's own
 * message queue. InitApplicationThread has to run first on the pumping thread, as it binds the
 * object and installs the waker by which a posted message ends a blocking Qt wait. PumpMessage is
 * then the blocking step and PumpPending the one that never waits; both keep the message in hand
 * in m_msgCur.
 */
#include "WinApp.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <atomic>

namespace {
std::atomic<CWinApp*> g_app{nullptr};
std::atomic<void (*)()> g_qtHostRelease{nullptr};
} // namespace

CWinApp* AfxGetApp() { return g_app.load(); }

void CWinApp::SetQtHostRelease(void (*release)()) { g_qtHostRelease.store(release); }

void CWinApp::ReleaseQtHost()
{
    if (auto* release = g_qtHostRelease.load())
        release();
}

CWinApp::CWinApp(const char* appName) : m_pszAppName(appName)
{
    m_bAutoDelete = FALSE;
    g_app.store(this);
}

CWinApp::~CWinApp()
{
    // The id stays 0 until the object is bound to a thread, so an object that never was has no
    // waker to remove.
    if (m_nThreadID)
        SetThreadQueueWaker(m_nThreadID, nullptr);
    // compare_exchange_strong needs a variable it can write to, hence the copy of this. The
    // pointer is cleared only if it still names this object; one constructed later stays
    // registered.
    CWinApp* self = this;
    g_app.compare_exchange_strong(self, nullptr);
}

void CWinApp::InitApplicationThread()
{
    AttachToCurrentThread();
    // A message queued for this thread wakes Qt's dispatcher, so a pump step that waits for
    // Qt events also sees our thread messages.
    SetThreadQueueWaker(m_nThreadID, [] {
        if (auto* app = QCoreApplication::instance())
            if (auto* dispatcher = QAbstractEventDispatcher::instance(app->thread()))
                dispatcher->wakeUp();
    });
}

bool CWinApp::PumpPending()
{
    bool any = false;
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (::PeekMessage(&m_msgCur, PM_REMOVE)) {
        any = true;
        if (m_msgCur.message == WM_QUIT) {
            // Put it back for the loop that owns the quit.
            ::PostThreadMessage(m_nThreadID, WM_QUIT, m_msgCur.wParam, m_msgCur.lParam);
            return true;
        }
        if (!PreTranslateMessage(&m_msgCur)) {
            if (m_msgCur.hwnd)
                ::DispatchMessage(&m_msgCur);
            else
                DispatchThreadMessage(m_msgCur);
        }
    }
    return any;
}

BOOL CWinApp::PumpMessage()
{
    for (;;) {
        if (::PeekMessage(&m_msgCur, PM_REMOVE)) {
            if (m_msgCur.message == WM_QUIT) {
                m_nExitCode = int(m_msgCur.wParam);
                return FALSE;
            }
            if (!PreTranslateMessage(&m_msgCur)) {
                if (m_msgCur.hwnd)
                    ::DispatchMessage(&m_msgCur);
                else
                    DispatchThreadMessage(m_msgCur);
            }
            if (QCoreApplication::instance())
                QCoreApplication::processEvents(QEventLoop::AllEvents);
            return TRUE;
        }
        if (QCoreApplication::instance()) {
            // Blocks until a Qt event arrives or a thread message wakes the dispatcher.
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            // TRUE even if only Qt events ran: the message that ended the wait is still queued,
            // and the next call takes it.
            return TRUE;
        } else {
            WaitForThreadMessage(INFINITE);
        }
    }
}
