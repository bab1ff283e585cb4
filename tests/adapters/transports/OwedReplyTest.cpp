// Replies that come late, end to end: the adapter's writes and reads go through the real message
// queue and the real RS-232 or RS-485 multipoint transport thread to the simulated device, which
// answers some requests seconds late (holding back what it answers after them, as a device that
// works through its requests in order does), takes a write without ever answering it, refuses a
// write, or answers text writes with 0. Each write must be reported as the device took it, and
// each later read must give what the device holds.
//
// Time is virtual and paced by the line (LinePacedClock): it moves on only once the device has
// handled all the host sent, the host has read all the device sent, and the transport waits for
// its next due time, so the seconds of the test pass at once and the outcome does not depend on
// how loaded the machine is.
#include "tests/adapters/transports/LinkRig.h"

#include <tuple>

namespace {

using namespace linkrig;

class OwedReplies : public LinkRig, public ::testing::WithParamInterface<Link>
{
protected:
    Link WhichLink() const override { return GetParam(); }
};

// What ends the transfer a late-answered read belonged to.
enum class Interruption { Stop, Reconnection };

class PairedReplies : public LinkRig, public ::testing::WithParamInterface<std::tuple<Link, Interruption>>
{
protected:
    Link WhichLink() const override { return std::get<0>(GetParam()); }
    Interruption How() const { return std::get<1>(GetParam()); }
};

std::string pairedName(const ::testing::TestParamInfo<std::tuple<Link, Interruption>>& info)
{
    return std::string(std::get<0>(info.param) == Link::Rs232 ? "Rs232" : "Rs485Multipoint") +
           (std::get<1>(info.param) == Interruption::Stop ? "_StoppedTransfer" : "_Reconnection");
}

} // namespace

TEST_P(OwedReplies, ARefusedWriteAfterAWriteAnsweredPastItsReadBacksIsReportedRefused)
{
    // The first write is answered later than all its read-backs wait (10 s after the last gave
    // up): each waits behind the write's late reply, so none is answered within its limit, and
    // the write ends in no answer after its own limit and those of the read-backs, no later.
    // Every one of their replies is owed.
    constexpr int kWaits = 2 + CAppAdapter::kLateReplyReadBacks;
    ASSERT_TRUE(Inject("delay-next-write", int(kWaits * CAppAdapter::kReplyLimitMs) + 10000));
    const DWORD before = GetTickCount();
    EXPECT_FALSE(adapter.WriteRegister(kWordReg, kWordGroup, 41));
    const DWORD took = GetTickCount() - before;
    EXPECT_EQ(CAppAdapter::LastOutcome(), RequestOutcome::NoReply);
    EXPECT_GE(took, kWaits * CAppAdapter::kReplyLimitMs);
    EXPECT_LT(took, kWaits * CAppAdapter::kReplyLimitMs + 1000);
    EXPECT_EQ(HeldWord(), 41);
    EXPECT_EQ(queue.OwedReplies(kWordGroup, kWordReg), kWaits);
    // More than a reply limit later the notes still stand: the device may answer any time.
    Idle(6500);
    EXPECT_EQ(queue.OwedReplies(kWordGroup, kWordReg), kWaits);

    // The next write is refused; its refusal comes after the first write's late replies, which do
    // not carry its value, and so it is read back: the device holds 41.
    ASSERT_TRUE(Inject("refuse-next-write", kRefusal));
    EXPECT_FALSE(adapter.WriteRegister(kWordReg, kWordGroup, 42));
    EXPECT_EQ(CAppAdapter::LastOutcome(), RequestOutcome::DeviceError);
    EXPECT_EQ(app.LastDeviceErrorCode(), kRefusal);
    EXPECT_EQ(HeldWord(), 41);

    // The refusal is no reply to the next read.
    EXPECT_EQ(ReadWord(), 41);
    Idle(20000);
    EXPECT_EQ(ReadWord(), 41);
    EXPECT_EQ(queue.OwedReplies(kWordGroup, kWordReg), 0) << "every late reply has come and settled its note";
    EXPECT_TRUE(adapter.WriteRegister(kWordReg, kWordGroup, 43));
    EXPECT_EQ(ReadWord(), 43);
}

