// Identification of a connected device by the generic adapter, against a device simulated at the
// message queue: device type, model code, video standard, texts, boot loader, register groups.
#include "adapters/GenericAdapter.h"
#include "tests/support/TestServices.h"
#include "device-link/MessageQueue.h"
#include "platform/Clock.h"
#include "session/DeviceSession.h"
#include "tests/sim/QueueDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

// Declaration order matters here: the clock exists before scope installs it, and the services
// exist before the session built on them. The device comes last, so it is destroyed first, while
// the session that owns its message queue is still alive.
class Identification : public ::testing::Test
{
protected:
    Identification() : scope(clock) {}

    // Starts a device with the profile and returns the adapter talking to it.
    CGenericAdapter& Attach(const sim::IdentityProfile& profile)
    {
        // emplace destroys a device left from an earlier call before it builds the new one, so two
        // devices do not answer on one queue. The returned adapter belongs to the session, not to
        // the caller.
        device.emplace(*session.GetMessageQueue(), profile);
        return *session.GetGenericAdapter();
    }
    // Looks for the exact (group, register) pair in the device's request list. Call it only after
    // Attach, because the optional is dereferenced directly.
    bool AskedFor(int group, int reg)
    {
        const auto seen = device->Requests();
        return std::find(seen.begin(), seen.end(), std::make_pair(group, reg)) != seen.end();
    }
    // The boot-loader reports posted to the application thread (wParam of each).
    std::vector<WPARAM> BootReports()
    {
        // Draining empties the thread's whole message queue, so a second call returns just what
        // was posted in between. Tests also call it for that effect alone.
        std::vector<WPARAM> reports;
        MSG msg;
        while (PeekMessage(&msg, PM_REMOVE)) {
            // A status text with a nonzero wParam carries a heap CString in lParam, and whoever
            // takes the message must delete it. Other messages are dropped.
            if (msg.message == WM_APP_BOOTLOADER)
                reports.push_back(msg.wParam);
            else if (msg.message == WM_APP_STATUS_TEXT && msg.wParam)
                delete reinterpret_cast<CString*>(msg.lParam);
        }
        return reports;
    }

    platform::TestClock clock{1000, 1000};
    platform::ScopedClock scope;
    testsupport::CTestServices app;
    CDeviceSession session{app.Services()};
    std::optional<sim::QueueDevice> device;
};

sim::IdentityProfile Profile(int hardware, int product = -1, std::vector<int> groups = {2, 4})
{
    sim::IdentityProfile p;
    p.hardwareCode = std::uint16_t(hardware);
    p.hasProductCode = product >= 0;
    p.productCode = std::uint16_t(product < 0 ? 0 : product);
    p.firmware = p.hasProductCode ? 0x02010A05 : 0x0107;
    p.groups = std::move(groups);
    return p;
}

} // namespace

