#include "LeapClock.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace platform {

struct LeapClock::Impl
{
    std::atomic<DWORD> offset{0};
    std::mutex mutex;
    std::condition_variable cv;
    unsigned long long leaps = 0;     // under mutex
    unsigned long long notified = 0;  // under mutex
};

LeapClock::LeapClock() : d(new Impl) {}

LeapClock::~LeapClock() { delete d; }

DWORD LeapClock::TickCount() { return RealClock().TickCount() + d->offset.load(); }

void LeapClock::WaitUntil(DWORD deadline, const unsigned long long* seen)
{
    std::unique_lock lock(d->mutex);
    for (;;) {
        // Signed, so a deadline the clock has passed (also across its wrap) counts as reached.
        const auto left = std::int32_t(deadline - TickCount());
        if (left <= 0 || (seen && d->notified != *seen))
            return;
        const auto leaps = d->leaps;
        d->cv.wait_for(lock, std::chrono::milliseconds(left),
                       [&] { return d->leaps != leaps || (seen && d->notified != *seen); });
    }
}

void LeapClock::SleepFor(DWORD ms) { WaitUntil(TickCount() + ms, nullptr); }

void LeapClock::WaitNotified(DWORD ms) { WaitNotifiedSince(Notifications(), ms); }

unsigned long long LeapClock::Notifications()
{
    std::lock_guard lock(d->mutex);
    return d->notified;
}

void LeapClock::WaitNotifiedSince(unsigned long long seen, DWORD ms) { WaitUntil(TickCount() + ms, &seen); }

void LeapClock::Notify()
{
    {
        std::lock_guard lock(d->mutex);
        ++d->notified;
    }
    d->cv.notify_all();
    NotifyListeners();
}

void LeapClock::Leap(DWORD ms)
{
    {
        std::lock_guard lock(d->mutex);
        d->offset += ms;
        ++d->leaps;
    }
    d->cv.notify_all();
    // A thread waiting on its line for its next timer computes it again.
    NotifyListeners();
}

bool InstallLeapClockIfAsked()
{
    if (!std::getenv("VIMCO_CLOCK_LEAPS"))
        return false;
    // Lives as long as the process: the reading thread and every wait may use it up to the end.
    static LeapClock* const clock = new LeapClock;
    SetClock(clock);
    std::thread([] {
        char line[64];
        while (std::fgets(line, sizeof line, stdin)) {
            unsigned long ms = 0;
            if (std::sscanf(line, "leap %lu", &ms) == 1)
                clock->Leap(DWORD(ms));
        }
    }).detach();
    return true;
}

} // namespace platform