TEST_P(OwedReplies, WritesAnsweredSevenAndThirteenSecondsLateThenARefusalLeaveEveryReadRight)
{
    // One after the other on the same register. A write answered late gets no reply within its
    // limit, and its read-back waits behind that reply (13 s late: past the first read-back's
    // limit too, so it is read back again); the device holds the value, and the write is reported
    // written the moment the read-backs' answers come. Then a refusal, behind the late replies
    // that are still owed: none of them is taken for its own.
    struct Step
    {
        const char* what;
        const char* fault;  // with its value; nullptr: none
        int faultValue;
        int value;
        RequestOutcome outcome;
        DWORD lateMs;  // how late the device answers
    };
    const Step steps[] = {
        {"answered 7 s late", "delay-next-write", 7000, 41, RequestOutcome::Ok, 7000},
        {"answered 13 s late", "delay-next-write", 13000, 42, RequestOutcome::Ok, 13000},
        {"refused", "refuse-next-write", kRefusal, 43, RequestOutcome::DeviceError, 0},
    };
    int held = HeldWord();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.fault) {
            ASSERT_TRUE(Inject(step.fault, step.faultValue));
        }
        const DWORD before = GetTickCount();
        EXPECT_EQ(adapter.WriteRegister(kWordReg, kWordGroup, step.value), step.outcome == RequestOutcome::Ok);
        const DWORD took = GetTickCount() - before;
        EXPECT_EQ(CAppAdapter::LastOutcome(), step.outcome);
        EXPECT_EQ(app.LastDeviceErrorCode(), step.outcome == RequestOutcome::DeviceError ? kRefusal : 0);
        // Settled soon after the device's answer, however late it is.
        EXPECT_GE(took, step.lateMs);
        EXPECT_LT(took, step.lateMs + 1000);
        if (step.outcome == RequestOutcome::Ok)
            held = step.value;
        EXPECT_EQ(HeldWord(), held);
        EXPECT_EQ(ReadWord(), held);
    }

    Idle(20000);
    EXPECT_EQ(ReadWord(), held);
    EXPECT_EQ(queue.OwedReplies(kWordGroup, kWordReg), 0);
    // An answering device is believed at once again.
    const DWORD before = GetTickCount();
    EXPECT_TRUE(adapter.WriteRegister(kWordReg, kWordGroup, 44));
    EXPECT_LT(GetTickCount() - before, 1000u);
    EXPECT_EQ(ReadWord(), 44);
}

TEST_P(OwedReplies, TextWritesAnsweredWithZeroAfterAnUnansweredOneAreSettledByReadingBack)
{
    // A text write the device takes and never answers: the read-back finds it.
    ASSERT_TRUE(Inject("drop-next-write"));
    EXPECT_TRUE(adapter.WriteText(kTextReg, kTextGroup, "CAM 1"));
    EXPECT_EQ(CAppAdapter::LastOutcome(), RequestOutcome::Ok);
    EXPECT_EQ(HeldText(kTextGroup, kTextReg), "CAM 1");
    EXPECT_EQ(queue.OwedReplies(kTextGroup, kTextReg), 0) << "the read-back's answer came after it: it never will be";

    // From now on the device answers text writes with 0, which is no text: each write's own reply
    // still says whether the device took it. One is answered 13 s late, and its read-backs wait
    // behind that reply.
    ASSERT_TRUE(Inject("text-writes-answer-zero"));
    struct Case
    {
        const char* text;
        int refusal;   // 0: the device takes it
        DWORD lateMs;  // how late the device answers
    };
    const Case cases[] = {{"CAM 2", 0, 0}, {"Gate 5", 0, 13000}, {"CAM 3", kRefusal, 0}, {"Gate 4", 0, 0}};
    std::string held = "CAM 1";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.refusal) {
            ASSERT_TRUE(Inject("refuse-next-write", c.refusal));
        }
        if (c.lateMs) {
            ASSERT_TRUE(Inject("delay-next-write", int(c.lateMs)));
        }
        const DWORD before = GetTickCount();
        const bool written = adapter.WriteText(kTextReg, kTextGroup, c.text);
        const DWORD took = GetTickCount() - before;
        EXPECT_GE(took, c.lateMs);
        EXPECT_LT(took, c.lateMs + 1000) << "settled soon after the device's answer";
        if (!c.refusal)
            held = c.text;
        EXPECT_EQ(written, c.refusal == 0);
        EXPECT_EQ(CAppAdapter::LastOutcome(), c.refusal ? RequestOutcome::DeviceError : RequestOutcome::Ok);
        EXPECT_EQ(app.LastDeviceErrorCode(), c.refusal);
        EXPECT_EQ(HeldText(kTextGroup, kTextReg), held);
        std::string read;
        EXPECT_TRUE(adapter.ReadText(kTextReg, kTextGroup, read));
        EXPECT_EQ(read, held);
    }

    // With nothing owed of its register, a text write answered with 0 is answered: no read-back.
    ASSERT_EQ(queue.OwedReplies(0x40, 0x0300), 0);
    const int reads = ReadsExecuted(0x40, 0x0300);
    EXPECT_TRUE(adapter.WriteText(0x0300, 0x40, "Gate"));
    EXPECT_EQ(ReadsExecuted(0x40, 0x0300), reads);
    EXPECT_EQ(HeldText(0x40, 0x0300), "Gate");
}

