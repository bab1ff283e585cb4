// The pairing of replies with requests: which request a reply answers, when that is certain, and
// when a request will never be answered.
#include "device-link/ReplyPairing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using State = CReplyPairing::State;
using Ticket = CReplyPairing::Ticket;

constexpr int kCamera = 0x40;
constexpr int kSystem = 0x20;
constexpr BYTE kRead = 0x01;
constexpr BYTE kWrite = 0x02;
constexpr BYTE kRefused = 0x6F;

std::vector<BYTE> Message(int reg, BYTE typeOrStatus, int value = 0)
{
    return {BYTE(reg >> 8), BYTE(reg), typeOrStatus, BYTE(value >> 8), BYTE(value)};
}

class ReplyPairingTest : public ::testing::Test
{
protected:
    // A request that went out.
    Ticket Sent(int group, int reg, BYTE type)
    {
        const std::vector<BYTE> request = Message(reg, type);
        const Ticket t = pairing.Issue(group, request.data(), 3);
        pairing.Sent(t);
        return t;
    }
    bool Reply(int group, int reg, BYTE status, int value = 0)
    {
        const std::vector<BYTE> reply = Message(reg, status, value);
        return pairing.Pair(group, reply.data(), int(reply.size()));
    }
    int ValueOf(Ticket t)
    {
        const CReplyPairing::Reply r = pairing.Look(t);
        return r.bytes.size() >= 5 ? (r.bytes[3] << 8) | r.bytes[4] : -1;
    }

    CReplyPairing pairing;
};

} // namespace

TEST_F(ReplyPairingTest, RepliesInOrderPairCertainlyAndARequestAnsweredLateNeverGivesItsReplyToTheNext)
{
    const Ticket slowRead = Sent(kCamera, 0x310, kRead);
    pairing.Release(slowRead);  // its sender gave up waiting
    const Ticket write = Sent(kCamera, 0x310, kWrite);
    // The read's late answer carries 50; then the device refuses the write.
    ASSERT_TRUE(Reply(kCamera, 0x310, kRead, 50));
    EXPECT_NE(pairing.Look(write).state, State::Answered);
    ASSERT_TRUE(Reply(kCamera, 0x310, kRefused, 0x21));
    const CReplyPairing::Reply w = pairing.Look(write);
    EXPECT_EQ(w.state, State::Answered);
    EXPECT_TRUE(w.certain);
    EXPECT_EQ(w.bytes[2], kRefused);
    EXPECT_EQ(pairing.Outstanding(kCamera, 0x310), 0);
    EXPECT_EQ(pairing.DroppedReplies(), 1) << "the read's late answer, nobody's any more";
    EXPECT_TRUE(pairing.TakeLateErrors().empty());
    // A reply no request awaits is nobody's.
    EXPECT_FALSE(Reply(kCamera, 0x310, kRead, 50));
}

TEST_F(ReplyPairingTest, AReplyBeforeTheRequestWentOutIsNotItsOwn)
{
    const std::vector<BYTE> request = Message(0x310, kRead);
    const Ticket t = pairing.Issue(kCamera, request.data(), 3);
    EXPECT_FALSE(Reply(kCamera, 0x310, kRead, 7)) << "queued, not yet sent";
    pairing.Sent(t);
    EXPECT_EQ(pairing.Look(t).state, State::Outstanding);
    pairing.Unsent(t);
    EXPECT_EQ(pairing.Look(t).state, State::Outstanding) << "what went out stays out";
}

TEST_F(ReplyPairingTest, AnAnswerToALaterRequestEndsTheEarlierUnansweredOnesInTheirOrder)
{
    struct Case
    {
        const char* what;
        bool perGroup;        // the video line: each group's connection keeps its own order
        int laterGroup;       // the group of the later request that is answered
        State earlierAfter;   // what becomes of the earlier, unanswered request
    };
    const Case cases[] = {
        {"serial line, another register of another group", false, kSystem, State::Gone},
        {"video line, the same group", true, kCamera, State::Gone},
        {"video line, another group's connection", true, kSystem, State::Outstanding},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CReplyPairing p;
        p.SetOrderedPerGroup(c.perGroup);
        const std::vector<BYTE> earlierRequest = Message(0x310, kRead);
        const Ticket earlier = p.Issue(kCamera, earlierRequest.data(), 3);
        p.Sent(earlier);
        const std::vector<BYTE> laterRequest = Message(0x100, kRead);
        const Ticket later = p.Issue(c.laterGroup, laterRequest.data(), 3);
        p.Sent(later);
        const std::vector<BYTE> reply = Message(0x100, kRead, 0x211);
        ASSERT_TRUE(p.Pair(c.laterGroup, reply.data(), int(reply.size())));
        EXPECT_EQ(p.Look(earlier).state, c.earlierAfter);
        EXPECT_TRUE(p.Look(later).certain);
        EXPECT_EQ(p.FenceGroup(kCamera), c.perGroup ? -1 : kSystem);
    }
}

