// The RS-485 multipoint transport end to end: the application starts the real transport thread of
// connection mode 3 or 4, which polls the simulated device at its bus address through a
// pseudo-terminal; the adapters' register reads go through the real message queue. Time is the
// program's own, paced by the line (LinePacedClock): it moves on only once the device has handled
// all the host sent, the host has read all the device sent and the transport waits for its next
// poll or time-out, so the device's silences and the link's timers pass at once while the line
// itself runs at its real pace.
//
// With VIMCO_TEST_SERIAL_DEVICE naming a serial device behind an RS-485 converter (its baud rate
// in VIMCO_TEST_SERIAL_BAUD, default 9600; its bus address in VIMCO_TEST_SERIAL_ADDRESS, without
// which they skip) the same tests run against that device, in real time: they read its register
// values rather than assume them, and skip what needs the simulated device's fault injection or
// its view of the line.
#include "adapters/AppAdapter.h"
#include "adapters/RegisterMessage.h"
#include "tests/support/TestServices.h"
#include "device-link/Connection.h"
#include "device-link/MessageQueue.h"
#include "device-link/VexolFrame.h"
#include "device-link/VexolLink.h"
#include "device-link/ZentaThreadMultipoint.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "tests/sim/SimMultipointDevice.h"
#include "tests/adapters/transports/LinkRig.h"
#include "tests/support/PumpUntil.h"
#include "tests/support/WatchedLine.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

using Bytes = std::vector<BYTE>;

int g_mainWindow;
DWORD g_appThread;
DWORD lookupWindowThread(void* hwnd) { return hwnd == &g_mainWindow ? g_appThread : 0; }
LRESULT dispatchNothing(const MSG&) { return 0; }

