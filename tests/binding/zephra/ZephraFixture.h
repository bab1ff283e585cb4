// The Zephra binding against the simulated dome: a configuration image with a fake session host
// (model table rows, views, queue flushes), the dome adapter on a message queue, and the simulated
// Zephra dome behind a queue pump. Status lines and progress requests are collected from the
// application thread's queue (the test thread).
#pragma once

#include "tests/sim/SettledQueueDevice.h"
#include "tests/support/WaitFor.h"
#include "tests/sim/ZephraDome.h"

#include "adapters/DomeAdapter.h"
#include "tests/support/TestServices.h"
#include "binding/zephra/DomeBinding.h"
#include "binding/zephra/DomeSteps.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "platform/Thread.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <thread>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ZephraHost : public CConfigImage::Host
{
public:
    bool IsWorkerBusy() override { return false; }
    bool HasConfigTable() override { return true; }
    void FindModel(bool online) override { findModel.push_back(online); }
    bool GetProductName(CString& out, bool) override
    {
        out = "Zephra Dome ";
        return true;
    }
    void SetOfflineModified(bool) override {}
    bool Reconnect(bool) override { return true; }
    bool IsOnlineView() override { return onlineView; }
    bool IsQuarnVantor(bool) override { return false; }
    bool IsRux5085Family(bool) override { return false; }
    bool IsKweEncoder(bool) override { return false; }
    bool IsMainDialogReady() override { return mainDialog; }
    bool GetOfflineVideoType(int& out) override
    {
        out = offlineVideoType;
        return true;
    }
    bool GetConfigEntry(const char* name, ConfigEntry& out) override
    {
        lookups.push_back(name);
        auto it = rows.find(name);
        if (it == rows.end())
            return false;
        out = it->second;
        return true;
    }
    void FlushQueues() override
    {
        ++flushes;
        if (queue)
            queue->FlushAll();
    }

    // A row of the model's configuration table.
    void Row(const std::string& name, LONG defaultValue, LONG state = 1)
    {
        ConfigEntry e;
        e.DefaultValue = defaultValue;
        e.State = state;
        rows[name] = e;
    }

    std::map<std::string, ConfigEntry> rows;
    std::vector<std::string> lookups;
    std::vector<bool> findModel;
    bool onlineView = false;
    bool mainDialog = false;
    int offlineVideoType = 1;
    int flushes = 0;
    CMessageQueue* queue = nullptr;
};

inline bool ZephraCaption(UINT id, CString& out)
{
    static const std::map<UINT, const char*> captions = {
        {224, "Shutter"}, {266, "Zoom Polarity"}, {300, "Tracker"}, {310, "Title"}, {311, "In Tour"},
        {314, "Title"},   {331, "Password"},      {333, "Baud Rate"}, {360, "Trigger"}, {365, "Output Period"},
        {211, "White Balance"},
    };
    auto it = captions.find(id);
    if (it == captions.end())
        return false;
    out = it->second;
    return true;
}

class ZephraFixture : public ::testing::Test
{
protected:
    ZephraFixture()
    {
        queue.SetLinkProbe([this] { return linkUp.load(); });
        host.queue = &queue;
        image = std::make_unique<CConfigImage>(nullptr, app.Services());
        image->SetHost(&host);
        image->SetAdapters(nullptr, &adapter, nullptr, nullptr, nullptr);
        image->Offline().Header.DeviceType = 1;
        image->Online().Identity.DeviceType = 1;
        RegisterZephraBinding(image->Registry());
        SetStringTableLookup(&ZephraCaption);
        app.SetStatusSink([this](const CString& line) { lines.push_back(line.str()); });
        platform::WriteProfileInt("Init", "MsgSettings", 1);
        ClearRecordedMessageDialogs();
        std::string error;
        EXPECT_TRUE(dome.Loaded(&error)) << error;
    }
    ~ZephraFixture() override
    {
        SetStringTableLookup(nullptr);
        stopPump();
    }

    // Attaches the simulated dome to the queue; it is also the test's clock from then on.
    void startPump()
    {
        pump = std::make_unique<sim::SettledQueueDevice>(queue, [this](int g, const BYTE* b, int n, std::vector<BYTE>& r) {
            return dome.Handle(g, b, n, r);
        });
        scope = std::make_unique<platform::ScopedClock>(*pump);
    }
    void stopPump()
    {
        scope.reset();
        pump.reset();
    }

    // Runs the application thread's queue: status lines and progress requests.
    void drain()
    {
        MSG msg;
        while (PeekMessage(&msg, PM_REMOVE)) {
            if (msg.message == WM_APP_PROGRESS && msg.wParam == 2)
                ++progressSteps;
            if (msg.message == WM_APP_PROGRESS)
                progress.emplace_back(int(msg.wParam), int(msg.lParam));
            app.DispatchThreadMessage(msg);
        }
    }
    // Waits (real time, at most a minute) for the simulated dome: a title is queued without awaiting
    // its reply, so it may still be on its way when the step returns.
    static bool waitFor(const std::function<bool()>& pred)
    {
        return testsupport::WaitFor(pred);
    }
    // Returns once the dome has handled every request made so far: a read's reply comes after
    // those of the requests before it, also of writes whose wait ended before their reply came.
    void barrier()
    {
        int ignored = 0;
        adapter.ReadRegister(0x002, 0x20, &ignored);
    }
    // Status lines that contain a text.
    int linesWith(const std::string& text) const
    {
        int n = 0;
        for (const std::string& l : lines)
            n += l.find(text) != std::string::npos;
        return n;
    }

    DOME_SETTINGS_STRUCT& offline() { return image->DomeBlock(false); }
    DOME_SETTINGS_STRUCT& online() { return image->DomeBlock(true); }

    // The message dialog requests made through the fixture's services.
    std::vector<MessageDialogRequest> RecordedMessageDialogs() const { return app.RecordedMessageDialogs(); }
    void ClearRecordedMessageDialogs() { app.ClearRecordedMessageDialogs(); }

    testsupport::CTestServices app;
    std::atomic<bool> linkUp{true};
    CMessageQueue queue{app.Services()};
    sim::ZephraDome dome;
    CDomeAdapter adapter{&queue};
    ZephraHost host;
    std::unique_ptr<CConfigImage> image;
    std::unique_ptr<sim::SettledQueueDevice> pump;
    std::unique_ptr<platform::ScopedClock> scope;
    std::vector<std::string> lines;
    int progressSteps = 0;
    // Every progress request as it came: its code and its value.
    std::vector<std::pair<int, int>> progress;
};
