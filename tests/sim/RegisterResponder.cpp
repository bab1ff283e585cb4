/*
 * Runs a simulated register device on a thread of its own against a message queue. For each
 * request the pump looks at the entry, records it, removes it, lets the device handle it, then
 * queues the reply, at once or when its due tick comes, and after that the device's events.
 * Notices of the program's clock move a wake counter that both the pump thread and WaitIdle sleep
 * on. The settling clock waits for that idle state before it lets virtual time pass. The byte
 * helpers put the high byte first.
 */
#include "tests/sim/RegisterResponder.h"

#include "platform/Clock.h"

#include <chrono>

namespace sim {

// Swapping under the lock empties the list in one step, so the caller can deliver the events
// without holding m_eventMutex.
std::vector<DeviceEvent> RegisterResponder::TakeEvents()
{
    std::lock_guard lock(m_eventMutex);
    std::vector<DeviceEvent> events;
    events.swap(m_events);
    return events;
}

// The returned function keeps a plain pointer to this object, which must outlive it.
std::function<bool(int, const std::uint8_t*, int, Bytes&)> RegisterResponder::AsResponder()
{
    return [this](int group, const std::uint8_t* message, int length, Bytes& reply) {
        // Clears bytes that Handle may have written before it decided not to answer.
        if (!Handle(group, message, length, reply))
            reply.clear();
        return true;
    };
}

void RegisterResponder::QueueEvent(int group, int reg, int value, int type)
{
    std::lock_guard lock(m_eventMutex);
    m_events.push_back({group, EventMessage(reg, value, type)});
}

Bytes EventMessage(int reg, int value, int type)
{
    // Register 0x0180 with value 5 and type 0x70 gives 01 80 70 00 05; higher bits of the value
    // are cut off.
    return {std::uint8_t(reg >> 8), std::uint8_t(reg), std::uint8_t(type), std::uint8_t(value >> 8), std::uint8_t(value)};
}

Bytes Utf16Text(const std::string& text)
{
    Bytes bytes;
    for (char c : text) {
        bytes.push_back(0);
        bytes.push_back(std::uint8_t(c));
    }
    return bytes;
}

std::string TextOfUtf16(const std::uint8_t* data, int count)
{
    std::string text;
    // Stops at a zero unit and ignores an odd last byte: 00 41 00 00 00 42 gives "A".
    for (int i = 0; i + 1 < count; i += 2) {
        const int unit = (data[i] << 8) | data[i + 1];
        if (unit == 0)
            break;
        text.push_back(unit < 0x80 ? char(unit) : '?');
    }
    return text;
}

ResponderPump::ResponderPump(CMessageQueue& queue, RegisterResponder& device)
    : m_queue(queue), m_device(device), m_listener(platform::AddNotifyListener([this] { Wake(); })),
      m_thread([this] { Run(); })
{
}

ResponderPump::~ResponderPump()
{
    // The flag is set before the wake so that the thread sees it, and the listener goes only after
    // the join. Late replies still held are dropped.
    m_stop = true;
    Wake();
    m_thread.join();
    platform::RemoveNotifyListener(m_listener);
}

void ResponderPump::Wake()
{
    {
        std::lock_guard lock(m_wakeMutex);
        ++m_wakes;
    }
    m_wake.notify_all();
}

bool ResponderPump::LateReplyDue() const
{
    std::lock_guard lock(m_mutex);
    // The signed difference survives a wrap of the tick count: due at 5, the tick 0xFFFFFFFB gives
    // -10, not yet due. Only the front is looked at, so a reply with a shorter delay waits behind
    // an older one.
    return !m_late.empty() && LONG(GetTickCount() - m_late.front().due) >= 0;
}

void ResponderPump::DeliverDueReplies()
{
    std::vector<LateReply> due;
    {
        std::lock_guard lock(m_mutex);
        while (!m_late.empty() && LONG(GetTickCount() - m_late.front().due) >= 0) {
            due.push_back(std::move(m_late.front()));
            m_late.erase(m_late.begin());
        }
    }
    for (const LateReply& r : due)
        m_queue.AppendMessage(CMessageQueue::KindReply, r.group, r.bytes.data(), int(r.bytes.size()));
    if (!due.empty())
        platform::CurrentClock().Notify();
}

void ResponderPump::Run()
{
    while (!m_stop) {
        DeliverDueReplies();
        // Peek first and record, then take: the sender's wait for the transport ends only after
        // the request is on record, so a test sees every request its call has put out.
        QueueEntry* entry = nullptr;
        std::unique_lock wakeLock(m_wakeMutex);
        const unsigned long long wakes = m_wakes;
        wakeLock.unlock();
        if (!m_queue.Take(entry, CMessageQueue::KindRequest, true) || !entry) {
            // A request queued after the look above has woken us already (the count moved); the
            // time limit only covers a queue that changes without the clock's notice.
            wakeLock.lock();
            m_wake.wait_for(wakeLock, std::chrono::milliseconds(5), [&] { return m_wakes != wakes || m_stop; });
            continue;
        }
        // Set while the request is still queued; otherwise Idle could find an empty queue and no
        // work between the removal and the answer.
        m_busy = true;
        Bytes bytes(entry->bytes, entry->bytes + entry->length);
        const int group = entry->group;
        {
            std::lock_guard lock(m_mutex);
            m_sent.push_back({group, bytes, GetTickCount()});
        }
        entry = nullptr;
        if (m_queue.Take(entry, CMessageQueue::KindRequest) && entry)
            CMessageQueue::FreeEntry(entry);
        Bytes reply;
        if (m_device.Handle(group, bytes.data(), int(bytes.size()), reply) && !reply.empty()) {
            if (const DWORD delay = m_replyDelay; delay > 0) {
                std::lock_guard lock(m_mutex);
                m_late.push_back({group, reply, GetTickCount() + delay});
            } else {
                m_queue.AppendMessage(CMessageQueue::KindReply, group, reply.data(), int(reply.size()));
            }
        }
        // An event raised while handling follows an immediate reply but overtakes a delayed one.
        DeliverEvents();
        // Cleared before the notice, so a woken WaitIdle finds the pump idle.
        m_busy = false;
        platform::CurrentClock().Notify(); // wakes WaitIdle as well
    }
}

void ResponderPump::DeliverEvents()
{
    for (const DeviceEvent& event : m_device.TakeEvents())
        m_queue.AppendMessage(CMessageQueue::KindEvent, event.group, event.bytes.data(), int(event.bytes.size()));
}

bool ResponderPump::WaitIdle(int maxMs) const
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    // Idle takes m_mutex inside this lock, so nothing may call Wake while holding m_mutex.
    std::unique_lock lock(m_wakeMutex);
    while (!Idle()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        // The pump's every step ends with the clock's notice; the slice covers a notice sent
        // between the look and the wait.
        const unsigned long long wakes = m_wakes;
        m_wake.wait_for(lock, std::chrono::microseconds(500), [&] { return m_wakes != wakes; });
    }
    return true;
}

void SettlingClock::SleepFor(DWORD ms)
{
    const ResponderPump* pump = m_pump.load();
    // A reply held for 50 ms from tick 1000 is not due at 1020 or 1040, which counts as idle; at
    // 1060 this wait lasts until it is delivered.
    if (pump)
        pump->WaitIdle();
    if (pump && m_atOnce)
        Advance(ms);
    else
        platform::TestClock::SleepFor(ms);
}

void SettlingClock::WaitNotified(DWORD ms)
{
    if (const ResponderPump* pump = m_pump.load(); pump && !pump->Idle()) {
        pump->WaitIdle();
        return;
    }
    if (m_pump.load() && m_atOnce)
        Advance(ms);
    else
        platform::TestClock::SleepFor(ms);
}

std::vector<WireRecord> ResponderPump::Sent() const
{
    std::lock_guard lock(m_mutex);
    return m_sent;
}

void ResponderPump::ClearSent()
{
    std::lock_guard lock(m_mutex);
    m_sent.clear();
}

} // namespace sim
