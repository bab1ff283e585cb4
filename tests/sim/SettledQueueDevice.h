// A simulated device attached to the message queue (no transport) that is also the program's
// clock for the test: virtual time, where every sleep and every poll first lets the device handle
// all that is queued. A write's wait therefore always sees the device's reply (an error reply
// fails the write, as on a real line where the device answers within the wait), and a read the
// device never answers times out at once, in virtual time. Install it with platform::ScopedClock.
#pragma once

#include "device-link/MessageQueue.h"
#include "platform/Clock.h"
#include "tests/support/WaitFor.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace sim {

class SettledQueueDevice : public platform::Clock
{
public:
    // Answers one request; false when the device sends no reply.
    using Device = std::function<bool(int group, const BYTE* bytes, int length, std::vector<BYTE>& reply)>;

    struct Message
    {
        int group;
        std::vector<BYTE> bytes;
    };

    SettledQueueDevice(CMessageQueue& queue, Device device)
        : m_queue(queue), m_device(std::move(device)), m_thread([this] { run(); })
    {
    }
    ~SettledQueueDevice() override
    {
        m_stop = true;
        m_wake.notify_all();
        m_thread.join();
    }
    SettledQueueDevice(const SettledQueueDevice&) = delete;
    SettledQueueDevice& operator=(const SettledQueueDevice&) = delete;

    // Requests the device took, in order.
    std::vector<Message> Sent() const
    {
        std::lock_guard lock(m_recordMutex);
        return m_sent;
    }
    void ClearSent()
    {
        std::lock_guard lock(m_recordMutex);
        m_sent.clear();
    }

    // Clock.
    DWORD TickCount() override { return m_now; }
    void SleepFor(DWORD ms) override
    {
        settle();
        m_now += ms;
    }
    void WaitNotified(DWORD ms) override { SleepFor(ms); }
    void Notify() override { m_wake.notify_all(); }

private:
    // Waits (real time, at most the generous thread deadline) until no request is queued or being
    // answered.
    void settle()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(testsupport::kThreadWaitMs);
        while (std::chrono::steady_clock::now() < end) {
            {
                std::lock_guard busy(m_busy);
                if (m_queue.PendingRequests() == 0 && m_queue.IsEmpty(CMessageQueue::KindRequest))
                    return;
            }
            m_wake.notify_all();
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
    }

    void run()
    {
        while (!m_stop) {
            bool handled = false;
            {
                // Taking, answering and replying happen under one lock, so settle() never sees a
                // request that is taken but not yet answered.
                std::lock_guard busy(m_busy);
                QueueEntry* entry = nullptr;
                if (m_queue.Take(entry, CMessageQueue::KindRequest) && entry) {
                    const int group = entry->group;
                    std::vector<BYTE> bytes(entry->bytes, entry->bytes + entry->length);
                    CMessageQueue::FreeEntry(entry);
                    {
                        std::lock_guard lock(m_recordMutex);
                        m_sent.push_back({group, bytes});
                    }
                    std::vector<BYTE> reply;
                    if (m_device(group, bytes.data(), int(bytes.size()), reply))
                        m_queue.AppendMessage(CMessageQueue::KindReply, group, reply.data(), int(reply.size()));
                    handled = true;
                }
            }
            if (!handled) {
                std::unique_lock lock(m_wakeMutex);
                m_wake.wait_for(lock, std::chrono::microseconds(200));
            }
        }
    }

    CMessageQueue& m_queue;
    Device m_device;
    std::atomic<DWORD> m_now{1000};
    std::atomic<bool> m_stop{false};
    std::mutex m_busy;
    std::mutex m_wakeMutex;
    std::condition_variable m_wake;
    mutable std::mutex m_recordMutex;
    std::vector<Message> m_sent;
    std::thread m_thread;
};

} // namespace sim
