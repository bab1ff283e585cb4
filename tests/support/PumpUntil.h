#pragma once

#include "platform/Thread.h"
#include "tests/support/WaitFor.h"

#include <chrono>
#include <functional>

namespace testsupport {

// Real-time wait for something another thread posts: runs pump (which drains this thread's
// message queue) until pred holds or timeoutMs has passed, sleeping on the queue in between. The
// default deadline is the generous one of every wait for another thread.
inline bool PumpUntil(const std::function<void()>& pump, const std::function<bool()>& pred,
                      int timeoutMs = kThreadWaitMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        pump();
        if (pred())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        WaitForThreadMessage(20);
    }
}

} // namespace testsupport
