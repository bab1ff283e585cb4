// The interface box over USB and the interface layer, against the simulated box.
#include "ZentaRig.h"

#include <gtest/gtest.h>

#include <vector>

using zenta_test::Node;

namespace {

// Takes ints so that a test can list register values without casts. Each value is converted to
// BYTE and so keeps only its low 8 bits.
std::vector<BYTE> Packet(std::initializer_list<int> bytes)
{
    return std::vector<BYTE>(bytes.begin(), bytes.end());
}

class BoxTest : public ::testing::Test
{
protected:
    BoxTest() : node(&cable) {}
    void SetUp() override
    {
        ASSERT_EQ(ZI_OpenBox(node.z), Z_OK);
        // Drops whatever opening the box sent, so the packet counts in the tests start from zero.
        node.box.packets.clear();
    }
    // Register writes reach the simulated box with the next poll, so tests write first, then call
    // this and look at the packets. A failed ASSERT here ends only this helper; the test itself
    // runs on.
    void Poll()
    {
        BYTE fresh = 0;
        ASSERT_EQ(ZI_PollField(node.z, &fresh), Z_OK);
        EXPECT_EQ(fresh, 1);
    }
    // Declared before node, which keeps to the order the constructor needs: node is built with the
    // cable's address and is destroyed before the cable.
    sim::VideoCable cable;
    Node node;
};

} // namespace

TEST_F(BoxTest, SendDataOfOneFieldGoesInPacketsOfAtMost28Registers)
{
    BYTE values[32];
    for (int i = 0; i < 32; ++i)
        values[i] = static_cast<BYTE>(i);
    ZI_WriteRegisters(node.z, ZI_INTERFACE_ID, 8, values, 32);
    Poll();
    ASSERT_EQ(node.box.packets.size(), 2u);
    EXPECT_EQ(node.box.packets[0].size(), 30u);
    // The first byte counts what follows it: one byte for the first register and 28 values make
    // 29, so the whole packet has 30 bytes.
    EXPECT_EQ(node.box.packets[0][0], 29);
    EXPECT_EQ(node.box.packets[0][1], 8);
    // The remaining 4 values start at register 8 + 28 = 36; with the register byte that gives a
    // count of 5.
    EXPECT_EQ(node.box.packets[1], Packet({5, 36, 28, 29, 30, 31}));
}

TEST_F(BoxTest, LineMasksAloneGoInOneSixBytePacket)
{
    BYTE masks[4] = {0x00, 0xC0, 0x00, 0x20};
    ZI_WriteRegisters(node.z, ZI_INTERFACE_ID, 4, masks, 4);
    Poll();
    ASSERT_EQ(node.box.packets.size(), 1u);
    EXPECT_EQ(node.box.packets[0], Packet({0x05, 0x04, 0x00, 0xC0, 0x00, 0x20}));
    // Registers 4 and 5 hold the send mask, low byte first: 0x00, 0xC0 is 0xC000.
    EXPECT_EQ(node.box.SendMask(), 0xC000);
}

TEST_F(BoxTest, UnchangedConfigurationRegistersAreNotSentAgain)
{
    const BYTE config[7] = {0x6E, 0x7E, 0x8D, 0x14, 0x0C, 0x4A, 0x60};
    ZI_WriteRegisters(node.z, ZI_INTERFACE_ID, 78, config, 7);
    Poll();
    ASSERT_EQ(node.box.packets.size(), 1u);
    EXPECT_EQ(node.box.packets[0][1], 78);
    node.box.packets.clear();
    ZI_WriteRegisters(node.z, ZI_INTERFACE_ID, 78, config, 7);
    Poll();
    EXPECT_TRUE(node.box.packets.empty());
    // Control registers are sent whenever written, changed or not.
    const BYTE control[4] = {0x93, 0xC3, 0x08, 0x0A};
    ZI_WriteRegisters(node.z, ZI_INTERFACE_ID, 0, control, 4);
    // Register 80 gets 0x8D, the value it already has from the block written at 78, so it must add
    // no packet to the one for the control registers.
    ZI_WriteRegisters(node.z, ZI_INTERFACE_ID, 80, config + 2, 1);
    Poll();
    ASSERT_EQ(node.box.packets.size(), 1u);
    EXPECT_EQ(node.box.packets[0], Packet({0x05, 0x00, 0x93, 0xC3, 0x08, 0x0A}));
}