TEST_P(OwedReplies, TheLateReplyOfAReadIsNoWritesReplyAndNoLaterReadsAnswer)
{
    const int first = HeldWord();
    // A read answered 7 s late: its reply is owed too.
    ASSERT_TRUE(Inject("delay-next-read", 7000));
    int value = -1;
    EXPECT_FALSE(adapter.ReadRegister(kWordReg, kWordGroup, &value));
    EXPECT_EQ(queue.OwedReplies(kWordGroup, kWordReg), 1);

    // A refused write meanwhile: the read's late reply comes first, and is not its answer.
    ASSERT_TRUE(Inject("refuse-next-write", kRefusal));
    EXPECT_FALSE(adapter.WriteRegister(kWordReg, kWordGroup, 45));
    EXPECT_EQ(CAppAdapter::LastOutcome(), RequestOutcome::DeviceError);
    EXPECT_EQ(HeldWord(), first);

    // A read answered late, then a write the device takes: the next read reads what it holds.
    ASSERT_TRUE(Inject("delay-next-read", 7000));
    EXPECT_FALSE(adapter.ReadRegister(kWordReg, kWordGroup, &value));
    EXPECT_TRUE(adapter.WriteRegister(kWordReg, kWordGroup, 46));
    EXPECT_EQ(ReadWord(), 46);
    Idle(10000);
    EXPECT_EQ(ReadWord(), 46);
    EXPECT_EQ(queue.OwedReplies(kWordGroup, kWordReg), 0);
}

