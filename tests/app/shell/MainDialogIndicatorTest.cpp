// The main dialog's indicators: the connection picture follows the link, and a camera's own alarm
// and motion reports reach the alarm and motion indicators through the event sinks the main
// dialog installs (and removes again when it goes).
#include "adapters/CameraAdapter.h"
#include "app/ZentaQVApp.h"
#include "app/shell/QVDlg.h"
#include "adapters/RegisterMessage.h"
#include "device-link/MessageQueue.h"
#include "session/DeviceSession.h"
#include "tests/support/PumpMessages.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {
void pump() { testsupport::PumpMessages(20); }
} // namespace

TEST(MainDialogIndicators, ConnectionPictureAndTheCamerasAlarmAndMotionReports)
{
    CZentaQVApp app;
    CDeviceSession session{app.Services()};
    app.m_pDeviceSession = &session;
    session.SetConnectionState(2);
    auto* dlg = new CQVDlg();
    ASSERT_TRUE(dlg->Create(IDD_MAIN_DIALOG, nullptr));
    pump();
    EXPECT_EQ(dlg->ConnectionPicture(), 171) << "no device";
    EXPECT_EQ(dlg->AlarmPicture(), 280u);
    EXPECT_EQ(dlg->MotionPicture(), 285u);

    session.SetConnectionState(1);
    dlg->RefreshConnectionIndicator();
    EXPECT_EQ(dlg->ConnectionPicture(), 170) << "device connected";

    CCameraAdapter* camera = session.GetCameraAdapter();
    ASSERT_NE(camera, nullptr);
    // A link is up (the adapters take no event without one).
    session.GetMessageQueue()->SetLinkProbe([] { return true; });
    const BYTE alarm[5] = {0x01, 0x00, 0, 0x00, 0x01};
    camera->OnDeviceMessage(alarm, RegisterGroup::Alarm, 5);
    EXPECT_EQ(dlg->AlarmPicture(), 279u);
    const BYTE motion[5] = {0x02, 0x10, 0, 0x00, 0x01};
    camera->OnDeviceMessage(motion, RegisterGroup::Motion, 5);
    EXPECT_EQ(dlg->MotionPicture(), 284u);

    // Disconnected: both indicators go off with the button rules.
    session.SetConnectionState(2);
    dlg->UpdateButtons();
    EXPECT_EQ(dlg->AlarmPicture(), 280u);
    EXPECT_EQ(dlg->MotionPicture(), 285u);

    dlg->DestroyWindow();
    delete dlg;
    pump();
    // The adapters have their defaults again: a report after the dialog is gone touches nothing.
    camera->OnDeviceMessage(alarm, RegisterGroup::Alarm, 5);
}