TEST_F(ReplyPairingTest, AnUncertainReplyIsConfirmedOnlyWhenEachRivalHadACertainAnswerOfItsOwn)
{
    // A device that does not echo the type: every success reply carries 0x02.
    const Ticket write = Sent(kCamera, 0x310, kWrite);
    const Ticket readBack1 = Sent(kCamera, 0x310, kRead);
    const Ticket readBack2 = Sent(kCamera, 0x310, kRead);
    ASSERT_TRUE(Reply(kCamera, 0x310, kRefused, 0x21));
    CReplyPairing::Reply w = pairing.Look(write);
    EXPECT_EQ(w.state, State::Answered);
    EXPECT_FALSE(w.certain) << "had the write been lost, this could be a read-back's refusal";
    EXPECT_EQ(pairing.Look(readBack2).maybe, w.bytes);
    ASSERT_TRUE(Reply(kCamera, 0x310, kWrite, 42));
    EXPECT_FALSE(pairing.Look(write).certain);
    EXPECT_FALSE(pairing.Look(readBack1).certain);
    ASSERT_TRUE(Reply(kCamera, 0x310, kWrite, 42));
    EXPECT_TRUE(pairing.Look(readBack2).certain) << "the last outstanding";
    EXPECT_TRUE(pairing.Look(readBack1).certain);
    EXPECT_TRUE(pairing.Look(write).certain) << "three requests, three answers, in order";
    EXPECT_EQ(ValueOf(readBack2), 42);

    // A rival that is never answered confirms nothing.
    const Ticket lost = Sent(kCamera, 0x311, kWrite);
    const Ticket next = Sent(kCamera, 0x311, kWrite);
    ASSERT_TRUE(Reply(kCamera, 0x311, kWrite, 1));
    const Ticket other = Sent(kCamera, 0x312, kRead);
    ASSERT_TRUE(Reply(kCamera, 0x312, kWrite, 5));
    EXPECT_EQ(pairing.Look(next).state, State::Gone);
    EXPECT_FALSE(pairing.Look(lost).certain);
    EXPECT_FALSE(pairing.Look(next).maybe.empty()) << "its reply may have gone to the one before";
    EXPECT_TRUE(pairing.Look(other).certain);
}

TEST_F(ReplyPairingTest, AnEchoedTypeTellsAReadsAnswerFromAWritesOnlyWhereTheDeviceEchoes)
{
    // Before the register has shown that it echoes, 0x02 may be a read's answer.
    const Ticket read = Sent(kCamera, 0x310, kRead);
    const Ticket write = Sent(kCamera, 0x310, kWrite);
    ASSERT_TRUE(Reply(kCamera, 0x310, kWrite, 9));
    EXPECT_EQ(pairing.Look(read).state, State::Answered);
    EXPECT_FALSE(pairing.Look(read).certain);
    ASSERT_TRUE(Reply(kCamera, 0x310, kWrite, 9));
    EXPECT_TRUE(pairing.Look(write).certain);

    // A read's type echoed proves it: from then on a 0x02 is a write's.
    const Ticket read2 = Sent(kCamera, 0x310, kRead);
    const Ticket write2 = Sent(kCamera, 0x310, kWrite);
    ASSERT_TRUE(Reply(kCamera, 0x310, kRead, 50));
    EXPECT_TRUE(pairing.Look(read2).certain);
    const Ticket read3 = Sent(kCamera, 0x310, kRead);
    ASSERT_TRUE(Reply(kCamera, 0x310, kWrite, 42));
    EXPECT_TRUE(pairing.Look(write2).certain) << "the read after it is still to be answered";
    EXPECT_EQ(pairing.Look(read3).state, State::Outstanding);
}

TEST_F(ReplyPairingTest, ARefusalOfARequestGivenUpOnIsALateErrorUnlessAWaitingRequestMayOwnIt)
{
    const Ticket given = Sent(kCamera, 0x310, kWrite);
    pairing.Release(given);
    ASSERT_TRUE(Reply(kCamera, 0x310, kRefused, 0x21));
    const std::vector<CReplyPairing::LateError> late = pairing.TakeLateErrors();
    ASSERT_EQ(late.size(), 1u);
    EXPECT_EQ(late[0].reg, 0x310);
    EXPECT_EQ(late[0].code, 0x21);

    const Ticket given2 = Sent(kCamera, 0x310, kWrite);
    pairing.Release(given2);
    const Ticket waiting = Sent(kCamera, 0x310, kWrite);
    ASSERT_TRUE(Reply(kCamera, 0x310, kRefused, 0x21));
    EXPECT_TRUE(pairing.TakeLateErrors().empty());
    EXPECT_EQ(pairing.Look(waiting).maybe[2], kRefused);
}
