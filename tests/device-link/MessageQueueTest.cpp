/*
 * Checks the queue between the host code and the transport thread: who may send, how long a sender
 * or receiver waits, and what a flush removes. A plain sender appends its request and polls until
 * the transport has taken it; a reply goes to the request whose ticket awaits it, or else into the
 * reply list for Receive. The cases play the transport themselves, mostly by taking or flushing
 * entries, on their own thread or a second one. Sleeps go to a test clock that adds them up, so a
 * wait of six seconds is counted without being spent.
 */
#include "device-link/MessageQueue.h"

#include "device-link/Connection.h"
#include "device-link/VimcoCommThread.h"
#include "tests/support/TestServices.h"
#include "tests/support/WaitFor.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Every case gets a queue whose link probe reads connected, so a case drops the link by changing
// that flag. The flag is atomic because a transport thread may change it while a sender polls.
class MessageQueueTest : public ::testing::Test
{
protected:
    MessageQueueTest() : scope(clock) { queue.SetLinkProbe([this] { return connected.load(); }); }

    std::vector<int> Counts() const
    {
        std::vector<int> counts;
        for (int kind = 0; kind < CMessageQueue::kKindCount; ++kind)
            counts.push_back(queue.Count(kind));
        return counts;
    }

    // The order matters: the queue takes its services from app, scope takes clock, and members are
    // built from top to bottom.
    testsupport::CTestServices app;
    platform::TestClock clock;
    platform::ScopedClock scope;
    CMessageQueue queue{app.Services()};
    std::atomic<bool> connected{true};
};

// Register 0x100 with its high byte first, then 1 for a read.
const BYTE kRead100[] = {0x01, 0x00, 0x01};

} // namespace

TEST_F(MessageQueueTest, AQueueWithoutServicesRefusesHostRequests)
{
    // No shut-down state and no transport to ask: nothing may go out.
    CMessageQueue alone;
    alone.SetLinkProbe([] { return true; });
    EXPECT_TRUE(alone.IsRefused());
    EXPECT_FALSE(alone.Send(0x40, kRead100, sizeof kRead100));
    EXPECT_FALSE(queue.IsRefused());
}

TEST_F(MessageQueueTest, RefusedSendAndReceiveTouchNoListButTheServerSideIsNeverRefused)
{
    struct Case
    {
        const char* name;
        bool shuttingDown;
        bool linkUp;
    };
    for (const Case& c : {Case{"shutting down", true, true}, Case{"link down", false, false}}) {
        SCOPED_TRACE(c.name);
        // FlushAll leaves server requests in place, so that list is emptied on its own and the
        // second round starts with nothing queued.
        queue.FlushAll();
        queue.Flush(CMessageQueue::KindServerRequest);
        app.m_bShuttingDown = c.shuttingDown;
        connected = c.linkUp;
        // A reply is waiting, so the Receive below fails because it is refused and not because the
        // list is empty.
        queue.AppendMessage(CMessageQueue::KindReply, 0x20, kRead100, 3);
        const auto before = Counts();

        EXPECT_FALSE(queue.Send(0x20, kRead100, 3));
        int group = -1, length = 77;
        BYTE buffer[16];
        EXPECT_FALSE(queue.Receive(group, buffer, sizeof buffer, length));
        EXPECT_EQ(length, 77); // not written when refused
        EXPECT_EQ(Counts(), before);
        EXPECT_EQ(clock.SleepCalls(), 0u);

        // The flag after the length marks the server side: the message goes into the list of
        // server replies and is accepted in both states.
        EXPECT_TRUE(queue.Send(0x20, kRead100, 3, true));
        EXPECT_EQ(queue.Count(CMessageQueue::KindServerReply), 1);
        queue.AppendMessage(CMessageQueue::KindServerRequest, 0x40, kRead100, 3);
        EXPECT_TRUE(queue.Receive(group, buffer, sizeof buffer, length, false, true));
        EXPECT_EQ(group, 0x40);
        EXPECT_EQ(length, 3);
    }
}

