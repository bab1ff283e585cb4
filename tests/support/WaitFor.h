// Real-time waits of a test for another thread (a simulated device, a transport, a worker). Such a
// wait ends as soon as its condition holds; its deadline only bounds a test that has already
// failed, so it is generous enough for a loaded machine where the other thread may not get a
// processor for seconds.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// The deadline of a wait for another thread to get on with its work: a minute, which only a test
// that has already failed waits out.
constexpr int kThreadWaitMs = 60000;

// Checks pred until it holds or timeoutMs of real time have passed; between checks waits through
// pause (a condition variable of the other thread, a message pump), by default a short sleep.
// True when pred held.
inline bool WaitFor(const std::function<bool()>& pred, int timeoutMs = kThreadWaitMs,
                    const std::function<void()>& pause = {})
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (pred())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return pred();
        if (pause)
            pause();
        else
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

} // namespace testsupport