QByteArray readFile(const CString& path)
{
    QFile file(path.ToQString());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const char* realDevice()
{
    const char* name = std::getenv("VIMCO_TEST_SERIAL_DEVICE");
    return name && *name ? name : nullptr;
}

BYTE busAddress()
{
    const char* address = realDevice() ? std::getenv("VIMCO_TEST_SERIAL_ADDRESS") : nullptr;  // checked in SetUp
    return address && *address ? BYTE(std::strtol(address, nullptr, 0)) : BYTE(0x85);
}

class MultipointTransport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (realDevice() && !std::getenv("VIMCO_TEST_SERIAL_ADDRESS"))
            GTEST_SKIP() << "a real device is multipoint only with its bus address in VIMCO_TEST_SERIAL_ADDRESS";
        g_appThread = app.m_nThreadID;
        SetWindowMessageHooks(lookupWindowThread, dispatchNothing);
        platform::WriteProfileInt("Init", "Logging", 0);
        QFile::remove(platform::StatePath(CZentaThreadMultipoint::kLogFileName).ToQString());
        app.SetConnectionMode(IConnectionSettings::kModeMultipoint);
        app.SetMultipointAddress(busAddress());
        app.m_hMainWnd = &g_mainWindow;
        if (Simulated())
            scope = std::make_unique<platform::ScopedClock>(clock);
    }

    void TearDown() override
    {
        clock.PaceBy(nullptr, nullptr);
        app.m_bShuttingDown = true;
        connection.Stop();
        device.Stop();
        SetWindowMessageHooks(nullptr, nullptr);
        scope.reset();
    }

    bool Simulated() const { return realDevice() == nullptr; }

    void Start()
    {
        if (const char* name = realDevice()) {
            const char* baud = std::getenv("VIMCO_TEST_SERIAL_BAUD");
            app.SetComPort(name);
            connection.SetBaudRate(baud ? std::atoi(baud) : 9600);
        } else {
            std::string error;
            ASSERT_TRUE(device.Start("vantor", &error)) << error;
            app.SetComPort(device.PortName());
            connection.SetBaudRate(57600);
        }
        StartTransport();
        ASSERT_TRUE(connection.IsRunning());
        ASSERT_TRUE(WaitConnection(1)) << "the device did not connect";
    }

    // The transport thread of the mode: on the connection's own link against a real device, else
    // on a watched one the clock is paced by (kept for the test's life, so its byte counts go on
    // with the device's across a restart).
    void StartTransport()
    {
        if (!Simulated()) {
            connection.Start(app.GetConnectionMode());
            return;
        }
        if (!link)
            link = linkrig::WatchedLink(device, line);
        connection.Start(std::unique_ptr<CVimcoCommThread>(new CZentaThreadMultipoint(app.Services(), &queue, *link)),
                         app.GetConnectionMode());
        clock.PaceBy(linkrig::LineSettled(device, *link, *line, queue, clock), line);
    }

    void StopTransport()
    {
        clock.PaceBy(nullptr, nullptr);
        connection.Stop();
    }

    void Pump()
    {
        MSG msg;
        while (PeekMessage(&msg, PM_REMOVE)) {
            if (msg.hwnd == &g_mainWindow && msg.message == WM_APP_CONNECTION) {
                connectionStates.push_back(int(msg.wParam));
            } else if (msg.message == WM_APP_DEVICE_EVENTS) {
                ++eventNotices;
            } else if (msg.message == WM_APP_STATUS_TEXT) {
                statusLines.push_back(*reinterpret_cast<CString*>(msg.lParam));
                app.DispatchThreadMessage(msg);
            }
        }
    }

    // Waits for something the transport posts, moving the program's clock on meanwhile (a poll, a
    // time-out or a reconnection may be what brings it).
    bool WaitPosted(const std::function<bool()>& pred, int timeoutMs = testsupport::kThreadWaitMs)
    {
        return testsupport::PumpUntil([this] { Pump(); }, pred, [] { Sleep(10); }, timeoutMs);
    }

    bool WaitConnection(int state)
    {
        const std::size_t seen = connectionStates.size();
        return WaitPosted([&] {
            for (std::size_t i = seen; i < connectionStates.size(); ++i)
                if (connectionStates[i] == state)
                    return true;
            return false;
        });
    }

    bool StatusLineSeen(const char* text)
    {
        for (const CString& line : statusLines)
            if (line.Find(text) >= 0)
                return true;
        return false;
    }

    // Sends a read of one register and waits at most maxPolls * 10 ms for its reply.
    bool ReadReply(int group, int reg, Bytes& reply, int maxPolls)
    {
        const BYTE request[] = {BYTE(reg >> 8), BYTE(reg), 0x01};
        if (!queue.Send(group, request, 3))
            return false;
        BYTE buffer[64];
        int length = 0;
        int replyGroup = 0;
        if (!queue.Receive(replyGroup, buffer, int(sizeof buffer), length, false, false, maxPolls) || length == 0)
            return false;
        reply.assign(buffer, buffer + length);
        return true;
    }

    linkrig::LinePacedClock clock;
    std::unique_ptr<platform::ScopedClock> scope;  // the simulated device's tests only
    testsupport::CTestServices app;
    CMessageQueue queue{app.Services()};
    testsupport::WatchedLine* line = nullptr;
    std::unique_ptr<CVexolLink> link;  // the simulated device's tests: the transport runs on it
    CConnection connection{app.Services(), &queue};
    CAppAdapter adapter{&queue};
    sim::MultipointDevice device{busAddress()};
    std::vector<int> connectionStates;
    std::vector<CString> statusLines;
    int eventNotices = 0;
};

#define REQUIRE_SIMULATED_DEVICE(why)                                                                          \
    if (Simulated()) {                                                                                          \
    } else                                                                                                     \
        GTEST_SKIP() << "needs the simulated device (" why "); not possible against " << realDevice()

// The frames the host sent, as the device received them.
std::vector<sim::MultipointDevice::FrameRecord> validFrames(const std::vector<sim::MultipointDevice::FrameRecord>& all)
{
    std::vector<sim::MultipointDevice::FrameRecord> out;
    for (const auto& r : all)
        if (r.valid)
            out.push_back(r);
    return out;
}

} // namespace

