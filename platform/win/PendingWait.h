// CPendingWait: the scope of a wait for the device started on the application thread (a page's
// change or re-read, a key pad's menu opening, a panel's command, a dialog's request, a main-dialog
// command). While it lives, every wait of the thread for the device keeps the windows painting:
// paint, expose and resize events are handled, the user's input waits in its queue until the wait
// ends, and once the wait has lasted kBusyCursorMs the busy cursor shows, until the scope ends.
// The program's own messages (timers, device events, worker results) stay in the thread's queue,
// so nothing else of the program runs inside the wait. Scopes nest; the innermost one paints.
// Application thread only.
#pragma once

#include "platform/Clock.h"
#include "platform/win/WinDefs.h"

class CPendingWait
{
public:
    // How long a wait runs before the busy cursor shows.
    static constexpr DWORD kBusyCursorMs = 200;

    // window: the window that asked; once it is gone nothing more is painted for it (nullptr:
    // painting goes on for the scope's whole life).
    explicit CPendingWait(HWND window = nullptr);
    ~CPendingWait();
    CPendingWait(const CPendingWait&) = delete;
    CPendingWait& operator=(const CPendingWait&) = delete;

    // A pause the device needs (a wiper's sweep) under this scope: it lasts ms on the program's
    // clock while the windows keep painting.
    void Pause(DWORD ms);

    // While one lives, the innermost pending wait of this thread shows no busy cursor (a dialog
    // the step puts up in between is answered under the normal cursor); the waits after it count
    // their time afresh.
    class Suspend
    {
    public:
        Suspend();
        ~Suspend();
        Suspend(const Suspend&) = delete;
        Suspend& operator=(const Suspend&) = delete;

    private:
        CPendingWait* m_pWait;
    };

private:
    void keepPainting(DWORD waited);
    void showBusy(bool on);

    HWND m_hWnd;
    bool m_bWindowGiven;
    platform::WaitHook m_hook;
    CPendingWait* m_pOuter;
    HCURSOR m_previousCursor = nullptr;
    bool m_bBusyCursor = false;
    bool m_bSuspended = false;
};
