// The dome adapter against the simulated Zephra dome, through the message queue.
#pragma once

#include "tests/adapters/camera/QueuePump.h"
#include "tests/sim/ZephraDome.h"

#include "adapters/DomeAdapter.h"
#include "app/ZentaQVApp.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <functional>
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
    DomeFixture() : clock(1000, 2000), scope(clock)
    {
        queue.SetLinkProbe([this] { return linkUp.load(); });
        pump = std::make_unique<CQueuePump>(queue, [this](int g, const BYTE* b, int n, std::vector<BYTE>& r) {
            if (extra && extra(g, b, n, r))
                return true;
            return dome.Handle(g, b, n, r);
        });
        adapter.SetEventSink(&sink);
    }
    ~DomeFixture() override { pump.reset(); }

    static std::vector<BYTE> bytes(std::initializer_list<int> list)
    {
        std::vector<BYTE> v;
        for (int b : list)
            v.push_back(BYTE(b));
        return v;
    }
    // Requests the pump carried, as (group, register, type).
    std::vector<std::tuple<int, int, int>> requests() const
    {
        std::vector<std::tuple<int, int, int>> out;
        for (const WireMessage& m : pump->Sent())
            if (m.bytes.size() >= 3)
                out.emplace_back(m.group, (m.bytes[0] << 8) | m.bytes[1], m.bytes[2]);
        return out;
    }

    CZentaQVApp app;
    platform::TestClock clock;
    platform::ScopedClock scope;
    std::atomic<bool> linkUp{true};
    CMessageQueue queue;
    sim::ZephraDome dome;
    // Answers a request before the dome does (loader registers and such); false: the dome answers.
    std::function<bool(int, const BYTE*, int, std::vector<BYTE>&)> extra;
    std::unique_ptr<CQueuePump> pump;
    CDomeAdapter adapter{&queue};
    RecordingDomeSink sink;
};
