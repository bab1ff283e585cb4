/*
 * Plays the device's end of a message queue on a thread of its own. Each request is copied out of
 * its queue entry, recorded as sent, then given to the device function, and a reply goes back
 * under the request's group.
 */
#include "QueuePump.h"

#include "platform/Clock.h"

#include <chrono>

// The thread is declared last in the class, so everything run() touches is already built when it
// starts.
CQueuePump::CQueuePump(CMessageQueue& queue, Device device)
    : m_queue(queue), m_device(std::move(device)), m_thread([this] { run(); })
{
}

CQueuePump::~CQueuePump()
{
    m_stop = true;
    m_thread.join();
}

void CQueuePump::run()
{
    while (!m_stop) {
        QueueEntry* entry = nullptr;
        // Busy before the request leaves the list, so a request is never on neither side.
        m_busy = true;
        if (!m_queue.Take(entry, CMessageQueue::KindRequest) || !entry) {
            m_busy = false;
            std::this_thread::sleep_for(std::chrono::microseconds(50));
            continue;
        }
        std::vector<BYTE> bytes(entry->bytes, entry->bytes + entry->length);
        const int group = entry->group;
        CMessageQueue::FreeEntry(entry);
        {
            // Recorded before the device answers, so whoever holds a reply already finds its
            // request in Sent().
            std::lock_guard lock(m_mutex);
            m_sent.push_back({group, bytes});
        }
        std::vector<BYTE> reply;
        if (m_device(group, bytes.data(), int(bytes.size()), reply))
            m_queue.AppendMessage(CMessageQueue::KindReply, group, reply.data(), int(reply.size()));
        m_busy = false;
        platform::CurrentClock().Notify();
    }
}

std::vector<WireMessage> CQueuePump::Sent() const
{
    std::lock_guard lock(m_mutex);
    return m_sent;
}

void CQueuePump::ClearSent()
{
    std::lock_guard lock(m_mutex);
    m_sent.clear();
}
