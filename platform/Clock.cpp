/*
 * Supplies the program's time through a replaceable Clock: one implementation waits in real time,
 * the other advances a virtual counter. In both, Notify raises a generation count under a mutex,
 * wakes the waiters and then runs the registered listeners. PollUntil builds on this, looking at
 * its condition between waits until its time is used up. Win32-style functions at the end forward
 * to the clock in force.
 */
#include "Clock.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

namespace {

class RealClockImpl : public Clock
{
public:
    DWORD TickCount() override
    {
        using namespace std::chrono;
        // The steady clock is unaffected by changes to the system time. The cast to DWORD makes
        // the count wrap, so callers should compare ticks by unsigned difference.
        return DWORD(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    void SleepFor(DWORD ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    void WaitNotified(DWORD ms) override { WaitNotifiedSince(Notifications(), ms); }
    unsigned long long Notifications() override
    {
        std::lock_guard lock(m_mutex);
        return m_generation;
    }
    void WaitNotifiedSince(unsigned long long seen, DWORD ms) override
    {
        std::unique_lock lock(m_mutex);
        // The predicate returns at once if the count has already moved past seen, and sends
        // spurious wake-ups back to waiting.
        m_cv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_generation != seen; });
    }
    void Notify() override
    {
        {
            // The count changes under the mutex, so a waiter cannot miss it between its check and
            // its sleep. The lock ends before the listeners run, so they may read this clock.
            std::lock_guard lock(m_mutex);
            ++m_generation;
        }
        m_cv.notify_all();
        NotifyListeners();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    unsigned long long m_generation = 0;
};

std::atomic<Clock*> g_clock{nullptr};

struct Listeners
{
    std::mutex mutex;
    std::vector<std::pair<int, std::function<void()>>> list;
    int nextId = 1;
    // Lets NotifyListeners return without taking the mutex while nobody is registered.
    std::atomic<bool> any{false};
};

Listeners& listeners()
{
    static Listeners l;
    return l;
}

} // namespace

int AddNotifyListener(std::function<void()> listener)
{
    Listeners& l = listeners();
    std::lock_guard lock(l.mutex);
    const int id = l.nextId++;
    l.list.emplace_back(id, std::move(listener));
    l.any = true;
    return id;
}

void RemoveNotifyListener(int id)
{
    Listeners& l = listeners();
    std::lock_guard lock(l.mutex);
    std::erase_if(l.list, [id](const auto& entry) { return entry.first == id; });
    l.any = !l.list.empty();
}

void NotifyListeners()
{
    Listeners& l = listeners();
    if (!l.any)
        return;
    // Called under the lock, so a listener is never called after RemoveNotifyListener returned.
    std::lock_guard lock(l.mutex);
    // The mutex is held and not recursive, so a listener must not add or remove listeners or call
    // Notify itself.
    for (const auto& entry : l.list)
        entry.second();
}

Clock& RealClock()
{
    static RealClockImpl clock;
    return clock;
}

Clock& CurrentClock()
{
    // The pointer is not owned: an installed clock must outlive its use.
    Clock* c = g_clock.load();
    return c ? *c : RealClock();
}

void SetClock(Clock* clock) { g_clock.store(clock); }

namespace {
// The innermost wait hook of this thread (nullptr: none).
thread_local WaitHook* t_waitHook = nullptr;
} // namespace

WaitHook::WaitHook(std::function<void(DWORD)> hook) : m_hook(std::move(hook)), m_outer(t_waitHook)
{
    t_waitHook = this;
}

// Restores the hook found at construction, so hooks must end in reverse order, on the thread that
// made them.
WaitHook::~WaitHook() { t_waitHook = m_outer; }

void WaitHook::Call(DWORD waitedMs)
{
    if (t_waitHook && t_waitHook->m_hook)
        t_waitHook->m_hook(waitedMs);
}

bool WaitHook::Active() { return t_waitHook != nullptr; }

bool PollUntil(const std::function<bool()>& pred, DWORD stepMs, int maxPolls)
{
    Clock& clock = CurrentClock();
    // The count of notifications is read before each look at pred: a Notify() that comes after
    // the look ends the wait that follows at once.
    auto seen = clock.Notifications();
    if (pred())
        return true;
    const DWORD start = clock.TickCount();
    // Steps of 10 ms and 600 polls give 6000 ms. A zero or negative maxPolls leaves just the first
    // look at pred.
    const DWORD total = stepMs * DWORD(maxPolls < 0 ? 0 : maxPolls);
    for (;;) {
        // Unsigned subtraction survives the wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
        const DWORD elapsed = clock.TickCount() - start;
        if (elapsed >= total)
            return false;
        const DWORD left = total - elapsed;
        // The last wait is cut to the time left: with 25 of 30 ms gone and a step of 10, it waits
        // 5.
        clock.WaitNotifiedSince(seen, left < stepMs ? left : stepMs);
        seen = clock.Notifications();
        if (pred())
            return true;
    }
}

struct TestClock::Impl
{
    std::atomic<DWORD> now;
    unsigned slice;
    std::atomic<unsigned long long> slept{0};
    std::atomic<unsigned long long> calls{0};
    std::mutex mutex;
    std::condition_variable cv;
    unsigned long long generation = 0;
};

TestClock::TestClock(DWORD start, unsigned realSliceMicros) : d(new Impl)
{
    d->now = start;
    d->slice = realSliceMicros;
}

TestClock::~TestClock() { delete d; }

DWORD TestClock::TickCount() { return d->now.load(); }

void TestClock::SleepFor(DWORD ms)
{
    d->calls++;
    if (d->slice) {
        std::unique_lock lock(d->mutex);
        const auto gen = d->generation;
        // Sleeps a short real slice, or less if the generation changes, so other threads can run.
        d->cv.wait_for(lock, std::chrono::microseconds(d->slice), [&] { return d->generation != gen; });
    } else {
        std::this_thread::yield();
    }
    // The full ms is added even when a notification cut the real wait short, so virtual time
    // follows the requested sleeps.
    d->now += ms;
    d->slept += ms;
}

void TestClock::WaitNotified(DWORD ms) { SleepFor(ms); }

void TestClock::Notify()
{
    {
        std::lock_guard lock(d->mutex);
        ++d->generation;
    }
    d->cv.notify_all();
    NotifyListeners();
}

// Moves the time without waking waiters or adding to Slept.
void TestClock::Advance(DWORD ms) { d->now += ms; }

unsigned long long TestClock::Slept() const { return d->slept.load(); }
unsigned long long TestClock::SleepCalls() const { return d->calls.load(); }

} // namespace platform

DWORD GetTickCount() { return platform::CurrentClock().TickCount(); }

void Sleep(DWORD ms) { platform::CurrentClock().SleepFor(ms); }