TEST_F(MultipointTransport, AReadAtBusAddress0x85CompletesWithTheShortAnswerAndTheLaterReply)
{
    Start();
    int code = 0;
    ASSERT_TRUE(adapter.ReadRegister(0x100, 0x20, &code));
    EXPECT_NE(code & 0xFF00, 0xFF00);
    if (!Simulated()) {
        connection.Stop();
        return;  // the frames on the line are the simulated device's to see
    }
    EXPECT_EQ(code, device.RegisterWord(0x20, 0x100));
    EXPECT_EQ(device.ExecutedCount(0x20, 0x100), 1);

    // Polls carry the address as stored, data frames with bit 7 cleared and the group word.
    bool sawData = false;
    bool sawPoll = false;
    for (const auto& r : validFrames(device.Received())) {
        if (r.frame.shortAnswer) {
            EXPECT_EQ(r.bytes[0], 0x85);
            sawPoll = true;
        } else {
            EXPECT_EQ(r.bytes[0], 0x05);
            EXPECT_EQ(r.frame.addressWord, 0x0020);
            sawData = true;
        }
    }
    EXPECT_TRUE(sawPoll);
    EXPECT_TRUE(sawData);
    // The device's side: a short answer to the request, then the reply as a data frame to a poll.
    const auto sent = validFrames(device.Sent());
    ASSERT_GE(sent.size(), 2u);
    EXPECT_FALSE(sent.back().frame.shortAnswer);
    EXPECT_TRUE(sent[sent.size() - 2].frame.shortAnswer);

    StopTransport();
    Pump();
    EXPECT_TRUE(StatusLineSeen("Zenta thread exists..."));
}

TEST_F(MultipointTransport, ModeFourAndLoggingStartWithoutWaitingForTheUser)
{
    platform::WriteProfileInt("Init", "Logging", 1);
    app.SetConnectionMode(IConnectionSettings::kModeMultipointAlt);
    Start();
    EXPECT_FALSE(connection.CanUploadFirmware());
    // What would have been a box the thread waits for is a status line.
    ASSERT_TRUE(WaitPosted([&] { return StatusLineSeen("Logging should open here"); }));
    int value = 0;
    ASSERT_TRUE(adapter.ReadRegister(0x100, 0x20, &value));
    const QByteArray log = readFile(platform::StatePath("Vexol_Log.txt"));
    EXPECT_TRUE(log.contains("] Socket Synchronised\r\n"));
    CString poll, request;
    poll.Format("] Tx - %.2x ", busAddress());
    request.Format("] Tx - %.2x 00 20 01 00 01 ", busAddress() & 0x7F);
    EXPECT_TRUE(log.contains(poll.c_str()));
    EXPECT_TRUE(log.contains(request.c_str()));
}

TEST_F(MultipointTransport, AnEventNeverAnswersARequestAndReachesTheEventList)
{
    REQUIRE_SIMULATED_DEVICE("an event on demand");
    Start();
    // The device keeps an event; the read's short answer comes at once, the event is what the
    // next poll gets, and only the poll after it brings the reply.
    const Bytes event = {0x01, 0x50, 0x71, 0x00, 0x01};
    device.SendEvent(0xA0, event);
    int value = 0;
    ASSERT_TRUE(adapter.ReadRegister(0x110, 0x20, &value));
    EXPECT_EQ(value, device.RegisterWord(0x20, 0x110));
    ASSERT_TRUE(WaitPosted([&] { return eventNotices > 0; }));
    int group = 0;
    int length = 0;
    BYTE buffer[64];
    ASSERT_TRUE(queue.Receive(group, buffer, int(sizeof buffer), length, true, false, 0));
    EXPECT_EQ(group, 0xA0);
    EXPECT_EQ(Bytes(buffer, buffer + length), event);
    EXPECT_EQ(queue.Count(CMessageQueue::KindReply), 0);
}

