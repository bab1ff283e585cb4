// The RS-232 transport end to end: the application starts the real transport thread, which talks
// through a pseudo-terminal to the simulated device (tests/sim/), and the adapters' register reads
// go through the real message queue. Against the simulated device time is the program's own: either
// it stands until the test moves it, or it is paced by the line (LinePacedClock): it moves on only
// once the device has handled all the host sent, the host has read all the device sent and the
// transport waits for its next repetition or time-out, so the device's delays and silences and the
// link's timers pass at once while the line itself runs at its real pace.
//
// With VIMCO_TEST_SERIAL_DEVICE naming a serial device (and VIMCO_TEST_SERIAL_BAUD its rate,
// default 9600) the same tests run against that device instead, in real time: they read its
// register values rather than assume them, and skip what needs the simulated device's fault
// injection.
#include "adapters/AppAdapter.h"
#include "tests/support/TestServices.h"
#include "device-link/Connection.h"
#include "device-link/MessageQueue.h"
#include "device-link/VexolFrame.h"
#include "device-link/VexolLink.h"
#include "device-link/ZentaThreadRS232.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "tests/sim/SimVexolDevice.h"
#include "tests/adapters/transports/LinkRig.h"
#include "tests/support/PumpUntil.h"
#include "tests/support/WatchedLine.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

using Bytes = std::vector<BYTE>;

// Stops the transport when a test that gave it a link of its own ends, whatever ends it: the link
// must not go while the thread still uses it.
struct StopFirst
{
    CConnection& connection;
    ~StopFirst() { connection.Stop(); }
};

// The main dialog's window, as far as the transport can see it: a handle whose messages land in
// the application thread's queue.
int g_mainWindow;
DWORD g_appThread;
DWORD lookupWindowThread(void* hwnd) { return hwnd == &g_mainWindow ? g_appThread : 0; }
LRESULT dispatchNothing(const MSG&) { return 0; }

const char* realDevice()
{
    const char* name = std::getenv("VIMCO_TEST_SERIAL_DEVICE");
    return name && *name ? name : nullptr;
}

