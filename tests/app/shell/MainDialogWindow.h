#pragma once

#include "app/AppServicesAccess.h"
#include "app/ZentaQVApp.h"
#include "device-link/Connection.h"
#include "app/shell/QVDlg.h"
#include "device-link/VimcoCommThread.h"
#include "pages-zrv/richview/KLTRichView.h"
#include "platform/Profile.h"
#include "session/DeviceSession.h"
#include "session/DeviceSide.h"
#include "tests/sim/SimVexolDevice.h"
#include "tests/support/DeviceSideRig.h"
#include "tests/support/PacedClock.h"
#include "tests/support/PumpMessages.h"
#include "tests/support/PumpUntil.h"

#include "platform/win/Window.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// The main dialog made and shown as the program shows it, its first messages handled.
inline void OpenMainDialog(CQVDlg*& dlg, int pumpRounds = 30)
{
    dlg = new CQVDlg();
    ASSERT_TRUE(dlg->Create(IDD_MAIN_DIALOG, nullptr));
    dlg->ShowWindow(SW_SHOW);
    PumpMessages(pumpRounds);
}

// Destroys what OpenMainDialog made (also a dialog whose window already went) and lets the
// messages its going posted run.
inline void CloseMainDialog(CQVDlg*& dlg, int pumpRounds = 30)
{
    if (dlg && dlg->m_hWnd)
        dlg->DestroyWindow();
    delete dlg;
    dlg = nullptr;
    PumpMessages(pumpRounds);
}

// Answers every dialog of kind Dialog open on the screen with result, as the user does before
// going on (the main dialog takes nothing while one is open), and waits until they are gone.
template <class Dialog>
void AnswerOpenDialogs(int result, const std::function<void()>& pump = [] { PumpMessages(); })
{
    std::vector<HWND> answered;
    auto answer = [&](QWidget* widget) {
        const HWND h = WindowFromWidget(widget);
        if (auto* dialog = dynamic_cast<Dialog*>(CWnd::FromHandlePermanent(h))) {
            dialog->EndWithResult(result);
            answered.push_back(h);
        }
    };
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        for (QWidget* client : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            answer(client);
        answer(w);
    }
    PumpUntil(pump, [&] { return std::none_of(answered.begin(), answered.end(), [](HWND h) { return ::IsWindow(h); }); });
}

// The status log's text as its markup holds it.
inline std::string StatusLogText(CQVDlg& dlg)
{
    return dlg.StatusLog()->View().Formatter().GetMarkup().c_str();
}

// The program's RS-232 transport started against the simulated camera at 9600 baud and connected.
// The program's clock (installed by the caller) is paced by the camera from the start: its link,
// keep-alive and the worker's waits go on only once the camera has answered, so a loaded machine
// cannot make the link give up and the connection drop under a test.
inline void ConnectSimulatedCamera(CZentaQVApp& app, sim::VexolDevice& device, CDeviceSession& session,
                                   PacedClock& clock)
{
    std::string error;
    ASSERT_TRUE(device.Start("fixedcam", &error)) << error;
    app.SetConnectionMode(CZentaQVApp::kModeSerial);
    app.SetComPort(device.PortName());
    session.Connection().SetBaudRate(9600);
    const long long hostBytes = session.Connection().SerialLink().BytesWritten();
    session.Connection().Start(app.GetConnectionMode());
    clock.PaceBy(SerialLinkSettled(device, session.Connection(), session.GetMessageQueue(), hostBytes));
    ASSERT_TRUE(device.WaitUntil([&] { return session.Connection().IsConnected(); }));
}

// What the connection started (identification, then the first download of the settings, which a
// timer starts after "Device is connected." is shown) has ended: the buttons are neither updated
// nor enabled while the worker is busy, and a download started later would find another device's
// offline configuration. "Device is connected." alone is not the end: between it and the
// download's timer the worker is idle too.
inline bool WaitForConnectionSettled(CQVDlg& dlg, CDeviceSession& session)
{
    return PumpUntil([] { PumpMessages(); },
                     [&] {
                         const std::string log = StatusLogText(dlg);
                         return (log.find(" is downloaded.") != std::string::npos ||
                                 log.find("download failed.") != std::string::npos) &&
                                !session.IsWorkerBusy();
                     });
}

// The program's main dialog on its own device side (transport and worker), for a simulated camera
// on virtual time that waits for it. A fixture derives from it, calls Prepare() first in its
// SetUp and Close() in its TearDown; it connects the camera and opens the dialog itself.
struct SimulatedCameraRig
{
    void Prepare()
    {
        ClearRecordedMessageDialogs();
        platform::WriteProfileInt("Init", "Logging", 0);
        app.m_pDeviceSession = &session;
    }
    // The dialog, the transport and the camera taken down, in that order.
    void Close()
    {
        if (dlg && dlg->m_hWnd)
            dlg->DestroyWindow();
        delete dlg;
        dlg = nullptr;
        clock.PaceBy(nullptr);
        app.m_bShuttingDown = true;
        side.Connection().Stop();
        device.Stop();
        PumpMessages();
    }

    // The program's waits run on virtual time that waits for the simulated camera.
    PacedClock clock;
    platform::ScopedClock scope{clock};
    QTemporaryDir dir;
    CZentaQVApp app;
    CDeviceSide side{RigOptions(app, true)};
    CDeviceSession& session = side.Session();
    sim::VexolDevice device;
    CQVDlg* dlg = nullptr;
};

} // namespace testsupport
