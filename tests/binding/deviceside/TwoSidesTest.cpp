// Two device sides in one process, each as the program builds it (CDeviceSide with the program's
// bindings) on an application thread of its own, each with its own simulated camera on its own
// pseudo-terminal. They download and upload whole configurations at the same time, each on its own
// worker, and share nothing: each device sees only its own side's writes, each side's results,
// status lines, packet log and link are its own, and a camera's late refusal is reported by the side
// that wrote the setting to it, even when the other side wrote the same setting later.
#include "adapters/CameraAdapter.h"
#include "binding/fixed/CameraSteps.h"
#include "device-link/Connection.h"
#include "device-link/MessageQueue.h"
#include "device-link/PacketLog.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"
#include "session/DeviceSide.h"
#include "session/WorkerThread.h"
#include "tests/sim/SimVexolDevice.h"
#include "tests/support/DeviceSideRig.h"
#include "tests/support/ModelDatabase.h"
#include "tests/support/PacedClock.h"
#include "tests/support/PumpUntil.h"
#include "tests/support/TestServices.h"
#include "tests/support/WaitFor.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* const kModels = R"(
CREATE TABLE Model (Name TEXT, Product TEXT, Model TEXT, Firmware TEXT, TableName TEXT, Type INTEGER, Visible INTEGER);
INSERT INTO Model VALUES ('quarn', 'Vantor', 'Vantor WDR KRM0498', '', 'TQuarn', 0, 1);
CREATE TABLE TQuarn (ConfigName TEXT, DefaultValue INTEGER, State INTEGER, MaximumValue INTEGER, MinimumValue INTEGER);
INSERT INTO TQuarn VALUES ('Heater', 1, 1, 1, 0);
)";

constexpr int kCameraGroup = 0x40;
constexpr int kVerticalPhase = 0x1A1;
constexpr int kWrite = 2;

// The two transfers meet half way: each side's worker, at its kAt-th progress step, waits until
// the other side's transfer has come as far (or has ended), so the two are seen to run at once.
// Nothing is in flight on a side while its worker waits there: its link stays settled.
struct Meeting
{
    static constexpr int kAt = 3;
    std::atomic<bool> armed{false};
    std::atomic<int> steps[2] = {};
    std::atomic<bool> ended[2] = {};
    std::atomic<bool> met[2] = {};

    void Arm()
    {
        for (int side = 0; side < 2; ++side) {
            steps[side] = 0;
            ended[side] = false;
            met[side] = false;
        }
        armed = true;
    }
    // On the worker of side, at each progress step.
    void Step(int side)
    {
        if (!armed || ++steps[side] != kAt)
            return;
        const int other = 1 - side;
        testsupport::WaitFor([&] { return steps[other] >= kAt || ended[other]; });
        met[side] = steps[other] >= kAt;
    }
};

// The services of one side: the test's, with the progress steps its worker posts counted.
class SideServices : public testsupport::CTestServices
{
public:
    SideServices(Meeting& meeting, int index) : m_meeting(meeting), m_index(index) {}
    BOOL PostAppMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_APP_PROGRESS)
            m_meeting.Step(m_index);
        return CTestServices::PostAppMessage(message, wParam, lParam);
    }

private:
    Meeting& m_meeting;
    const int m_index;
};

