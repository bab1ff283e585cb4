// A simulated device attached directly to the message queue (no transport): a thread that takes
// each request off the request list and puts the register reply on the reply list. For tests of
// adapters and the session that need a device but not the wire.
#pragma once

#include "device-link/MessageQueue.h"
#include "tests/sim/IdentityRegisters.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace sim {

class QueueDevice
{
public:
    // Answers a request that the identity registers do not cover; return false for an error reply.
    using Extra = std::function<bool(int group, const std::uint8_t* request, int length, std::vector<std::uint8_t>& reply)>;

    QueueDevice(CMessageQueue& queue, IdentityProfile profile) : m_queue(queue), m_profile(std::move(profile))
    {
        m_queue.SetLinkProbe([] { return true; });
        m_thread = std::thread([this] { Run(); });
    }
    ~QueueDevice()
    {
        m_stop = true;
        m_thread.join();
        m_queue.SetLinkProbe(nullptr);
    }
    void SetProfile(const IdentityProfile& profile)
    {
        std::lock_guard lock(m_mutex);
        m_profile = profile;
    }
    void SetExtra(Extra extra)
    {
        std::lock_guard lock(m_mutex);
        m_extra = std::move(extra);
    }
    // A silent device takes every request and answers none.
    void SetSilent(bool silent) { m_silent = silent; }
    // Requests seen, as (group, register) pairs.
    std::vector<std::pair<int, int>> Requests()
    {
        std::lock_guard lock(m_mutex);
        return m_seen;
    }

private:
    void Run()
    {
        while (!m_stop) {
            QueueEntry* entry = nullptr;
            if (!m_queue.Take(entry, CMessageQueue::KindRequest)) {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                continue;
            }
            if (m_silent) {
                CMessageQueue::FreeEntry(entry);
                continue;
            }
            std::vector<std::uint8_t> reply;
            bool answered = false;
            {
                std::lock_guard lock(m_mutex);
                if (entry->length >= 2)
                    m_seen.emplace_back(entry->group, (entry->bytes[0] << 8) | entry->bytes[1]);
                answered = AnswerIdentity(m_profile, entry->group, entry->bytes, entry->length, reply);
                if (!answered && m_extra)
                    answered = m_extra(entry->group, entry->bytes, entry->length, reply);
            }
            if (!answered && entry->length >= 2)
                reply = ErrorReply((entry->bytes[0] << 8) | entry->bytes[1], 1);
            if (!reply.empty())
                m_queue.AppendMessage(CMessageQueue::KindReply, entry->group, reply.data(), int(reply.size()));
            CMessageQueue::FreeEntry(entry);
        }
    }

    CMessageQueue& m_queue;
    std::mutex m_mutex;
    IdentityProfile m_profile;
    Extra m_extra;
    std::vector<std::pair<int, int>> m_seen;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_silent{false};
    std::thread m_thread;
};

} // namespace sim
