// Real time that can leap forward: the program tests, which drive the built program, move its
// clock on past a device's silence (a reply that never comes, a lost link) instead of waiting it
// out on the wall clock. Between leaps the clock runs as the real one does, so a device that
// answers is met at its own pace; a leap ends every wait its span covers, as if the process had
// been held up that long, and wakes the threads that wait on a line so their timers look again.
#pragma once

#include "Clock.h"

namespace platform {

class LeapClock : public Clock
{
public:
    LeapClock();
    ~LeapClock() override;
    DWORD TickCount() override;
    // Waits until the clock has moved ms on, by real time or by leaps.
    void SleepFor(DWORD ms) override;
    // As SleepFor, and ends at a Notify() too.
    void WaitNotified(DWORD ms) override;
    void Notify() override;
    unsigned long long Notifications() override;
    void WaitNotifiedSince(unsigned long long seen, DWORD ms) override;
    // Moves the time on by ms at once.
    void Leap(DWORD ms);
    LeapClock(const LeapClock&) = delete;
    LeapClock& operator=(const LeapClock&) = delete;

private:
    // Until the deadline, or (seen given) until a Notify() after the count read as *seen.
    void WaitUntil(DWORD deadline, const unsigned long long* seen);
    struct Impl;
    Impl* d;
};

// When the environment names VIMCO_CLOCK_LEAPS (the program tests set it), installs a LeapClock
// as the program's clock and leaps it by each "leap MS" line the standard input brings, read on a
// thread of its own until the input ends. Returns whether it did.
bool InstallLeapClockIfAsked();

} // namespace platform
