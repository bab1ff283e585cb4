#include "platform/win/PendingWait.h"

#include "platform/res/Resources.h"
#include "platform/win/Window.h"

#include <QCoreApplication>

namespace {

// The innermost pending wait of this thread.
thread_local CPendingWait* t_innermost = nullptr;

} // namespace

CPendingWait::CPendingWait(HWND window)
    : m_hWnd(window), m_bWindowGiven(window != nullptr), m_hook([this](DWORD waited) { keepPainting(waited); }),
      m_pOuter(t_innermost)
{
    t_innermost = this;
}

CPendingWait::~CPendingWait()
{
    showBusy(false);
    t_innermost = m_pOuter;
}

void CPendingWait::showBusy(bool on)
{
    if (on == m_bBusyCursor)
        return;
    if (on)
        m_previousCursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    else
        SetCursor(m_previousCursor);
    m_bBusyCursor = on;
}

void CPendingWait::keepPainting(DWORD waited)
{
    if (m_bSuspended || waited < kBusyCursorMs || (m_bWindowGiven && !::IsWindow(m_hWnd)))
        return;
    showBusy(true);
    // Paint, expose and resize events only: the user's input waits until the device has answered.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CPendingWait::Pause(DWORD ms)
{
    platform::Clock& clock = platform::CurrentClock();
    const DWORD start = clock.TickCount();
    // Nothing ends the pause early: the clock's wake-ups only let the windows paint sooner.
    platform::PollUntil(
        [&] {
            const DWORD waited = clock.TickCount() - start;
            if (waited >= ms)
                return true;
            platform::WaitHook::Call(waited);
            return false;
        },
        10, int(ms / 10) + 1);
}

CPendingWait::Suspend::Suspend() : m_pWait(t_innermost)
{
    if (!m_pWait)
        return;
    m_pWait->showBusy(false);
    m_pWait->m_bSuspended = true;
}

CPendingWait::Suspend::~Suspend()
{
    if (m_pWait)
        m_pWait->m_bSuspended = false;
}