TEST_P(OwedReplies, ARefusedWriteIsReportedRefusedWhateverValueAnOlderOrALaterAnswerCarries)
{
    // The device holds 42 and refuses the user's write of 42. Before the write, a read of the
    // register may be answered 7 s late (its answer, 42, comes during the write's wait) and
    // another writer (a second program, the camera's own menu) may set the register meanwhile;
    // the refusal may come past the write's limit (the read-backs' answers, 42, behind it). Each
    // way the write is reported refused with the device's code, the refusal is put on no other
    // write, and the next read gives what the device holds.
    struct LateErrors : ILateErrorSink
    {
        std::atomic<int> count{0};
        void OnLateError(int, int, int) override { ++count; }
    };
    struct Case
    {
        const char* what;
        DWORD readLateMs;   // a read answered this late before the write (0: none)
        int otherWriter;    // what another writer sets meanwhile (-1: nothing)
        DWORD refusalLateMs;  // how late the refusal comes (0: at once)
    };
    const Case cases[] = {
        {"a read answered 7 s late, another writer sets 50, the write refused at once", 7000, 50, 0},
        {"a read answered 7 s late, the write refused at once", 7000, -1, 0},
        {"the write refused 7 s late, the device holding the value", 0, -1, 7000},
        {"the write refused 13 s late, the device holding the value", 0, -1, 13000},
        {"a read answered 7 s late, the write refused 7 s late", 7000, -1, 7000},
    };
    LateErrors lateErrors;
    adapter.SetLateErrorSink(&lateErrors);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        withRegisters([](sim::RegisterTable& t) { t.Set(kWordGroup, kWordReg, sim::RegisterValue::FromWord(42)); });
        ASSERT_EQ(ReadWord(), 42);
        ASSERT_EQ(queue.OwedReplies(kWordGroup, kWordReg), 0);
        if (c.readLateMs) {
            ASSERT_TRUE(Inject("delay-next-read", int(c.readLateMs)));
            int value = -1;
            EXPECT_FALSE(adapter.ReadRegister(kWordReg, kWordGroup, &value));
            EXPECT_EQ(queue.OwedReplies(kWordGroup, kWordReg), 1);
        }
        if (c.otherWriter >= 0) {
            withRegisters([&](sim::RegisterTable& t) {
                t.Set(kWordGroup, kWordReg, sim::RegisterValue::FromWord(c.otherWriter));
            });
        }
        const int held = c.otherWriter >= 0 ? c.otherWriter : 42;
        ASSERT_TRUE(Inject("refuse-next-write", kRefusal));
        if (c.refusalLateMs) {
            ASSERT_TRUE(Inject("delay-next-write", int(c.refusalLateMs)));
        }
        const int reportedBefore = lateErrors.count.load();
        EXPECT_FALSE(adapter.WriteRegister(kWordReg, kWordGroup, 42));
        EXPECT_EQ(CAppAdapter::LastOutcome(), RequestOutcome::DeviceError);
        EXPECT_EQ(app.LastDeviceErrorCode(), kRefusal);
        EXPECT_EQ(lateErrors.count.load(), reportedBefore) << "the refusal was put on another write";
        EXPECT_EQ(HeldWord(), held);
        EXPECT_EQ(ReadWord(), held);

        // Whatever the device still owes comes; nothing of it changes what is read.
        Idle(20000);
        EXPECT_EQ(ReadWord(), held);
        EXPECT_EQ(queue.OwedReplies(kWordGroup, kWordReg), 0);
        EXPECT_EQ(lateErrors.count.load(), reportedBefore);
    }
    adapter.SetLateErrorSink(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Links, OwedReplies, ::testing::Values(Link::Rs232, Link::Rs485), linkName);

TEST_P(PairedReplies, AfterALateReadAndAStopEveryRequestTakesItsOwnReply)
{
    withRegisters([](sim::RegisterTable& t) { t.Set(kWordGroup, kWordReg, sim::RegisterValue::FromWord(30)); });
    // A read answered 7 s late: its wait ends without it.
    ASSERT_TRUE(Inject("delay-next-read", 7000));
    int value = -1;
    EXPECT_FALSE(adapter.ReadRegister(kWordReg, kWordGroup, &value));
    // The transfer stops (every stop empties the queue this way), or the link is opened again.
    if (How() == Interruption::Stop)
        queue.FlushAll();
    else
        Reconnect();
    // Another writer sets 50, and the device refuses the user's 42.
    withRegisters([](sim::RegisterTable& t) { t.Set(kWordGroup, kWordReg, sim::RegisterValue::FromWord(50)); });
    ASSERT_TRUE(Inject("refuse-next-write", kRefusal));
    EXPECT_FALSE(adapter.WriteRegister(kWordReg, kWordGroup, 42));
    EXPECT_EQ(CAppAdapter::LastOutcome(), RequestOutcome::DeviceError);
    EXPECT_EQ(app.LastDeviceErrorCode(), kRefusal);
    EXPECT_EQ(HeldWord(), 50);
    EXPECT_EQ(ReadWord(), 50);

    // Nothing drifts one reply behind: each write is reported written only once the device has
    // it (its own reply, never one already waiting), and each read gives what the device holds.
    for (int v : {61, 62, 63, 64}) {
        SCOPED_TRACE(v);
        EXPECT_TRUE(adapter.WriteRegister(kWordReg, kWordGroup, v));
        EXPECT_EQ(HeldWord(), v) << "reported written before the device had it";
        EXPECT_EQ(ReadWord(), v);
    }
    // Seconds later, with nothing late any more, a refusal at once is reported refused.
    Idle(5000);
    ASSERT_TRUE(Inject("refuse-next-write", kRefusal));
    EXPECT_FALSE(adapter.WriteRegister(kWordReg, kWordGroup, 70));
    EXPECT_EQ(CAppAdapter::LastOutcome(), RequestOutcome::DeviceError);
    EXPECT_EQ(ReadWord(), 64);
    EXPECT_EQ(HeldWord(), 64);
}

