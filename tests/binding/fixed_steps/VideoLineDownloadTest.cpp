// A fixed camera's whole configuration downloaded through the video line: the real video-line
// transport over the simulated interface box, to a simulated camera node that plays the same
// register table as the serial device. The result must be the one the RS-232 download gives.
#include "SerialCameraRig.h"
#include "device-link/Connection.h"

#include "device-link/ZentaThread.h"
#include "platform/UsbBulkDevice.h"
#include "tests/sim/FieldClock.h"
#include "tests/sim/SimInterfaceBox.h"
#include "tests/sim/SimVideoLineCamera.h"

#include <cstring>

using rig::SerialCameraRig;

TEST_F(SerialCameraRig, AFullDownloadThroughTheVideoLineEqualsTheOneOverRs232)
{
    ASSERT_TRUE(image.DownloadAll(true, false));
    const CAMERA_SETTINGS_STRUCT overSerial = image.CameraBlock(false);
    side.Connection().Stop();
    clock.PaceBy(nullptr);
    // From here the program's time is the video line's: one PAL field per 20 ms.
    // The rig's serial device thread reads the program's clock until the fixture ends, so the
    // field clock outlives the test body: a thread that took it just before the old clock is put
    // back may still be inside one of its calls.
    static sim::FieldClock fieldClock;
    platform::SetClock(&fieldClock);
    struct Restore
    {
        platform::Clock& clock;
        ~Restore() { platform::SetClock(&clock); }
    } restore{clock};

    sim::VideoCable cable;
    sim::InterfaceBox box(&cable);
    box.fieldClock = &fieldClock;
    sim::VideoLineCamera camera(cable);
    std::string error;
    ASSERT_TRUE(camera.Start("fixedcam", &error)) << error;
    platform::SetUsbDeviceFactory(box.Factory());
    app.SetConnectionMode(IConnectionSettings::kModeVideoLine);
    side.Connection().Start(app.GetConnectionMode());
    ASSERT_TRUE(device.WaitUntil([&] { return side.Connection().IsDeviceReady(2); }));

    std::memset(&image.CameraBlock(false), 0, sizeof(CAMERA_SETTINGS_STRUCT));
    lines.clear();
    EXPECT_TRUE(image.DownloadAll(true, false));
    Pump();
    EXPECT_FALSE(AnyLineContains("download failed.")) << lines.size();
    EXPECT_EQ(0, std::memcmp(&image.CameraBlock(false), &overSerial, sizeof overSerial));
    EXPECT_STREQ(image.CameraBlock(false).CameraId, overSerial.CameraId);
    EXPECT_GT(camera.Executed(), 100);

    side.Connection().Stop();
    camera.Stop();
    platform::SetUsbDeviceFactory({});
}
