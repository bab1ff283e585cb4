/*
 * Drives message-queue threads from outside through posted messages. One test has a worker post to
 * the application thread, whose Run loop handles the message and ends on the quit that the handler
 * posts; the others post to an EchoThread before it is resumed and after it has ended. Each wait
 * on a thread handle has a time limit, so a thread that does not end gives a failed wait.
 */
#include "platform/Clock.h"
#include "platform/Thread.h"
#include "platform/WinApp.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

constexpr UINT kPing = WM_USER + 1;

class PostingThread : public CWinThread
{
public:
    explicit PostingThread(DWORD target) : m_target(target) {}
    BOOL InitInstance() override
    {
        ::PostThreadMessage(m_target, kPing, 7, 42);
        return FALSE; // one shot: no loop
    }
    DWORD m_target;
};

class EchoThread : public CWinThread
{
public:
    EchoThread()
    {
        OnThreadMessage(kPing, [this](WPARAM w, LPARAM) { handled += int(w); });
    }
    std::atomic<int> handled{0};
};

} // namespace

TEST(Thread, MessagePostedFromAWorkerIsHandledOnceOnTheApplicationThread)
{
    CWinApp app;
    app.InitApplicationThread();
    int count = 0;
    DWORD handledOn = 0;
    app.OnThreadMessage(kPing, [&](WPARAM w, LPARAM l) {
        ++count;
        handledOn = GetCurrentThreadId();
        EXPECT_EQ(w, 7u);
        EXPECT_EQ(l, 42);
        PostQuitMessage(0);
    });
    auto* worker = new PostingThread(app.m_nThreadID);
    // With auto-delete off the object outlives its thread, so its handle can still be waited on
    // and the test deletes it itself.
    worker->m_bAutoDelete = FALSE;
    ASSERT_TRUE(worker->CreateThread());
    HANDLE h = worker->m_hThread;
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(handledOn, app.m_nThreadID);
    EXPECT_EQ(WaitForSingleObject(h, 60000), WAIT_OBJECT_0);
    delete worker;
    MSG leftover;
    EXPECT_FALSE(PeekMessage(&leftover, PM_REMOVE));
}

TEST(Thread, SuspendedThreadRunsAfterResumeAndStopsOnQuit)
{
    auto* t = new EchoThread;
    t->m_bAutoDelete = FALSE;
    ASSERT_TRUE(t->CreateThread(CREATE_SUSPENDED));
    EXPECT_TRUE(t->PostThreadMessage(kPing, 3, 0)); // queue exists before it runs
    EXPECT_EQ(WaitForSingleObject(t->m_hThread, 20), WAIT_TIMEOUT);
    t->SetThreadPriority(THREAD_PRIORITY_TIME_CRITICAL); // may be refused; must not fail
    t->ResumeThread();
    // The quit is queued behind the ping, so handled is already 3 when the thread ends.
    t->PostThreadMessage(WM_QUIT, 0, 0);
    EXPECT_EQ(WaitForSingleObject(t->m_hThread, 60000), WAIT_OBJECT_0);
    EXPECT_EQ(t->handled.load(), 3);
    delete t;
}

TEST(Thread, PostToAnEndedThreadFails)
{
    auto* t = new EchoThread; // auto-delete
    ASSERT_TRUE(t->CreateThread());
    // Id and handle are copied while the thread still waits for its quit; once it ends, the
    // auto-deleted object is gone.
    const DWORD id = t->m_nThreadID;
    HANDLE h = t->m_hThread;
    ::PostThreadMessage(id, WM_QUIT, 0, 0);
    ASSERT_EQ(WaitForSingleObject(h, 60000), WAIT_OBJECT_0);
    EXPECT_FALSE(::PostThreadMessage(id, kPing, 1, 0));
}
