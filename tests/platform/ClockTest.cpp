#include "platform/Clock.h"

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