QByteArray readFile(const CString& path)
{
    QFile file(path.ToQString());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class Rs232Transport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (realDevice() && std::getenv("VIMCO_TEST_SERIAL_ADDRESS"))
            GTEST_SKIP() << "VIMCO_TEST_SERIAL_ADDRESS names a multipoint device; these tests need a point-to-point one";
        g_appThread = app.m_nThreadID;
        SetWindowMessageHooks(lookupWindowThread, dispatchNothing);
        platform::WriteProfileInt("Init", "Logging", 0);
        QFile::remove(platform::StatePath(CZentaThreadRS232::kLogFileName).ToQString());
        app.SetConnectionMode(IConnectionSettings::kModeSerial);
        app.m_hMainWnd = &g_mainWindow;
    }

    void TearDown() override
    {
        paced.PaceBy(nullptr, nullptr);
        app.m_bShuttingDown = true;
        connection.Stop();
        device.Stop();
        SetWindowMessageHooks(nullptr, nullptr);
    }

    bool Simulated() const { return realDevice() == nullptr; }

    // The program's clock of a test: paced by the line (real time against a real device), standing
    // until the test advances it (or a sleep of the program does), or real time.
    enum class Time { Paced, Standing, Real };

    // Starts the device (unless a real one is named) and the transport.
    void Start(Time time = Time::Paced, bool waitConnected = true)
    {
        const bool paceByLine = time == Time::Paced && Simulated();
        if (time == Time::Standing)
            scope = std::make_unique<platform::ScopedClock>(clock);
        else if (paceByLine)
            scope = std::make_unique<platform::ScopedClock>(paced);
        if (const char* name = realDevice()) {
            const char* baud = std::getenv("VIMCO_TEST_SERIAL_BAUD");
            app.SetComPort(name);
            connection.SetBaudRate(baud ? std::atoi(baud) : 9600);
        } else {
            std::string error;
            ASSERT_TRUE(device.Start("vantor", &error)) << error;
            app.SetComPort(device.PortName());
            connection.SetBaudRate(9600);
        }
        if (paceByLine)
            StartPaced();
        else
            connection.Start(app.GetConnectionMode());
        ASSERT_TRUE(connection.IsRunning());
        if (waitConnected) {
            ASSERT_TRUE(WaitConnection(1)) << "the device did not connect";
        }
    }

    // The transport on a watched line the program's clock is paced by.
    void StartPaced()
    {
        link = linkrig::WatchedLink(device, line);
        connection.Start(std::unique_ptr<CVimcoCommThread>(new CZentaThreadRS232(app.Services(), &queue, *link)),
                         app.GetConnectionMode());
        paced.PaceBy(linkrig::LineSettled(device, *link, *line, queue, paced), line);
    }

    bool Paced() const { return line != nullptr; }

    // Takes what the transport posted to the application thread.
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
                app.DispatchThreadMessage(msg); // frees a heap text
            }
        }
    }

    // Waits for something the transport posts: on the line-paced clock moving the program's time
    // on meanwhile (a repetition or a time-out may be what brings it), else in real time.
    bool WaitPosted(const std::function<bool()>& pred, int timeoutMs = testsupport::kThreadWaitMs)
    {
        if (Paced())
            return testsupport::PumpUntil([this] { Pump(); }, pred, [] { Sleep(10); }, timeoutMs);
        return testsupport::PumpUntil([this] { Pump(); }, pred, timeoutMs);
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

    // Moves the virtual time on and wakes the transport: it waits on the line rather than on the
    // clock, so it looks at the new time at once instead of once its real timeout has passed.
    void AdvanceAndWake(DWORD ms)
    {
        clock.Advance(ms);
        clock.Notify();
    }

    // After a lost connection: the reopened link's sync may have reached the device while it was
    // still faulty, so virtual time goes on in steps of one repetition until the last posted
    // state is "connected" again.
    bool WaitReconnected()
    {
        for (int step = 0; step < 100; ++step) {
            if (WaitPosted([&] { return !connectionStates.empty() && connectionStates.back() == 1; }, 50))
                return true;
            AdvanceAndWake(CVexolLink::kRetransmitMs + 1);
        }
        return false;
    }

    bool StatusLineSeen(const char* text)
    {
        for (const CString& line : statusLines)
            if (line.Find(text) >= 0)
                return true;
        return false;
    }

    // Virtual time: sends the keep-alive or repeats the pending frame, then waits (real time) until
    // the device has received another numbered frame.
    bool AdvanceUntilFrame(DWORD ms)
    {
        const int before = device.DataFramesReceived();
        AdvanceAndWake(ms);
        return device.WaitUntil([&] { return device.DataFramesReceived() > before; });
    }

    platform::TestClock clock{1000, 2000};
    linkrig::LinePacedClock paced;
    std::unique_ptr<platform::ScopedClock> scope;
    testsupport::CTestServices app;
    CMessageQueue queue{app.Services()};
    testsupport::WatchedLine* line = nullptr;  // the line-paced tests only
    std::unique_ptr<CVexolLink> link;          // the line-paced tests: the transport runs on it
    CConnection connection{app.Services(), &queue};
    CAppAdapter adapter{&queue};
    sim::VexolDevice device;
    std::vector<int> connectionStates;
    std::vector<CString> statusLines;
    int eventNotices = 0;
};

#define REQUIRE_SIMULATED_DEVICE(why)                                                                          \
    if (Simulated()) {                                                                                          \
    } else                                                                                                     \
        GTEST_SKIP() << "needs the simulated device (" why "); not possible against " << realDevice()

} // namespace

