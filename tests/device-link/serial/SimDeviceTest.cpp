// The simulated device's register table: what the end-to-end tests rely on it to answer.
#include "tests/sim/SimRegisterTable.h"
#include "tests/sim/SimVexolDevice.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<BYTE>;

// The table is taken by reference because requests change it: a mode or value written by one call
// is seen by the next.
Bytes exec(sim::RegisterTable& t, int group, const Bytes& request)
{
    return t.Execute(group, request.data(), int(request.size()));
}

} // namespace

TEST(SimRegisterTable, AnswersReadsWritesErrorsAndModes)
{
    sim::RegisterTable t;
    std::string error;
    ASSERT_TRUE(t.LoadFamily("vantor", &error)) << error;
    EXPECT_EQ(t.DeviceType(), 2);

    struct Case
    {
        const char* name;
        int group;
        Bytes request;
        Bytes reply;
    };
    // The rows share one table and must run in this order. Register 0x200 of group 0x40 reads 5 in
    // mode 0, 7 once register 0x010 is set to 1, and 0x1234 after the write. A refusal repeats the
    // register, puts 0x6F in place of the type and adds a two-byte code, such as 2 for a read-only
    // register. An empty reply means the device stays silent.
    const Case cases[] = {
        {"hardware code", 0x20, {0x01, 0x00, 0x01}, {0x01, 0x00, 0x01, 0x02, 0x11}},
        {"serial number is a long", 0x20, {0x01, 0x30, 0x01}, {0x01, 0x30, 0x01, 0x01, 0x32, 0x43, 0x42}},
        {"unknown register", 0x20, {0x0F, 0xFF, 0x01}, {0x0F, 0xFF, 0x6F, 0x00, 0x01}},
        {"refusing register", 0x20, {0x01, 0x50, 0x01}, {0x01, 0x50, 0x6F, 0x00, 0x20}},
        {"read-only write", 0x20, {0x01, 0x00, 0x02, 0x00, 0x01}, {0x01, 0x00, 0x6F, 0x00, 0x02}},
        {"mode 0 value", 0x40, {0x02, 0x00, 0x01}, {0x02, 0x00, 0x01, 0x00, 0x05}},
        {"select mode 1", 0x40, {0x00, 0x10, 0x02, 0x00, 0x01}, {0x00, 0x10, 0x02, 0x00, 0x01}},
        {"mode 1 value", 0x40, {0x02, 0x00, 0x01}, {0x02, 0x00, 0x01, 0x00, 0x07}},
        {"other group keeps mode 0", 0x80, {0x00, 0x10, 0x01}, {0x00, 0x10, 0x01, 0x00, 0x00}},
        {"write", 0x40, {0x02, 0x00, 0x02, 0x12, 0x34}, {0x02, 0x00, 0x02, 0x12, 0x34}},
        {"read back in mode 1", 0x40, {0x02, 0x00, 0x01}, {0x02, 0x00, 0x01, 0x12, 0x34}},
        {"too short to answer", 0x20, {0x01, 0x00}, {}},
        {"event type is not a request", 0x20, {0x01, 0x00, 0x71}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(exec(t, c.group, c.request), c.reply);
    }
    // The "select mode 1" row left the group in this mode.
    EXPECT_EQ(t.Mode(0x40), 1);
}

TEST(SimRegisterTable, FilesLoadAndBadLinesAreReportedWithTheirPlace)
{
    for (const char* family : {"vantor", "zephra"}) {
        sim::RegisterTable t;
        std::string error;
        EXPECT_TRUE(t.LoadFamily(family, &error)) << error;
        EXPECT_EQ(t.Family(), family);
        // Each family must define a nonzero hardware code; vantor's is 0x0211, as the first row
        // above shows.
        EXPECT_GT(t.Word(0x20, 0x100), 0);
    }
    sim::RegisterTable t;
    std::string error;
    EXPECT_FALSE(t.LoadText("family x\n0x20 0x100 word zz\n", "bad.regs", &error));
    EXPECT_EQ(error, "bad.regs:2: bad word value 'zz'");
    EXPECT_FALSE(t.LoadFamily("no-such-family", &error));

    sim::VexolDevice device;
    EXPECT_FALSE(device.InjectFault("no-such-fault"));
    // Every name the device lists must also be accepted by InjectFault, so a fault added to the
    // list alone fails here.
    for (const std::string& name : sim::VexolDevice::FaultNames())
        EXPECT_TRUE(device.InjectFault(name, 0)) << name;
}
