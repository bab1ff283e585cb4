// The one clock of the program. Every wait the protocol specifies (10 ms polls, 600-poll time-outs,
// 500 ms pauses) goes through it, so the product waits in real time and tests inject a clock that
// advances at once. Waits may wake early when something they wait for arrives (see Notify).
#pragma once

#include "Types.h"

#include <functional>

namespace platform {

class Clock
{
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; wraps like GetTickCount.
    virtual DWORD TickCount() = 0;
    // Sleeps ms milliseconds.
    virtual void SleepFor(DWORD ms) = 0;
    // Waits at most ms milliseconds, less when Notify() is called meanwhile.
    virtual void WaitNotified(DWORD ms) = 0;
    // Wakes every SleepFor that runs now; called when a queue, port or flag changes.
    virtual void Notify() = 0;
    // How many Notify() calls there have been. A waiter reads it before it looks at what it waits
    // for and then waits with WaitNotifiedSince: a Notify() between its look and its wait ends the
    // wait at once instead of being missed.
    virtual unsigned long long Notifications() { return 0; }
    // As WaitNotified, but also ends at once when Notifications() is no longer seen. (A clock whose
    // WaitNotified does not end on Notify() keeps this default.)
    virtual void WaitNotifiedSince(unsigned long long seen, DWORD ms)
    {
        (void)seen;
        WaitNotified(ms);
    }
};

// Real time, with sleeps that a Notify() ends early.
Clock& RealClock();

// The clock in force. Tests install a TestClock; nullptr restores the real one.
Clock& CurrentClock();
void SetClock(Clock* clock);

// Listeners that every Notify() of the clock in force calls, for a thread that waits on something
// other than the clock (a serial line) and must also wake when a queue changes. A listener runs on
// the notifying thread and must only signal, never block. Returns an id for RemoveNotifyListener.
int AddNotifyListener(std::function<void()> listener);
void RemoveNotifyListener(int id);
// Calls the listeners; each Clock's Notify() does this.
void NotifyListeners();

// Polls pred every stepMs until it holds or maxPolls polls have passed without it. Returns
// whether pred held. Under the real clock the total wait is maxPolls * stepMs; a Notify()
// re-checks pred at once without counting a poll, so an arrival is seen without the tick's delay.
bool PollUntil(const std::function<bool()>& pred, DWORD stepMs, int maxPolls);

// While one lives, every wait of this thread for a device's answer (the adapters' reply waits, a
// pause the protocol asks for) calls hook(milliseconds waited so far) after each of its polls, so
// the window that asked keeps painting meanwhile (platform/win/PendingWait.h). The hook must not
// send a request of its own. Scopes nest; the innermost hook is called.
class WaitHook
{
public:
    explicit WaitHook(std::function<void(DWORD)> hook);
    ~WaitHook();
    WaitHook(const WaitHook&) = delete;
    WaitHook& operator=(const WaitHook&) = delete;
    // Called by the waits of this thread: the innermost hook, if any.
    static void Call(DWORD waitedMs);
    // Whether a hook lives on this thread.
    static bool Active();

private:
    std::function<void(DWORD)> m_hook;
    WaitHook* m_outer;
};

// Virtual time: SleepFor advances the time at once and yields the processor for a brief real
// moment (so other threads of a test can run), waking early on Notify().
class TestClock : public Clock
{
public:
    explicit TestClock(DWORD start = 1000, unsigned realSliceMicros = 200);
    DWORD TickCount() override;
    void SleepFor(DWORD ms) override;
    void WaitNotified(DWORD ms) override;
    void Notify() override;
    void Advance(DWORD ms);
    // Total virtual milliseconds slept through SleepFor.
    unsigned long long Slept() const;
    unsigned long long SleepCalls() const;

private:
    struct Impl;
    Impl* d;

public:
    ~TestClock() override;
};

// Installs a clock for the life of a scope.
class ScopedClock
{
public:
    explicit ScopedClock(Clock& c) { SetClock(&c); }
    ~ScopedClock() { SetClock(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

} // namespace platform

// Win32 names over the current clock.
DWORD GetTickCount();
void Sleep(DWORD ms);