TEST_F(MultipointTransport, AReplyFromAnotherBusAddressIsDropped)
{
    REQUIRE_SIMULATED_DEVICE("a reply from another address");
    platform::WriteProfileInt("Init", "Logging", 1);
    Start();
    ASSERT_TRUE(device.InjectFault("wrong-address", 1));
    Bytes reply;
    EXPECT_FALSE(ReadReply(0x20, 0x100, reply, 60));
    EXPECT_EQ(device.ExecutedCount(0x20, 0x100), 1);
    EXPECT_TRUE(readFile(platform::StatePath("Vexol_Log.txt")).contains("Rx frame dropped (address 0x06, not 0x05)"));
    // The link goes on.
    int value = 0;
    ASSERT_TRUE(adapter.ReadRegister(0x100, 0x20, &value));
    EXPECT_EQ(value, device.RegisterWord(0x20, 0x100));
}

TEST_F(MultipointTransport, AWithheldReplyGetsTwentyPollsThenOnlyEventPolls)
{
    REQUIRE_SIMULATED_DEVICE("withheld replies");
    Start();
    ASSERT_TRUE(device.InjectFault("withhold-replies"));
    device.ClearRecords();
    const BYTE request[] = {0x01, 0x00, 0x01};
    ASSERT_TRUE(queue.Send(0x20, request, 3));
    // After the request's data frame: twenty polls about 50 ms apart, then an event poll a
    // second after the last.
    std::vector<DWORD> polls;
    auto pollsAfterRequest = [&] {
        polls.clear();
        bool afterRequest = false;
        for (const auto& r : validFrames(device.Received())) {
            if (!r.frame.shortAnswer)
                afterRequest = true;
            else if (afterRequest)
                polls.push_back(r.tick);
        }
        return polls.size();
    };
    ASSERT_TRUE(WaitPosted([&] { return pollsAfterRequest() >= 21; }));
    pollsAfterRequest();
    ASSERT_GE(polls.size(), 21u);
    std::size_t burst = 1;
    while (burst < polls.size() && polls[burst] - polls[burst - 1] < 500)
        ++burst;
    EXPECT_EQ(burst, std::size_t(CVexolLink::kMaxPolls));
    ASSERT_LT(burst, polls.size());
    // The times are the device's arrivals: a frame read late on a loaded machine makes its gap
    // before long and the one after short, so the median gap shows the pace and one late read
    // cannot move it.
    std::vector<DWORD> gaps;
    for (std::size_t i = 1; i < burst; ++i)
        gaps.push_back(polls[i] - polls[i - 1]);
    std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
    EXPECT_GE(gaps[gaps.size() / 2], CVexolLink::kPollIntervalMs - 5);
    // The event poll comes a second after the last status poll, not at the status polls' pace;
    // a late read of that last poll shortens the gap by as much as it was late.
    EXPECT_GE(polls[burst] - polls[burst - 1], CVexolLink::kEventPollIntervalMs - 150);
    EXPECT_TRUE(connection.IsConnected());
}

TEST_F(MultipointTransport, AnUnansweredEventPollClosesTheLinkWhichReconnects)
{
    REQUIRE_SIMULATED_DEVICE("unanswered polls");
    platform::WriteProfileInt("Init", "Logging", 1);
    Start();
    ASSERT_TRUE(device.InjectFault("ignore-polls"));
    ASSERT_TRUE(WaitConnection(0));
    EXPECT_TRUE(readFile(platform::StatePath("Vexol_Log.txt")).contains("No response received from Device for Event Poll Message"));
    device.ClearFaults();
    ASSERT_TRUE(WaitConnection(1));
    int value = 0;
    EXPECT_TRUE(adapter.ReadRegister(0x100, 0x20, &value));
}