namespace {
// A transport whose link comes up at once and stays up until it is stopped.
class LinkUpTransport : public CVimcoCommThread
{
public:
    LinkUpTransport() : CVimcoCommThread(CServices{}, nullptr) {}
    // Reports the link as up, then stays in the loop, in real sleeps of 1 ms, until m_bStop ends
    // it.
    int Run() override
    {
        SetConnected(true);
        while (!m_bStop)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 0;
    }
};
} // namespace

TEST_F(MessageQueueTest, WithoutAProbeTheLinkIsDownAndTheConnectionsTransportInstallsOne)
{
    // Takes away the fixture's probe. No probe counts as no link, so the change seen after Start
    // comes from the probe installed for the connection's transport.
    queue.SetLinkProbe(nullptr);
    EXPECT_TRUE(queue.IsRefused());
    {
        CConnection connection{app.Services(), &queue};
        ASSERT_TRUE(connection.Start(std::make_unique<LinkUpTransport>()));
        ASSERT_TRUE(testsupport::WaitFor([&] { return connection.IsConnected(); }));
        EXPECT_FALSE(queue.IsRefused());
        connection.Stop();
        EXPECT_TRUE(queue.IsRefused()) << "a stopped transport's link is down";
    }
    EXPECT_TRUE(queue.IsRefused());
}

TEST_F(MessageQueueTest, ARequestTheTransportNeverTakesFailsAfter601PollsAndStaysQueued)
{
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(queue.Send(0x20, kRead100, 3));
    // 601 polls of 10 ms make 6010 ms on the test clock, while the steady clock shows that the
    // real wait stayed below 3 seconds.
    EXPECT_EQ(clock.Slept(), 601u * 10u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));

    QueueEntry* head = nullptr;
    // The last argument asks for a peek: the entry stays in the list, which still owns it, so it
    // counts as pending below and is not freed here.
    ASSERT_TRUE(queue.Take(head, CMessageQueue::KindRequest, true));
    EXPECT_EQ(head->group, 0x20);
    ASSERT_EQ(head->length, 3);
    EXPECT_EQ(std::vector<BYTE>(head->bytes, head->bytes + 3), std::vector<BYTE>(kRead100, kRead100 + 3));
    EXPECT_EQ(queue.PendingRequests(), 1);
}

TEST_F(MessageQueueTest, SendReturnsOnceTheTransportTookTheRequest)
{
    std::thread transport([&] {
        QueueEntry* entry = nullptr;
        // Send appends its request on the other thread, so this spins until the request shows up.
        // An entry that is taken belongs to the taker, who frees it.
        while (!queue.Take(entry, CMessageQueue::KindRequest))
            std::this_thread::yield();
        CMessageQueue::FreeEntry(entry);
    });
    EXPECT_TRUE(queue.Send(0x40, kRead100, 3));
    transport.join();
    EXPECT_LT(clock.Slept(), 601u * 10u);
    EXPECT_EQ(queue.PendingRequests(), 0);
}

TEST_F(MessageQueueTest, ThrottledSendWaitsOnlyWhileMoreThanFiveArePending)
{
    queue.SetThrottle(true);
    for (int i = 0; i < 4; ++i)
        queue.AppendMessage(CMessageQueue::KindRequest, 0x20, kRead100, 3);
    EXPECT_TRUE(queue.Send(0x20, kRead100, 3)); // 5 pending: no wait
    EXPECT_EQ(clock.SleepCalls(), 0u);
    // With nobody taking requests the wait runs its full 601 polls. A plain Send fails then, but a
    // throttled one still succeeds, with its request left in the list.
    EXPECT_TRUE(queue.Send(0x20, kRead100, 3)); // 6 pending: gives up waiting, still true
    EXPECT_EQ(clock.Slept(), 601u * 10u);
    EXPECT_EQ(queue.Count(CMessageQueue::KindRequest), 6);
    EXPECT_EQ(queue.PendingRequests(), 6);
}