// A read must lie wholly in 40..45 or in 46..77, a write wholly in 0..84. For example, 32
// registers from 46 end at 77 and pass, while 33 would reach 78. Reading 3 from 44 is refused
// because it crosses from the first block into the second, though both can be read.
TEST_F(BoxTest, RegisterAccessStaysInsideItsBlock)
{
    struct Case
    {
        bool write;
        int first, count;
        BYTE expected;
    } cases[] = {
        {false, 39, 1, 0}, {false, 78, 1, 0}, {false, 46, 32, 1}, {false, 46, 33, 0},
        {false, 77, 2, 0}, {false, 43, 2, 1}, {false, 44, 3, 0},  {false, 40, 6, 1},
        {true, 0, 85, 1},  {true, 80, 5, 1},  {true, 80, 6, 0},   {true, 84, 2, 0},
    };
    // Larger than the longest accepted access, 85 registers.
    BYTE buffer[100] = {};
    for (const Case& c : cases) {
        BYTE r = c.write ? ZI_WriteRegisters(node.z, ZI_INTERFACE_ID, static_cast<BYTE>(c.first), buffer, c.count)
                         : ZI_ReadRegisters(node.z, ZI_INTERFACE_ID, static_cast<BYTE>(c.first), buffer, c.count);
        EXPECT_EQ(r, c.expected) << (c.write ? "write " : "read ") << c.first << " count " << c.count;
    }
}

TEST_F(BoxTest, FailedReadsKeepTheSnapshotsOfTheLastField)
{
    // Field 1: the arbiter line carries E8 01 02 03 into receive slot 0.
    BYTE control[8] = {0x93, 0xC3, 0x08, 0x0A, 0x00, 0x80, 0x00, 0x80}; // PAL, arbiter line
    ZI_WriteRegisters(node.z, ZI_INTERFACE_ID, 0, control, 8);
    Poll();
    const BYTE line[4] = {0xE8, 0x01, 0x02, 0x03};
    cable.Inject(0x8000, line);
    Poll();
    BYTE data[4], flags[2];
    ASSERT_EQ(ZI_ReadRegisters(node.z, 0, 46, data, 4), 1);
    EXPECT_EQ(data[0], 0xE8);

    node.box.failStatusReads = 1;
    // Starts at 1, so the 0 expected below proves that the failed poll cleared it.
    BYTE fresh = 1;
    EXPECT_EQ(ZI_PollField(node.z, &fresh), Z_ERROR);
    EXPECT_EQ(fresh, 0);
    ZI_ReadRegisters(node.z, 0, 43, flags, 2);
    EXPECT_EQ(flags[0], 0x80) << "status snapshot kept";

    // The status read works again here and only the data read fails. Status and data are thus kept
    // separately, and after such a poll they belong to different fields: the flags say slot 0 is
    // empty while its registers still hold the old line.
    node.box.failDataReads = 1;
    EXPECT_EQ(ZI_PollField(node.z, &fresh), Z_ERROR);
    ZI_ReadRegisters(node.z, 0, 43, flags, 2);
    EXPECT_EQ(flags[0], 0x00) << "status of the new field taken";
    ZI_ReadRegisters(node.z, 0, 46, data, 4);
    EXPECT_EQ(data[0], 0xE8) << "data of the previous field kept";
}

