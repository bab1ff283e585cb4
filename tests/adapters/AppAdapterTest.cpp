// The base adapter against the fake transport: the bytes each operation puts on the request list,
// what it makes of the replies, and the shared error code and failure count it leaves behind.
#include "adapters/AppAdapter.h"

#include "tests/support/TestServices.h"
#include "device-link/MessageQueue.h"
#include "tests/fakes/FakeTransport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

std::vector<BYTE> Bytes(const char* hex)
{
    std::vector<BYTE> out;
    std::istringstream in(hex);
    unsigned value = 0;
    while (in >> std::hex >> value)
        out.push_back(BYTE(value));
    return out;
}

class AppAdapterTest : public ::testing::Test
{
protected:
    AppAdapterTest() : fake(queue), clock(&fake), scope(clock), adapter(&queue) { fake.Start(); }
    ~AppAdapterTest() override { fake.Stop(); }

    std::vector<CFakeTransport::Request> Requests() const { return fake.Requests(); }
    CFakeTransport::Request Last() const
    {
        auto all = fake.Requests();
        return all.empty() ? CFakeTransport::Request{} : all.back();
    }

    testsupport::CTestServices app;
    CMessageQueue queue{app.Services()};
    CFakeTransport fake;
    CFakeDeviceClock clock;
    platform::ScopedClock scope;
    CAppAdapter adapter;
};

} // namespace

TEST_F(AppAdapterTest, AReadOfRegister100SendsItsHeaderAndTakesTheValue)
{
    fake.SetRegister(0x20, 0x100, 0x0211);
    app.ReadFailures() = 3;
    int value = 0;
    ASSERT_TRUE(adapter.ReadRegister(0x100, 0x20, &value));
    EXPECT_EQ(value, 0x0211);
    EXPECT_EQ(Last().group, 0x20);
    EXPECT_EQ(Last().bytes, Bytes("01 00 01"));
    EXPECT_EQ(app.ReadFailures(), 0);
    EXPECT_EQ(CAppAdapter::LastOutcome(), RequestOutcome::Ok);
}

TEST_F(AppAdapterTest, AnErrorReplyFailsTheReadAndLeavesTheDeviceCode)
{
    fake.SetError(0x20, 0x100, 0x20);
    app.ReadFailures() = 4;
    int value = 77;
    EXPECT_FALSE(adapter.ReadRegister(0x100, 0x20, &value));
    EXPECT_EQ(value, 77);
    EXPECT_EQ(app.LastDeviceErrorCode(), 0x20);
    EXPECT_EQ(app.ReadFailures(), 0); // it was this read's own reply
    EXPECT_EQ(CAppAdapter::LastOutcome(), RequestOutcome::DeviceError);

    // The next request starts with a clean code.
    fake.ClearErrors();
    EXPECT_TRUE(adapter.ReadRegister(0x100, 0x20, &value));
    EXPECT_EQ(app.LastDeviceErrorCode(), 0);
}

TEST_F(AppAdapterTest, WritesPutTheValueHighByteFirst)
{
    EXPECT_TRUE(adapter.WriteValue(0x100, 0x40, -5));
    EXPECT_EQ(Last().group, 0x40);
    EXPECT_EQ(Last().bytes, Bytes("01 00 02 FF FB"));
    int value = 0;
    ASSERT_TRUE(adapter.ReadSigned(0x100, 0x40, &value));
    EXPECT_EQ(value, -5);
    ASSERT_TRUE(adapter.ReadRegister(0x100, 0x40, &value));
    EXPECT_EQ(value, 0xFFFB);

    EXPECT_TRUE(adapter.WriteLong(0x181, 0x20, 0x12345678));
    EXPECT_EQ(Last().bytes, Bytes("01 81 02 12 34 56 78"));
    DWORD wide = 0;
    ASSERT_TRUE(adapter.ReadLong(0x181, 0x20, &wide));
    EXPECT_EQ(wide, 0x12345678u);
}