TEST_F(MultipointTransport, ARequestLongerThanAFrameFailsAndTheLinkGoesOn)
{
    Start();
    Bytes longRequest = {0x03, 0x00, 0x02};
    longRequest.resize(60, 0x41);
    EXPECT_FALSE(queue.Send(0x40, longRequest.data(), int(longRequest.size())));
    ASSERT_TRUE(WaitPosted([&] { return StatusLineSeen("too long for the serial link (60 bytes)"); }));
    if (Simulated()) {
        EXPECT_EQ(device.ExecutedCount(0x40, 0x300), 0);
    }
    int value = 0;
    EXPECT_TRUE(adapter.ReadRegister(0x100, 0x20, &value));
}

TEST_F(MultipointTransport, AnXoffHoldsTheHostUntilItsXonWithoutAStall)
{
    REQUIRE_SIMULATED_DEVICE("an XOFF hold on demand");
    platform::WriteProfileInt("Init", "Logging", 1);
    Start();
    // A first read takes the answers to the polls of the connection off the line.
    int value = 0;
    ASSERT_TRUE(adapter.ReadRegister(0x100, 0x20, &value));
    // The device takes the request, holds the host just before its short answer and lets go
    // later: the polls for the reply wait for the XON instead of blocking in a held write.
    constexpr int kHoldMs = 600;
    ASSERT_TRUE(device.InjectFault("xoff-before-answer", kHoldMs));
    // The hold is the device's, on the program's clock.
    const DWORD start = GetTickCount();
    ASSERT_TRUE(adapter.ReadRegister(0x110, 0x20, &value));
    EXPECT_EQ(value, device.RegisterWord(0x20, 0x110));
    const DWORD elapsed = GetTickCount() - start;
    EXPECT_GE(elapsed, DWORD(kHoldMs - 50)) << "the reply came before the XON";
    EXPECT_EQ(device.ExecutedCount(0x20, 0x110), 1);
    ASSERT_TRUE(adapter.ReadRegister(0x100, 0x20, &value));
    EXPECT_TRUE(connection.IsConnected());
    const QByteArray log = readFile(platform::StatePath("Vexol_Log.txt"));
    const int xoff = log.indexOf("] XOFF Character Received\r\n");
    EXPECT_GE(xoff, 0);
    EXPECT_GT(log.indexOf("] XON Character Received\r\n", xoff), xoff);
    // The hold ended with its XON, not with the link's own limit (on a loaded machine the time it
    // took cannot tell them apart).
    EXPECT_FALSE(log.contains("XOFF received - Time out")) << "the hold outlasted its XON";
}

TEST_F(MultipointTransport, AReplyCompletesOnlyItsOwnRequestSoALostOneIsRepeated)
{
    REQUIRE_SIMULATED_DEVICE("a request lost on the bus");
    Start();
    // A first read takes the answers to the polls of the connection off the line (a short
    // answer names no request, so a late one would count as the next request's).
    int value = 0;
    ASSERT_TRUE(adapter.ReadRegister(0x100, 0x20, &value));
    // A is taken at once and B goes out right after its short answer; B is lost on the bus. A's
    // reply, fetched by the poll, must not end B's repeats: B goes out again 250 ms later, is
    // taken and its own reply completes it.
    ASSERT_TRUE(device.InjectFault("ignore-request", 0x110));
    device.ClearRecords();
    const BYTE requestA[] = {0x01, 0x00, 0x01};
    const BYTE requestB[] = {0x01, 0x10, 0x01};
    CReplyPairing::Ticket a = 0, b = 0;
    ASSERT_TRUE(queue.Send(0x20, requestA, 3, false, &a));
    ASSERT_TRUE(queue.Send(0x20, requestB, 3, false, &b));
    CReplyPairing& pairing = queue.Pairing();
    auto answered = [&](CReplyPairing::Ticket t) {
        const CReplyPairing::Reply r = pairing.Look(t);
        return r.state == CReplyPairing::State::Answered && r.certain;
    };
    ASSERT_TRUE(platform::PollUntil([&] { return answered(a) && answered(b); }, CMessageQueue::kPollMs,
                                    CMessageQueue::kReceivePolls));
    const Bytes replyA = pairing.Look(a).bytes;
    const Bytes replyB = pairing.Look(b).bytes;
    pairing.Release(a);
    pairing.Release(b);
    ASSERT_GE(replyA.size(), 5u);
    ASSERT_GE(replyB.size(), 5u);
    EXPECT_EQ(GetReplyRegister(replyA.data()), 0x100);
    EXPECT_EQ(GetReplyRegister(replyB.data()), 0x110);
    EXPECT_EQ(GetReplyWord(replyB.data()), device.RegisterWord(0x20, 0x110));
    EXPECT_EQ(device.ExecutedCount(0x20, 0x110), 1);

    // B's data frame went out twice, the repeat after the retransmission time (the device's
    // arrival times jitter with the scheduler).
    std::vector<DWORD> sendsOfB;
    for (const auto& r : validFrames(device.Received()))
        if (!r.frame.shortAnswer && r.frame.payloadLength >= 2 && r.frame.payload[0] == 0x01 && r.frame.payload[1] == 0x10)
            sendsOfB.push_back(r.tick);
    ASSERT_EQ(sendsOfB.size(), 2u);
    EXPECT_GE(sendsOfB[1] - sendsOfB[0], CVexolLink::kRetransmitMs - 50);
    EXPECT_TRUE(connection.IsConnected());
}

