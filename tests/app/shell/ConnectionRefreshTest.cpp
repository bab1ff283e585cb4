// The main dialog after the device went: the offline configuration when there is one, else the
// overview and the start choice (a cancelled choice without a device asks whether to exit), nothing
// asked over another dialog; and the first download of a device identified before the main dialog
// existed, begun once the dialog is up.
#include "app/ZentaQVApp.h"
#include "device-link/Connection.h"
#include "app/shell/QVDlg.h"
#include "app/shell/ServicePackDialogs.h"
#include "app/shell/StartChoiceDlg.h"
#include "app/AppServicesAccess.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"
#include "session/DeviceSide.h"
#include "session/WorkerThread.h"
#include "tests/app/shell/run/DialogDriver.h"
#include "tests/app/shell/MainDialogWindow.h"
#include "tests/support/ConnectedIdentity.h"
#include "tests/support/DeviceSideRig.h"
#include "tests/support/PumpMessages.h"
#include "tests/support/PumpUntil.h"
#include "ui-klt/dialogs/MsgDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

void pump() { testsupport::PumpMessages(20); }

constexpr int kExitQuestion = 830;

int askedCount(UINT captionId)
{
    int n = 0;
    for (const MessageDialogRequest& r : RecordedMessageDialogs())
        n += r.captionId == captionId ? 1 : 0;
    return n;
}

class ConnectionRefresh : public ::testing::Test
{
public:
    void SetUp() override
    {
        ClearRecordedMessageDialogs();
        app.m_pDeviceSession = &session;
    }
    void TearDown() override
    {
        SetShellDialogRunner(nullptr);
        StartDialogOpen = false;
        side.Connection().SetFirmwareTransferActive(false);
        testsupport::CloseMainDialog(dlg, 20);
    }
    void Open() { testsupport::OpenMainDialog(dlg, 20); }
    // The connected camera shown online, then the link drops.
    void Disconnect()
    {
        testsupport::SetConnectedIdentity(session, 2, "KRM0495");
        session.SetOfflineDeviceType(offlineType);
        ClearRecordedMessageDialogs();
        dlg->OnConnectionChanged(0, 0);
        pump();
    }

    CZentaQVApp app;
    CDeviceSide side{testsupport::RigOptions(app)};
    CDeviceSession& session = side.Session();
    CQVDlg* dlg = nullptr;
    int offlineType = 0;
    bool reconnectDuringChoice = false;
    CMsgDlg* message = nullptr;
};

} // namespace

TEST_F(ConnectionRefresh, WithoutAnOfflineConfigurationTheRealStartChoiceRunsAndItsCancelAsksToExit)
{
    Open();
    // The start choice runs modally from inside the connection message; the user cancels it.
    bool startOpen = false, mainMarkedModal = false;
    BYTE acted = 1;
    rundriver::Driver driver([&] {
        if (auto* start = rundriver::OpenDialog<COpenFileDlg>()) {
            startOpen = StartDialogOpen;
            mainMarkedModal = dlg->m_bModalDialogOpen;
            acted = start->m_bActed;
            start->OnButtonClicked(IDCANCEL, 0);
        }
    });
    Disconnect();
    EXPECT_TRUE(startOpen) << "no start choice after the device went";
    EXPECT_TRUE(mainMarkedModal);
    EXPECT_EQ(acted, 0) << "a device that comes back closes the choice by itself";
    EXPECT_FALSE(StartDialogOpen);
    EXPECT_FALSE(dlg->m_bModalDialogOpen);
    // Cancelled with no device: the exit question, with the close box's tag.
    ASSERT_EQ(askedCount(kExitQuestion), 1);
    EXPECT_EQ(RecordedMessageDialogs().back().callerTag, 400);
    EXPECT_EQ(dlg->GetCurrentIndex(), 1) << "the overview";
    EXPECT_TRUE(dlg->IsNavigationCurrent(1017));
}