TEST_F(Identification, HardwareAndProductCodesGiveTypeModelVideoAndFirmware)
{
    struct Case
    {
        // The expected video value equals the lowest bit of the product code where there is one,
        // otherwise that of the hardware code. Hardware 0x1612 is even, yet product 0x1651 gives
        // 1; 0x1B11 is odd, yet 0x1B50 gives 0.
        int hardware;
        int product;
        std::vector<int> groups;
        int type;
        const char* model;
        int video;
        const char* firmware;
        bool productRead;
    };
    // The type is often the high byte of the hardware code (0x1612 gives 0x16, which is 22), but
    // 0x1D10 gives 9 and 0x0631 gives 5. The two rows with product 0x0345 differ only in group 8,
    // and that alone changes the model name.
    const Case cases[] = {
        {0x0211, -1, {2, 4}, 2, "KRM0335", 1, "1.07", false},
        {0x0210, -1, {2, 4}, 2, "KRM0335", 0, "1.07", false},
        {0x1D10, -1, {2, 4}, 9, "RUX-5085", 0, "1.07", false},
        {0x0A4F, -1, {2, 4}, 10, "RUX-5085", 1, "1.07", false},
        {0x0011, -1, {2, 4}, 1, "KRM093X", 1, "1.07", false},
        {0x0811, -1, {2, 4}, 8, "Calyx WDR KHS 498", 1, "1.07", false},
        {0x0631, -1, {2, 4}, 5, "Vantor WDR KRM0498", 1, "1.07", false},
        {0x0710, -1, {2, 4}, 0, "Unknown", 0, "1.07", false},
        {0x0212 | 0x4000, -1, {2, 4}, 0, "Unknown", 0, "1.07", false},
        {0x1612, 0x1651, {2, 4, 8}, 22, "Fenn_600_36X_EP", 1, "2.01.10.05", true},
        {0x0311, 0x0345, {2, 4, 8, 10}, 3, "DeZ_36DN", 1, "2.01.10.05", true},
        {0x0311, 0x0345, {2, 4, 10}, 3, "Tn_36DN", 1, "2.01.10.05", true},
        {0x0312, 0x051C, {2, 4}, 3, "Tn_200_FIXED_COLOR", 0, "2.01.10.05", true},
        {0x0313, 0x0338, {2, 4}, 3, "Unknown", 0, "2.01.10.05", true},
        {0x0D14, 0x0D4D, {2, 4}, 13, "Tn_Lumo", 1, "2.01.10.05", true},
        {0x0D1A, 0x0D4C, {2, 4}, 13, "Tn_Lumo_IP_H8", 0, "2.01.10.05", true},
        {0x1111, 0x1153, {2, 4}, 17, "Holm_Z41_28X_E", 1, "2.01.10.05", true},
        {0x1B11, 0x1B50, {2, 4}, 27, "Holm_Z41_Tessel_36X_E", 0, "2.01.10.05", true},
    };
    CGenericAdapter& adapter = Attach(Profile(0));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "hardware 0x" << c.hardware << " product 0x" << c.product);
        device->SetProfile(Profile(c.hardware, c.product, c.groups));
        // Clears the groups of the previous case before the device is probed. The groups found are
        // then stored, because the model name can depend on them.
        session.SetServerList(true, nullptr, 0);
        int groups[5] = {};
        int count = 0;
        ASSERT_TRUE(adapter.GetCapabilityList(groups, count));
        session.SetServerList(true, groups, count);

        // No row expects -1, so a value the adapter failed to set cannot pass.
        int type = -1;
        int video = -1;
        bool loader = false;
        ASSERT_TRUE(adapter.IdentifyDeviceType(type, video, loader));
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(video, c.video);
        EXPECT_FALSE(loader);
        session.SetOnlineDeviceType(type);

        // The old text makes the "Unknown" rows meaningful: the adapter has to write that word,
        // not leave the string alone.
        CString model = "previous";
        ASSERT_TRUE(adapter.GetModelCode(model));
        EXPECT_EQ(model, c.model);
        CString firmware;
        ASSERT_TRUE(adapter.GetFirmwareVersion(firmware));
        EXPECT_EQ(firmware, c.firmware);
        // Must come before the device is replaced, since the request list goes with it. Rows
        // without a product code expect that register not to be asked for at all.
        EXPECT_EQ(AskedFor(0x40, 0x220), c.productRead);
        // A fresh device keeps this case's requests out of the next AskedFor check. The drain
        // below then expects exactly one report, with 0 for no boot loader, and leaves the queue
        // empty for the next case.
        device.reset();
        device.emplace(*session.GetMessageQueue(), Profile(0));
        EXPECT_EQ(BootReports(), std::vector<WPARAM>{0});
    }
}

TEST_F(Identification, UnknownTarnProductCodesLeaveOrReplaceTheText)
{
    struct Case
    {
        int hardware;
        int product;
        const char* model;
    };
    // The whole hardware code decides, not just its high byte: 0x1612 keeps the old text while
    // 0x1613 replaces it. Product 0x0D4C has a name under hardware 0x0D1A in the test above but is
    // "Unknown" under 0x0D16.
    const Case cases[] = {
        {0x1612, 0x1660, "previous"},  {0x1111, 0x1154, "previous"}, {0x0D15, 0x0D50, "previous"},
        {0x0311, 0x0400, "Unknown"},   {0x0312, 0x0400, "Unknown"},  {0x0313, 0x0400, "Unknown"},
        {0x0D16, 0x0D4C, "Unknown"},   {0x1613, 0x1650, "Unknown"},
    };
    CGenericAdapter& adapter = Attach(Profile(0));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "hardware 0x" << c.hardware << " product 0x" << c.product);
        CString model = "previous";
        adapter.GetTarnModelName(c.hardware, c.product, model);
        EXPECT_EQ(model, c.model);
    }
}

TEST_F(Identification, HolmZ17AppendsTheSensorSuffixWhenTheDeviceHasOne)
{
    sim::IdentityProfile profile = sim::ProfileOf("holm-z17");
    CGenericAdapter& adapter = Attach(profile);
    CString model;
    ASSERT_TRUE(adapter.GetModelCode(model));
    EXPECT_EQ(model, "Holm_Z17_28X_E_320");

    profile.modelSuffix = "6";
    device->SetProfile(profile);
    ASSERT_TRUE(adapter.GetModelCode(model));
    EXPECT_EQ(model, "Holm_Z17_28X_E_6");

    // With an empty suffix the joining underscore must go too. The same string is reused, so this
    // also shows that the name is rebuilt and not appended to the last one.
    profile.modelSuffix.clear();
    device->SetProfile(profile);
    ASSERT_TRUE(adapter.GetModelCode(model));
    EXPECT_EQ(model, "Holm_Z17_28X_E");
}

