/*
 * Checks how a register message becomes log text and how that text reaches a sink. FormatPacket is
 * tested directly, with the packet number and time passed in, so its lines can be compared
 * exactly. The last test goes through CPacketLog instead, which numbers the messages and posts
 * their lines to a RecordingSink. Each logged message yields eight lines, so the sink's line count
 * tells how many messages got through.
 */
#include "device-link/PacketLog.h"

#include "device-link/MessageQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct RecordingSink : CPacketLogSink
{
    bool blocks = false;
    std::vector<std::pair<CString, int>> lines;
    bool TracesFirmwareBlocks() const override { return blocks; }
    // The sink owns the line it is handed: the text is copied first, then the heap object is freed
    // here.
    bool PostLine(CString* line, int direction) override
    {
        lines.emplace_back(*line, direction);
        delete line;
        return true;
    }
};

CString Joined(const std::vector<CString>& lines)
{
    CString all;
    for (const auto& l : lines)
        all += l;
    return all;
}

TEST(PacketLog, EightLinesDecodeServerObjectOperationAndRawBytes)
{
    // The register 0x0123 is shown split: 0x123 >> 4 gives the object 0x12, and the low four bits
    // give 03. The third byte, 0x01, is the operation GET.
    const BYTE read[] = {0x01, 0x23, 0x01};
    const std::vector<CString> lines = FormatPacket(1, 123456, 0x40, read, 3, kTraceSent);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], CString("Packet 1\r\n"));
    EXPECT_EQ(lines[1], CString("Time: 123456\r\n"));
    EXPECT_EQ(lines[2], CString("PC -> Device\r\n"));
    EXPECT_EQ(lines[3], CString("Server: CAMERA\r\n"));
    EXPECT_EQ(lines[4], CString("Object: 0x12, 03\r\n"));
    EXPECT_EQ(lines[5], CString("Operation: GET\r\n"));
    // The heading and the bytes share one entry despite the line break between them, which keeps
    // the count at eight.
    EXPECT_EQ(lines[6], CString("Raw Data: \r\n01 23 01 \r\n"));
    EXPECT_EQ(lines[7], CString("\r\n"));
}

TEST(PacketLog, ServersAndOperationsByTheirCodes)
{
    struct Case
    {
        int group;
        BYTE type;
        const char* server;
        const char* operation;
    };
    // Unknown codes stay visible in the text, a group in decimal (0x30 is 48) and an operation in
    // hex (8A).
    const Case cases[] = {
        {0x20, 0x6F, "Server: DEVICE\r\n", "Operation: ERROR\r\n"},
        {0x60, 0x71, "Server: PTZ\r\n", "Operation: EVENT\r\n"},
        {0x80, 0x7F, "Server: CA\r\n", "Operation: EVENT\r\n"},
        {0xA0, 0x02, "Server: IO\r\n", "Operation: SET\r\n"},
        {0x30, 0x03, "Server: UNKNOWN(48)\r\n", "Operation: SET/GET\r\n"},
        {0x20, 0x0B, "Server: DEVICE\r\n", "Operation: GET MAX\r\n"},
        {0x20, 0x8A, "Server: DEVICE\r\n", "Operation: UNKNOWN(8A)\r\n"},
    };
    for (const Case& c : cases) {
        const BYTE msg[] = {0x00, 0x10, c.type, 0x00, 0x05};
        const auto lines = FormatPacket(7, 0, c.group, msg, 5, kTraceReceived);
        EXPECT_EQ(lines[2], CString("Device -> PC\r\n"));
        EXPECT_EQ(lines[3], CString(c.server));
        EXPECT_EQ(lines[5], CString(c.operation));
    }
}

TEST(PacketLog, TheDomePasswordNeverShowsInClear)
{
    const BYTE write[] = {0x01, 0x60, 0x02, 0x47, 0x11};
    // Packet number 3 and time 0 keep the digits 47 out of the other lines, so finding them
    // anywhere would mean the value leaked.
    const CString text = Joined(FormatPacket(3, 0, 0x20, write, 5, kTraceSent));
    EXPECT_NE(text.Find("01 60 02 ** ** "), -1) << text;
    EXPECT_EQ(text.Find("47"), -1);
    // The same register of another group is no password.
    EXPECT_NE(Joined(FormatPacket(3, 0, 0x40, write, 5, kTraceSent)).Find("01 60 02 47 11 "), -1);
}

TEST(PacketLog, TracingNumbersEveryMessageOfBothDirectionsAndSkipsFirmwareBlocksUnlessAsked)
{
    const BYTE msg[] = {0x00, 0x10, 0x01};
    CPacketLog log;
    log.Trace(0x20, msg, 3, kTraceSent); // no sink: nothing happens, no number is taken
    RecordingSink sink;
    log.SetSink(&sink);
    // This entry and the plain call after it use different overloads of Trace, which must draw on
    // the same numbering.
    QueueEntry entry;
    entry.group = 0x20;
    entry.bytes = const_cast<BYTE*>(msg);
    entry.length = 3;
    log.Trace(entry, kTraceSent);
    log.Trace(0x20, msg, 3, kTraceReceived);
    ASSERT_EQ(sink.lines.size(), 16u);
    // Mid(7) skips "Packet " and atoi stops at the line end. The second number is checked relative
    // to the first, so the test does not depend on where counting starts.
    const int first = std::atoi(sink.lines[0].first.Mid(7));
    CString second;
    second.Format("Packet %d\r\n", first + 1);
    EXPECT_GT(first, 0);
    EXPECT_EQ(sink.lines[8].first, second);
    EXPECT_EQ(sink.lines[0].second, kTraceSent);
    EXPECT_EQ(sink.lines[8].second, kTraceReceived);

    // Only a write (0x02) to register 0x180 of group 0x20 counts as a firmware block. The read of
    // that register and the same bytes sent to group 0x40 are both logged, 2 x 8 = 16 lines; with
    // blocks switched on, the write adds 8 more.
    const BYTE block[] = {0x01, 0x80, 0x02, 0xAA, 0xBB};
    const BYTE otherFirmwareRequest[] = {0x01, 0x80, 0x01};
    sink.lines.clear();
    log.Trace(0x20, block, 5, kTraceSent);
    EXPECT_TRUE(sink.lines.empty());
    log.Trace(0x20, otherFirmwareRequest, 3, kTraceSent);
    log.Trace(0x40, block, 5, kTraceSent);
    EXPECT_EQ(sink.lines.size(), 16u);
    sink.blocks = true;
    log.Trace(0x20, block, 5, kTraceSent);
    EXPECT_EQ(sink.lines.size(), 24u);
    // The sink is declared after the log and so is destroyed first; detaching it leaves the log no
    // dangling pointer.
    log.SetSink(nullptr);
}

} // namespace
