#include "platform/Clock.h"
#include "platform/LeapClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace platform;

TEST(Clock, SixHundredPollsThatNeverSucceedCostNoRealTimeUnderTheTestClock)
{
    TestClock clock;
    ScopedClock scope(clock);
    int calls = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(PollUntil([&] { ++calls; return false; }, 10, 600));
    const auto real = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(clock.Slept(), 6000u);
    EXPECT_EQ(calls, 601); // one check before the first sleep, one after each
    EXPECT_LT(real, std::chrono::seconds(2));
}

TEST(Clock, PollSeesAnArrivalFromAnotherThread)
{
    TestClock clock;
    ScopedClock scope(clock);
    std::atomic<bool> flag{false};
    std::thread t([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        flag = true;
        clock.Notify();
    });
    EXPECT_TRUE(PollUntil([&] { return flag.load(); }, 10, 600));
    t.join();
}

TEST(Clock, SleepAndTickCountGoThroughTheInstalledClock)
{
    TestClock clock(500);
    {
        ScopedClock scope(clock);
        EXPECT_EQ(GetTickCount(), 500u);
        Sleep(500);
        EXPECT_EQ(GetTickCount(), 1000u);
    }
    // Back on the real clock.
    const DWORD a = GetTickCount();
    Sleep(2);
    EXPECT_GE(GetTickCount() - a, 1u);
}

// The thread's wait hook: the waits call the innermost scope's hook; none once every scope ended,
// and another thread's waits never see this thread's hook.
TEST(WaitHook, ScopesNestTheInnermostIsCalledAndOnlyOnItsThread)
{
    std::vector<std::string> calls;
    platform::WaitHook::Call(1);
    EXPECT_FALSE(platform::WaitHook::Active());
    {
        platform::WaitHook outer([&](DWORD ms) { calls.push_back("outer " + std::to_string(ms)); });
        platform::WaitHook::Call(10);
        {
            platform::WaitHook inner([&](DWORD ms) { calls.push_back("inner " + std::to_string(ms)); });
            platform::WaitHook::Call(20);
            std::thread other([] {
                EXPECT_FALSE(platform::WaitHook::Active());
                platform::WaitHook::Call(99);
            });
            other.join();
        }
        platform::WaitHook::Call(30);
        EXPECT_TRUE(platform::WaitHook::Active());
    }
    platform::WaitHook::Call(40);
    EXPECT_FALSE(platform::WaitHook::Active());
    EXPECT_EQ(calls, (std::vector<std::string>{"outer 10", "inner 20", "outer 30"}));
}

// The program tests' clock: leaps end the waits they cover (a sleep, a reply limit polled for)
// long before real time would, never before the wait's length on the clock, are counted in the
// time, and wake the threads that wait on a line. (The waits are ten minutes long: only the leaps
// can end them within the test's limit.)
TEST(LeapClock, LeapsEndTheWaitsTheyCoverAndWakeTheLineWaiters)
{
    LeapClock clock;
    ScopedClock scope(clock);
    constexpr DWORD kTenMinutes = 600000;
    std::atomic<int> woken{0};
    const int listener = AddNotifyListener([&] { ++woken; });
    const DWORD before = clock.TickCount();

    std::atomic<bool> slept{false}, polled{false}, pollResult{true};
    std::atomic<DWORD> sleptFor{0};
    std::thread sleeper([&] {
        const DWORD start = clock.TickCount();
        clock.SleepFor(kTenMinutes);
        sleptFor = clock.TickCount() - start;
        slept = true;
    });
    std::thread poller([&] {
        pollResult = PollUntil([] { return false; }, 10, int(kTenMinutes / 10));
        polled = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!(slept && polled) && std::chrono::steady_clock::now() < deadline) {
        clock.Leap(kTenMinutes / 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    sleeper.join();  // (ends at the latest after its ten real minutes)
    poller.join();
    EXPECT_TRUE(slept && polled) << "the leaps did not end the waits they covered";
    EXPECT_GE(sleptFor.load(), kTenMinutes) << "a sleep ended before its length on the clock";
    EXPECT_FALSE(pollResult);
    EXPECT_GE(woken.load(), 1) << "a leap did not wake the line waiters";
    EXPECT_GE(DWORD(clock.TickCount() - before), kTenMinutes);
    RemoveNotifyListener(listener);
}

// A wait for an event ends at the event's Notify(), a plain sleep does not.
TEST(LeapClock, NotifyEndsAWaitForAnEventNotASleep)
{
    LeapClock clock;
    ScopedClock scope(clock);
    constexpr DWORD kTenMinutes = 600000;
    std::atomic<bool> waited{false}, slept{false};
    std::thread waiter([&] {
        clock.WaitNotified(kTenMinutes);
        waited = true;
    });
    std::thread sleeper([&] {
        clock.SleepFor(kTenMinutes);
        slept = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!waited && std::chrono::steady_clock::now() < deadline) {
        clock.Notify();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(waited);
    EXPECT_FALSE(slept) << "a Notify() ended a sleep";
    while (!slept && std::chrono::steady_clock::now() < deadline + std::chrono::minutes(1)) {
        clock.Leap(kTenMinutes);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    sleeper.join();
    waiter.join();
    EXPECT_TRUE(slept);
}

// A Notify() that comes after a poll's look at its condition and before its wait (the event
// arrived just then) ends that wait at once: the poll does not sleep through a whole step with
// its condition met. A thread's end waited for with a step of seconds missed it this way.
TEST(Clock, ANotifyBetweenThePollsLookAndItsWaitEndsTheWaitAtOnce)
{
    platform::LeapClock leap;
    struct Case
    {
        const char* name;
        platform::Clock* clock;
    };
    for (const Case& c : {Case{"real clock", nullptr}, Case{"leap clock", &leap}}) {
        SCOPED_TRACE(c.name);
        platform::ScopedClock scope{c.clock ? *c.clock : platform::RealClock()};
        bool arrived = false;
        int looks = 0;
        const auto start = std::chrono::steady_clock::now();
        const bool held = platform::PollUntil(
            [&] {
                ++looks;
                if (looks == 1) {
                    // The event comes right after this look has seen it missing.
                    arrived = true;
                    platform::CurrentClock().Notify();
                    return false;
                }
                return arrived;
            },
            5000, 1);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_TRUE(held);
        EXPECT_LT(took, std::chrono::milliseconds(2500)) << "the poll slept through its step";
    }
}