TEST_F(Rs232Transport, ConnectsWithTheSyncFrameAndReadsTheHardwareCode)
{
    platform::WriteProfileInt("Init", "Logging", 1);
    Start();
    EXPECT_TRUE(connection.IsConnected());

    int code = 0;
    ASSERT_TRUE(adapter.ReadRegister(0x100, 0x20, &code));
    if (Simulated()) {
        EXPECT_EQ(code, device.RegisterWord(0x20, 0x100));
    }
    EXPECT_NE(code & 0xFF00, 0xFF00);

    // The first frame on the wire is the sync request: read 0x0002, frame number 1, address 0x21.
    const BYTE sync[] = {0xF1, 0x00, 0x21, 0x00, 0x02, 0x01};
    if (Simulated()) {
        Bytes frame(sync, sync + 6);
        frame.push_back(VexolCrc8(sync, 6));
        Bytes wire;
        SlipEncode(frame.data(), int(frame.size()), wire);
        const Bytes raw = device.RawReceived();
        ASSERT_GE(raw.size(), wire.size());
        EXPECT_EQ(Bytes(raw.begin(), raw.begin() + long(wire.size())), wire);
    }

    // The link log lies in the state folder and shows the same.
    const QByteArray log = readFile(platform::StatePath("Vexol_Log.txt"));
    EXPECT_TRUE(log.startsWith("VIMCO Vexol Over Serial Log\r\n"));
    const CString opened = CString("Socket opened Com port - ") + (Simulated() ? device.PortName() : CString(realDevice()));
    EXPECT_TRUE(log.contains(opened.c_str()));
    const int firstTx = log.indexOf("] Tx - ");
    ASSERT_GE(firstTx, 0);
    EXPECT_EQ(log.mid(firstTx + 7, 18), QByteArray("f1 00 21 00 02 01 "));
    EXPECT_TRUE(log.contains("] Socket Synchronised\r\n"));

    // Stopping ends the loop with its two static texts.
    connection.Stop();
    EXPECT_FALSE(connection.IsRunning());
    Pump();
    EXPECT_TRUE(StatusLineSeen("Zenta thread exists..."));
    EXPECT_TRUE(StatusLineSeen("Calling Exit Instance"));
}

TEST_F(Rs232Transport, ConnectionStateWaitsForTheMainDialogAndNoLogWithoutLogging)
{
    app.m_hMainWnd = nullptr;
    Start(Time::Paced, false);
    ASSERT_TRUE(WaitPosted([&] { return connection.IsConnected(); }));
    Pump();
    EXPECT_TRUE(connectionStates.empty());
    app.m_hMainWnd = &g_mainWindow;
    ASSERT_TRUE(WaitPosted([&] { return !connectionStates.empty(); }));
    EXPECT_EQ(connectionStates, std::vector<int>{1});
    EXPECT_FALSE(QFile::exists(platform::StatePath("Vexol_Log.txt").ToQString()));
}

TEST_F(Rs232Transport, ReservedBytesSurviveBothWaysAndXoffInAFrameIsFlowControl)
{
    REQUIRE_SIMULATED_DEVICE("registers with known values that need escaping");
    platform::WriteProfileInt("Init", "Logging", 1);
    Start();
    int value = 0;
    ASSERT_TRUE(adapter.ReadRegister(0x310, 0x40, &value));
    EXPECT_EQ(value, 0x11C0);
    ASSERT_TRUE(adapter.ReadRegister(0x311, 0x40, &value));
    EXPECT_EQ(value, 0x13DB);

    const BYTE written[] = {0xDB, 0xC0, 0x13, 0x11};
    ASSERT_TRUE(adapter.WriteData(0x312, 0x40, written, 4, true));
    const auto executed = device.Executed();
    ASSERT_FALSE(executed.empty());
    EXPECT_EQ(executed.back().message, (Bytes{0x03, 0x12, 0x02, 0xDB, 0xC0, 0x13, 0x11}));

    ASSERT_TRUE(device.InjectFault("xoff-in-frame", 1));
    BYTE data[8] = {};
    int count = 0;
    ASSERT_TRUE(adapter.ReadData(0x312, 0x40, data, int(sizeof data), RequestType::Read, &count));
    EXPECT_EQ(Bytes(data, data + count), Bytes(written, written + 4));
    const QByteArray log = readFile(platform::StatePath("Vexol_Log.txt"));
    EXPECT_TRUE(log.contains("] XOFF Character Received\r\n"));
    EXPECT_TRUE(log.contains("] XON Character Received\r\n"));
}

