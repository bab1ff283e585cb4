// The dome adapter against the simulated Zephra dome, through the message queue.
#pragma once

#include "tests/sim/SettledQueueDevice.h"
#include "tests/support/WaitFor.h"
#include "tests/sim/ZephraDome.h"

#include "adapters/DomeAdapter.h"
#include "tests/support/TestServices.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <memory>
#include <vector>

class RecordingDomeSink : public IDomeEventSink
{
public:
    bool MainDialogExists() override { return dialog; }
    void AddStatusLine(const CString& line) override { lines.push_back(line); }
    void ShowAlarmState(bool on) override { alarm = on; }
    void StoreAlarmState(int input, BYTE state) override { states[input] = state; }
    void StoreAlarmOutput(int value) override { output = value; }

    bool dialog = true;
    bool alarm = false;
    BYTE states[4] = {9, 9, 9, 9};
    int output = -1;
    std::vector<CString> lines;
};

class DomeFixture : public ::testing::Test
{
protected:
    DomeFixture()
    {
        queue.SetLinkProbe([this] { return linkUp.load(); });
        pump = std::make_unique<sim::SettledQueueDevice>(queue, [this](int g, const BYTE* b, int n, std::vector<BYTE>& r) {
            if (extra && extra(g, b, n, r))
                return true;
            return dome.Handle(g, b, n, r);
        });
        scope = std::make_unique<platform::ScopedClock>(*pump);
        adapter.SetEventSink(&sink);
        std::string error;
        EXPECT_TRUE(dome.Loaded(&error)) << error;
    }
    ~DomeFixture() override
    {
        scope.reset();
        pump.reset();
    }

    static std::vector<BYTE> bytes(std::initializer_list<int> list)
    {
        std::vector<BYTE> v;
        for (int b : list)
            v.push_back(BYTE(b));
        return v;
    }
    // Waits (real time, at most a minute): a request queued without awaiting its reply may still be on
    // its way when the call returns.
    bool waitFor(const std::function<bool()>& pred)
    {
        return testsupport::WaitFor(pred);
    }
    bool waitSent(std::size_t n)
    {
        return waitFor([&] { return pump->Sent().size() >= n; });
    }
    // Returns once the dome has handled every request made so far: a read's reply comes after
    // those of the writes before it, also of a write whose wait ended before its reply came. The
    // barrier's read (status register 0x002) is left out of requests().
    void barrier()
    {
        int ignored = 0;
        adapter.ReadRegister(0x002, 0x20, &ignored);
    }
    // Requests the pump carried, as (group, register, type).
    std::vector<std::tuple<int, int, int>> requests() const
    {
        std::vector<std::tuple<int, int, int>> out;
        for (const auto& m : pump->Sent())
            if (m.bytes.size() >= 3 && !(m.group == 0x20 && m.bytes[0] == 0x00 && m.bytes[1] == 0x02))
                out.emplace_back(m.group, (m.bytes[0] << 8) | m.bytes[1], m.bytes[2]);
        return out;
    }

    testsupport::CTestServices app;
    std::atomic<bool> linkUp{true};
    CMessageQueue queue{app.Services()};
    sim::ZephraDome dome;
    // Answers a request before the dome does (loader registers and such); false: the dome answers.
    std::function<bool(int, const BYTE*, int, std::vector<BYTE>&)> extra;
    // The simulated dome on the queue, and the test's clock.
    std::unique_ptr<sim::SettledQueueDevice> pump;
    std::unique_ptr<platform::ScopedClock> scope;
    CDomeAdapter adapter{&queue};
    RecordingDomeSink sink;
};
