#pragma once

#include "app/ZentaQVApp.h"
#include "app/shell/QVDlg.h"
#include "device-link/VimcoCommThread.h"
#include "pages-zrv/richview/KLTRichView.h"
#include "session/DeviceSession.h"
#include "tests/sim/SimVexolDevice.h"
#include "tests/support/PumpMessages.h"
#include "tests/support/PumpUntil.h"

#include <gtest/gtest.h>

#include <string>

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

// The status log's text as its markup holds it.
inline std::string StatusLogText(CQVDlg& dlg)
{
    return dlg.StatusLog()->View().Formatter().GetMarkup().c_str();
}

// The program's RS-232 transport started against the simulated camera at 9600 baud and connected.
inline void ConnectSimulatedCamera(CZentaQVApp& app, sim::VexolDevice& device)
{
    std::string error;
    ASSERT_TRUE(device.Start("fixedcam", &error)) << error;
    app.SetConnectionMode(CZentaQVApp::kModeSerial);
    app.SetComPort(device.PortName());
    app.SetBaudRate(9600);
    app.StartTransport();
    ASSERT_TRUE(device.WaitUntil([&] { return app.m_pTransport && app.m_pTransport->IsConnected(); }));
}

// What the connection started (identification, the first read of the settings on a timer) has
// ended: the buttons are not updated while the worker is busy, and a download started later would
// find another device's offline configuration. The status log keeps only its latest lines, so the
// download's own may have pushed the connection's out.
inline bool WaitForConnectionSettled(CQVDlg& dlg, CDeviceSession& session)
{
    return PumpUntil([] { PumpMessages(); },
                     [&] {
                         const std::string log = StatusLogText(dlg);
                         return (log.find("Device is connected.") != std::string::npos ||
                                 log.find(" is downloaded.") != std::string::npos) &&
                                !session.IsWorkerBusy();
                     },
                     20000);
}

} // namespace testsupport
