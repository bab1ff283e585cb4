/*
 * Runs real threads through Start, Resume and Stop to pin down when Stop succeeds, when it times
 * out and what state it leaves. One worker obeys the stop request, the other ends only once
 * released. Tests wait for the started flag before stopping, so that the body is known to be
 * running.
 */
#include "pages-zrv/settings/ThreadBase.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Loops until asked to stop.
class PoliteWorker : public ZRV_ThreadBase
{
public:
    // Stops here, while the members that Run uses still exist; they are gone by the time the base
    // destructor runs.
    ~PoliteWorker() override { Stop(); }
    std::atomic<int> runs{0};
    std::atomic<bool> started{false};

protected:
    void Run() override
    {
        // Counted before started is set, so whoever sees the flag also sees this run in the count.
        ++runs;
        started = true;
        while (!IsStopRequested())
            std::this_thread::yield();
    }
};

// Ignores stop requests until released.
class StubbornWorker : public ZRV_ThreadBase
{
public:
    ~StubbornWorker() override
    {
        // Must come before Stop, which would otherwise wait for a loop that cannot end.
        release = true;
        Stop();
    }
    std::atomic<bool> release{false};
    std::atomic<bool> started{false};

protected:
    void Run() override
    {
        started = true;
        while (!release)
            std::this_thread::yield();
    }
};

// Has no time limit, so call it only after a Start or Resume that lets the body run.
void WaitFor(const std::atomic<bool>& flag)
{
    while (!flag)
        std::this_thread::yield();
}

} // namespace

TEST(ThreadBase, StopsACooperativeThreadAndCanStartAgain)
{
    PoliteWorker w;
    ASSERT_TRUE(w.Start(FALSE, 5000));
    EXPECT_FALSE(w.Start(FALSE, 5000));
    EXPECT_NE(w.GetThreadId(), 0u);
    WaitFor(w.started);
    EXPECT_TRUE(w.IsRunning());
    EXPECT_TRUE(w.Stop());
    EXPECT_FALSE(w.HasThread());
    EXPECT_FALSE(w.IsRunning());
    EXPECT_FALSE(w.IsStopRequested());
    EXPECT_EQ(w.GetThreadId(), 0u);

    // Cleared before the new Start; a leftover true would let WaitFor return before the second run
    // has begun.
    w.started = false;
    ASSERT_TRUE(w.Start(FALSE, 5000));
    WaitFor(w.started);
    EXPECT_TRUE(w.Stop());
    EXPECT_EQ(w.runs, 2);
    EXPECT_TRUE(w.Stop()); // nothing held
}

TEST(ThreadBase, SuspendedThreadRunsOnlyAfterResume)
{
    PoliteWorker w;
    ASSERT_TRUE(w.Start(TRUE, 5000));
    EXPECT_TRUE(w.Stop()); // never resumed: ends without running
    EXPECT_EQ(w.runs, 0);

    ASSERT_TRUE(w.Start(TRUE, 5000));
    w.Resume();
    WaitFor(w.started);
    EXPECT_TRUE(w.Stop());
    EXPECT_EQ(w.runs, 1);
}

TEST(ThreadBase, BodyThatIgnoresStopIsWaitedForNeverKilled)
{
    StubbornWorker w;
    {
        // Declared before scoped, so it outlives the object that refers to it.
        platform::TestClock clock;
        platform::ScopedClock scoped(clock);
        ASSERT_TRUE(w.Start(FALSE, 300));
        WaitFor(w.started);
        const DWORD before = clock.TickCount();
        EXPECT_FALSE(w.Stop()); // time-out: the thread keeps running
        // The unsigned difference stays right even if the tick count wraps in between.
        EXPECT_GE(clock.TickCount() - before, 300u);
        EXPECT_TRUE(w.HasThread());
        EXPECT_TRUE(w.IsRunning());
        EXPECT_TRUE(w.IsStopRequested());
        // A timed-out Stop leaves the thread held, so a new Start is refused.
        EXPECT_FALSE(w.Start(FALSE, 300));
    }
    // Once the body returns, the next Stop ends it and the object is ready for a new Start.
    w.release = true;
    EXPECT_TRUE(w.Stop());
    EXPECT_FALSE(w.HasThread());
    w.release = false;
    w.started = false;
    ASSERT_TRUE(w.Start(FALSE, 300));
    WaitFor(w.started);
    w.release = true;
    EXPECT_TRUE(w.Stop());
}
