#pragma once

#include "platform/Thread.h"
#include "tests/support/WaitFor.h"

#include <chrono>
#include <functional>

namespace testsupport {

// Runs pump (which drains this thread's message queue) until pred holds or timeoutMs of real time
// has passed, calling between after each look that found pred false: what moves things on (a
// sleep on the queue, a step of the program's clock).
inline bool PumpUntil(const std::function<void()>& pump, const std::function<bool()>& pred,
                      const std::function<void()>& between, int timeoutMs = kThreadWaitMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        pump();
        if (pred())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        between();
    }
}

// Real-time wait for something another thread posts: sleeps on the queue between the looks. The
// default deadline is the generous one of every wait for another thread.
inline bool PumpUntil(const std::function<void()>& pump, const std::function<bool()>& pred,
                      int timeoutMs = kThreadWaitMs)
{
    return PumpUntil(pump, pred, [] { WaitForThreadMessage(20); }, timeoutMs);
}

} // namespace testsupport
