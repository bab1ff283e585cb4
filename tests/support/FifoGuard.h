// A FIFO for the tests of code that must never wait on one (a FIFO chosen as a file to read or
// write). The call under test runs on the test's thread; when it has not returned after a
// generous time, it is stuck in an open or a read of the FIFO, and the guard releases it (it
// opens the FIFO both ways and closes it again until the call returns), so a fault fails the test
// instead of hanging it. Writes to a FIFO without a reader then fail instead of ending the test
// program (SIGPIPE ignored while a guard exists).
#pragma once

#include "tests/support/WaitFor.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class FifoGuard
{
public:
    explicit FifoGuard(std::string path) : m_path(std::move(path))
    {
        m_made = ::mkfifo(m_path.c_str(), 0600) == 0;
        m_oldPipe = ::signal(SIGPIPE, SIG_IGN);
    }
    ~FifoGuard()
    {
        ::signal(SIGPIPE, m_oldPipe);
        if (m_made)
            ::unlink(m_path.c_str());
    }
    FifoGuard(const FifoGuard&) = delete;
    FifoGuard& operator=(const FifoGuard&) = delete;

    bool Made() const { return m_made; }
    const std::string& Path() const { return m_path; }

    // Runs call; true when it returned by itself, false when the guard had to release it.
    // elapsedMs (optional) gets how long the call took.
    bool ReturnsByItself(const std::function<void()>& call, long long* elapsedMs = nullptr)
    {
        std::mutex mutex;
        std::condition_variable cv;
        bool done = false;
        std::atomic<bool> released{false};
        std::thread watch([&] {
            std::unique_lock lock(mutex);
            if (cv.wait_for(lock, std::chrono::milliseconds(kThreadWaitMs), [&] { return done; }))
                return;
            released = true;
            while (!done) {
                lock.unlock();
                const int fd = ::open(m_path.c_str(), O_RDWR | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                lock.lock();
            }
        });
        const auto start = std::chrono::steady_clock::now();
        call();
        const auto end = std::chrono::steady_clock::now();
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        cv.notify_all();
        watch.join();
        if (elapsedMs)
            *elapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(end - start).count();
        return !released;
    }

private:
    std::string m_path;
    bool m_made = false;
    void (*m_oldPipe)(int) = SIG_DFL;
};

} // namespace testsupport