TEST_F(ConnectionRefresh, WhatTheDisconnectShowsAndAsks)
{
    struct Case
    {
        const char* what;
        int offlineType;
        std::function<void(ConnectionRefresh&)> before;
        // The start choice's answer: IDCANCEL, or IDOK after a file was loaded (a camera), or IDOK
        // as when a device came back meanwhile.
        int answer;
        bool loads;
        int startChoices, exitQuestions, page;
    };
    const Case cases[] = {
        {"an offline configuration is shown", 2, nullptr, IDCANCEL, false, 0, 0, 2},
        {"cancelled without a device", 0, nullptr, IDCANCEL, false, 1, 1, 1},
        {"a file loaded from the choice", 0, nullptr, IDOK, true, 1, 0, 2},
        {"the device came back meanwhile", 0, [](ConnectionRefresh& t) { t.reconnectDuringChoice = true; }, IDOK, false,
         1, 0, 1},
        {"a dialog of the main dialog is open", 0, [](ConnectionRefresh& t) { t.dlg->m_bModalDialogOpen = true; },
         IDCANCEL, false, 0, 0, 1},
        {"the start choice is open already", 0, [](ConnectionRefresh&) { StartDialogOpen = true; }, IDCANCEL, false, 0,
         0, 1},
        {"a message dialog is open", 0,
         [](ConnectionRefresh& t) { t.message = KLTCreateMessageDialog(t.dlg, 0, 0, 815, CString(), 0); }, IDCANCEL,
         false, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        int choices = 0;
        reconnectDuringChoice = false;
        message = nullptr;
        SetShellDialogRunner([&](CDialog& d) {
            auto* start = dynamic_cast<COpenFileDlg*>(&d);
            EXPECT_NE(start, nullptr);
            ++choices;
            if (reconnectDuringChoice)
                session.SetConnectionState(1);
            if (c.loads) {
                start->m_bActed = 1;
                session.SetOfflineDeviceType(2);
                session.SetOfflineModel("KRM0495");
                session.SetCurrentViewOnline(false);
            }
            return INT_PTR(c.answer);
        });
        offlineType = c.offlineType;
        if (c.before)
            c.before(*this);
        Disconnect();
        EXPECT_EQ(choices, c.startChoices);
        EXPECT_EQ(askedCount(kExitQuestion), c.exitQuestions);
        EXPECT_EQ(dlg->GetCurrentIndex(), c.page);
        EXPECT_FALSE(session.IsCurrentViewOnline()) << "nothing is shown online without a device";
        if (message) {
            message->EndWithResult(IDOK);
            testsupport::PumpUntil(pump, [this] { return dlg->OpenMessageDialogs() == 0; });
        }
        SetShellDialogRunner(nullptr);
        StartDialogOpen = false;
        dlg->m_bModalDialogOpen = false;
        session.SetConnectionState(2);
        session.SetOfflineDeviceType(0);
        testsupport::CloseMainDialog(dlg, 20);
    }
}

TEST_F(ConnectionRefresh, ALinkThatWasAlreadyDownOrAnUploadThatExplainsItAsksNothingTwice)
{
    Open();
    int choices = 0;
    SetShellDialogRunner([&](CDialog&) {
        ++choices;
        return INT_PTR(IDCANCEL);
    });
    // Already without a device: only the status line.
    session.SetConnectionState(2);
    dlg->OnConnectionChanged(0, 0);
    EXPECT_EQ(choices, 0);
    EXPECT_EQ(askedCount(kExitQuestion), 0);
    // A firmware upload is running: the lost link is expected; no return to offline mode is
    // announced, and the choice (which closes itself when the device comes back) still runs.
    side.Connection().SetFirmwareTransferActive(true);
    Disconnect();
    const std::string log = dlg->StatusLog()->View().Formatter().GetMarkup().c_str();
    EXPECT_EQ(log.find("Return to offline mode"), std::string::npos);
    EXPECT_EQ(choices, 1);
}

namespace {

// A device side with its worker, and every worker result recorded on its way to the session.
class PendingDownload : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearRecordedMessageDialogs();
        app.m_pDeviceSession = &session;
        app.OnThreadMessage(WM_APP_WORKER, [this](WPARAM op, LPARAM result) {
            results.push_back(int(op));
            session.OnWorkerResult(int(op), int(result));
        });
        testsupport::SetConnectedIdentity(session, 2, "KRM0495");
        session.SetCurrentViewOnline(false);
    }
    void TearDown() override
    {
        testsupport::PumpUntil(pump, [&] { return !session.IsWorkerBusy(); });
        testsupport::CloseMainDialog(dlg, 20);
    }

    CZentaQVApp app;
    CDeviceSide side{testsupport::RigOptions(app, true)};
    CDeviceSession& session = side.Session();
    CQVDlg* dlg = nullptr;
    std::vector<int> results;
};

} // namespace

TEST_F(PendingDownload, ADeviceIdentifiedBeforeTheMainDialogIsReadOnceTheDialogIsUp)
{
    for (bool pending : {true, false}) {
        SCOPED_TRACE(pending ? "identified before the main dialog" : "nothing pending");
        results.clear();
        // The connection found no main dialog and no worker to take the download: it is left
        // pending for the main dialog.
        CWorkerThread* worker = session.GetWorker();
        session.SetWorker(nullptr);
        if (pending)
            session.BeginDownload();
        session.SetWorker(worker);
        EXPECT_EQ(bool(session.Image().m_bDownloadPending), pending);

        dlg = new CQVDlg();
        ASSERT_TRUE(dlg->Create(IDD_MAIN_DIALOG, nullptr));
        dlg->ShowWindow(SW_SHOW);
        if (pending)
            ASSERT_TRUE(testsupport::PumpUntil(pump, [&] { return !results.empty() && !session.IsWorkerBusy(); }))
                << "the pending download was never begun";
        // Nothing more comes: begun once.
        testsupport::PumpUntil(pump, [] { return false; }, 400);
        EXPECT_EQ(results, pending ? std::vector<int>{CWorkerThread::kOpReload} : std::vector<int>{});
        EXPECT_FALSE(session.Image().m_bDownloadPending);
        testsupport::CloseMainDialog(dlg, 20);
    }
}
