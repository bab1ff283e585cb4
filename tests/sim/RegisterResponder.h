// The common shape of a simulated device that answers register messages: one request in, at most
// one reply out, plus the unsolicited messages it has to send. The queue pump below drives it at
// the message-queue level; a transport-level simulator can drive the same object over the wire.
#pragma once

#include "device-link/MessageQueue.h"
#include "platform/Clock.h"
#include "tests/support/WaitFor.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace sim {

using Bytes = std::vector<std::uint8_t>;

// An unsolicited message and the register group it travels in.
struct DeviceEvent
{
    int group;
    Bytes bytes;
};

class RegisterResponder
{
public:
    virtual ~RegisterResponder() = default;
    // One request; false when the device sends no reply (commands that take no answer).
    virtual bool Handle(int group, const std::uint8_t* request, int length, Bytes& reply) = 0;
    // The unsolicited messages waiting to go out, oldest first; taking them empties the list.
    std::vector<DeviceEvent> TakeEvents();
    // The device as the serial-link simulator's responder (VexolDevice::SetResponder): it answers
    // every request itself, a command without an answer with no reply at all.
    std::function<bool(int, const std::uint8_t*, int, Bytes&)> AsResponder();

protected:
    void QueueEvent(int group, int reg, int value, int type = 0x70);

private:
    std::mutex m_eventMutex;
    std::vector<DeviceEvent> m_events;
};

// Event message: register, type (0x70..0x7F), 16-bit value.
Bytes EventMessage(int reg, int value, int type = 0x70);
// UTF-16 text with the high byte first, and back (the simulated devices use ASCII texts).
Bytes Utf16Text(const std::string& text);
std::string TextOfUtf16(const std::uint8_t* data, int count);

// One message the host sent, with the virtual time it arrived at.
struct WireRecord
{
    int group;
    Bytes bytes;
    unsigned long tick;
    int Register() const { return bytes.size() >= 2 ? (bytes[0] << 8) | bytes[1] : -1; }
    int Type() const { return bytes.size() >= 3 ? bytes[2] : -1; }
    int PayloadSize() const { return bytes.size() >= 3 ? int(bytes.size()) - 3 : 0; }
};

// Attaches a device to a message queue in place of a transport: takes each request, hands it to
// the device, puts the reply on the reply list and the device's events on the event list.
class ResponderPump
{
public:
    ResponderPump(CMessageQueue& queue, RegisterResponder& device);
    ~ResponderPump();
    ResponderPump(const ResponderPump&) = delete;
    ResponderPump& operator=(const ResponderPump&) = delete;

    std::vector<WireRecord> Sent() const;
    void ClearSent();
    // Moves the device's waiting events to the queue's event list now.
    void DeliverEvents();
    // A device that answers late: each reply goes on the list this many milliseconds of the
    // program's clock after its request (0, the default: at once).
    void SetReplyDelay(DWORD ms) { m_replyDelay = ms; }
    // No request waits, none is being answered and no late reply is due: every reply the device
    // gave by now is on the list.
    bool Idle() const { return !m_busy && m_queue.IsEmpty(CMessageQueue::KindRequest) && !LateReplyDue(); }
    // Waits in real time (at most maxMs) until Idle.
    bool WaitIdle(int maxMs = testsupport::kThreadWaitMs) const;

private:
    struct LateReply
    {
        int group;
        Bytes bytes;
        DWORD due;
    };
    void Run();
    // Wakes the pump and whoever waits for it to be idle (every Notify of the clock: a request
    // was queued or taken).
    void Wake();
    bool LateReplyDue() const;
    void DeliverDueReplies();

    CMessageQueue& m_queue;
    RegisterResponder& m_device;
    std::atomic<DWORD> m_replyDelay{0};
    std::vector<LateReply> m_late;  // under m_mutex, oldest first
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_busy{false};
    mutable std::mutex m_mutex;
    std::vector<WireRecord> m_sent;
    // The pump and WaitIdle sleep until something changes instead of polling.
    mutable std::mutex m_wakeMutex;
    mutable std::condition_variable m_wake;
    unsigned long long m_wakes = 0; // under m_wakeMutex
    int m_listener = 0;
    std::thread m_thread;
};

// Virtual time for tests against a pumped device: before any wait of the protocol passes, the
// device has answered what was sent (as a prompt device does within the real waits), so a test's
// outcome does not hang on how the threads were scheduled. A wait while the device has nothing to
// do sleeps a short real slice (or until a queue changes) instead of spinning, so the threads
// that poll while another thread works cost no processor time.
class SettlingClock : public platform::TestClock
{
public:
    SettlingClock() : platform::TestClock(1000, kIdleSliceMicros) {}
    static constexpr unsigned kIdleSliceMicros = 200;
    void Attach(const ResponderPump* pump) { m_pump = pump; }
    // Once the attached device is idle, the time moves on at once instead of after a real slice:
    // for a fixture whose every clock wait is for the device (a silence, a cut link), where the
    // slice would only cost real time, once for each of a reply limit's hundreds of polls.
    void MoveOnAtOnceWhenIdle(bool atOnce) { m_atOnce = atOnce; }
    void SleepFor(DWORD ms) override;
    // A poller woken while the device works returns without time passing.
    void WaitNotified(DWORD ms) override;

private:
    std::atomic<const ResponderPump*> m_pump{nullptr};
    std::atomic<bool> m_atOnce{false};
};

} // namespace sim
