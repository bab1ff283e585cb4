/*
 * Turns one register message into eight text lines and hands them, as separate heap strings, to
 * the installed sink. Trace filters first, then numbers the message, formats it and posts line by
 * line. The whole run happens under the mutex that SetSink also takes, so a sink's methods must
 * not call back into the same log: the mutex is not recursive.
 */
#include "device-link/PacketLog.h"

#include "device-link/MessageQueue.h"
#include "device-link/SecretRegisters.h"
#include "platform/Clock.h"

namespace {

// A firmware upload writes its image in data blocks to this register of the system group; they
// come by the hundred and are traced only when asked for.
constexpr int kFirmwareGroup = 0x20;
constexpr int kFirmwareBlockRegister = 0x0180;
constexpr int kTypeWrite = 2;

const char* ServerName(int group)
{
    switch (group) {
    case 0x20: return "DEVICE";
    case 0x40: return "CAMERA";
    case 0x60: return "PTZ";
    case 0x80: return "CA";
    case 0xA0: return "IO";
    default: return nullptr;
    }
}

CString OperationName(int code)
{
    // Tested first because events span sixteen codes; 0x6F lies just below the range and stays an
    // error.
    if (code >= 0x70 && code <= 0x7F)
        return "EVENT";
    switch (code) {
    case 0x6F: return "ERROR";
    case 1: return "GET";
    case 2: return "SET";
    case 3: return "SET/GET";
    case 11: return "GET MAX";
    default: {
        CString text;
        text.Format("%s(%X)", "UNKNOWN", code);
        return text;
    }
    }
}

} // namespace

void CPacketLog::SetSink(CPacketLogSink* sink)
{
    std::lock_guard lock(m_mutex);
    m_pSink = sink;
}

std::vector<CString> FormatPacket(int packetNumber, DWORD tick, int group, const BYTE* bytes, int length, int direction)
{
    // With length forced to 0, the reads of the register and type below fall back to 0, and the
    // operation shows as UNKNOWN(0).
    if (!bytes || length < 0)
        length = 0;
    std::vector<CString> lines(8);
    lines[0].Format("Packet %d\r\n", packetNumber);
    lines[1].Format("Time: %ld\r\n", long(tick));
    lines[2] = direction ? "PC -> Device\r\n" : "Device -> PC\r\n";
    if (const char* name = ServerName(group))
        lines[3].Format("Server: %s\r\n", name);
    else
        lines[3].Format("Server: %s(%d)\r\n", "UNKNOWN", group);
    // High byte first: bytes 01 80 give 0x0180, printed as object 0x18, 00.
    const int reg = length >= 2 ? (bytes[0] << 8) | bytes[1] : 0;
    lines[4].Format("Object: 0x%02X, %02X\r\n", reg >> 4, reg & 0x0F);
    lines[5] = "Operation: " + OperationName(length >= 3 ? bytes[2] : 0) + "\r\n";
    lines[6] = "Raw Data: \r\n" + HexForLog(bytes, length, LoggableLength(group, bytes, length), true) + "\r\n";
    lines[7] = "\r\n";
    return lines;
}

void CPacketLog::Trace(const QueueEntry& entry, int direction) { Trace(entry.group, entry.bytes, entry.length, direction); }

void CPacketLog::Trace(int group, const BYTE* bytes, int length, int direction)
{
    std::lock_guard lock(m_mutex);
    if (!m_pSink || !bytes || length <= 0)
        return;
    // The length test must precede the reads of the first three bytes.
    const bool firmwareBlock = group == kFirmwareGroup && length >= 3 && bytes[2] == kTypeWrite &&
                               ((bytes[0] << 8) | bytes[1]) == kFirmwareBlockRegister;
    if (firmwareBlock && !m_pSink->TracesFirmwareBlocks())
        return;
    // Taken only after the filters, so skipped messages leave no gap in the numbering.
    const int number = m_nextPacket.fetch_add(1);
    for (const CString& line : FormatPacket(number, GetTickCount(), group, bytes, length, direction)) {
        auto* text = new CString(line);
        // A refused line is still owned here; the remaining lines are tried regardless.
        if (!m_pSink->PostLine(text, direction))
            delete text;
    }
}
