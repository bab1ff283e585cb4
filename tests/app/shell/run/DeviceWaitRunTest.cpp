// The device wait with a camera that answers on the serial line: the dialog ends as soon as the
// link is up and the model is read, not at its next one-second tick (the ticks only count how
// long it waits without a device).
#include "app/ZentaQVApp.h"
#include "app/shell/StartupDialogs.h"
#include "session/DeviceSession.h"
#include "tests/app/shell/MainDialogWindow.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

class DeviceWait : public ::testing::Test, protected testsupport::SimulatedCameraRig
{
protected:
    void SetUp() override
    {
        Prepare();
        testsupport::ConnectSimulatedCamera(app, device, session, clock);
    }
    void TearDown() override { Close(); }
};

} // namespace

TEST_F(DeviceWait, EndsOnceTheConnectedCamerasModelIsReadBeforeItsFirstTick)
{
    ASSERT_TRUE(app.IsTransportConnected());
    CDeviceWaitDlg wait;
    QElapsedTimer shown;
    shown.start();
    EXPECT_EQ(wait.DoModal(), 0);
    // Its first tick comes a second after it opened (a coarse timer may fire 5 % early); the
    // connection was up before that.
    EXPECT_LT(shown.elapsed(), 900) << "the wait ended only at its tick";
    EXPECT_EQ(wait.Ticks(), 0);
    EXPECT_TRUE(app.IsTransportConnected());
}
