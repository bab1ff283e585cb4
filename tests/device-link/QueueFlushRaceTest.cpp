// The application thread empties the lists while the transport reads a request it has peeked: the
// peeked entry must never be freed under it. Built into its own executable with the "tsan" label,
// so a ThreadSanitizer build (-DVIMCO_TSAN=ON) runs it with `ctest -L tsan`.
#include "device-link/MessageQueue.h"

#include "tests/support/TestServices.h"
#include "tests/fakes/FakeTransport.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(MessageQueueFlushRace, FlushingWhileTheTransportPeeksNeverFreesTheEntryItReads)
{
    testsupport::CTestServices app;
    CMessageQueue queue{app.Services()};
    CFakeTransport fake(queue);
    CFakeDeviceClock clock(&fake); // only for its Notify, which wakes the fake at once
    platform::ScopedClock scope(clock);
    fake.SetPeekMode(true);
    fake.Start();

    std::vector<BYTE> message(48);
    for (std::size_t i = 0; i < message.size(); ++i)
        message[i] = BYTE(0xA0 + i);
    std::size_t served = 0;
    // Runs until the transport has served enough requests alongside the flushes; on a loaded machine
    // that takes more iterations, so the bound is on the work done, not on the loop count.
    for (int i = 0; i < 5000000 && served < 500; ++i) {
        message[3] = BYTE(i);
        queue.AppendMessage(CMessageQueue::KindRequest, 0x20 + 0x20 * (i % 5), message.data(), int(message.size()));
        if (i % 2)
            queue.FlushAll();
        if (i % 256 == 0) {
            served = fake.Requests().size();
            std::this_thread::yield();
        }
    }
    ASSERT_TRUE(fake.WaitIdle());
    fake.Stop();

    EXPECT_EQ(fake.DamagedPeeks(), 0);
    EXPECT_GT(fake.Requests().size(), 20u); // the transport really ran alongside the flushes
    EXPECT_EQ(queue.PendingRequests(), queue.Count(CMessageQueue::KindRequest));
}