TEST_F(MessageQueueTest, AThrottledRequestFlushedWhenTheLinkDropsIsNotSent)
{
    // A block transfer keeps a few blocks queued; when the link drops, the transport flushes them
    // unsent, and the block whose sender waits then must not count as sent.
    struct Case
    {
        const char* what;
        bool linkDrops;  // else the transport takes the oldest request
        bool sent;
    };
    for (const Case& c : {Case{"the link drops and its requests are flushed", true, false},
                          Case{"the transport takes a request", false, true}}) {
        SCOPED_TRACE(c.what);
        connected = true;
        queue.SetThrottle(true);
        for (int i = 0; i < CMessageQueue::kThrottlePending; ++i)
            queue.AppendMessage(CMessageQueue::KindRequest, 0x20, kRead100, 3);
        const unsigned long long sleptBefore = clock.Slept();
        std::thread transport([&] {
            // The transport acts only once the sender's own request is in the list as well, or the
            // case would run without the wait it is about.
            testsupport::WaitFor([&] { return queue.PendingRequests() > CMessageQueue::kThrottlePending; });
            if (c.linkDrops) {
                connected = false;
                queue.FlushAll();
            } else {
                QueueEntry* entry = nullptr;
                if (queue.Take(entry, CMessageQueue::KindRequest))
                    CMessageQueue::FreeEntry(entry);
            }
        });
        EXPECT_EQ(queue.Send(0x20, kRead100, 3), c.sent);
        transport.join();
        EXPECT_LT(clock.Slept() - sleptBefore, 601u * 10u) << "the wait outlasted what ended it";
        queue.SetThrottle(false);
        queue.FlushAll();
    }
}

TEST_F(MessageQueueTest, ThrottledRequestsCountAsTakenOnlyOnceTheLastOfThemLeftTheList)
{
    // A block transfer goes on with its last blocks still queued; whether the transport dropped
    // one can only be known once it has taken them all (or they were flushed).
    connected = true;
    EXPECT_TRUE(queue.ThrottledTaken()) << "nothing sent under the throttle";
    queue.SetThrottle(true);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(queue.Send(0x20, kRead100, 3));
    queue.SetThrottle(false);
    // The throttle is off again, but its requests are still tracked: the answer is false with 3, 2
    // and 1 of them left and true with none.
    for (int taken = 0; taken < 3; ++taken) {
        EXPECT_FALSE(queue.ThrottledTaken()) << taken << " of 3 taken";
        QueueEntry* entry = nullptr;
        ASSERT_TRUE(queue.Take(entry, CMessageQueue::KindRequest));
        CMessageQueue::FreeEntry(entry);
    }
    EXPECT_TRUE(queue.ThrottledTaken());

    queue.SetThrottle(true);
    EXPECT_TRUE(queue.ThrottledTaken()) << "a new transfer starts with nothing of its own queued";
    EXPECT_TRUE(queue.Send(0x20, kRead100, 3));
    EXPECT_FALSE(queue.ThrottledTaken());
    queue.FlushAll();
    EXPECT_TRUE(queue.ThrottledTaken()) << "a flushed request left the list too";
    queue.SetThrottle(false);
}

TEST_F(MessageQueueTest, ReceiveOnAnEmptyListGivesUpAfter600Polls)
{
    int group = -1, length = 99;
    BYTE buffer[8];
    EXPECT_FALSE(queue.Receive(group, buffer, sizeof buffer, length));
    EXPECT_EQ(length, 0);
    // 600 polls of 10 ms, one fewer than Send makes. The length goes from 99 to 0, whereas a
    // refused Receive leaves it alone.
    EXPECT_EQ(clock.Slept(), 600u * 10u);
}

