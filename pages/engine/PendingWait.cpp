#include "pages/engine/PendingWait.h"

#include "platform/Clock.h"
#include "platform/res/Resources.h"
#include "platform/win/Window.h"

#include <QCoreApplication>

namespace {

// The innermost pending wait of this thread (the user-interface thread's).
thread_local CPendingWait* t_current = nullptr;

} // namespace

CPendingWait::CPendingWait()
    : m_start(GetTickCount()), m_outer(t_current), m_alive([this](DWORD) { keepPainting(); })
{
    t_current = this;
}

CPendingWait::~CPendingWait()
{
    showBusy(false);
    t_current = m_outer;
}

void CPendingWait::showBusy(bool on)
{
    if (on == m_busyCursor)
        return;
    if (on)
        m_previousCursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    else
        SetCursor(m_previousCursor);
    m_busyCursor = on;
}

void CPendingWait::keepPainting()
{
    if (m_suspended || GetTickCount() - m_start < kShowMs)
        return;
    showBusy(true);
    // Paint, expose and resize events only: the user's input waits until the step is done, and
    // the program's own messages (timers, device events, worker results) stay in the thread's
    // queue, so nothing else of the program runs inside the wait.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

CPendingWait::Suspend::Suspend() : m_pWait(t_current)
{
    if (!m_pWait)
        return;
    m_pWait->showBusy(false);
    m_pWait->m_suspended = true;
}

CPendingWait::Suspend::~Suspend()
{
    if (!m_pWait)
        return;
    m_pWait->m_suspended = false;
    m_pWait->m_start = GetTickCount();
}
