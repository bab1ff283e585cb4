// The main dialog's Debug button with a camera on the serial line: shown only when the profile
// asks for it and a device is connected; a click runs the debug window modally (the main dialog
// disabled and marked as having a sub-dialog open), and a request typed there reaches the device.
#include "app/VexolDebugWindow.h"
#include "device-link/Connection.h"
#include "app/ZentaQVApp.h"
#include "app/shell/QVDlg.h"
#include "app/AppServicesAccess.h"
#include "device-link/VimcoCommThread.h"
#include "pages-zrv/richview/KLTRichView.h"
#include "platform/Profile.h"
#include "session/DeviceSession.h"
#include "session/DeviceSide.h"
#include "tests/app/shell/MainDialogWindow.h"
#include "tests/app/shell/run/DialogDriver.h"
#include "tests/binding/fixed_steps/SerialCameraRig.h"
#include "tests/support/ConnectedIdentity.h"
#include "tests/support/DeviceSideRig.h"
#include "tests/support/ModelDatabase.h"
#include "tests/support/PumpUntil.h"
#include "tests/support/PumpMessages.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <string>

#include <gtest/gtest.h>

namespace {

constexpr int kDebugButton = 2530, kSend = 2530, kClose = 1286;

void pump() { testsupport::PumpMessages(); }

void click(HWND button)
{
    QWidget* w = GetWindowWidget(button);
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

class DebugButton : public ::testing::Test, protected testsupport::SimulatedCameraRig
{
protected:
    void SetUp() override
    {
        Prepare();
        session.SetDatabasePath(testsupport::WriteModelDatabase(dir, rig::kModels));
        testsupport::ConnectSimulatedCamera(app, device, session, clock);
    }
    void Open()
    {
        testsupport::OpenMainDialog(dlg, 0);
        ASSERT_TRUE(testsupport::WaitForConnectionSettled(*dlg, session));
        pump();
        testsupport::SetConnectedIdentity(session, 2, "KRM0495");
        dlg->UpdateButtons();
        pump();
    }
    // The buttons follow the profile and the connection once the worker is idle (a page shown
    // may start a read of its own): updated until the Debug button is shown and enabled.
    bool DebugButtonReady()
    {
        return testsupport::PumpUntil(pump, [&] {
            dlg->UpdateButtons();
            const HWND button = ::GetDlgItem(dlg->m_hWnd, kDebugButton);
            return !session.IsWorkerBusy() && ::IsWindowVisible(button) && ::IsWindowEnabled(button);
        });
    }
    void TearDown() override
    {
        platform::WriteProfileInt("Init", "VexolDebugWindow", 0);
        Close();
    }
    bool Received(int group, const std::vector<BYTE>& bytes)
    {
        for (const auto& r : device.Executed())
            if (r.group == group && r.message == bytes)
                return true;
        return false;
    }

    rig::CameraTable camera{device};
};

} // namespace

TEST_F(DebugButton, HiddenUnlessTheProfileAsksForIt)
{
    platform::WriteProfileInt("Init", "VexolDebugWindow", 0);
    Open();
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dlg->m_hWnd, kDebugButton)));
    // A connected device and the profile value: shown.
    platform::WriteProfileInt("Init", "VexolDebugWindow", 1);
    EXPECT_TRUE(DebugButtonReady());
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(dlg->m_hWnd, kDebugButton)));
}

TEST_F(DebugButton, AClickRunsTheDebugWindowModallyAndItsRequestReachesTheDevice)
{
    platform::WriteProfileInt("Init", "VexolDebugWindow", 1);
    Open();
    ASSERT_TRUE(DebugButtonReady());
    const HWND button = ::GetDlgItem(dlg->m_hWnd, kDebugButton);
    ASSERT_TRUE(::IsWindowVisible(button));

    int step = 0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(testsupport::kThreadWaitMs);
    bool modalFlag = false, mainDisabled = false, wrapped = false;
    rundriver::Driver driver([&] {
        CVexolDebugWindow* debug = rundriver::OpenDialog<CVexolDebugWindow>();
        if (!debug)
            return;
        if (std::chrono::steady_clock::now() > giveUp) { // the expectations below say what was missing
            debug->EndDialog(IDCANCEL);
            return;
        }
        if (step == 0) {
            modalFlag = dlg->m_bModalDialogOpen;
            mainDisabled = !dlg->IsWindowEnabled();
            // The window's labels and buttons are the library's controls.
            wrapped = debug->m_send.Ctrl() && debug->m_close.Ctrl() && debug->m_labels[4].Ctrl() &&
                      debug->m_labels[4].GetLabelText() == CString("Values in Hex");
            QTest::keyClicks(static_cast<QLineEdit*>(debug->m_object.Ctrl()), "1d4");
            debug->m_operation->SelectByItemData(1); // "Set"
            QTest::keyClicks(static_cast<QLineEdit*>(debug->m_data.Ctrl()), "0001");
            GetWindowOuterWidget(debug->m_hWnd)->grab().save(QStringLiteral(VIMCO_SHOT_DIR "/debug_window_over_main.png"));
            click(::GetDlgItem(debug->m_hWnd, kSend));
            step = 1;
        } else if (step == 1 && Received(0x20, {0x01, 0xD4, 0x02, 0x00, 0x01})) {
            click(::GetDlgItem(debug->m_hWnd, kClose));
            step = 2;
        }
    });
    click(button);
    // The click's modal loop may run inside the click or from the next pump.
    ASSERT_TRUE(testsupport::PumpUntil(pump, [&] { return step == 2 && !rundriver::OpenDialog<CVexolDebugWindow>(); }))
        << "step " << step;
    EXPECT_TRUE(modalFlag) << "the main dialog was not marked as having a sub-dialog open";
    EXPECT_TRUE(mainDisabled) << "the main dialog stayed enabled under the debug window";
    EXPECT_TRUE(wrapped) << "labels and buttons are not the library's wrappers";
    EXPECT_TRUE(Received(0x20, {0x01, 0xD4, 0x02, 0x00, 0x01}));
    EXPECT_FALSE(dlg->m_bModalDialogOpen);
    EXPECT_TRUE(dlg->IsWindowEnabled());
}