INSTANTIATE_TEST_SUITE_P(Links, PairedReplies,
                         ::testing::Combine(::testing::Values(Link::Rs232, Link::Rs485),
                                            ::testing::Values(Interruption::Stop, Interruption::Reconnection)),
                         pairedName);

TEST_P(OwedReplies, NoReadShowsAnOlderAnswerWhileManyAreOwed)
{
    // The device falls silent for a while (busy with something else) and then works through what
    // it was asked, in order: each of a dozen reads gives up, and their answers, carrying what
    // the register held when each was asked, come long after. Meanwhile another writer changes
    // the register twice.
    withRegisters([](sim::RegisterTable& t) { t.Set(kWordGroup, kWordReg, sim::RegisterValue::FromWord(60)); });
    ASSERT_TRUE(Inject("delay-next-read", 90000));
    int value = -1;
    for (int i = 0; i < 12; ++i) {
        if (i == 4)
            withRegisters([](sim::RegisterTable& t) { t.Set(kWordGroup, kWordReg, sim::RegisterValue::FromWord(70)); });
        if (i == 8)
            withRegisters([](sim::RegisterTable& t) { t.Set(kWordGroup, kWordReg, sim::RegisterValue::FromWord(80)); });
        EXPECT_FALSE(adapter.ReadRegister(kWordReg, kWordGroup, &value));
    }
    EXPECT_EQ(queue.OwedReplies(kWordGroup, kWordReg), 12);
    // The user's reads while the late answers pour in: every value shown is what the device holds.
    int shown = 0;
    for (int i = 0; i < 4; ++i) {
        value = -1;
        if (adapter.ReadRegister(kWordReg, kWordGroup, &value)) {
            ++shown;
            EXPECT_EQ(value, HeldWord()) << "read " << i << " showed an older answer";
        }
    }
    EXPECT_GT(shown, 0) << "no read got its own answer among the late ones";
    Idle(10000);
    EXPECT_EQ(ReadWord(), 80);
    EXPECT_EQ(queue.OwedReplies(kWordGroup, kWordReg), 0);
}

TEST_P(OwedReplies, ASilentEpisodeLeavesNoNotesOnceLaterRequestsAreAnswered)
{
    // The device stops answering: a write and two reads of the register give up.
    ASSERT_TRUE(Inject("silence-after", 0));
    int value = -1;
    EXPECT_FALSE(adapter.WriteRegister(kWordReg, kWordGroup, 41));
    EXPECT_FALSE(adapter.ReadRegister(kWordReg, kWordGroup, &value));
    EXPECT_GE(queue.OwedReplies(kWordGroup, kWordReg), 1);
    // It answers again (the link may have been opened anew meanwhile): a request of another
    // register is answered, and so nothing asked before can still be.
    if (Multipoint())
        bus.ClearFaults();
    else
        point.ClearFaults();
    // The program's time goes on while the link finds the device again.
    for (int i = 0; i < 600 && !connection.IsConnected(); ++i)
        Sleep(100);
    ASSERT_TRUE(connection.IsConnected());
    std::string text;
    EXPECT_TRUE(adapter.ReadText(kTextReg, kTextGroup, text));
    EXPECT_EQ(queue.OwedReplies(kWordGroup, kWordReg), 0);

    // A refusal 7 s late of the value the device already holds is the write's own refusal.
    const int held = HeldWord();
    ASSERT_TRUE(Inject("refuse-next-write", kRefusal));
    ASSERT_TRUE(Inject("delay-next-write", 7000));
    EXPECT_FALSE(adapter.WriteRegister(kWordReg, kWordGroup, held));
    EXPECT_EQ(CAppAdapter::LastOutcome(), RequestOutcome::DeviceError);
    EXPECT_EQ(app.LastDeviceErrorCode(), kRefusal);
    EXPECT_EQ(ReadWord(), held);
}