TEST_F(AppAdapterTest, TextGoesOutAsUtf16HighByteFirstAndComesBackAsText)
{
    EXPECT_TRUE(adapter.WriteText(0x150, 0x20, "Cam \xE9"));  // "Cam é" in the device code page
    EXPECT_EQ(Last().bytes, Bytes("01 50 02 00 43 00 61 00 6D 00 20 00 E9"));
    EXPECT_LE(clock.Slept(), 2 * CMessageQueue::kPollMs); // the reply ended the wait

    EXPECT_TRUE(adapter.WriteText(0x150, 0x20, ""));
    EXPECT_EQ(Last().bytes, Bytes("01 50 02 00 20"));

    fake.SetRegisterText(0x20, 0x150, "Front door");
    char buffer[6];
    ASSERT_TRUE(adapter.ReadText(0x150, 0x20, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "Front");
    std::string whole;
    ASSERT_TRUE(adapter.ReadText(0x150, 0x20, whole));
    EXPECT_EQ(whole, "Front door");

    // The field counts bytes, one a character: "abé" fills a field of 4 with its zero.
    fake.SetRegisterText(0x20, 0x150, "ab\xC3\xA9\xC3\xA9");
    ASSERT_TRUE(adapter.ReadText(0x150, 0x20, buffer, 4));
    EXPECT_STREQ(buffer, "ab\xE9");
}

TEST_F(AppAdapterTest, AWriteTheDeviceRefusesFailsWithItsCode)
{
    fake.SetAnswerWrites(true);
    fake.SetError(0x40, 0x191, 0x21);
    EXPECT_FALSE(adapter.WriteValue(0x191, 0x40, 3));
    EXPECT_EQ(app.LastDeviceErrorCode(), 0x21);
    EXPECT_LE(clock.Slept(), 2 * CMessageQueue::kPollMs); // the refusal ended the wait

    fake.ClearErrors();
    EXPECT_TRUE(adapter.WriteValue(0x191, 0x40, 3));
    EXPECT_EQ(app.LastDeviceErrorCode(), 0);
    EXPECT_TRUE(queue.IsEmpty(CMessageQueue::KindReply)); // its acknowledgement was taken
}

TEST_F(AppAdapterTest, ALateErrorReplyIsNotBlamedOnTheNextWrite)
{
    fake.SetAnswerWrites(true);
    fake.SetMode(CFakeTransport::Mode::LateReplies);
    fake.SetError(0x40, 0x191, 0x21);
    // No answer within the wait; the first reply of the register after the write, which comes
    // while it is read back, is its own: the device refused it.
    EXPECT_FALSE(adapter.WriteValue(0x191, 0x40, 3));
    EXPECT_EQ(CAppAdapter::LastOutcome(), RequestOutcome::DeviceError);
    EXPECT_EQ(app.LastDeviceErrorCode(), 0x21);
    // A late error reply of that register (the read-back's) comes now; the second write must not
    // take it for its own. Its own reply comes late too, but the read-back finds its value: the device took it.
    EXPECT_TRUE(adapter.WriteValue(0x192, 0x40, 1));
    EXPECT_EQ(CAppAdapter::LastOutcome(), RequestOutcome::Ok);
    EXPECT_EQ(app.LastDeviceErrorCode(), 0);
    EXPECT_EQ(fake.GetRegister(0x40, 0x192), 1);
}

TEST_F(AppAdapterTest, AStaleReplyBeforeTheReadsOwnIsDropped)
{
    fake.SetMode(CFakeTransport::Mode::StaleFirst);
    fake.SetRegister(0x40, 0x130, 9);
    int value = 0;
    EXPECT_TRUE(adapter.ReadRegister(0x130, 0x40, &value));
    EXPECT_EQ(value, 9);
    EXPECT_EQ(app.LastDeviceErrorCode(), 0);
    EXPECT_EQ(app.ReadFailures(), 0);
}

TEST_F(AppAdapterTest, AReadFirstDiscardsRepliesLeftFromEarlierRequests)
{
    fake.InjectDeviceMessage(0x20, Bytes("01 00 6F 00 33"));
    fake.InjectDeviceMessage(0x20, Bytes("01 00 00 00 05"));
    fake.InjectDeviceMessage(0x20, Bytes("01 00 71 00 01")); // an event: its own list
    fake.SetRegister(0x20, 0x100, 7);
    int value = 0;
    ASSERT_TRUE(adapter.ReadRegister(0x100, 0x20, &value));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(app.LastDeviceErrorCode(), 0);
    EXPECT_EQ(queue.Count(CMessageQueue::KindEvent), 1); // events wait for the session's dispatch
}

TEST_F(AppAdapterTest, ReadsWithoutAMatchingReplyCountConsecutiveFailures)
{
    struct Case
    {
        const char* name;
        CFakeTransport::Mode mode;
    };
    for (const Case& c : {Case{"silent device", CFakeTransport::Mode::Silent},
                          Case{"wrong register echoed", CFakeTransport::Mode::WrongRegister}}) {
        SCOPED_TRACE(c.name);
        fake.SetMode(c.mode);
        app.ReadFailures() = 0;
        int value = 0;
        for (int i = 1; i <= 6; ++i) {
            const auto before = clock.Slept();
            EXPECT_FALSE(adapter.ReadRegister(0x100, 0x20, &value));
            EXPECT_EQ(app.ReadFailures(), i);
            EXPECT_EQ(clock.Slept() - before, 6000u); // the whole receive limit, in virtual time
        }
        EXPECT_EQ(CAppAdapter::LastOutcome(), RequestOutcome::NoReply);
        // A write without its reply fails, and leaves the count alone.
        EXPECT_FALSE(adapter.WriteValue(0x100, 0x20, 1));
        EXPECT_EQ(app.ReadFailures(), 6);
    }
    fake.SetMode(CFakeTransport::Mode::Answer);
    int value = 0;
    EXPECT_TRUE(adapter.ReadRegister(0x100, 0x20, &value));
    EXPECT_EQ(app.ReadFailures(), 0);
}

TEST_F(AppAdapterTest, AReplyTooShortForItsValueIsAFailureNotAValue)
{
    fake.SetRegisterBytes(0x20, 0x110, Bytes("07"));
    int value = 55;
    EXPECT_FALSE(adapter.ReadRegister(0x110, 0x20, &value));
    EXPECT_EQ(value, 55);
    EXPECT_EQ(app.ReadFailures(), 1);
    EXPECT_EQ(CAppAdapter::LastOutcome(), RequestOutcome::Garbled);
}

TEST_F(AppAdapterTest, WithTheLinkDownWritesFailAndReadsCountAFailure)
{
    fake.SetConnected(false);
    EXPECT_FALSE(adapter.WriteValue(0x100, 0x20, 1));
    EXPECT_EQ(CAppAdapter::LastOutcome(), RequestOutcome::NotQueued);
    int value = 0;
    EXPECT_FALSE(adapter.ReadRegister(0x100, 0x20, &value));
    EXPECT_EQ(app.ReadFailures(), 1);
    EXPECT_TRUE(Requests().empty());

    fake.SetConnected(true);
    app.m_bShuttingDown = true;
    EXPECT_FALSE(adapter.SendCommand(0x180, 0x20, 0x81));
    EXPECT_TRUE(Requests().empty());
}

TEST_F(AppAdapterTest, AWriteTheTransportNeverTakesFails)
{
    fake.SetPaused(true);
    EXPECT_FALSE(adapter.WriteValue(0x100, 0x20, 1));
    EXPECT_EQ(clock.Slept(), 6010u); // no reply wait after a request that never went out
    EXPECT_EQ(queue.Count(CMessageQueue::KindRequest), 1); // still queued for the transport
}

namespace {
// Virtual time that stands still until the flush has happened: on a loaded machine the flushing
// thread may not run before the whole virtual wait has gone by.
class FlushGateClock : public CFakeDeviceClock
{
public:
    using CFakeDeviceClock::CFakeDeviceClock;
    void WaitNotified(DWORD ms) override
    {
        // A minute at most: the flush ends the wait as soon as it has happened.
        for (int i = 0; i < 1200000 && !flushed.load(); ++i)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        CFakeDeviceClock::WaitNotified(ms);
    }
    std::atomic<bool> flushed{false};
};
} // namespace

TEST_F(AppAdapterTest, AWriteFlushedBeforeTheTransportTookItFails)
{
    fake.SetPaused(true);
    FlushGateClock gated(&fake);
    platform::SetClock(&gated);
    std::thread flusher([&] {
        while (queue.Count(CMessageQueue::KindRequest) < 1)
            std::this_thread::yield();
        queue.Flush(CMessageQueue::KindRequest);
        gated.flushed = true;
    });
    EXPECT_FALSE(adapter.WriteValue(0x100, 0x20, 1));
    flusher.join();
    platform::SetClock(&clock);
    EXPECT_EQ(CAppAdapter::LastOutcome(), RequestOutcome::NotQueued);
    EXPECT_LT(gated.Slept(), 6010u); // the flush ended the wait
    EXPECT_TRUE(Requests().empty());
}

TEST_F(AppAdapterTest, AWriteWaitEndsWhenItsOwnReplyArrivesAndLastsTheReplyLimitAtMost)
{
    struct Case
    {
        const char* what;
        bool answered;  // the device answers the write at once (else it takes it silently)
        bool gone;      // the device answers nothing at all
        bool staleReplyWaiting;
        bool text;
    };
    const Case cases[] = {
        {"answered word", true, false, false, false},
        {"answered text", true, false, false, true},
        // No reply within the limit, but the device took the value: the read-back, answered at
        // once, finds it, and the write is reported written.
        {"taken, unanswered word", false, false, false, false},
        {"taken, unanswered text", false, false, false, true},
        // A device that answers nothing: the write fails after its own limit and those of its
        // read-backs (each unanswered one is sent again, a bounded number of times), no longer.
        {"gone device", false, true, false, false},
        // Another register's late reply neither ends the wait nor stands in for the write's own.
        {"stale reply only", false, true, true, false},
        {"stale reply before its own", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.SetAnswerWrites(c.answered);
        fake.SetMode(c.gone ? CFakeTransport::Mode::Silent : CFakeTransport::Mode::Answer);
        if (c.staleReplyWaiting) {
            const BYTE stale[] = {0x01, 0x77, 0x02, 0x00, 0x01};
            queue.AppendMessage(CMessageQueue::KindReply, 0x20, stale, int(sizeof stale));
        }
        const auto before = clock.Slept();
        const bool ok = c.text ? adapter.WriteText(0x150, 0x20, "Gate") : adapter.WriteValue(0x100, 0x20, 9);
        EXPECT_EQ(ok, !c.gone);
        EXPECT_EQ(CAppAdapter::LastOutcome(), c.gone ? RequestOutcome::NoReply : RequestOutcome::Ok);
        const auto slept = clock.Slept() - before;
        if (c.answered)
            EXPECT_LE(slept, 2 * CMessageQueue::kPollMs);
        else if (c.gone)
            EXPECT_EQ(slept, (2 + CAppAdapter::kLateReplyReadBacks) * CAppAdapter::kReplyLimitMs);
        else
            EXPECT_LE(slept, CAppAdapter::kReplyLimitMs + 2 * CMessageQueue::kPollMs);
        if (!c.answered) {
            const auto requests = Requests();
            ASSERT_FALSE(requests.empty());
            EXPECT_EQ(requests.back().bytes, c.text ? Bytes("01 50 01") : Bytes("01 00 01")) << "read back";
        }
        EXPECT_TRUE(queue.IsEmpty(CMessageQueue::KindReply));
        queue.Pairing().Clear();  // each case on a line of its own
    }
    fake.SetMode(CFakeTransport::Mode::Answer);
    EXPECT_EQ(CAppAdapter::kReplyLimitMs, 6000u);
}

TEST_F(AppAdapterTest, ADeviceOneReplyBehindHasEveryRequestPairedWithItsOwnReply)
{
    // Each answer comes only when the next request is taken: a write's reply arrives while its
    // read-back waits, and each read-back's while what follows it waits. The device does not echo
    // the request's type, so nothing in a reply tells a read's answer from a write's.
    fake.SetMode(CFakeTransport::Mode::LateReplies);
    for (int value = 1; value <= 3; ++value) {
        SCOPED_TRACE(value);
        EXPECT_TRUE(adapter.WriteValue(0x191, 0x40, value));
        EXPECT_EQ(CAppAdapter::LastOutcome(), RequestOutcome::Ok);
        EXPECT_EQ(fake.GetRegister(0x40, 0x191), value);
    }
    fake.SetMode(CFakeTransport::Mode::Answer);
    int read = -1;
    EXPECT_TRUE(adapter.ReadRegister(0x191, 0x40, &read));
    EXPECT_EQ(read, 3);

    // A refusal answered one request late is still the write's own.
    fake.SetMode(CFakeTransport::Mode::LateReplies);
    fake.SetError(0x40, 0x191, 0x21);
    EXPECT_FALSE(adapter.WriteValue(0x191, 0x40, 4));
    EXPECT_EQ(CAppAdapter::LastOutcome(), RequestOutcome::DeviceError);
    EXPECT_EQ(app.LastDeviceErrorCode(), 0x21);
    fake.ClearErrors();
    fake.SetMode(CFakeTransport::Mode::Answer);
}

TEST_F(AppAdapterTest, AWriteWhoseReplyCannotBeToldApartIsSettledByWhatTheDeviceHolds)
{
    // An earlier read of the register went out and was never answered, and the device does not
    // echo the request's type: the write's reply may be that read's. The device is asked something
    // that orders every request before it, then the register is read back with a read whose own
    // answer can be told.
    struct Case
    {
        const char* what;
        bool refuses;  // the device refuses the write (and the register's reads)
        RequestOutcome outcome;
        int errorCode;
    };
    const Case cases[] = {
        {"taken, held", false, RequestOutcome::Ok, 0},
        {"refused, not held", true, RequestOutcome::DeviceError, 0x21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.SetRegisterText(0x20, 0x150, "Old");
        fake.SetMode(CFakeTransport::Mode::Silent);
        std::string text;
        EXPECT_FALSE(adapter.ReadText(0x150, 0x20, text));
        ASSERT_EQ(queue.OwedReplies(0x20, 0x150), 1);
        fake.SetMode(CFakeTransport::Mode::Answer);
        if (c.refuses)
            fake.SetError(0x20, 0x150, 0x21);
        const auto before = clock.Slept();
        const std::size_t requestsBefore = Requests().size();
        EXPECT_EQ(adapter.WriteText(0x150, 0x20, "Gate"), c.outcome == RequestOutcome::Ok);
        EXPECT_EQ(CAppAdapter::LastOutcome(), c.outcome);
        EXPECT_EQ(app.LastDeviceErrorCode(), c.errorCode);
        EXPECT_LT(clock.Slept() - before, CAppAdapter::kReplyLimitMs) << "no reply limit waited out";
        const auto requests = Requests();
        ASSERT_EQ(requests.size(), requestsBefore + 3);
        EXPECT_EQ(requests[requestsBefore + 1].group, 0x20);
        EXPECT_EQ(requests[requestsBefore + 1].bytes, Bytes("01 00 01")) << "what orders the replies";
        EXPECT_EQ(requests[requestsBefore + 2].bytes, Bytes("01 50 01")) << "read back";
        EXPECT_EQ(queue.OwedReplies(0x20, 0x150), 0);
        fake.ClearErrors();
    }
}

TEST_F(AppAdapterTest, AReadAfterAnUnansweredOneOfItsRegisterShowsOnlyItsOwnAnswer)
{
    // The earlier read is never answered: the next read's answer cannot be told from its late
    // one until the device has answered a request sent after both; then the read is asked again.
    fake.SetRegister(0x40, 0x310, 0x0042);
    fake.SetMode(CFakeTransport::Mode::Silent);
    int value = 0;
    EXPECT_FALSE(adapter.ReadRegister(0x310, 0x40, &value));
    EXPECT_EQ(queue.OwedReplies(0x40, 0x310), 1) << "a read that gets no answer may still be answered";
    fake.SetMode(CFakeTransport::Mode::Answer);
    app.ReadFailures() = 2;
    std::size_t before = Requests().size();
    EXPECT_TRUE(adapter.ReadRegister(0x310, 0x40, &value));
    EXPECT_EQ(value, 0x42);
    EXPECT_EQ(Requests().size(), before + 3);
    EXPECT_EQ(app.ReadFailures(), 0);
    EXPECT_EQ(queue.OwedReplies(0x40, 0x310), 0) << "the unanswered read never will be";

    // With nothing owed: one read, its own answer.
    before = Requests().size();
    EXPECT_TRUE(adapter.ReadRegister(0x310, 0x40, &value));
    EXPECT_EQ(Requests().size(), before + 1);

    // A command refused late (nothing reads it back): the refusal comes while the next read of the
    // register waits; once the read's own answer is told, the refusal goes where late refusals
    // go, and the read takes the value the device holds.
    struct LateCodes : ILateErrorSink
    {
        void OnLateError(int, int, int code) override { codes.push_back(code); }
        std::vector<int> codes;
    } late;
    adapter.SetLateErrorSink(&late);
    fake.SetMode(CFakeTransport::Mode::LateReplies);
    fake.SetError(0x40, 0x310, 0x21);
    EXPECT_FALSE(adapter.WriteRegister(0x310, 0x40, 7, RequestType::Command));
    EXPECT_EQ(CAppAdapter::LastOutcome(), RequestOutcome::NoReply);
    fake.ClearErrors();
    EXPECT_TRUE(adapter.ReadRegister(0x310, 0x40, &value));
    EXPECT_EQ(value, 0x42);
    EXPECT_EQ(app.LastDeviceErrorCode(), 0);
    fake.SetMode(CFakeTransport::Mode::Answer);
    EXPECT_TRUE(adapter.ReadRegister(0x310, 0x40, &value));
    EXPECT_EQ(late.codes, std::vector<int>{0x21});
    adapter.SetLateErrorSink(nullptr);
}

TEST_F(AppAdapterTest, TheLossOfTheLinkEndsAReplyWaitAndTheWaitKeepsItsCallerAlive)
{
    fake.SetAnswerWrites(false);
    std::vector<DWORD> waited;
    {
        platform::WaitHook alive([&](DWORD ms) {
            waited.push_back(ms);
            if (ms >= 1000)
                fake.SetConnected(false);  // the link notices the device is gone
        });
        const auto before = clock.Slept();
        EXPECT_FALSE(adapter.WriteValue(0x100, 0x20, 1));
        EXPECT_EQ(CAppAdapter::LastOutcome(), RequestOutcome::NoReply);
        EXPECT_LT(clock.Slept() - before, 1100u) << "the link's loss ended the wait";
        ASSERT_FALSE(waited.empty());
        EXPECT_TRUE(std::is_sorted(waited.begin(), waited.end()));
        EXPECT_GE(waited.back(), 1000u);
        EXPECT_EQ(queue.OwedReplies(0x20, 0x100), 1) << "the device may still answer it once the link is back";
    }
    fake.SetConnected(true);
    waited.clear();
    int value = 0;
    fake.SetAnswerWrites(true);
    EXPECT_TRUE(adapter.ReadRegister(0x100, 0x20, &value));
    EXPECT_TRUE(adapter.WriteValue(0x100, 0x20, 1));
    EXPECT_TRUE(waited.empty()) << "no hook once its scope has ended";
}

TEST_F(AppAdapterTest, IndexedReadsCarryTheirArgument)
{
    fake.SetRegister(0x60, 0x185, 0x0042);
    int slot = 3;
    ASSERT_TRUE(adapter.ReadTourSlot(&slot));
    EXPECT_EQ(slot, 0x42);
    EXPECT_EQ(Last().bytes, Bytes("01 85 01 00 03"));
    EXPECT_EQ(Last().group, 0x60);

    fake.SetRegisterBytes(0x20, 0x222, Bytes("00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11"));
    BYTE entry[17] = {};
    entry[16] = 0xEE;
    ASSERT_TRUE(adapter.ReadIndexedData(entry, 5));
    EXPECT_EQ(Last().bytes, Bytes("02 22 01 00 05"));
    EXPECT_EQ(entry[15], 0x0F);
    EXPECT_EQ(entry[16], 0xEE); // 16 bytes for a log entry, no more

    fake.SetRegister(0x80, 0x300, 12);
    int value = 0;
    ASSERT_TRUE(adapter.ReadIndexed(0x300, 0x80, &value, 0x1234, 0x0B));
    EXPECT_EQ(Last().bytes, Bytes("03 00 0B 12 34"));
    EXPECT_EQ(value, 12);
}

TEST_F(AppAdapterTest, CableCompensationResultIsReadOnlyWhenPresent)
{
    fake.SetRegisterBytes(0x20, 0x1A1, Bytes("00 00 00"));
    app.ReadFailures() = 2;
    int value = -1;
    EXPECT_FALSE(adapter.ReadCableCompResult(4, &value));
    EXPECT_EQ(Last().bytes, Bytes("01 A1 01 00 04"));
    EXPECT_EQ(app.ReadFailures(), 0); // a matching reply, just no result yet
    EXPECT_EQ(value, -1);

    fake.SetRegisterBytes(0x20, 0x1A1, Bytes("01 02 BC"));
    ASSERT_TRUE(adapter.ReadCableCompResult(4, &value));
    EXPECT_EQ(value, 0x02BC);
}

TEST_F(AppAdapterTest, HexTextRequestsSendBytesAndMistypedOnesNothing)
{
    EXPECT_TRUE(adapter.WriteHexText(0x80, 0x400, 0x02, "0a1Bff", 6));
    EXPECT_EQ(Last().bytes, Bytes("04 00 02 0A 1B FF"));
    EXPECT_EQ(Last().group, 0x80);
    fake.ClearRequests();
    EXPECT_FALSE(adapter.WriteHexText(0x80, 0x400, 0x02, "0G", 2));
    EXPECT_TRUE(Requests().empty());
}

TEST_F(AppAdapterTest, ExchangeAndReceiveDataTakeTheirOwnRequestsReply)
{
    fake.SetRegisterBytes(0x80, 0x500, Bytes("AA BB CC"));
    fake.SetAnswerWrites(true);
    BYTE out[2] = {};
    int length = -1;
    // A raw exchange answers like a write: the fake echoes the data it got.
    ASSERT_TRUE(adapter.ExchangeData(0x500, 0x80, Bytes("01 02 03").data(), 3, out, sizeof out, &length));
    EXPECT_EQ(Last().bytes, Bytes("05 00 03 01 02 03"));
    EXPECT_EQ(length, 2);
    EXPECT_EQ(out[1], 0x02);

    // A reply no data asked for is nobody's: it is no answer to data sent later.
    fake.InjectDeviceMessage(0x80, Bytes("05 00 6F 00 31"));
    EXPECT_FALSE(adapter.ReceiveData(0x500, 0x80, out, sizeof out)) << "no data was sent";
    fake.SetError(0x80, 0x500, 0x31);
    ASSERT_TRUE(adapter.SendData(0x500, 0x80, Bytes("07").data(), 1, RequestType::Command));
    EXPECT_FALSE(adapter.ReceiveData(0x500, 0x80, out, sizeof out));
    EXPECT_EQ(CAppAdapter::LastOutcome(), RequestOutcome::DeviceError);
    EXPECT_EQ(app.LastDeviceErrorCode(), 0x31);
    EXPECT_FALSE(adapter.ReceiveData(0x500, 0x80, out, sizeof out)) << "its reply was taken";
}

TEST_F(AppAdapterTest, BootLoaderSequencesPutTheirRegistersInOrder)
{
    app.ReadFailures() = 0;
    fake.SetRegister(0x20, 0x186, 0); // the image verifies
    ASSERT_TRUE(adapter.EnterBootMode());
    ASSERT_TRUE(adapter.PrepareUpload(32, 0x0100, 0));
    ASSERT_TRUE(adapter.SendBlock(0, Bytes("DE AD BE EF").data(), 4));
    ASSERT_TRUE(adapter.FinishUpload(0));  // the fake keeps the written word as the verify status
    ASSERT_TRUE(adapter.EraseSector(7));

    std::vector<std::vector<BYTE>> sent;
    for (const auto& r : Requests()) {
        EXPECT_EQ(r.group, 0x20);
        sent.push_back(r.bytes);
    }
    const std::vector<std::vector<BYTE>> expected = {
        Bytes("01 85 02 00 01"),        // stay in the boot loader
        Bytes("01 84 02 00 04"),        // loader address = the link's device address
        Bytes("01 80 81"),              // erase
        Bytes("01 81 02 00 00 10 00"),  // load address 4096
        Bytes("01 82 02 00 20"),        // block size
        Bytes("01 83 02 01 00"),        // block count
        Bytes("01 80 02 DE AD BE EF"),  // one data block
        Bytes("01 86 02 00 00"),        // checksum word
        Bytes("01 86 82"),              // verify status
        Bytes("01 84 02 00 00"),        // leave the loader
        Bytes("01 80 80 00 07"),        // erase sector 7
    };
    EXPECT_EQ(sent, expected);
}

TEST_F(AppAdapterTest, ALoaderThatNeverReportsReadyIsGivenUpAfterSixtyPolls)
{
    fake.SetRegister(0x20, 0x180, 1);
    EXPECT_FALSE(adapter.WaitLoaderReady(0));
    EXPECT_EQ(Requests().size(), 60u);
    EXPECT_EQ(Last().bytes, Bytes("01 80 82"));
    EXPECT_GE(clock.Slept(), 60u * 1000u);
    EXPECT_LT(clock.Slept(), 61u * 1000u);

    fake.ClearRequests();
    fake.SetRegister(0x20, 0x180, 0);
    EXPECT_TRUE(adapter.WaitLoaderReadyShort(0));
    EXPECT_EQ(Requests().size(), 1u);
}

TEST_F(AppAdapterTest, APagedUploadThatIsNotVerifiedLeavesTheLoaderRegistersAlone)
{
    fake.SetRegister(0x20, 0x186, 1); // verify never done
    EXPECT_FALSE(adapter.FinishPagedUpload(0));
    std::vector<std::vector<BYTE>> sent;
    for (const auto& r : Requests())
        sent.push_back(r.bytes);
    const std::vector<std::vector<BYTE>> expected = {
        Bytes("01 86 81 00 00"), Bytes("01 86 82"), Bytes("01 86 82"), Bytes("01 86 82")};
    EXPECT_EQ(sent, expected);

    fake.ClearRequests();
    fake.SetRegister(0x20, 0x186, 0);
    const auto before = clock.Slept();
    EXPECT_TRUE(adapter.FinishPagedUpload(0));
    sent.clear();
    for (const auto& r : Requests())
        sent.push_back(r.bytes);
    const std::vector<std::vector<BYTE>> done = {
        Bytes("01 86 81 00 00"), Bytes("01 86 82"), Bytes("01 86 02 00 00"), Bytes("01 84 02 00 00")};
    EXPECT_EQ(sent, done);
    EXPECT_GE(clock.Slept() - before, 2000u + 500u); // the pauses; the writes end at their replies
}

TEST_F(AppAdapterTest, TheBaseAnswersYesToEveryFamilyQuestion)
{
    const CString path("image.bin");
    EXPECT_TRUE(adapter.OnDeviceMessage(Bytes("01 00 71").data(), 0x20, 3));
    EXPECT_TRUE(adapter.IsValidFirmwareFile(path));
    EXPECT_TRUE(adapter.IsFirmwareForDevice(path));
    EXPECT_TRUE(adapter.MatchesFirmwareType(path));
    EXPECT_TRUE(adapter.MatchesFirmwareModel(path));
    EXPECT_TRUE(adapter.CheckFirmwareVersion(path));
    EXPECT_EQ(adapter.GetImageHeaderSize(path), 0);
    EXPECT_TRUE(adapter.SelectComponent(32, 1, 2));
    EXPECT_EQ(adapter.GetBlockSize(), 32);
    EXPECT_TRUE(adapter.AdjustInternalSetting());
    EXPECT_TRUE(adapter.HasFirmwareFiles("."));
    EXPECT_TRUE(Requests().empty());
}
