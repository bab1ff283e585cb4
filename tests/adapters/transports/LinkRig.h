// One simulated serial device (RS-232 point to point, or an RS-485 multipoint bus) behind the real
// transport thread, message queue and adapter, on virtual time paced by the line: the rig of the
// end-to-end tests of late, lost and refused replies.
#pragma once

#include "adapters/AppAdapter.h"
#include "device-link/Connection.h"
#include "device-link/MessageQueue.h"
#include "device-link/VexolLink.h"
#include "device-link/ZentaThreadMultipoint.h"
#include "device-link/ZentaThreadRS232.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "platform/SerialDevice.h"
#include "tests/sim/SimMultipointDevice.h"
#include "tests/sim/SimVexolDevice.h"
#include "tests/support/TestServices.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WatchedLine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

namespace linkrig {


inline int g_mainWindow;
inline DWORD g_appThread;
inline DWORD lookupWindowThread(void* hwnd) { return hwnd == &g_mainWindow ? g_appThread : 0; }
inline LRESULT dispatchNothing(const MSG&) { return 0; }

using testsupport::WatchedLine;

// Virtual time that waits for the line: a sleep of any thread but the transport's first waits (in
// real time) until the line has settled, then moves the time on and, once the time has reached
// the end of the transport's wait on the line, wakes the transport, which looks at the new time
// before the line counts as settled again (before that end the transport has nothing of its own
// to do, and is left waiting). The line settles, as a rule, the moment the transport comes back
// to wait on it, so the wait wakes then; the device's side of it is looked at again every 100 us.
// Once settled, nothing is left for another thread to do before the time moves on, so the time
// moves on at once: a sleep that gave the processor away there (even a yield) would, on a loaded
// machine, wait behind every busy process for each of the thousands of polls the tests play
// through.
class LinePacedClock : public platform::TestClock
{
public:
    LinePacedClock() : platform::TestClock(1000, 200) {}

    void PaceBy(std::function<bool()> settled, WatchedLine* line)
    {
        std::lock_guard lock(m_mutex);
        m_settled = settled ? std::make_shared<std::function<bool()>>(std::move(settled)) : nullptr;
        m_line = line;
    }

    void SleepFor(DWORD ms) override
    {
        std::shared_ptr<std::function<bool()>> settled;
        WatchedLine* line = nullptr;
        {
            std::lock_guard lock(m_mutex);
            settled = m_settled;
            line = m_line;
        }
        // The transport's own pauses are part of what the line does.
        if (!settled || (line && line->IsTransportThread())) {
            platform::TestClock::SleepFor(ms);
            if (settled)
                platform::NotifyListeners();
            return;
        }
        unsigned long long waits = 0;
        testsupport::WaitFor(
            [&] {
                if (line)
                    waits = line->Waits();
                return (*settled)();
            },
            testsupport::kThreadWaitMs,
            [&] {
                if (line)
                    line->AwaitWaitAfter(waits, std::chrono::microseconds(100));
                else
                    std::this_thread::sleep_for(std::chrono::microseconds(100));
            });
        Advance(ms);
        if (!line || line->DueBy(TickCount()))
            platform::NotifyListeners();
    }

private:
    std::mutex m_mutex;
    std::shared_ptr<std::function<bool()>> m_settled;
    WatchedLine* m_line = nullptr;
};

// A line has settled when the device has handled every byte the host wrote and is idle (what it
// owes, an XON or a reply, comes only with the clock), the host has read every byte the device
// wrote, no request waits for the transport, and the transport waits on the line with nothing of
// its own due by now: only the clock can make anything further happen. Device: the simulated bus
// device (RS-485 multipoint) or the point-to-point one (RS-232).
template <class Device>
std::function<bool()> LineSettled(const Device& device, const CVexolLink& link, WatchedLine& line,
                                  const CMessageQueue& queue, platform::Clock& clock)
{
    return [&device, &link, &line, &queue, &clock] {
        const long long hostWrote = link.BytesWritten();
        const bool deviceDone = device.BytesReceived() >= hostWrote && device.Idle();
        const long long deviceWrote = device.BytesSent();
        return deviceDone && line.BytesTaken() >= deviceWrote && queue.IsEmpty(CMessageQueue::KindRequest) &&
               line.WaitingWithNothingDueAt(clock.TickCount());
    };
}

// The link of a transport on a watched line to the simulated device (line: set to the watched
// line). A reopening (a reconnection) loses no byte unaccounted: the host's are read first, the
// device's unread ones count as taken.
template <class Device>
std::unique_ptr<CVexolLink> WatchedLink(Device& device, WatchedLine*& line, std::atomic<int>* opens = nullptr)
{
    auto watched = std::make_unique<WatchedLine>(platform::CreateSerialDevice(), opens);
    line = watched.get();
    auto link = std::make_unique<CVexolLink>(std::move(watched));
    line->DeliveredBy([&device, host = link.get()] { return device.BytesReceived() >= host->BytesWritten(); });
    line->SentBy([&device](const std::function<void()>& open) { return device.SentWhile(open); });
    return link;
}

enum class Link { Rs232, Rs485 };

inline void PrintTo(Link link, std::ostream* out) { *out << (link == Link::Rs232 ? "RS-232" : "RS-485 multipoint"); }

inline std::string linkName(const ::testing::TestParamInfo<Link>& info)
{
    return info.param == Link::Rs232 ? "Rs232" : "Rs485Multipoint";
}

constexpr BYTE kBusAddress = 0x85;
// A plain word register and the camera's ID text of the simulated device.
constexpr int kWordGroup = 0x40;
constexpr int kWordReg = 0x0310;
constexpr int kTextGroup = 0x20;
constexpr int kTextReg = 0x0150;
constexpr int kRefusal = 0x0021;

// One device on one link, fresh for each test.
class LinkRig : public ::testing::Test
{
protected:
    virtual Link WhichLink() const = 0;
    bool Multipoint() const { return WhichLink() == Link::Rs485; }

