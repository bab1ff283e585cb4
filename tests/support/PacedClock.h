// Virtual time that does not run ahead of a simulated device. The program's timers (a write's
// reply wait, a read's time-out, the link's repetitions) run on the test clock so a test does not
// wait them out in real time; but the device answers in real time, and on a loaded machine it may
// not get a processor for a while. Were the clock to go on meanwhile, a write would miss its reply,
// the link would repeat and give up, and a test would fail by chance. So every sleep first waits
// (in real time, as long as it takes) until the device has settled: it has handled all it was
// sent, its answers have been taken, and only the clock can make anything further happen.
#pragma once

#include "device-link/Connection.h"
#include "device-link/MessageQueue.h"
#include "platform/Clock.h"
#include "tests/sim/SimVexolDevice.h"
#include "tests/support/WaitFor.h"

#include <functional>
#include <memory>
#include <mutex>

namespace testsupport {

class PacedClock : public platform::TestClock
{
public:
    explicit PacedClock(unsigned realSliceMicros = 200) : platform::TestClock(1000, realSliceMicros) {}

    // The condition every sleep waits for; none: plain virtual time.
    void PaceBy(std::function<bool()> settled)
    {
        std::lock_guard lock(m_mutex);
        m_settled = settled ? std::make_shared<std::function<bool()>>(std::move(settled)) : nullptr;
    }

    // For a device that takes and answers every request: a sleep waits, in real time, until the
    // link has settled, waking by pause (the device's own signal, a moment at most), and moves the
    // time on at once. A settled link leaves nothing for another thread to do, and a sleep that
    // gave the processor away there (even a yield) would, on a loaded machine, wait behind every
    // busy process, once for each of the thousands of polls and pauses of a bulk transfer. Takes
    // the place of PaceBy while set; nullptr: as PaceBy says.
    void PaceAnswering(std::function<bool()> settled, std::function<void()> pause)
    {
        std::lock_guard lock(m_mutex);
        m_answering = settled ? std::make_shared<Pacing>(Pacing{std::move(settled), std::move(pause)}) : nullptr;
    }

    void SleepFor(DWORD ms) override
    {
        std::shared_ptr<std::function<bool()>> settled;
        std::shared_ptr<Pacing> answering;
        {
            std::lock_guard lock(m_mutex);
            settled = m_settled;
            answering = m_answering;
        }
        if (answering) {
            WaitFor(answering->settled, kThreadWaitMs, answering->pause);
            Advance(ms);
            return;
        }
        if (settled)
            WaitFor(*settled);
        platform::TestClock::SleepFor(ms);
    }

private:
    struct Pacing
    {
        std::function<bool()> settled;
        std::function<void()> pause;
    };
    std::mutex m_mutex;
    std::shared_ptr<std::function<bool()>> m_settled;
    std::shared_ptr<Pacing> m_answering;
};

// A serial link to a simulated Vexol device has settled when the device has read every byte the
// connection's link wrote since hostBytesBefore (its count before the transport started: bytes on
// their way through the pseudo-terminal are not yet visible at the device's end), the device is
// idle, and no request waits for the transport (unless the device did not take the last one:
// only the link's repetition timer moves it on then).
inline std::function<bool()> SerialLinkSettled(const sim::VexolDevice& device, const CConnection& connection,
                                               const CMessageQueue* queue, long long hostBytesBefore)
{
    return [&device, &link = connection.SerialLink(), queue, hostBytesBefore] {
        return device.BytesReceived() >= link.BytesWritten() - hostBytesBefore && device.Idle() &&
               (!queue || queue->IsEmpty(CMessageQueue::KindRequest) || !device.AcceptedLastFrame());
    };
}

} // namespace testsupport