TEST_F(MessageQueueTest, ReceiveReturnsAReplyThatArrivesDuringThePolls)
{
    std::thread transport([&] {
        // Five sleeps show that the receiver is already polling, so the reply arrives in the
        // middle of its wait.
        while (clock.SleepCalls() < 5)
            std::this_thread::yield();
        const BYTE reply[] = {0x01, 0x00, 0x00, 0x02, 0x11};
        queue.AppendMessage(CMessageQueue::KindReply, 0x20, reply, 5);
    });
    int group = -1, length = 0;
    BYTE buffer[8] = {};
    EXPECT_TRUE(queue.Receive(group, buffer, sizeof buffer, length));
    transport.join();
    EXPECT_EQ(group, 0x20);
    EXPECT_EQ(length, 5);
    EXPECT_EQ(buffer[4], 0x11);
    EXPECT_LT(clock.Slept(), 600u * 10u);
}

TEST_F(MessageQueueTest, ReceiveChoosesTheListByItsFlags)
{
    const BYTE reply[] = {0x01, 0x00, 0x00, 0x00, 0x01};
    const BYTE event[] = {0x01, 0x00, 0x71, 0x00, 0x02};
    const BYTE server[] = {0x01, 0x00, 0x01};
    queue.AppendMessage(CMessageQueue::KindReply, 0x20, reply, 5);
    queue.AppendMessage(CMessageQueue::KindEvent, 0x40, event, 5);
    queue.AppendMessage(CMessageQueue::KindServerRequest, 0x60, server, 3);

    int group = 0, length = 0;
    BYTE buffer[8];
    // One message waits in each of three lists. The two flags after the length pick the list,
    // first events, then the server side; with both false it is the reply list.
    ASSERT_TRUE(queue.Receive(group, buffer, sizeof buffer, length, true));
    EXPECT_EQ(group, 0x40);
    EXPECT_EQ(buffer[2], 0x71);
    ASSERT_TRUE(queue.Receive(group, buffer, sizeof buffer, length, false, true));
    EXPECT_EQ(group, 0x60);
    ASSERT_TRUE(queue.Receive(group, buffer, sizeof buffer, length));
    EXPECT_EQ(group, 0x20);
    EXPECT_EQ(buffer[2], 0x00);
    EXPECT_FALSE(queue.Receive(group, buffer, sizeof buffer, length, true)); // events only
}

TEST_F(MessageQueueTest, ReceiveNeverWritesPastTheCallersBuffer)
{
    BYTE longReply[40];
    for (int i = 0; i < 40; ++i)
        longReply[i] = BYTE(i + 1);
    queue.AppendMessage(CMessageQueue::KindReply, 0x80, longReply, 40);
    BYTE buffer[12];
    std::fill(std::begin(buffer), std::end(buffer), BYTE(0xEE));
    int group = 0, length = 0;
    // The size passed is 8 for an array of 12, so the four bytes behind it act as guards. The
    // 40-byte reply is cut and the length reports the 8 bytes copied, the last of which has the
    // value 8.
    ASSERT_TRUE(queue.Receive(group, buffer, 8, length));
    EXPECT_EQ(length, 8);
    EXPECT_EQ(buffer[7], 8);
    EXPECT_EQ(buffer[8], 0xEE);
}

TEST_F(MessageQueueTest, ShortMessagesReadAsZeroPadded)
{
    const BYTE two[] = {0x7F, 0x7F};
    QueueEntry* entry = CMessageQueue::NewEntry(0x20, two, 2);
    ASSERT_NE(entry, nullptr);
    // Both bytes given are 0x7F, and the type byte is the third. It has to read as 0, or whatever
    // lay in memory could make a short message look like an event.
    EXPECT_EQ(entry->bytes[2], 0);
    EXPECT_EQ(entry->bytes[3], 0);
    EXPECT_FALSE(CMessageQueue::IsEvent(entry));
    CMessageQueue::FreeEntry(entry);
}

TEST(MessageQueueEvents, OnlyTypeBytes70To7FAreEvents)
{
    struct Case
    {
        BYTE type;
        bool event;
    };
    for (const Case& c : {Case{0x6F, false}, Case{0x70, true}, Case{0x75, true}, Case{0x7F, true}, Case{0x80, false},
                          Case{0x01, false}}) {
        const BYTE message[] = {0x01, 0x00, c.type, 0x00, 0x00};
        EXPECT_EQ(CMessageQueue::IsEventMessage(message, 5), c.event) << int(c.type);
    }
}