TEST_F(Rs232Transport, WithheldAcksGiveElevenSendsThenDisconnectAndReopenAfterOneSecond)
{
    REQUIRE_SIMULATED_DEVICE("withheld acknowledgements");
    platform::WriteProfileInt("Init", "Logging", 1);
    Start(Time::Standing);
    ASSERT_TRUE(device.InjectFault("withhold-acks"));
    const int before = device.DataFramesReceived();
    // The keep-alive goes out, then is repeated every 250 ms without an acknowledgement.
    ASSERT_TRUE(AdvanceUntilFrame(CZentaThreadRS232::kKeepAliveMs + 1));
    for (int repeat = 1; repeat <= 10; ++repeat)
        ASSERT_TRUE(AdvanceUntilFrame(CVexolLink::kRetransmitMs + 1)) << "repetition " << repeat;
    // The link gives up on its own now; the device will answer the reopened link's sync.
    device.ClearFaults();
    ASSERT_TRUE(WaitConnection(0));
    ASSERT_TRUE(WaitReconnected());

    // Eleven sends of the keep-alive frame, then the reopened link's sync under the next number.
    const auto frames = device.Received();
    std::vector<sim::VexolDevice::FrameRecord> data;
    for (const auto& r : frames)
        if (r.valid && !r.frame.ackOnly && r.frame.seq != 0)
            data.push_back(r);
    ASSERT_GE(int(data.size()), before + 12);
    auto payloadOf = [](const sim::VexolDevice::FrameRecord& r) {
        return Bytes(r.frame.payload, r.frame.payload + r.frame.payloadLength);
    };
    const BYTE keepAliveSeq = data[std::size_t(before)].frame.seq;
    for (int i = before; i < before + 11; ++i) {
        // The same frame each time; a repetition may carry a newer acknowledgement of our own.
        const auto& send = data[std::size_t(i)];
        EXPECT_EQ(send.frame.seq, keepAliveSeq) << "send " << i - before + 1;
        EXPECT_EQ(payloadOf(send), (Bytes{0x00, 0x02, 0x01})) << "send " << i - before + 1;
    }
    // The numbering goes on: the device accepted the keep-alive's number and would drop a new
    // frame under it.
    const auto& sync = data[std::size_t(before + 11)];
    EXPECT_EQ(sync.frame.seq, VexolNextSeq(keepAliveSeq));
    EXPECT_EQ(payloadOf(sync), (Bytes{0x00, 0x02, 0x01}));
    // The transport paused (on the program's clock) before it reopened the port.
    EXPECT_GE(clock.Slept(), CZentaThreadRS232::kReconnectPauseMs);

    const QByteArray log = readFile(platform::StatePath("Vexol_Log.txt"));
    const int exceeded = log.indexOf("] Retransmit Count exceeded.\r\n\r\n");
    ASSERT_GE(exceeded, 0);
    const int closed = log.indexOf("] Socket Closed.\r\n", exceeded);
    ASSERT_GT(closed, exceeded);
    EXPECT_GT(log.indexOf("] Socket opened Com port", closed), closed);
}