// The six lowest lines are 0x003F, so of the two lines in mask 0x0060 only 0x0040 gets through. It
// is the higher bit and therefore slot 0, with its data in registers 8..11; 0x0020 is slot 1 and
// never appears on the cable.
TEST_F(BoxTest, NtscLosesTheSixLowestLinesAndOwnLinesLoopBack)
{
    cable.SetPal(false);
    // NTSC, lines 0x0040 and 0x0020 sent and received.
    const BYTE control[8] = {0x92, 0xC3, 0x08, 0x0A, 0x60, 0x00, 0x60, 0x00};
    const BYTE slots[8] = {0xE8, 1, 2, 3, 0xE8, 4, 5, 6};
    ZI_WriteRegisters(node.z, ZI_INTERFACE_ID, 0, control, 8);
    ZI_WriteRegisters(node.z, ZI_INTERFACE_ID, 8, slots, 8);
    Poll();
    ASSERT_EQ(cable.History().size(), 1u);
    EXPECT_EQ(cable.History()[0].line, 0x0040);
    BYTE flags[2], data[4];
    ZI_ReadRegisters(node.z, 0, 43, flags, 2);
    EXPECT_EQ(flags[0], 0x80) << "slot 0 (line 0x0040) full";
    EXPECT_EQ(flags[1], 0x7F) << "slot 1 (line 0x0020) empty";
    ZI_ReadRegisters(node.z, 0, 46, data, 4);
    EXPECT_EQ(data[3], 3);
    // Nothing was written since the last poll, so nothing goes out and nothing loops back into
    // slot 0.
    Poll();
    ZI_ReadRegisters(node.z, 0, 43, flags, 2);
    EXPECT_EQ(flags[0], 0x00) << "a slot is sent once per write";
}

// Uses no fixture, because BoxTest requires that opening succeeds.
TEST(BoxOpen, NoBoxGivesAClearMessage)
{
    sim::VideoCable cable;
    Node node(&cable);
    node.box.present = false;
    EXPECT_EQ(ZI_OpenBox(node.z), Z_ERROR);
    EXPECT_NE(node.z.box.openError.find("No interface box found"), std::string::npos);
    EXPECT_EQ(ZI_Init(node.z), Z_ERROR);
    BYTE fresh = 1;
    EXPECT_EQ(ZI_PollField(node.z, &fresh), Z_ERROR) << "a poll without a box fails at once";

    node.box.present = true;
    node.box.accessDenied = true;
    EXPECT_EQ(ZI_OpenBox(node.z), Z_ERROR);
    EXPECT_NE(node.z.box.openError.find("udev"), std::string::npos);
}

// Runs against the real USB library instead of the simulated box, so the result depends on the
// machine; with a box attached the test is skipped.
TEST(BoxOpen, LibusbWithoutABoxFailsAtOnceWithAMessage)
{
    auto device = platform::MakeLibusbDevice();
    const platform::UsbId ids[] = {{0x12C6, 0x0000}, {0x04B4, 0x5500}};
    CString error;
    if (device->Open(ids, 2, &error))
        GTEST_SKIP() << "an interface box is plugged in";
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_FALSE(device->IsOpen());
    BYTE buffer[8];
    int done = 0;
    EXPECT_FALSE(device->BulkRead(ZI_EP_STATUS_IN, buffer, 8, 1000, &done));
}

// ---- Interface layer ------------------------------------------------------------------------

class InterfaceTest : public ::testing::Test
{
protected:
    InterfaceTest() : node(&cable) {}
    void SetUp() override { ASSERT_EQ(ZA_Init(node.z), Z_OK); }
    sim::VideoCable cable;
    Node node;
};

TEST_F(InterfaceTest, AllSixteenLinesWantedGiveEightSentAndFourReceived)
{
    ZD_CloseChannel(node.z, 0);
    ZI_Calculate_TxRxLines(node.z, 0xFFFF);
    EXPECT_EQ(ZI_GetSendLines(node.z), 0xFF00);
    EXPECT_EQ(ZI_GetReceiveLines(node.z), 0x00F0);
    // With the arbiter channel open its line stays in both masks.
    ZD_ResetChannels(node.z, 1);
    ZI_Calculate_TxRxLines(node.z, 0xFFFF);
    EXPECT_EQ(ZI_GetSendLines(node.z), 0xFF00);
    EXPECT_EQ(ZI_GetReceiveLines(node.z), 0x80F0);
    node.Field();
    EXPECT_EQ(node.box.SendMask(), 0xFF00);
    EXPECT_EQ(node.box.ReceiveMask(), 0x80F0);
}

