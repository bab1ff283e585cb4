#include "platform/win/PendingWait.h"

#include "platform/res/Resources.h"
#include "platform/win/Window.h"

#include <QCoreApplication>

CPendingWait::CPendingWait(HWND window)
    : m_hWnd(window), m_bWindowGiven(window != nullptr), m_hook([this](DWORD waited) { keepPainting(waited); })
{
}

CPendingWait::~CPendingWait()
{
    if (m_bBusyCursor)
        SetCursor(m_previousCursor);
}

void CPendingWait::keepPainting(DWORD waited)
{
    if (waited < kBusyCursorMs || (m_bWindowGiven && !::IsWindow(m_hWnd)))
        return;
    if (!m_bBusyCursor) {
        m_previousCursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
        m_bBusyCursor = true;
    }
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
