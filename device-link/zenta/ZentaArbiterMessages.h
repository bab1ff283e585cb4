// The messages between the arbiter clients and the arbiter server: codes, lengths and byte layouts.
// Builders and the parser are pure; the parser takes a message only at its exact length and with
// every field in range, so what it accepts rebuilds to the same bytes.
#pragma once

#include "platform/Types.h"

enum : BYTE {
    ARB_QUERY = 0x01,
    ARB_QUERY_R = 0x02,
    ARBITER_HANDOVER = 0x04,
    LINES_INFORM = 0x08,
    LINES_PERMIT = 0x09,
    SEEK_CLIENT = 0x0C,
    CLIENT_LOGON = 0x0D,
    CLIENT_POLL = 0x10,
    CLIENT_POLL_R = 0x11,
    CONN_OPEN = 0x14,
    CONN_OPEN_R = 0x15,
    CONN_OPEN_ACK = 0x16,
    CMD_CONN_OPEN_ERROR = 0x17,
    CONN_CLOSE_REQ = 0x18,
    CONN_CLOSE = 0x19,
    CONN_INFORM = 0x1C,
    NOREG_INFORM = 0x1D,
    DLC_REQUEST = 0x20,
    DLC_ADJUST = 0x21,
    DLC_AJUST_R = 0x22,
    DLC_ADJUST_ERROR = 0x23,
    DLC_RELEASE = 0x24,
    DLC_INFORM = 0x28,
};

// The capability byte this system sends: it may take the arbiter role, priority 1.
constexpr BYTE ZAM_CAPABILITY = 0x81;
constexpr int ZAM_MAX_LENGTH = 9;

// One message, its fields named by what they mean; a layout uses only its own.
struct ZArbMessage
{
    BYTE code = 0;
    BYTE node = 0;        // ARBITER_HANDOVER, LINES_INFORM, CLIENT_POLL(_R): a node address
    bool noSeek = false;  // ARBITER_HANDOVER
    WORD mask = 0;        // LINES_INFORM, LINES_PERMIT
    BYTE capability = 0;  // ARB_QUERY_R, CLIENT_LOGON
    BYTE videoSystem = 0; // SEEK_CLIENT: 1 PAL, 0 NTSC
    BYTE seek1 = 0;       // CLIENT_LOGON: bytes 1 and 2 of the SEEK_CLIENT answered
    BYTE seek2 = 0;
    // SEEK_CLIENT: server and sought node; connection messages: server-side and client-side
    // node; DLC messages: node A and node B.
    BYTE nodeHigh = 0;
    BYTE nodeLow = 0;
    WORD address = 0;     // connection messages; NOREG_INFORM: first address
    WORD lastAddress = 0; // NOREG_INFORM
    BYTE connection = 0;  // connection messages (6 bits)
    bool shared = false;
    bool serverEnd = false;
    BYTE mode = 0;        // DLC mode 0 one-way, 1 half-duplex, 2 full-duplex
    BYTE defaultA = 0;    // DLC_REQUEST: the default connection; DLC_ADJUST family: of node A
    BYTE defaultB = 0;
    BYTE lineCount = 0;   // DLC_REQUEST
    WORD maskAB = 0;
    WORD maskBA = 0;
    BYTE answering = 0;   // DLC_AJUST_R, DLC_ADJUST_ERROR: the answering node

    bool operator==(const ZArbMessage&) const = default;
};

// The length of a message code, 0 for an unknown code.
int ZAM_Length(BYTE code);
// Writes the message (at most ZAM_MAX_LENGTH bytes); its length, or 0 when a field is out of range
// or the code unknown.
int ZAM_Build(const ZArbMessage& message, BYTE* out);
// Reads a message of exactly length bytes; false (and *message untouched) for an unknown code, a
// wrong length or a field out of range.
bool ZAM_Parse(const BYTE* in, int length, ZArbMessage* message);
