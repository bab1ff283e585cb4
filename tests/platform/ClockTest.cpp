#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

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