TEST_F(MessageQueueTest, FlushAllEmptiesEveryListButServerRequests)
{
    for (int kind = 0; kind < CMessageQueue::kKindCount; ++kind)
        for (int i = 0; i < 3; ++i)
            queue.AppendMessage(kind, 0x20, kRead100, 3);
    EXPECT_EQ(queue.PendingRequests(), 3);
    queue.FlushAll();
    EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 0, 0, 3}));
    EXPECT_EQ(queue.PendingRequests(), 0);
}

TEST_F(MessageQueueTest, AFlushDropsOnlyRequestsThatNeverWentOutAndTheirRepliesStillPair)
{
    // A request the transport took keeps its place across a flush (a stopped transfer, a
    // reconnection): the device may still answer it, and its late reply goes to it, not to the
    // next request of the register.
    const BYTE write42[] = {0x03, 0x10, 0x02, 0x00, 0x2A};
    CReplyPairing::Ticket read = 0, unsent = 0;
    // Send gives up after its polls, yet the request stays in the list with its ticket. Taking it
    // afterwards makes it outstanding, while the write of 42 to 0x310 below is still unsent when
    // the flush comes.
    ASSERT_FALSE(queue.Send(0x40, kRead100, sizeof kRead100, false, &read)) << "nobody takes it yet";
    QueueEntry* taken = nullptr;
    ASSERT_TRUE(queue.Take(taken, CMessageQueue::KindRequest));
    CMessageQueue::FreeEntry(taken);
    queue.Send(0x40, write42, sizeof write42, false, &unsent);
    queue.FlushAll();
    EXPECT_EQ(queue.Pairing().Look(read).state, CReplyPairing::State::Outstanding);
    EXPECT_EQ(queue.Pairing().Look(unsent).state, CReplyPairing::State::Unsent);
    EXPECT_EQ(queue.OwedReplies(0x40, 0x100), 1);

    const BYTE late[] = {0x01, 0x00, 0x01, 0x00, 0x32};
    ASSERT_TRUE(queue.AppendMessage(CMessageQueue::KindReply, 0x40, late, sizeof late));
    EXPECT_TRUE(queue.IsEmpty(CMessageQueue::KindReply)) << "a paired reply is its request's, not the list's";
    const CReplyPairing::Reply got = queue.Pairing().Look(read);
    EXPECT_EQ(got.state, CReplyPairing::State::Answered);
    EXPECT_TRUE(got.certain);
    EXPECT_EQ(got.bytes, std::vector<BYTE>(late, late + sizeof late));
    // A reply no request with a ticket awaits stays for a sender without one.
    ASSERT_TRUE(queue.AppendMessage(CMessageQueue::KindReply, 0x40, late, sizeof late));
    EXPECT_EQ(queue.Count(CMessageQueue::KindReply), 1);
}

TEST_F(MessageQueueTest, ASendWhoseRequestIsFlushedNeverReportsItDelivered)
{
    // The flush empties the list and marks the request dropped in one step: a sender that sees
    // its list empty never takes its request for taken by the transport. The window was narrow
    // (a few runs in a thousand), so the case runs many times.
    constexpr int kRuns = 10000;
    std::atomic<int> sent{0};
    std::thread flusher([&] {
        for (int run = 0; run < kRuns; ++run) {
            // The second condition keeps this thread from waiting forever on a run whose sender
            // has already finished.
            while (queue.Count(CMessageQueue::KindRequest) < 1 && sent.load() == run)
                std::this_thread::yield();
            queue.Flush(CMessageQueue::KindRequest);
            while (sent.load() == run)  // the sender has its answer before the next request
                std::this_thread::yield();
        }
    });
    int delivered = 0;
    for (int run = 0; run < kRuns; ++run) {
        // Nobody ever takes a request here, so a true would be a flushed request reported as
        // delivered.
        if (queue.Send(0x20, kRead100, 3))
            ++delivered;
        sent = run + 1;
    }
    flusher.join();
    EXPECT_EQ(delivered, 0) << "of " << kRuns << " flushed requests";
    EXPECT_EQ(queue.PendingRequests(), 0);
}

