// The host's end of a serial line, watched for the tests that pace the program's time by what the
// transport does: the bytes it has read, the passes of its loop (each asks whether input waits),
// whether it waits on the line now, since which tick of the program's clock and on which thread,
// how often it came to wait, how often the line was opened, and the device's bytes an opening lost.
#pragma once

#include "platform/Clock.h"
#include "platform/SerialDevice.h"
#include "tests/support/WaitFor.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace testsupport {

class WatchedLine : public platform::SerialDevice
{
public:
    // opens, when given, counts every opening of the line (it outlives the line, which the link
    // owns).
    explicit WatchedLine(std::unique_ptr<platform::SerialDevice> inner, std::atomic<int>* opens = nullptr)
        : m_inner(std::move(inner)), m_opens(opens)
    {
    }
    bool Open(const char* path, int baudRate, bool ctsFlow) override
    {
        // Opening purges the line: what the host wrote before and the device has not read yet
        // would be lost, yet counted as sent, and the line would never count as settled again.
        // A real line's bytes are out before the reopening; here the device takes them first.
        if (m_delivered)
            WaitFor(m_delivered);
        // The other way, what the device sent and the host had not read is gone, as on a real
        // line (the device repeats what it still owes): it counts as taken, or the line would
        // never count as settled again.
        bool opened = false;
        auto open = [&] { opened = m_inner->Open(path, baudRate, ctsFlow); };
        if (m_sentWhile) {
            const long long sent = m_sentWhile(open);
            if (opened)
                m_lost = std::max(m_lost.load(), sent - m_read.load());
        } else {
            open();
        }
        if (opened && m_opens)
            ++*m_opens;
        return opened;
    }
    void Close() override { m_inner->Close(); }
    bool IsOpen() const override { return m_inner->IsOpen(); }
    bool Purge() override { return m_inner->Purge(); }
    int InputWaiting() override
    {
        ++m_passes;
        return m_inner->InputWaiting();
    }
    bool WaitInput(DWORD timeoutMs) override
    {
        {
            std::lock_guard lock(m_mutex);
            m_thread = std::this_thread::get_id();
            m_waitTick = GetTickCount();
            m_waitDue = m_waitTick + timeoutMs;
            m_waiting = true;
            ++m_waits;
        }
        m_waitBegun.notify_all();
        const bool got = m_inner->WaitInput(timeoutMs);
        std::lock_guard lock(m_mutex);
        m_waiting = false;
        return got;
    }
    void Wake() override { m_inner->Wake(); }
    int Read(BYTE* buffer, int max, DWORD timeoutMs) override
    {
        const int n = m_inner->Read(buffer, max, timeoutMs);
        if (n > 0)
            m_read += n;
        return n;
    }
    int Write(const BYTE* bytes, int length, DWORD timeoutMs) override { return m_inner->Write(bytes, length, timeoutMs); }
    bool Drain(DWORD timeoutMs) override { return m_inner->Drain(timeoutMs); }
    void SuspendOutput(bool suspend) override { m_inner->SuspendOutput(suspend); }
    CString LastError() const override { return m_inner->LastError(); }

    // What tells that the device has read all the host wrote; set before the transport starts.
    void DeliveredBy(std::function<bool()> delivered) { m_delivered = std::move(delivered); }
    // What runs the opening while the device writes nothing and gives the bytes the device had
    // sent by then (those the host had not read are lost to the opening); set before the
    // transport starts.
    void SentBy(std::function<long long(const std::function<void()>&)> sentWhile) { m_sentWhile = std::move(sentWhile); }

    long long BytesRead() const { return m_read.load(); }
    // The device's bytes the host has read, or lost by opening the line again.
    long long BytesTaken() const { return m_read.load() + m_lost.load(); }
    // The passes of the transport's loop so far.
    int Passes() const { return m_passes.load(); }
    // The transport waits on the line now.
    bool Waiting()
    {
        std::lock_guard lock(m_mutex);
        return m_waiting;
    }
    // The transport waits on the line, having looked at the time since tick, with nothing unread.
    // (While it waits, it neither opens nor closes the line.)
    bool WaitingSince(DWORD tick)
    {
        std::lock_guard lock(m_mutex);
        return m_waiting && m_waitTick == tick && m_inner->InputWaiting() == 0;
    }
    // The transport waits on the line with nothing unread and nothing of its own due by tick: it
    // looked at the time since tick, or the wait it began earlier lasts (on the program's clock, of
    // which its timeout is reckoned) past tick. Until then only input or a wake-up (a queue that
    // changed) gives it something to do.
    bool WaitingWithNothingDueAt(DWORD tick)
    {
        std::lock_guard lock(m_mutex);
        return m_waiting && (m_waitTick == tick || LONG(m_waitDue - tick) > 0) && m_inner->InputWaiting() == 0;
    }
    // The transport's wait on the line has come to its end by tick (or it does not wait): woken,
    // it looks at the time.
    bool DueBy(DWORD tick)
    {
        std::lock_guard lock(m_mutex);
        return !m_waiting || LONG(m_waitDue - tick) <= 0;
    }
    bool IsTransportThread()
    {
        std::lock_guard lock(m_mutex);
        return m_thread == std::this_thread::get_id();
    }
    // How many times the transport has come to wait on the line so far.
    unsigned long long Waits()
    {
        std::lock_guard lock(m_mutex);
        return m_waits;
    }
    // Waits (real time, at most timeout) until the transport comes to wait on the line again,
    // having come waits times so far.
    void AwaitWaitAfter(unsigned long long waits, std::chrono::microseconds timeout)
    {
        std::unique_lock lock(m_mutex);
        m_waitBegun.wait_for(lock, timeout, [&] { return m_waits != waits; });
    }

private:
    std::unique_ptr<platform::SerialDevice> m_inner;
    std::atomic<int>* m_opens;
    std::function<bool()> m_delivered;
    std::function<long long(const std::function<void()>&)> m_sentWhile;
    std::atomic<long long> m_read{0};
    std::atomic<long long> m_lost{0};
    std::atomic<int> m_passes{0};
    std::mutex m_mutex;
    std::condition_variable m_waitBegun;
    std::thread::id m_thread;
    DWORD m_waitTick = 0;
    DWORD m_waitDue = 0;
    bool m_waiting = false;
    unsigned long long m_waits = 0;
};

} // namespace testsupport
