// The pairing of replies with requests: which request a reply answers, when that is certain, and
// when a request will never be answered.
#include "device-link/ReplyPairing.h"

#include <gtest/gtest.h>

#include <chrono>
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
        // What orders the camera group: on a serial line the system group's hardware code; on the
        // video line a register of the camera group's own connection that answered a plain read
        // with a value, once there is one.
        int fenceGroup = -1, fenceReg = -1;
        const bool fence = p.FenceFor(kCamera, 0x310, &fenceGroup, &fenceReg);
        EXPECT_EQ(fence, !c.perGroup || c.laterGroup == kCamera);
        if (fence)
            EXPECT_EQ(fenceGroup, c.perGroup ? kCamera : kSystem);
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

TEST_F(ReplyPairingTest, AnEchoedTypeTellsRepliesApartOnlyOnceTheDeviceHasProvedThatItEchoes)
{
    // Byte 2 of a success reply: the request's type on a device that echoes it, else the same
    // value for every reply (0, or 1: the plain success, which is also a read's type).
    struct Case
    {
        const char* what;
        BYTE readStatus;   // the device's success status for a read
        BYTE writeStatus;  // and for a write
        bool narrows;      // whether a write's success is then told from a read's answer
    };
    const Case cases[] = {
        {"a device that echoes the type", kRead, kWrite, true},
        {"a device whose every success carries 1", kRead, kRead, false},
        {"a device whose every success carries 0", 0x00, 0x00, false},
        {"a device whose every success carries 2", kWrite, kWrite, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CReplyPairing p;
        auto sent = [&](BYTE type) {
            const std::vector<BYTE> request = Message(0x310, type);
            const Ticket t = p.Issue(kCamera, request.data(), 3);
            p.Sent(t);
            return t;
        };
        auto reply = [&](BYTE status, int value) {
            const std::vector<BYTE> bytes = Message(0x310, status, value);
            return p.Pair(kCamera, bytes.data(), int(bytes.size()));
        };
        // Before any proof, strictly in order: a write's success may be a lost read's answer.
        const Ticket read = sent(kRead);
        const Ticket write = sent(kWrite);
        ASSERT_TRUE(reply(c.writeStatus, 9));
        EXPECT_EQ(p.Look(read).state, State::Answered);
        EXPECT_FALSE(p.Look(read).certain);
        ASSERT_TRUE(reply(c.writeStatus, 9));
        EXPECT_TRUE(p.Look(write).certain);
        // One read and one write answered beyond doubt, each with the device's status.
        const Ticket lone = sent(kRead);
        ASSERT_TRUE(reply(c.readStatus, 50));
        EXPECT_TRUE(p.Look(lone).certain);

        // A read, then a write, then the write's success comes first (the read was lost).
        const Ticket read2 = sent(kRead);
        const Ticket write2 = sent(kWrite);
        ASSERT_TRUE(reply(c.writeStatus, 42));
        if (c.narrows) {
            EXPECT_TRUE(p.Look(write2).certain) << "only the write sent a 0x02";
            EXPECT_EQ(p.Look(read2).state, State::Gone);
        } else {
            EXPECT_EQ(p.Look(read2).state, State::Answered) << "strictly in order";
            EXPECT_FALSE(p.Look(read2).certain);
            EXPECT_EQ(p.Look(write2).state, State::Outstanding);
        }
    }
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

TEST_F(ReplyPairingTest, ADeviceThatFellBehindPoursItsRepliesWithoutStallingThePairing)
{
    // The device refused a write, fell behind, and answers everything in order at last, with 40
    // requests of the register given up on meanwhile and one read waiting. Every reply is paired
    // uncertainly until the last; the last confirms them all. What is measured is the pairing's
    // own work: it must stay far below the read's limit (it grew twice as long with each request).
    std::vector<Ticket> given;
    for (int i = 0; i < 40; ++i) {
        const Ticket t = Sent(kCamera, 0x310, i % 2 ? kRead : kWrite);
        pairing.Release(t);
        given.push_back(t);
    }
    const Ticket waiting = Sent(kCamera, 0x310, kRead);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(Reply(kCamera, 0x310, kRefused, 0x21));
    for (int i = 1; i < 40; ++i)
        ASSERT_TRUE(Reply(kCamera, 0x310, kWrite, 7));
    ASSERT_TRUE(Reply(kCamera, 0x310, kRead, 50));
    const CReplyPairing::Reply read = pairing.Look(waiting);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(read.certain);
    EXPECT_EQ(ValueOf(waiting), 50);
    EXPECT_LT(took, std::chrono::milliseconds(200));
    // The refusal answered a write nobody waits for, and is now sure to be its: a late error.
    const std::vector<CReplyPairing::LateError> late = pairing.TakeLateErrors();
    ASSERT_EQ(late.size(), 1u);
    EXPECT_EQ(late[0].code, 0x21);
}
