// The video-line transport end to end: the application starts the real transport thread, which
// opens the simulated interface box through the USB layer; a simulated camera node on the same
// cable holds the arbiter role, serves the five register groups and answers from its register
// table. The adapters' reads and writes go through the real message queue.
#include "tests/binding/videoline/VideoLineRig.h"

#include "device-link/zenta/Zenta.h"

#include <QFile>

using videoline::VideoLine;

namespace {

QByteArray readFile(const char* name)
{
    QFile file(platform::StatePath(name).ToQString());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(VideoLine, ConnectsOnceGroup0x20OpensAndReadsInEveryGroup)
{
    Start();
    EXPECT_EQ(Count(1), 1) << "\"connected\" is posted once";
    struct Case
    {
        int group, reg;
    };
    const Case cases[] = {{0x20, 0x0100}, {0x40, 0x0200}, {0x60, 0x0110}, {0x80, 0x0100}, {0xA0, 0x0800}};
    ASSERT_TRUE(WaitPosted([&] { return side->Connection().IsDeviceReady(1); })) << "all five groups open";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        EXPECT_TRUE(side->Connection().IsServerOpen(c.group));
        int value = -1;
        ASSERT_TRUE(adapter->ReadRegister(c.reg, c.group, &value));
        EXPECT_EQ(value, Word(c.group, c.reg));
        EXPECT_EQ(camera.ExecutedCount(c.group, c.reg), 1);
    }
    // A write goes out and the camera keeps the value.
    ASSERT_TRUE(adapter->WriteRegister(0x01A1, 0x20, 7));
    ASSERT_TRUE(WaitPosted([&] { return Word(0x20, 0x01A1) == 7; }));
    Pump();
    EXPECT_EQ(Count(1), 1);
    EXPECT_EQ(Count(0), 1) << "only the lost state of the start";
}

TEST_F(VideoLine, TheConnectedNoticeWaitsWhileTheMainDialogShowsADialog)
{
    std::atomic<bool> dialogOpen{true};
    app.SetMainDialogShowsDialog([&] { return dialogOpen.load(); });
    Start("fixedcam", false);
    // Group 0x20 opens, but "connected" is held back under the open dialog; the lost state of
    // the start is not.
    ASSERT_TRUE(WaitPosted([&] { return side->Connection().IsConnected() && Count(0) > 0; }));
    for (int i = 0; i < 20; ++i) {
        Sleep(20);  // fields pass
        Pump();
    }
    EXPECT_EQ(Count(1), 0);
    dialogOpen = false;
    EXPECT_TRUE(WaitConnection(1));
    EXPECT_EQ(Count(1), 1);
    app.SetMainDialogShowsDialog(nullptr);
}

TEST_F(VideoLine, ReadinessFollowsTheFamilyTable)
{
    // A camera that serves 0x20 and 0x60 only: a type-5 device is ready, a Tarn dome is not.
    camera.servedGroups = {0x20, 0x60};
    Start();
    ASSERT_TRUE(WaitPosted([&] { return side->Connection().IsServerOpen(0x60); }));
    struct Case
    {
        int type;
        bool ready;
    };
    const Case cases[] = {{0, true}, {5, true}, {3, false}, {2, false}, {1, false}, {4, false}};
    for (const Case& c : cases)
        EXPECT_EQ(side->Connection().IsDeviceReady(c.type), c.ready) << "type " << c.type;
    EXPECT_FALSE(side->Connection().IsServerOpen(0x40));
    EXPECT_TRUE(side->Connection().CanUploadFirmware());
}

TEST_F(VideoLine, WithTheFirmwareFlagOnlyGroup0x20IsServedAndOtherRequestsFailAtOnce)
{
    Start("fixedcam", true, true);
    int value = -1;
    ASSERT_TRUE(adapter->ReadRegister(0x0100, 0x20, &value));
    EXPECT_FALSE(side->Connection().IsServerOpen(0x40));
    // Dropped unsent: the write fails (it is not counted as written), the read gets no reply.
    const BYTE write[5] = {0x00, 0x10, 0x02, 0x00, 0x01};
    EXPECT_FALSE(side->Session().GetMessageQueue()->Send(0x40, write, 5));
    EXPECT_FALSE(adapter->WriteRegister(0x0010, 0x40, 1));
    EXPECT_EQ(camera.ExecutedCount(0x40, 0x0010), 0);
    side->Connection().SetFirmwareTransferActive(false);
}

TEST_F(VideoLine, ABoxErrorReinitialisesAndTheDeviceConnectsAgain)
{
    Start();
    ASSERT_EQ(Thread().Reinitialisations(), 0u);
    pcBox.failStatusReads = 1;
    ASSERT_TRUE(WaitConnection(0));
    ASSERT_TRUE(WaitConnection(1));
    EXPECT_EQ(Thread().Reinitialisations(), 1u);
    int value = -1;
    EXPECT_TRUE(adapter->ReadRegister(0x0100, 0x20, &value));
}

TEST_F(VideoLine, FortySecondsWithoutGroup0x20StartTheLibraryAgain)
{
    camera.servedGroups = {0x40, 0x60, 0x80, 0xA0};
    const DWORD start = GetTickCount();
    Start("fixedcam", false);
    // From the new start on, the clock stands still until the test has read it: the test notices
    // the start only at its next look, and the transport's fields would move the clock meanwhile.
    CZentaThread* thread = &Thread();
    clock.PaceBy([this, thread] { return thread->Reinitialisations() == 0 || clockRead.load(); });
    ASSERT_TRUE(WaitPosted([&] { return thread->Reinitialisations() >= 1; }, 60000));
    const DWORD elapsed = GetTickCount() - start;
    clockRead = true;
    // Counted from the start of the library, its 1 s pause included.
    EXPECT_GE(elapsed, CZentaThread::kConnectLimitMs);
    EXPECT_LT(elapsed, CZentaThread::kConnectLimitMs + 2 * CZentaThread::kStartPauseMs);
    EXPECT_EQ(Count(1), 0);
    EXPECT_FALSE(side->Connection().IsConnected());
}

TEST_F(VideoLine, MessagesThatDoNotFitOrAreTooShortFailWithAReason)
{
    // A reply shorter than a register message's header is dropped, not read from stale bytes.
    camera.responder = [](int group, const BYTE* m, int length, std::vector<BYTE>& reply) {
        if (group != 0x40 || length < 2 || m[1] != 0x77)
            return false;
        reply = {0x02};
        return true;
    };
    Start();
    CMessageQueue& queue = *side->Session().GetMessageQueue();
    std::vector<BYTE> block(303, 0x11);
    block[0] = 0x01;
    block[1] = 0x23;
    block[2] = 0x02;
    EXPECT_FALSE(queue.Send(0x20, block.data(), int(block.size()))) << "not cut to 47 bytes";
    ASSERT_TRUE(WaitPosted([&] { return StatusLineSeen("too long for the video line (303 bytes)"); }));
    int value = -1;
    EXPECT_FALSE(adapter->ReadRegister(0x0277, 0x40, &value));
    EXPECT_TRUE(WaitPosted([&] { return StatusLineSeen("of 1 bytes from group 0x40 was too short"); }));
    EXPECT_EQ(Thread().Reinitialisations(), 0u);
}

TEST_F(VideoLine, UntakenServerRequestsAreBoundedAndCounted)
{
    // A node that opens a connection to the program's own server and sends without being asked.
    struct Intruder
    {
        BYTE socket = 0x3F;
        int sent = 0;
        bool open = false;
    };
    auto intruder = std::make_shared<Intruder>();
    camera.afterServe = [intruder](ZentaNode& z) {
        if (intruder->socket == 0x3F) {
            ZT_OpenClient(z, CZentaThread::kOwnServer >> 4, CZentaThread::kDefaultAddress, &intruder->socket,
                          [intruder](WORD, BYTE, BYTE failed) { intruder->open = !failed; });
            return;
        }
        if (!intruder->open || intruder->sent >= 60)
            return;
        const BYTE m[3] = {0x00, BYTE(intruder->sent), 0x01};
        if (ZT_Send(z, intruder->socket, m, 3) == Z_OK)
            ++intruder->sent;
    };
    Start();
    // The program's own device server would answer them: it is stopped, so nothing takes them.
    side->Connection().StopDeviceServer();
    ASSERT_FALSE(side->Connection().HasDeviceServer());
    CMessageQueue& queue = *side->Session().GetMessageQueue();
    ASSERT_TRUE(WaitPosted([&] { return Thread().DroppedServerRequests() > 0; }, 60000));
    EXPECT_EQ(queue.Count(CMessageQueue::KindServerRequest), CZentaThread::kMaxServerRequests);
}

TEST_F(VideoLine, TheTraceGoesToTheStateFolderWithABackupAndWithoutThePassword)
{
    QFile::remove(platform::StatePath(CZentaThread::kTraceBackupName).ToQString());
    {
        QFile before(platform::StatePath(CZentaThread::kTraceFileName).ToQString());
        ASSERT_TRUE(before.open(QIODevice::WriteOnly));
        before.write("the run before\n");
    }
    platform::WriteProfileInt("Init", "Logging", 1);
    Start();
    EXPECT_EQ(readFile(CZentaThread::kTraceBackupName), QByteArray("the run before\n"));
    // The dome password (register 0x160 of group 0x20) goes out in clear but is traced masked.
    const BYTE password[7] = {0x01, 0x60, 0x02, 0x00, 0x53, 0x00, 0x33};
    side->Session().GetMessageQueue()->Send(0x20, password, 7);
    int value = -1;
    ASSERT_TRUE(adapter->ReadRegister(0x0100, 0x20, &value));
    side->Connection().Stop();
    const QByteArray trace = readFile(CZentaThread::kTraceFileName);
    EXPECT_NE(trace.indexOf(";16;1;3;"), -1) << trace.left(2000).toStdString();
    EXPECT_NE(trace.indexOf(";16;1;7;"), -1) << "the password's request is traced";
    EXPECT_NE(trace.indexOf(";01;60;02;**;**;**;**"), -1);
    EXPECT_EQ(trace.indexOf(";53;00;33"), -1);
    EXPECT_EQ(trace.indexOf("the run before"), -1) << "a new trace for the new start";
}

TEST_F(VideoLine, WithoutLoggingTheLinkLeavesNoLogFile)
{
    const char* const names[] = {CZentaThread::kTraceFileName, CZentaThread::kTraceBackupName, "AutoLog.txt"};
    for (const char* name : names)
        QFile::remove(platform::StatePath(name).ToQString());
    Start();
    int value = -1;
    ASSERT_TRUE(adapter->ReadRegister(0x0100, 0x20, &value));
    // A restart of the link starts the library and its log again.
    side->Connection().Stop();
    Pump();
    side->Connection().Start(app.GetConnectionMode());
    ASSERT_TRUE(WaitConnection(1));
    ASSERT_TRUE(adapter->ReadRegister(0x0100, 0x20, &value));
    side->Connection().Stop();
    for (const char* name : names)
        EXPECT_FALSE(QFile::exists(platform::StatePath(name).ToQString())) << name;
}

TEST_F(VideoLine, APriorityRefusalIsToldOnceAndIsNotFatal)
{
    Start();
    side->Connection().Stop();
    Pump();
    side->Connection().Start(app.GetConnectionMode());
    ASSERT_TRUE(WaitConnection(1));
    int refusals = 0;
    for (const CString& line : statusLines)
        refusals += line.Find("refused a real-time priority") >= 0;
    EXPECT_LE(refusals, 1);
    int value = -1;
    EXPECT_TRUE(adapter->ReadRegister(0x0100, 0x20, &value));
}

TEST_F(VideoLine, WithoutABoxTheReasonIsToldOnceAndTheLinkKeepsTrying)
{
    pcBox.present = false;
    Start("fixedcam", false);
    ASSERT_TRUE(WaitPosted([&] { return Thread().Reinitialisations() >= 3; }));
    Pump();
    EXPECT_EQ(Count(0), 1) << "the lost state once, not at every restart";
    int told = 0;
    for (const CString& line : statusLines)
        told += line.Find("box") >= 0;
    EXPECT_EQ(told, 1);
    pcBox.present = true;
    EXPECT_TRUE(WaitConnection(1));
}

TEST_F(VideoLine, AfterALateReadAndAStopEveryRequestTakesItsOwnReply)
{
    // A read answered 7 s late, the transfer stopped (every stop empties the queue this way),
    // another writer sets 50 and the camera refuses the user's 42.
    constexpr int kGroup = 0x40;
    constexpr int kReg = 0x0200;
    std::atomic<bool> refuseNextWrite{false};
    camera.responder = [&](int group, const BYTE* m, int length, std::vector<BYTE>& reply) {
        if (group != kGroup || length < 3 || ((m[0] << 8) | m[1]) != kReg || m[2] != 0x02 || !refuseNextWrite.exchange(false))
            return false;
        reply = {m[0], m[1], 0x6F, 0x00, 0x21};
        return true;
    };
    Start();
    ASSERT_TRUE(WaitPosted([&] { return side->Connection().IsServerOpen(kGroup); }));
    CMessageQueue& queue = *side->Session().GetMessageQueue();
    camera.WithRegisters([](sim::RegisterTable& t) { t.Set(kGroup, kReg, sim::RegisterValue::FromWord(30)); });
    auto read = [&] {
        int value = -1;
        EXPECT_TRUE(adapter->ReadRegister(kReg, kGroup, &value));
        return value;
    };

    camera.delayNextReadMs = 7000;
    int value = -1;
    EXPECT_FALSE(adapter->ReadRegister(kReg, kGroup, &value));
    queue.FlushAll();
    camera.WithRegisters([](sim::RegisterTable& t) { t.Set(kGroup, kReg, sim::RegisterValue::FromWord(50)); });
    refuseNextWrite = true;
    EXPECT_FALSE(adapter->WriteRegister(kReg, kGroup, 42));
    EXPECT_EQ(CAppAdapter::LastOutcome(), RequestOutcome::DeviceError);
    EXPECT_EQ(app.LastDeviceErrorCode(), 0x21);
    EXPECT_EQ(Word(kGroup, kReg), 50);
    EXPECT_EQ(read(), 50);

    // Nothing drifts one reply behind afterwards.
    for (int v : {61, 62, 63, 64}) {
        SCOPED_TRACE(v);
        EXPECT_TRUE(adapter->WriteRegister(kReg, kGroup, v));
        EXPECT_EQ(Word(kGroup, kReg), v) << "reported written before the camera had it";
        EXPECT_EQ(read(), v);
    }
    Sleep(5000);
    refuseNextWrite = true;
    EXPECT_FALSE(adapter->WriteRegister(kReg, kGroup, 70));
    EXPECT_EQ(CAppAdapter::LastOutcome(), RequestOutcome::DeviceError);
    EXPECT_EQ(read(), 64);
}

TEST_F(VideoLine, WhatARestartPastItsDrainDropsIsReportedNotSent)
{
    // Writes sent without waiting are taken while the camera is silent; the restart asked for
    // then waits its 150 fields for them in vain (or the link gives the camera up first) and
    // starts anew without them. Their sender was told they were sent: the link says they were
    // not, and the connection counts them, so a transfer that sent them learns it.
    constexpr int kWrites = 2; // what the connection's socket holds behind a frame on the line
    Start();
    ASSERT_TRUE(WaitPosted([&] { return side->Connection().IsServerOpen(0x40); }));
    const unsigned long long before = side->Connection().Undelivered();
    camera.silent = true; // unplugged: it takes and answers nothing
    const BYTE value[2] = {0x00, 0x05};
    for (int i = 0; i < kWrites; ++i)
        ASSERT_TRUE(adapter->WriteData(0x0100, 0x40, value, 2, false)) << "write " << i << " was not taken";
    const int connected = Count(1);
    side->Connection().RequestReconnect();
    // The number each line names ("A request ..." is one).
    auto told = [&] {
        int n = 0;
        for (const CString& line : statusLines)
            if (line.Find("the video line had taken") >= 0)
                n += line.Find("A request") == 0 ? 1 : std::atoi(line.c_str());
        return n;
    };
    EXPECT_TRUE(WaitPosted([&] { return told() >= kWrites; }, 60000)) << "dropped requests were not said";
    EXPECT_EQ(told(), kWrites);
    EXPECT_EQ(side->Connection().Undelivered() - before, unsigned(kWrites));
    camera.silent = false;
    EXPECT_TRUE(WaitPosted([&] { return Count(1) > connected; }, 60000)) << "the link did not come back";
    EXPECT_EQ(camera.ExecutedCount(0x40, 0x0100), 0);
}