TEST_F(MessageQueueTest, AKindOutsideTheFiveListsIsHarmless)
{
    QueueEntry* entry = CMessageQueue::NewEntry(0x20, kRead100, 3);
    // Valid kinds are 0 to 4. An entry that Append refuses stays the caller's, who has to free it.
    EXPECT_FALSE(queue.Append(entry, 5));
    CMessageQueue::FreeEntry(entry);
    // Starts out non-null, so the check below shows that Take itself set it to null.
    QueueEntry* out = entry;
    EXPECT_FALSE(queue.Take(out, 5));
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(queue.Count(5), -1);
    EXPECT_EQ(queue.Count(-1), -1);
    EXPECT_TRUE(queue.IsEmpty(5));
    queue.Flush(5);
    EXPECT_FALSE(queue.AppendMessage(5, 0x20, kRead100, 3));
}

TEST_F(MessageQueueTest, APeekedRequestSurvivesAFlushFromAnotherThreadUntilItsReaderTakesIt)
{
    queue.AppendMessage(CMessageQueue::KindRequest, 0x20, kRead100, 3);
    queue.AppendMessage(CMessageQueue::KindRequest, 0x40, kRead100, 3);
    QueueEntry* peeked = nullptr;
    // The hold belongs to the thread that peeked. Here that is another thread than the one
    // flushing, so the flush must leave this entry alone, or its reader would be left with a
    // pointer to a freed entry.
    std::thread([&] { queue.Take(peeked, CMessageQueue::KindRequest, true); }).join();
    ASSERT_NE(peeked, nullptr);

    queue.FlushAll(); // the held entry stays, the other goes
    EXPECT_EQ(queue.Count(CMessageQueue::KindRequest), 1);
    EXPECT_EQ(queue.PendingRequests(), 1);
    EXPECT_EQ(peeked->group, 0x20);

    // The reader gives it up: now it is an ordinary entry again.
    std::thread([&] { queue.ReleasePeek(CMessageQueue::KindRequest); }).join();
    queue.Flush(CMessageQueue::KindRequest);
    EXPECT_TRUE(queue.IsEmpty(CMessageQueue::KindRequest));
    EXPECT_EQ(queue.PendingRequests(), 0);
}

TEST_F(MessageQueueTest, ARequestHeldByATransportThatEndedGoesToTheNextTransport)
{
    queue.AppendMessage(CMessageQueue::KindRequest, 0x20, kRead100, 3);
    std::thread([&] {
        QueueEntry* peeked = nullptr;
        queue.Take(peeked, CMessageQueue::KindRequest, true);
    }).join();
    queue.FlushAll(); // still held: kept
    QueueEntry* next = nullptr;
    // The peeking thread has ended without letting go. Its hold kept the entry from the flush but
    // does not keep it from being taken here, so the request is not stuck with a transport that is
    // gone.
    ASSERT_TRUE(queue.Take(next, CMessageQueue::KindRequest)); // the next transport is not locked out
    EXPECT_EQ(next->group, 0x20);
    CMessageQueue::FreeEntry(next);
    EXPECT_EQ(queue.PendingRequests(), 0);
}

TEST_F(MessageQueueTest, TheReaderOfAPeekedEntryMayFlushItself)
{
    queue.AppendMessage(CMessageQueue::KindRequest, 0x20, kRead100, 3);
    QueueEntry* peeked = nullptr;
    ASSERT_TRUE(queue.Take(peeked, CMessageQueue::KindRequest, true));
    // The hold only guards against other threads: the reader's own flush removes the entry, and
    // peeked must not be used afterwards.
    queue.Flush(CMessageQueue::KindRequest);
    EXPECT_TRUE(queue.IsEmpty(CMessageQueue::KindRequest));
    EXPECT_EQ(queue.PendingRequests(), 0);
}