// The packet log of one connection, as the logging thread would take it.
class RecordingSink : public CPacketLogSink
{
public:
    bool TracesFirmwareBlocks() const override { return false; }
    bool PostLine(CString* line, int) override
    {
        std::lock_guard lock(m_mutex);
        m_lines.push_back(std::string(line->str()));
        delete line;
        return true;
    }
    std::vector<std::string> Lines() const
    {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// The parts of one side that live on its application thread.
struct Side
{
    Side(Meeting& meeting, int index) : app(meeting, index) {}

    void Pump()
    {
        while (app.PumpPending()) {
        }
    }
    bool PumpUntil(const std::function<bool()>& pred)
    {
        return testsupport::PumpUntil([this] { Pump(); }, pred);
    }
    // Asks the side's worker for an operation and waits for its result (true: it succeeded).
    bool RunOperation(int operation, int argument)
    {
        const std::size_t before = results.size();
        if (!side->Session().RequestWorkerOperation(operation, argument))
            return false;
        return PumpUntil([&] { return results.size() > before; }) && results.back().first == operation &&
               results.back().second == 1;
    }
    // The status lines so far, for a failure's message.
    std::string Said()
    {
        Pump();
        std::string text;
        for (const CString& line : app.StatusLines())
            text += line.str() + "\n";
        return text;
    }
    bool SaidSomethingEndingWith(const std::string& end)
    {
        Pump();
        for (const CString& line : app.StatusLines()) {
            const std::string text = line.str();
            if (text.size() >= end.size() + 1 && text.compare(text.size() - end.size() - 1, end.size(), end) == 0)
                return true;
        }
        return false;
    }

    SideServices app;
    std::unique_ptr<CDeviceSide> side;
    std::vector<std::pair<int, int>> results;
};

// An application thread: builds its side there and runs what the test hands it, pumping its
// messages in between.
class SideThread
{
public:
    SideThread(Meeting& meeting, int index) : m_thread([this, &meeting, index] { run(meeting, index); }) {}
    ~SideThread()
    {
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_thread.join();
    }

    // Hands fn to the side's thread; Wait() waits for it.
    void Post(std::function<void(Side&)> fn)
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(fn));
        ++m_posted;
    }
    bool Wait()
    {
        return testsupport::WaitFor([&] {
            std::lock_guard lock(m_mutex);
            return m_done == m_posted;
        });
    }
    bool Do(std::function<void(Side&)> fn)
    {
        Post(std::move(fn));
        return Wait();
    }

private:
    void run(Meeting& meeting, int index)
    {
        Side side(meeting, index);
        for (;;) {
            std::function<void(Side&)> task;
            {
                std::lock_guard lock(m_mutex);
                if (!m_tasks.empty()) {
                    task = std::move(m_tasks.front());
                    m_tasks.pop_front();
                } else if (m_quit) {
                    break;
                }
            }
            side.Pump();
            if (task) {
                task(side);
                std::lock_guard lock(m_mutex);
                ++m_done;
            } else {
                WaitForThreadMessage(5);
            }
        }
        side.Pump();
    }

    std::mutex m_mutex;
    std::deque<std::function<void(Side&)>> m_tasks;
    int m_posted = 0;
    int m_done = 0;
    bool m_quit = false;
    std::thread m_thread;
};

// The value of each write of the register a device executed, oldest first.
std::vector<int> WrittenValues(const sim::VexolDevice& device, int group, int reg)
{
    std::vector<int> values;
    for (const sim::VexolDevice::Request& r : device.Executed()) {
        const std::vector<BYTE>& m = r.message;
        if (r.group == group && m.size() >= 5 && ((m[0] << 8) | m[1]) == reg && m[2] == kWrite)
            values.push_back(std::int16_t((m[3] << 8) | m[4]));
    }
    return values;
}

// The packet numbers of a packet log, in the order traced.
std::vector<int> PacketNumbers(const std::vector<std::string>& lines)
{
    std::vector<int> numbers;
    for (const std::string& line : lines)
        if (line.rfind("Packet ", 0) == 0)
            numbers.push_back(std::atoi(line.c_str() + 7));
    return numbers;
}

