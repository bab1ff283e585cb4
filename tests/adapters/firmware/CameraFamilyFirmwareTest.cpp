// The upload preparation that the fixed cameras and the Calyx share, against a boot loader: the
// erase, the load address three times a second apart, then block size and count. The fixed camera
// gives its loader one more second after the last address; the Calyx goes straight on.
#include "adapters/CalyxAdapter.h"
#include "adapters/CameraAdapter.h"
#include "tests/support/TestServices.h"
#include "device-link/MessageQueue.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "tests/sim/BootLoaderDevice.h"
#include "tests/sim/RegisterResponder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct PreparationCase
{
    const char* family;
    bool pauseAfterLastAddress;
    std::function<std::unique_ptr<CAppAdapter>(CMessageQueue&)> make;
};

TEST(CameraFamilyFirmware, UploadPreparationSpacesTheLoadAddresses)
{
    const PreparationCase cases[] = {
        {"fixed camera", true, [](CMessageQueue& q) { return std::make_unique<CCameraAdapter>(&q); }},
        {"Calyx", false, [](CMessageQueue& q) { return std::make_unique<CCalyxAdapter>(&q, nullptr); }},
    };
    testsupport::CTestServices app;
    // Other tests of the process leave their own load address and block size in the profile.
    platform::WriteProfileInt("Init", "FirmwareAddress", 0x8000);
    platform::WriteProfileInt("Init", "FirmwareBlock", 21);
    for (const PreparationCase& c : cases) {
        sim::SettlingClock clock;
        platform::ScopedClock scope(clock);
        CMessageQueue queue{app.Services()};
        queue.SetLinkProbe([] { return true; });
        sim::BootLoaderDevice device;
        auto pump = std::make_unique<sim::ResponderPump>(queue, device);
        clock.Attach(pump.get());
        std::unique_ptr<CAppAdapter> adapter = c.make(queue);

        const bool prepared = adapter->PrepareUpload(21, 300, 0);
        std::string sent;
        for (const sim::WireRecord& m : pump->Sent())
            sent += " " + std::to_string(m.group) + ":" + std::to_string(m.Register()) + "/" + std::to_string(m.Type());
        ASSERT_TRUE(prepared) << c.family << sent;
        std::vector<unsigned long> addressTicks;
        unsigned long sizeTick = 0;
        for (const sim::WireRecord& m : pump->Sent()) {
            if (m.group == 0x20 && m.Register() == 0x181 && m.Type() == 0x02)
                addressTicks.push_back(m.tick);
            if (m.group == 0x20 && m.Register() == 0x182)
                sizeTick = m.tick;
        }
        ASSERT_EQ(addressTicks.size(), 3u) << c.family;
        EXPECT_GE(addressTicks[1] - addressTicks[0], 1000u) << c.family;
        EXPECT_GE(addressTicks[2] - addressTicks[1], 1000u) << c.family;
        ASSERT_GE(sizeTick, addressTicks[2]) << c.family;
        if (c.pauseAfterLastAddress)
            EXPECT_GE(sizeTick - addressTicks[2], 1000u) << c.family;
        else
            EXPECT_LT(sizeTick - addressTicks[2], 1000u) << c.family;
        const sim::BootLoaderDevice::State state = device.Snapshot();
        EXPECT_EQ(state.loadAddresses, std::vector<DWORD>(3, 0x8000)) << c.family;
        EXPECT_EQ(state.blockSize, 21) << c.family;
        EXPECT_EQ(state.blockCount, 300) << c.family;
        EXPECT_EQ(adapter->GetBlockSize(), 21) << c.family;

        clock.Attach(nullptr);
        pump.reset();
        queue.SetLinkProbe(nullptr);
    }
}

} // namespace