    void SetUp() override
    {
        g_appThread = app.m_nThreadID;
        SetWindowMessageHooks(lookupWindowThread, dispatchNothing);
        platform::WriteProfileInt("Init", "Logging", 0);
        app.m_hMainWnd = &g_mainWindow;
        app.SetConnectionMode(Multipoint() ? IConnectionSettings::kModeMultipoint : IConnectionSettings::kModeSerial);
        app.SetMultipointAddress(kBusAddress);

        std::string error;
        ASSERT_TRUE(Multipoint() ? bus.Start("vantor", &error) : point.Start("vantor", &error)) << error;
        withRegisters([](sim::RegisterTable& t) { t.Set(kTextGroup, kTextReg, sim::RegisterValue::FromText("CAM 0")); });
        app.SetComPort(Multipoint() ? bus.PortName() : point.PortName());
        connection.SetBaudRate(Multipoint() ? 57600 : 9600);

        link = Multipoint() ? WatchedLink(bus, line, &opens) : WatchedLink(point, line, &opens);
        CVimcoCommThread* thread = nullptr;
        if (Multipoint())
            thread = new CZentaThreadMultipoint(app.Services(), &queue, *link);
        else
            thread = new CZentaThreadRS232(app.Services(), &queue, *link);
        ASSERT_TRUE(connection.Start(std::unique_ptr<CVimcoCommThread>(thread), app.GetConnectionMode()));
        ASSERT_TRUE(testsupport::WaitFor([&] { return connection.IsConnected(); })) << "the device did not connect";

        clock.PaceBy(Multipoint() ? LineSettled(bus, *link, *line, queue, clock) : LineSettled(point, *link, *line, queue, clock),
                     line);
    }

    void TearDown() override
    {
        clock.PaceBy(nullptr, nullptr);
        app.m_bShuttingDown = true;
        connection.Stop();
        bus.Stop();
        point.Stop();
        SetWindowMessageHooks(nullptr, nullptr);
    }

    void withRegisters(const std::function<void(sim::RegisterTable&)>& fn)
    {
        if (Multipoint())
            bus.WithRegisters(fn);
        else
            point.WithRegisters(fn);
    }
    bool Inject(const std::string& fault, int value = 1)
    {
        return Multipoint() ? bus.InjectFault(fault, value) : point.InjectFault(fault, value);
    }
    int HeldWord() { return Multipoint() ? bus.RegisterWord(kWordGroup, kWordReg) : point.RegisterWord(kWordGroup, kWordReg); }
    std::string HeldText(int group, int reg)
    {
        std::string text;
        withRegisters([&](sim::RegisterTable& t) {
            sim::RegisterValue v;
            if (t.Get(group, reg, v))
                text = CString::FromUtf16BE(v.data.data(), int(v.data.size())).str();
        });
        return text;
    }
    // Reads of a register the device executed so far.
    int ReadsExecuted(int group, int reg)
    {
        int n = 0;
        auto count = [&](int g, const std::vector<BYTE>& message) {
            if (g == group && message.size() >= 3 && ((message[0] << 8) | message[1]) == reg && message[2] == 0x01)
                ++n;
        };
        if (Multipoint()) {
            for (const auto& r : bus.Executed())
                count(r.group, r.message);
        } else {
            for (const auto& r : point.Executed())
                count(r.group, r.message);
        }
        return n;
    }
    // The line idles this long (virtual time): whatever the device still owes comes meanwhile.
    void Idle(DWORD ms)
    {
        for (DWORD waited = 0; waited < ms; waited += 100)
            Sleep(100);
    }
    int ReadWord()
    {
        int value = -1;
        EXPECT_TRUE(adapter.ReadRegister(kWordReg, kWordGroup, &value));
        return value;
    }

    // Opens the link back after the transport closed it, and waits (on the program's clock: the
    // device may repeat a frame the reopening lost, the transport its sync) until the device is
    // heard again.
    void Reconnect()
    {
        const int before = opens.load();
        connection.RequestReconnect();
        DWORD waited = 0;
        for (; !(opens.load() > before && connection.IsConnected()) && waited < kReconnectLimitMs; waited += 10)
            Sleep(10);
        ASSERT_LT(waited, kReconnectLimitMs) << "the link did not come back";
    }
    // Far longer than a sync that is repeated until the device answers may take.
    static constexpr DWORD kReconnectLimitMs = 30000;

    LinePacedClock clock;
    platform::ScopedClock scope{clock};
    std::atomic<int> opens{0};
    testsupport::CTestServices app;
    CMessageQueue queue{app.Services()};
    CConnection connection{app.Services(), &queue};
    CAppAdapter adapter{&queue};
    sim::VexolDevice point;
    sim::MultipointDevice bus{kBusAddress};
    WatchedLine* line = nullptr;
    std::unique_ptr<CVexolLink> link;
};

} // namespace linkrig