TEST_F(Identification, LowByteZeroReportsTheBootLoader)
{
    CGenericAdapter& adapter = Attach(sim::ProfileOf("bootloader"));
    // Discards anything posted while attaching, so the last check sees the report of the
    // identification alone.
    BootReports();
    int type = 0;
    int video = 0;
    bool loader = false;
    ASSERT_TRUE(adapter.IdentifyDeviceType(type, video, loader));
    EXPECT_EQ(type, 3);
    EXPECT_TRUE(loader);
    EXPECT_EQ(BootReports(), std::vector<WPARAM>{1});
}

TEST_F(Identification, TextsOfSerialNumberMacAddressAndGroups)
{
    sim::IdentityProfile camera = Profile(0x0210);
    // The serial number is printed as a signed 32-bit value for this type, so all bits set reads
    // "-1".
    camera.serial = 0xFFFFFFFF;
    camera.groups = {2, 4, 10};
    CGenericAdapter& adapter = Attach(camera);
    session.SetOnlineDeviceType(2);
    CString text;
    ASSERT_TRUE(adapter.GetSerialNumber(text));
    EXPECT_EQ(text, "-1");
    ASSERT_TRUE(adapter.GetMacAddress(text));
    EXPECT_EQ(text, "00-1B-2C-3D-4E-5F");
    int groups[5] = {};
    int count = 0;
    ASSERT_TRUE(adapter.GetCapabilityList(groups, count));
    ASSERT_EQ(count, 3);
    // A group index becomes its address times 16: 2 gives 0x20 and 10 gives 0xA0.
    EXPECT_EQ(groups[0], 0x20);
    EXPECT_EQ(groups[1], 0x40);
    EXPECT_EQ(groups[2], 0xA0);

    // A device that answers every index gives five groups, no more.
    camera.groups = {2, 4, 6, 8, 10, 12, 14};
    device->SetProfile(camera);
    ASSERT_TRUE(adapter.GetCapabilityList(groups, count));
    EXPECT_EQ(count, 5);

    device->SetProfile(sim::ProfileOf("holm-z41"));
    // The type goes along with the profile: under type 17 the same call returns a text of 18 hex
    // digits instead of a signed number.
    session.SetOnlineDeviceType(17);
    ASSERT_TRUE(adapter.GetSerialNumber(text));
    EXPECT_EQ(text, "123456789ABCDEF001");
}

TEST(IdentificationWithoutAnswer, NoAnswerToTheHardwareCodeFailsWithoutAType)
{
    platform::TestClock clock(1000, 100);
    platform::ScopedClock scope(clock);
    testsupport::CTestServices app;
    CDeviceSession session{app.Services()};
    sim::QueueDevice device(*session.GetMessageQueue(), sim::ProfileOf("vantor"));
    device.SetSilent(true);
    CGenericAdapter& adapter = *session.GetGenericAdapter();
    // The start values 7 and "kept" are markers: a failed read must leave the caller's type and
    // model as they were.
    int type = 7;
    int video = 7;
    bool loader = false;
    EXPECT_FALSE(adapter.IdentifyDeviceType(type, video, loader));
    EXPECT_EQ(type, 7);
    EXPECT_FALSE(loader);
    CString model = "kept";
    EXPECT_FALSE(adapter.GetModelCode(model));
    EXPECT_EQ(model, "kept");
    // Two calls failed, so at least two read failures must have been counted.
    EXPECT_GE(app.ReadFailures().load(), 2);
}

TEST(ModelNameTable, LowestBitIgnoredAndUnknownCodes)
{
    struct Case
    {
        int code;
        const char* model;
    };
    // 0x0010 here and 0x0011 in the first test both give "KRM093X", because the lowest bit is
    // ignored. The next bit does count: 0x0520 is known, 0x0522 is not. The lookup is static and
    // needs neither device nor session.
    const Case cases[] = {{0x0010, "KRM093X"}, {0x0021, "KRM093X"}, {0x003B, "KRM072X"}, {0x011B, "KRM0620"},
                          {0x021D, "KRM0465"}, {0x0520, "KDQ-480"}, {0x062F, "KPX-3D15W"}, {0x0911, "Vantor WDR KRM0498"},
                          {0x0A11, "Vantor QJ+ KRM 630"}, {0x0933, "KWR-D2 - Overview"}, {0x1E11, "KJN-9095"},
                          {0x0000, "Unknown"}, {0x0522, "Unknown"}, {0xFFFF, "Unknown"}};
    for (const Case& c : cases) {
        CString model;
        CGenericAdapter::GetModelName(c.code, model);
        EXPECT_EQ(model, c.model) << std::hex << c.code;
    }
}
