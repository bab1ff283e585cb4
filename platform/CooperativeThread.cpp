/*
 * Runs a body on a std::thread that first waits at a gate. Start builds a State shared by owner
 * and thread; Resume and Abandon open the gate under its mutex. The thread then sets finished and
 * notifies the program clock, on which WaitFinished waits before it joins the thread and drops the
 * State.
 */
#include "CooperativeThread.h"

#include "Clock.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform {

namespace {
std::atomic<DWORD> g_nextId{1};
}

struct CooperativeThread::State
{
    std::mutex mutex;
    std::condition_variable gate;
    bool released = false; // the suspended thread may go on
    bool runBody = true;
    std::atomic<bool> finished{false};
    std::thread thread;
    DWORD id = 0;
};

CooperativeThread::~CooperativeThread()
{
    if (m_state) {
        // A body that never started is not started now.
        Abandon();
        WaitFinished(INFINITE);
    }
}

bool CooperativeThread::Start(std::function<void()> body, bool suspended)
{
    if (m_state)
        return false;
    auto state = std::make_shared<State>();
    state->released = !suspended;
    state->id = g_nextId++;
    try {
        state->thread = std::thread([state, body = std::move(body)] {
            bool run = true;
            {
                std::unique_lock lock(state->mutex);
                state->gate.wait(lock, [&] { return state->released; });
                run = state->runBody;
            }
            if (run)
                body();
            // Reached for a skipped body too. It is set before Notify, so a waiter woken by that
            // call finds it true.
            state->finished = true;
            CurrentClock().Notify();
        });
    } catch (const std::system_error&) {
        return false;
    }
    m_state = std::move(state);
    return true;
}

void CooperativeThread::Resume()
{
    if (!m_state)
        return;
    {
        std::lock_guard lock(m_state->mutex);
        m_state->released = true;
    }
    m_state->gate.notify_all();
}

void CooperativeThread::Abandon()
{
    if (!m_state)
        return;
    {
        std::lock_guard lock(m_state->mutex);
        // Once released, runBody stays as it is: Abandon after Resume cancels nothing, even if the
        // thread has not yet passed the gate.
        if (!m_state->released)
            m_state->runBody = false;
        m_state->released = true;
    }
    m_state->gate.notify_all();
}

bool CooperativeThread::WaitFinished(DWORD waitMs)
{
    if (!m_state)
        return true;
    auto state = m_state;
    const auto done = [&] { return state->finished.load(); };
    // A thread still at the gate never finishes, so an unlimited wait needs Resume or Abandon
    // first. The 100 ms limit makes the loop look again if a Notify fell between check and wait.
    if (waitMs == INFINITE) {
        while (!done())
            CurrentClock().WaitNotified(100);
    } else if (!PollUntil(done, waitMs ? waitMs : 1, waitMs ? 1 : 0)) {
        if (!done())
            return false;
    }
    if (state->thread.joinable())
        state->thread.join();
    m_state.reset();
    return true;
}

bool CooperativeThread::IsHeld() const { return bool(m_state); }

DWORD CooperativeThread::Id() const { return m_state ? m_state->id : 0; }

} // namespace platform