namespace {

// Writes count values to a plain word register of the simulated camera; each must be written and
// held. Returns the milliseconds each took on the program's clock (the device's delays are on it).
std::vector<long long> WriteEach(CAppAdapter& adapter, sim::MultipointDevice& device, int count)
{
    std::vector<long long> took;
    for (int i = 0; i < count; ++i) {
        const int value = 0x100 + i;
        const DWORD start = GetTickCount();
        EXPECT_TRUE(adapter.WriteRegister(0x0310, 0x40, value)) << "write " << i;
        took.push_back(static_cast<long long>(GetTickCount() - start));
        EXPECT_EQ(device.RegisterWord(0x40, 0x0310), value) << "write " << i;
    }
    return took;
}

} // namespace

TEST_F(MultipointTransport, EveryWriteOfADeviceThatNeeds150MsIsWrittenAt9600And57600Baud)
{
    REQUIRE_SIMULATED_DEVICE("a slow device on a paced bus");
    Start();
    ASSERT_TRUE(device.InjectFault("delay-replies", 150));
    for (const int baud : {9600, 57600}) {
        SCOPED_TRACE(baud);
        StopTransport();
        device.SetLineRate(baud);
        connection.SetBaudRate(baud);
        StartTransport();
        ASSERT_TRUE(WaitConnection(1));
        const std::vector<long long> took = WriteEach(adapter, device, 36);
        // The reply comes to the third or fourth poll: later than a tenth of a second.
        std::vector<long long> sorted = took;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_GT(sorted[sorted.size() / 2], 100);
        EXPECT_EQ(device.ExecutedCount(0x40, 0x0310), 36 * (baud == 9600 ? 1 : 2));
    }
}

TEST_F(MultipointTransport, ADeviceSwitchedOffInAnUploadEndsTheWritesWhenTheLinkGivesItUp)
{
    REQUIRE_SIMULATED_DEVICE("a device that goes silent");
    Start();
    WriteEach(adapter, device, 3);
    ASSERT_TRUE(device.InjectFault("silence-after", 0));  // switched off: nothing answers any more
    std::vector<RequestOutcome> outcomes;
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(adapter.WriteRegister(0x0310, 0x40, i));
        outcomes.push_back(CAppAdapter::LastOutcome());
    }
    // The first write waits until the link gives the device up (its repeats run out); it ends
    // then, and every later one fails at once without reaching the bus.
    EXPECT_EQ(outcomes.front(), RequestOutcome::NoReply);
    for (std::size_t i = 1; i < outcomes.size(); ++i)
        EXPECT_EQ(outcomes[i], RequestOutcome::NotQueued) << "write " << i;
    Pump();
    EXPECT_TRUE(StatusLineSeen("Retransmit Count exceeded") || !connection.IsConnected());
}
