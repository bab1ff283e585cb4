// A wait for the device on the application thread that is no page's change: a step of the main
// dialog or of the start-up (the firmware and service-pack steps among them) that writes or reads
// the device and waits for its answers. While the scope lives, every reply wait and every pause of
// the thread (CAppAdapter::PauseKeepingAlive) keeps the windows painting; the user's input waits
// until the scope ends, and the busy cursor shows once the scope has lasted kShowMs. A dialog the
// step shows in between is put up under a Suspend: the busy cursor is gone while it is open.
#pragma once

#include "adapters/AppAdapter.h"
#include "platform/Types.h"
#include "platform/gdi/GdiObjects.h"

class CPendingWait
{
public:
    static constexpr DWORD kShowMs = 200;

    CPendingWait();
    ~CPendingWait();
    CPendingWait(const CPendingWait&) = delete;
    CPendingWait& operator=(const CPendingWait&) = delete;

    // While one lives, the innermost pending wait of this thread shows no busy cursor; its time
    // starts again when the suspension ends.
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
    void keepPainting();
    void showBusy(bool on);

    DWORD m_start;
    CPendingWait* m_outer;
    HCURSOR m_previousCursor = nullptr;
    bool m_busyCursor = false;
    bool m_suspended = false;
    CAppAdapter::KeepAliveWhileWaiting m_alive;
};