TEST_F(InterfaceTest, NtscWishConsidersOnlyTheTenUpperLines)
{
    ZA_SetVideoSystem(node.z, ZA_NTSC);
    ZD_CloseChannel(node.z, 0);
    ZI_SetWantedLines(node.z, 0xFFFF);
    EXPECT_EQ(ZI_GetSendLines(node.z), 0xFF00);
    // Eight of the ten lines in 0xFFC0 go to sending, which leaves two to receive instead of the
    // four of PAL.
    EXPECT_EQ(ZI_GetReceiveLines(node.z), 0x00C0);
}

TEST_F(InterfaceTest, MoreThanEightLinesOneWayAreRefused)
{
    // 0xFF80 has nine bits set. The refused call leaves the mask as it was, with the arbiter line
    // alone.
    EXPECT_EQ(SetSendLines(node.z, 0xFF80), Z_ERROR);
    EXPECT_EQ(ZI_GetSendLines(node.z), 0x8000);
    EXPECT_EQ(SetReceiveLines(node.z, 0x01FF), Z_ERROR);
    EXPECT_EQ(ZI_GetReceiveLines(node.z), 0x8000);
    // Channels that together ask for more than 8 send lines get the first 8.
    ZD_OpenChannel(node.z, ZDChannelConfig{0x7F80, 0, ZD_TYPE_UNACK}, 1);
    ZD_OpenChannel(node.z, ZDChannelConfig{0x0040, 0, ZD_TYPE_UNACK}, 2);
    // The arbiter line, the eight lines of 0x7F80 and 0x0040 make ten. Counting from the highest
    // bit, 0x0080 and 0x0040 are the two left out.
    ZI_Calculate_TxRxLines(node.z, 0xFFFF);
    EXPECT_NE(node.printed.find("NumTx too big"), std::string::npos);
    EXPECT_EQ(ZI_GetSendLines(node.z), 0xFF00) << "the arbiter line and the next seven";
}

// The highest bit set in a mask is slot 0, the next one slot 1, and each slot has four registers.
// Send slots start at register 8 and receive slots at 46, so slot 1 is at 8 + 4 = 12 and 46 + 4 =
// 50. Sending and receiving are numbered separately.
TEST_F(InterfaceTest, LinesMapToSlotsInOrderOfFallingBit)
{
    ZD_OpenChannel(node.z, ZDChannelConfig{0x4000, 0x2000, ZD_TYPE_UNACK}, 1);
    EXPECT_EQ(ZI_GetSendLines(node.z), 0xC000);
    EXPECT_EQ(ZI_GetReceiveLines(node.z), 0xA000);
    node.box.packets.clear();
    const BYTE line[4] = {1, 2, 3, 4};
    EXPECT_EQ(ZI_Write(node.z, 0x4000, line), Z_OK);
    EXPECT_EQ(ZI_Write(node.z, 0x2000, line), Z_ERROR) << "not a send line";
    BYTE fresh;
    ZI_PollField(node.z, &fresh);
    bool found = false;
    // Searches all packets, since the poll may send other registers too. A line's packet has 6
    // bytes: count, first register and the four line bytes.
    for (const auto& p : node.box.packets)
        found = found || (p.size() == 6 && p[1] == 12 && p[2] == 1 && p[5] == 4);
    EXPECT_TRUE(found) << "line 0x4000 is send slot 1, registers 12..15";
    // Line 0x2000 is receive slot 1 (after the arbiter line): registers 50..53.
    const BYTE in[4] = {0xE8, 9, 8, 7};
    cable.Inject(0x2000, in);
    ZI_PollField(node.z, &fresh);
    BYTE got[4];
    ASSERT_EQ(ZI_ReadRegisters(node.z, 0, 50, got, 4), 1);
    EXPECT_EQ(got[1], 9);
}