TEST_F(Rs232Transport, IdleLinkSendsAKeepAliveEvery2sAndItsRepliesStayOffTheReplyList)
{
    // Virtual time against the simulated device only: a real device answers in real time, which
    // a clock the test moves by hand would outrun (the link would repeat its sync and give up).
    Start(Simulated() ? Time::Standing : Time::Real);
    auto keepAlives = [&] { return Simulated() ? device.ExecutedCount(0x20, 0x0002) : 0; };
    const int before = keepAlives();
    for (int i = 1; i <= 3; ++i) {
        // Woken just short of the keep-alive's time, the transport must not send it yet.
        AdvanceAndWake(CZentaThreadRS232::kKeepAliveMs - 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        if (Simulated()) {
            EXPECT_EQ(keepAlives(), before + i - 1) << "keep-alive " << i << " came early";
        }
        AdvanceAndWake(11);
        if (Simulated()) {
            ASSERT_TRUE(device.WaitUntil([&] { return keepAlives() == before + i; })) << "keep-alive " << i;
            // The host has taken the reply once it acknowledges the device's frame.
            ASSERT_TRUE(device.WaitUntil([&] { return device.AllAcknowledged(); }));
        } else {
            // Real time: the keep-alive goes out on its own; the link writes its frame.
            const long long written = connection.SerialLink().BytesWritten();
            ASSERT_TRUE(testsupport::WaitFor([&] { return connection.SerialLink().BytesWritten() > written; })) << "keep-alive " << i;
        }
    }
    EXPECT_EQ(queue.Count(CMessageQueue::KindReply), 0);
    EXPECT_TRUE(connection.IsConnected());

    // While a firmware upload runs the keep-alive is held back.
    connection.SetFirmwareOperationRunning(true);
    const int held = keepAlives();
    AdvanceAndWake(5000);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(keepAlives(), held);
}

TEST_F(Rs232Transport, KeepAliveNeverSwallowsTheReplyToAnAdaptersStatusRead)
{
    REQUIRE_SIMULATED_DEVICE("a keep-alive the device never answers");
    platform::WriteProfileInt("Init", "Logging", 1);
    // The device falls silent: the keep-alive stays unanswered until the link gives up.
    platform::WriteProfileInt("Init", "Logging", 1);
    Start(Time::Standing);
    ASSERT_TRUE(device.InjectFault("silence-after", 0));
    ASSERT_TRUE(AdvanceUntilFrame(CZentaThreadRS232::kKeepAliveMs + 1));
    // A firmware upload starts meanwhile, so no new keep-alive goes out after the reconnection.
    connection.SetFirmwareOperationRunning(true);
    for (int repeat = 1; repeat <= 10; ++repeat)
        ASSERT_TRUE(AdvanceUntilFrame(CVexolLink::kRetransmitMs + 1));
    device.ClearFaults();
    ASSERT_TRUE(WaitConnection(0));
    ASSERT_TRUE(WaitReconnected());

    int value = -1;
    EXPECT_TRUE(adapter.ReadRegister(0x0002, 0x20, &value));
    EXPECT_EQ(value, device.RegisterWord(0x20, 0x0002));
}

TEST_F(Rs232Transport, AnXoffHoldDuringAPendingReplyEndsWithItsXonAndReusesNoNumber)
{
    REQUIRE_SIMULATED_DEVICE("an XOFF hold on demand");
    platform::WriteProfileInt("Init", "Logging", 1);
    // Real time: the simulated device does not tell when the XON it owes falls due, so a clock
    // paced by the line could run past it to the link's own limit.
    Start(Time::Real);
    // The device holds the host just before its reply, repeats that reply while the held host
    // cannot acknowledge it, and lets go a second later.
    constexpr int kHoldMs = 1000;
    ASSERT_TRUE(device.InjectFault("xoff-before-reply", kHoldMs));
    int value = 0;
    ASSERT_TRUE(adapter.ReadRegister(0x100, 0x20, &value));
    EXPECT_EQ(value, device.RegisterWord(0x20, 0x100));
    // The next requests go out once the XON is read, each under a new number: the device
    // executes every one of them.
    for (int reg : {0x110, 0x100, 0x110}) {
        ASSERT_TRUE(adapter.ReadRegister(reg, 0x20, &value)) << std::hex << reg;
        EXPECT_EQ(value, device.RegisterWord(0x20, reg));
    }
    EXPECT_EQ(device.ExecutedCount(0x20, 0x100), 2);
    EXPECT_EQ(device.ExecutedCount(0x20, 0x110), 2);
    EXPECT_TRUE(connection.IsConnected());
    const QByteArray log = readFile(platform::StatePath(CZentaThreadRS232::kLogFileName));
    const int xoff = log.indexOf("] XOFF Character Received\r\n");
    EXPECT_GE(xoff, 0);
    EXPECT_GT(log.indexOf("] XON Character Received\r\n", xoff), xoff);
    // The hold ended with its XON, not with the link's own limit (the machine's load cannot tell
    // these apart by the time they took).
    EXPECT_FALSE(log.contains("XOFF received - Time out")) << "the hold outlasted its XON";
    EXPECT_FALSE(log.contains("Tx failed")) << "nothing was written into the held line";
}

TEST_F(Rs232Transport, UnsolicitedEventReachesTheEventList)
{
    REQUIRE_SIMULATED_DEVICE("an event on demand");
    Start();
    const Bytes event = {0x01, 0x50, 0x71, 0x00, 0x01};
    device.SendEvent(0xA0, event);
    ASSERT_TRUE(WaitPosted([&] { return eventNotices > 0; }));
    EXPECT_EQ(queue.Count(CMessageQueue::KindReply), 0);
    int group = 0;
    int length = 0;
    BYTE buffer[64];
    ASSERT_TRUE(queue.Receive(group, buffer, int(sizeof buffer), length, true, false, 0));
    EXPECT_EQ(group, 0xA0);
    EXPECT_EQ(Bytes(buffer, buffer + length), event);
}

TEST_F(Rs232Transport, FrameWithBadCrcIsDroppedAndTheRequestCompletesAfterRetransmission)
{
    REQUIRE_SIMULATED_DEVICE("corrupted frames");
    platform::WriteProfileInt("Init", "Logging", 1);
    Start(Time::Standing);
    ASSERT_TRUE(device.InjectFault("corrupt-frames", 1));
    int code = 0;
    ASSERT_TRUE(adapter.ReadRegister(0x100, 0x20, &code));
    EXPECT_EQ(code, 0x0211);
    const auto sent = device.Sent();
    ASSERT_GE(sent.size(), 2u);
    bool corrupted = false;
    for (const auto& r : sent)
        corrupted = corrupted || !r.valid;
    EXPECT_TRUE(corrupted);
    EXPECT_EQ(device.ExecutedCount(0x20, 0x100), 1); // the repeated request was not executed twice
    EXPECT_TRUE(readFile(platform::StatePath("Vexol_Log.txt")).contains("Rx frame dropped (CRC error)"));
}

TEST_F(Rs232Transport, RequestLongerThanAFrameFailsIsReportedAndTheLinkGoesOn)
{
    Start();
    Bytes longRequest = {0x03, 0x00, 0x02};
    longRequest.resize(60, 0x41);
    // Refused, never cut: the write that asked for it fails.
    EXPECT_FALSE(queue.Send(0x40, longRequest.data(), int(longRequest.size())));
    ASSERT_TRUE(WaitPosted([&] { return StatusLineSeen("too long for the serial link (60 bytes)"); }));
    int code = 0;
    EXPECT_TRUE(adapter.ReadRegister(0x100, 0x20, &code));
    if (Simulated()) {
        EXPECT_EQ(device.ExecutedCount(0x40, 0x300), 0);
    }
}

TEST(TransportModes, AMissingPortKeepsTheTransportRetryingWithoutConnecting)
{
    platform::TestClock clock{1000, 2000};
    platform::ScopedClock scope(clock);
    testsupport::CTestServices app;
    CMessageQueue queue{app.Services()};
    CConnection connection{app.Services(), &queue};
    app.SetConnectionMode(IConnectionSettings::kModeSerial);
    app.SetComPort("/dev/does-not-exist-vimco");
    connection.Start(app.GetConnectionMode());
    ASSERT_TRUE(connection.IsRunning());
    // Each attempt pauses 1000 ms of (virtual) time; let a few pass.
    const auto start = std::chrono::steady_clock::now();
    while (clock.Slept() < 3000 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(clock.Slept(), 3000u);
    EXPECT_FALSE(connection.IsConnected());
    const BYTE request[] = {0x01, 0x00, 0x01};
    EXPECT_FALSE(queue.Send(0x20, request, 3)); // refused: the link is down
    connection.Stop();
}

TEST_F(Rs232Transport, HolmInterfaceGetsItsWiringBeforeTheSync)
{
    REQUIRE_SIMULATED_DEVICE("a view of the unnumbered wire-mode write");
    std::string error;
    ASSERT_TRUE(device.Start("vantor", &error)) << error;
    app.SetComPort(device.PortName());
    connection.SetBaudRate(9600);
    app.SetSerialInterface(CZentaThreadRS232::kHolmInterface);
    app.SetRs485Wires(0); // 4 wire
    // A link of its own: whether an acknowledgement was ever seen is remembered per link.
    CVexolLink link;
    StopFirst stopFirst{connection};
    auto* thread = new CZentaThreadRS232(app.Services(), &queue, link);
    ASSERT_TRUE(connection.Start(std::unique_ptr<CVimcoCommThread>(thread)));
    ASSERT_TRUE(WaitConnection(1));
    connection.Stop();

    const auto executed = device.Executed();
    ASSERT_GE(executed.size(), 2u);
    EXPECT_EQ(executed[0].group, 0x20);
    EXPECT_EQ(executed[0].message, (Bytes{0x01, 0xD4, 0x02, 0x00, 0x01}));
    const auto received = device.Received();
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received[0].frame.seq, 0); // the wire-mode write is not numbered
    bool synced = false;
    for (const auto& r : executed)
        synced = synced || r.message == Bytes{0x00, 0x02, 0x01};
    EXPECT_TRUE(synced);
}

TEST_F(Rs232Transport, AnIdleConnectedLinkWakesOnlyWhenSomethingIsDue)
{
    if (const char* name = realDevice()) {
        const char* baud = std::getenv("VIMCO_TEST_SERIAL_BAUD");
        app.SetComPort(name);
        connection.SetBaudRate(baud ? std::atoi(baud) : 9600);
    } else {
        std::string error;
        ASSERT_TRUE(device.Start("vantor", &error)) << error;
        app.SetComPort(device.PortName());
        connection.SetBaudRate(9600);
    }
    auto counting = std::make_unique<testsupport::WatchedLine>(platform::CreateSerialDevice());
    testsupport::WatchedLine& line = *counting;
    CVexolLink link(std::move(counting));
    StopFirst stopFirst{connection};
    auto* thread = new CZentaThreadRS232(app.Services(), &queue, link);
    ASSERT_TRUE(connection.Start(std::unique_ptr<CVimcoCommThread>(thread)));
    ASSERT_TRUE(WaitConnection(1));

    // Idle (real time) across two keep-alives. Each keep-alive takes a few passes (queue it, send
    // it, take the reply, acknowledge it); otherwise the wait on the line lasts until the next
    // thing due, at most a second.
    constexpr int kIdleMs = 4200;
    const int passes = line.Passes(), waits = int(line.Waits());
    std::this_thread::sleep_for(std::chrono::milliseconds(kIdleMs));
    const int idlePasses = line.Passes() - passes, idleWaits = int(line.Waits()) - waits;
    std::printf("idle %d ms: %d loop passes, %d waits on the line\n", kIdleMs, idlePasses, idleWaits);
    const int keepAlives = kIdleMs / int(CZentaThreadRS232::kKeepAliveMs) + 1;
    const int bound = kIdleMs / int(CZentaThreadRS232::kMaxIdleWaitMs) + 1 + keepAlives * 6;
    EXPECT_LE(idlePasses, bound);
    EXPECT_LE(idleWaits, bound);
    EXPECT_TRUE(thread->IsConnected());
    connection.Stop();
}

TEST_F(Rs232Transport, ARepeatedFrameIsWaitedForOnTheLineAfterTheKeepAliveFallsDue)
{
    REQUIRE_SIMULATED_DEVICE("withheld acknowledgements");
    scope = std::make_unique<platform::ScopedClock>(clock);
    std::string error;
    ASSERT_TRUE(device.Start("vantor", &error)) << error;
    app.SetComPort(device.PortName());
    connection.SetBaudRate(9600);
    auto counting = std::make_unique<testsupport::WatchedLine>(platform::CreateSerialDevice());
    testsupport::WatchedLine& line = *counting;
    CVexolLink link(std::move(counting));
    StopFirst stopFirst{connection};
    ASSERT_TRUE(connection.Start(std::make_unique<CZentaThreadRS232>(app.Services(), &queue, link)));
    ASSERT_TRUE(WaitConnection(1));

    // The keep-alive goes out and is never acknowledged: the link repeats it every 250 ms until it
    // gives up, and the next keep-alive falls due meanwhile (2000 ms after this one). It cannot go
    // out while the link is busy: between repetitions the transport waits on the line (here the
    // program's clock stands until the test moves it), it does not run its loop on and on.
    // (The transport is woken as the time moves on, so it need not wait out its real timeout.)
    auto advanceUntilFrame = [&](DWORD ms) {
        const int before = device.DataFramesReceived();
        clock.Advance(ms);
        clock.Notify();
        return device.WaitUntil([&] { return device.DataFramesReceived() > before; });
    };
    ASSERT_TRUE(device.InjectFault("withhold-acks"));
    ASSERT_TRUE(advanceUntilFrame(CZentaThreadRS232::kKeepAliveMs + 1));
    for (int repeat = 1; repeat <= CVexolLink::kMaxRetransmissions + 1; ++repeat) {
        ASSERT_TRUE(testsupport::WaitFor([&] { return line.Waiting(); }));
        const int passes = line.Passes(), waits = int(line.Waits());
        ASSERT_TRUE(advanceUntilFrame(CVexolLink::kRetransmitMs + 1)) << "repetition " << repeat;
        ASSERT_TRUE(testsupport::WaitFor([&] { return int(line.Waits()) > waits; }))
            << "repetition " << repeat << ": the transport did not wait on the line (" << line.Passes() - passes
            << " loop passes)";
        // Waking for the repetition, sending it, and perhaps a wake-up more.
        EXPECT_LE(line.Passes() - passes, 4) << "repetition " << repeat;
    }
    device.ClearFaults();
}

// A line whose waits end only by input or a wake-up, never by their time-out: a transport that
// is not woken waits on it for good.
class WakeOnlyLine : public testsupport::WatchedLine
{
public:
    using testsupport::WatchedLine::WatchedLine;
    bool WaitInput(DWORD) override { return testsupport::WatchedLine::WaitInput(testsupport::kThreadWaitMs); }
};

TEST_F(Rs232Transport, AReconnectionAskedForWakesTheTransportFromItsWaitOnTheLine)
{
    REQUIRE_SIMULATED_DEVICE("a line whose waits do not time out");
    scope = std::make_unique<platform::ScopedClock>(clock);  // nothing falls due meanwhile
    std::string error;
    ASSERT_TRUE(device.Start("vantor", &error)) << error;
    app.SetComPort(device.PortName());
    connection.SetBaudRate(9600);
    std::atomic<int> opens{0};
    auto watched = std::make_unique<WakeOnlyLine>(platform::CreateSerialDevice(), &opens);
    WakeOnlyLine& line = *watched;
    CVexolLink link(std::move(watched));
    StopFirst stopFirst{connection};
    ASSERT_TRUE(connection.Start(std::make_unique<CZentaThreadRS232>(app.Services(), &queue, link)));
    ASSERT_TRUE(WaitConnection(1));
    ASSERT_TRUE(testsupport::WaitFor([&] { return line.Waiting(); }));

    // The request ends the wait: the link is closed and opened again, and the device is heard.
    const int before = opens.load();
    connection.RequestReconnect();
    ASSERT_TRUE(WaitConnection(0)) << "the transport did not see the request";
    EXPECT_TRUE(testsupport::WaitFor([&] { return opens.load() > before && connection.IsConnected(); }));
}

TEST_F(Rs232Transport, EveryWriteOfADeviceThatNeeds150MsIsWrittenAt9600Baud)
{
    REQUIRE_SIMULATED_DEVICE("a slow device on a paced line");
    device.SetLineRate(9600);
    Start();
    ASSERT_TRUE(device.InjectFault("delay-replies", 150));
    // How long each write took on the program's clock: the device's delay is on it.
    std::vector<long long> took;
    for (int i = 0; i < 36; ++i) {
        const int value = 0x200 + i;
        const DWORD start = GetTickCount();
        EXPECT_TRUE(adapter.WriteRegister(0x0310, 0x40, value)) << "write " << i;
        took.push_back(static_cast<long long>(GetTickCount() - start));
        EXPECT_EQ(device.RegisterWord(0x40, 0x0310), value) << "write " << i;
    }
    std::sort(took.begin(), took.end());
    EXPECT_GT(took[took.size() / 2], 100) << "a fixed tenth of a second would have missed the replies";
    EXPECT_EQ(device.ExecutedCount(0x40, 0x0310), 36);
}

TEST_F(Rs232Transport, ADeviceSwitchedOffInAnUploadEndsTheWritesWhenTheLinkGivesItUp)
{
    REQUIRE_SIMULATED_DEVICE("a device that goes silent");
    Start();
    ASSERT_TRUE(adapter.WriteRegister(0x0310, 0x40, 1));
    ASSERT_TRUE(device.InjectFault("silence-after", 0));  // switched off: nothing answers any more
    std::vector<RequestOutcome> outcomes;
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(adapter.WriteRegister(0x0310, 0x40, i));
        outcomes.push_back(CAppAdapter::LastOutcome());
    }
    // The first write waits until the link gives the device up (its repeats run out); then the
    // writes fail at once while the link is down.
    EXPECT_EQ(outcomes.front(), RequestOutcome::NoReply);
    int failedAtOnce = 0;
    for (std::size_t i = 1; i < outcomes.size(); ++i)
        failedAtOnce += outcomes[i] == RequestOutcome::NotQueued;
    EXPECT_GE(failedAtOnce, 8);
}