// Whether the log traced a message the program sent whose raw bytes begin with raw.
bool TracedSent(const std::vector<std::string>& lines, const std::string& raw)
{
    for (std::size_t i = 0; i + 6 < lines.size(); ++i)
        if (lines[i].rfind("Packet ", 0) == 0 && lines[i + 2] == "PC -> Device\r\n" &&
            lines[i + 6].find("\r\n" + raw) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(TwoDeviceSides, TransferAtOnceAndShareNothing)
{
    constexpr int kSides = 2;
    // What each camera holds, and what each side uploads, apart from the other's.
    constexpr int kHeldPhase[kSides] = {77, 33};
    constexpr int kHeldSync[kSides] = {2, 1};
    constexpr int kUploadedPhase[kSides] = {21, 42};

    platform::WriteProfileInt("Init", "Logging", 0);
    platform::WriteProfileInt("Init", "MsgSettings", 0);
    QTemporaryDir dir;
    const CString database = testsupport::WriteModelDatabase(dir, kModels);
    testsupport::PacedClock clock;
    platform::ScopedClock scope{clock};
    Meeting meeting;
    sim::VexolDevice devices[kSides];
    RecordingSink logs[kSides];
    std::function<bool()> settled[kSides];
    // The sides are built and taken down one at a time: the bindings' registration is the
    // process's start-up, not the side's.
    std::mutex buildMutex;

    {
        SideThread threads[kSides] = {SideThread(meeting, 0), SideThread(meeting, 1)};
        // Each side on its own thread: its camera, its side, its transport.
        for (int i = 0; i < kSides; ++i) {
            threads[i].Post([&, i](Side& s) {
                std::string error;
                ASSERT_TRUE(devices[i].Start("fixedcam", &error)) << error;
                devices[i].WithRegisters([&](sim::RegisterTable& t) {
                    t.Set(0x20, 0x100, sim::RegisterValue::FromWord(0x0910, true)); // a WDR KRM0498
                    t.Set(kCameraGroup, 0x1A0, sim::RegisterValue::FromWord(kHeldSync[i]));
                    t.Set(kCameraGroup, kVerticalPhase, sim::RegisterValue::FromWord(kHeldPhase[i]));
                });
                s.app.SetConnectionMode(IConnectionSettings::kModeSerial);
                s.app.SetComPort(devices[i].PortName());
                {
                    std::lock_guard lock(buildMutex);
                    CDeviceSide::Options options = testsupport::RigOptions(s.app, true);
                    options.databasePath = database;
                    s.side = std::make_unique<CDeviceSide>(options);
                }
                s.app.OnThreadMessage(WM_APP_WORKER, [&s, i, &meeting](WPARAM op, LPARAM result) {
                    s.results.emplace_back(int(op), int(result));
                    meeting.ended[i] = true;
                    s.side->Session().OnWorkerResult(int(op), int(result));
                });
                CConnection& connection = s.side->Connection();
                connection.PacketLog().SetSink(&logs[i]);
                connection.SetBaudRate(9600);
                const long long hostBytes = connection.SerialLink().BytesWritten();
                ASSERT_TRUE(connection.Start(s.app.GetConnectionMode()));
                settled[i] = testsupport::SerialLinkSettled(devices[i], connection, s.side->Session().GetMessageQueue(),
                                                            hostBytes);
            });
        }
        for (SideThread& t : threads)
            ASSERT_TRUE(t.Wait());
        ASSERT_TRUE(settled[0] && settled[1]) << "a side did not start";
        // Virtual time goes on only while both links have settled.
        clock.PaceBy([&] { return settled[0]() && settled[1](); });
        struct StopPacing {
            testsupport::PacedClock& clock;
            ~StopPacing() { clock.PaceBy(nullptr); }
        } stopPacing{clock};

        // Both identify their cameras (their first downloads run by themselves meanwhile).
        for (int i = 0; i < kSides; ++i)
            threads[i].Post([&, i](Side& s) {
                ASSERT_TRUE(devices[i].WaitUntil([&] { return s.side->Connection().IsConnected(); }));
                CDeviceSession& session = s.side->Session();
                ASSERT_TRUE(session.Connect());
                ASSERT_TRUE(s.PumpUntil([&] { return !session.IsWorkerBusy(); }));
                // The offline configuration is made for the connected camera, as the main dialog
                // makes it before a download.
                session.SetOfflineDeviceType(session.GetOnlineDeviceType());
                session.SetOfflineVideoType(session.GetOnlineVideoType());
                session.SetOfflineModel(session.GetOnlineModel());
                session.SetOfflineSerial(session.GetOnlineSerial());
                session.SetOfflineFirmware(session.GetOnlineFirmware());
            });
        for (SideThread& t : threads)
            ASSERT_TRUE(t.Wait());

        // A whole download each, at the same time.
        meeting.Arm();
        bool downloaded[kSides] = {};
        for (int i = 0; i < kSides; ++i)
            threads[i].Post([&, i](Side& s) {
                downloaded[i] = s.RunOperation(CWorkerThread::kOpDownloadAll, 1);
                EXPECT_TRUE(downloaded[i]) << s.Said();
            });
        for (SideThread& t : threads)
            ASSERT_TRUE(t.Wait());
        meeting.armed = false;
        for (int i = 0; i < kSides; ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(meeting.met[i]) << "the downloads did not run at the same time";
            threads[i].Do([&, i](Side& s) {
                const CAMERA_SETTINGS_STRUCT& offline = s.side->Image().CameraBlock(false);
                EXPECT_EQ(offline.VerticalPhase, kHeldPhase[i]);
                EXPECT_EQ(offline.Synchronization, kHeldSync[i]);
            });
        }

        // A whole upload each, at the same time, of values the other side does not upload.
        for (int i = 0; i < kSides; ++i)
            threads[i].Do([&, i](Side& s) { s.side->Image().CameraBlock(false).VerticalPhase = kUploadedPhase[i]; });
        meeting.Arm();
        bool uploaded[kSides] = {};
        for (int i = 0; i < kSides; ++i)
            threads[i].Post([&, i](Side& s) {
                uploaded[i] = s.RunOperation(CWorkerThread::kOpUploadAll, 1);
                EXPECT_TRUE(uploaded[i]) << s.Said();
            });
        for (SideThread& t : threads)
            ASSERT_TRUE(t.Wait());
        meeting.armed = false;
        for (int i = 0; i < kSides; ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(meeting.met[i]) << "the uploads did not run at the same time";
            // Each camera saw its own side's writes only.
            EXPECT_EQ(WrittenValues(devices[i], kCameraGroup, kVerticalPhase), std::vector<int>{kUploadedPhase[i]});
            EXPECT_EQ(devices[i].RegisterWord(kCameraGroup, kVerticalPhase), kUploadedPhase[i]);
        }

        // Side 1 writes the vertical phase once more; then side 0's camera refuses its own write
        // of it late. The refusal is side 0's to report, whoever wrote the register last.
        ASSERT_TRUE(threads[1].Do([&](Side& s) {
            EXPECT_TRUE(CCameraSteps(s.side->Image()).UploadCameraVerticalPhase(kUploadedPhase[1]));
            s.Pump();
            s.app.ClearStatusLines();
        }));
        ASSERT_TRUE(threads[0].Do([&](Side& s) {
            s.app.ClearStatusLines();
            devices[0].SendEvent(kCameraGroup, {0x01, 0xA1, 0x6F, 0x00, 0x20});
            CMessageQueue& queue = *s.side->Session().GetMessageQueue();
            ASSERT_TRUE(devices[0].WaitUntil([&] { return queue.HasEntries(CMessageQueue::KindReply); }));
            // The next request finds it.
            int value = -1;
            EXPECT_TRUE(s.side->Session().GetCameraAdapter()->ReadRegister(0x1A0, kCameraGroup, &value));
            EXPECT_TRUE(s.PumpUntil([&] { return s.SaidSomethingEndingWith("upload failed."); }));
        }));
        ASSERT_TRUE(threads[1].Do([&](Side& s) { EXPECT_FALSE(s.SaidSomethingEndingWith("upload failed.")); }));
        EXPECT_EQ(WrittenValues(devices[0], kCameraGroup, kVerticalPhase), std::vector<int>{kUploadedPhase[0]});
        EXPECT_EQ(WrittenValues(devices[1], kCameraGroup, kVerticalPhase),
                  (std::vector<int>{kUploadedPhase[1], kUploadedPhase[1]}));

        for (int i = 0; i < kSides; ++i) {
            SCOPED_TRACE(i);
            threads[i].Do([&, i](Side& s) {
                // Each link carried its own camera's bytes only: all it wrote, its camera read.
                const CVexolLink& link = s.side->Connection().SerialLink();
                EXPECT_TRUE(devices[i].WaitUntil([&] { return devices[i].BytesReceived() == link.BytesWritten(); }));
            });
            // Each packet log numbers its own side's messages from 1, without a gap the other
            // side's would leave, and holds its own side's write.
            const std::vector<std::string> lines = logs[i].Lines();
            const std::vector<int> numbers = PacketNumbers(lines);
            ASSERT_FALSE(numbers.empty());
            for (std::size_t n = 0; n < numbers.size(); ++n)
                ASSERT_EQ(numbers[n], int(n) + 1);
            char own[32], other[32];
            std::snprintf(own, sizeof own, "01 A1 02 00 %02X ", kUploadedPhase[i]);
            std::snprintf(other, sizeof other, "01 A1 02 00 %02X ", kUploadedPhase[1 - i]);
            EXPECT_TRUE(TracedSent(lines, own));
            EXPECT_FALSE(TracedSent(lines, other));
        }

        clock.PaceBy(nullptr);
        for (int i = 0; i < kSides; ++i)
            threads[i].Do([&, i](Side& s) {
                s.app.m_bShuttingDown = true;
                s.side->Connection().Stop();
                s.side->Connection().PacketLog().SetSink(nullptr);
                devices[i].Stop();
                std::lock_guard lock(buildMutex);
                s.side.reset();
            });
    }
}
