// The wire format of the Vexol serial link, as pure functions: SLIP framing with two extra escapes
// for the flow-control bytes, and the point-to-point frame (control byte, address word, payload,
// CRC-8). No I/O and no state beyond the decoder object, so the link, the simulated device and
// any fuzzer share the same code.
#pragma once

#include "platform/Types.h"

#include <vector>

namespace vexol {

constexpr BYTE kEnd = 0xC0;
constexpr BYTE kEsc = 0xDB;
constexpr BYTE kEscEnd = 0xDC;
constexpr BYTE kEscEsc = 0xDD;
constexpr BYTE kEscXon = 0xDE;
constexpr BYTE kEscXoff = 0xDF;
constexpr BYTE kXon = 0x11;
constexpr BYTE kXoff = 0x13;

// One register message per frame; a frame adds control byte, address word and CRC.
constexpr int kMaxPayload = 48;
constexpr int kMaxFrame = kMaxPayload + 4;

} // namespace vexol

// Appends END, the escaped bytes and END to out.
void SlipEncode(const BYTE* bytes, int length, std::vector<BYTE>& out);

// Unescapes one frame a byte at a time. XON and XOFF are flow control wherever they appear (even
// between an escape and its follower) and are reported, never stored.
class SlipDecoder
{
public:
    enum class Event
    {
        None,     // byte consumed (stored, or a leading END)
        Xon,      // flow control: the peer may send again
        Xoff,     // flow control: the peer asks us to hold
        Frame,    // END after stored bytes: Data()/Length() hold the frame
        Overflow, // the frame grew past the limit and was discarded
    };

    explicit SlipDecoder(int maxLength = vexol::kMaxFrame);
    Event Feed(BYTE byte);
    // Starts a new frame (a completed or discarded one starts a new frame by itself).
    void Reset();
    const BYTE* Data() const { return m_data.data(); }
    int Length() const { return m_length; }
    // An escape byte was read and its follower has not come yet.
    bool InEscape() const { return m_escape; }

private:
    Event Store(BYTE byte);
    std::vector<BYTE> m_data;
    int m_length = 0;
    bool m_escape = false;
    bool m_done = false;
};

BYTE VexolCrc8(const BYTE* bytes, int length);
// 1, 2, 3, 1 ...; 0 stands for "no sequence number" and is followed by 1.
BYTE VexolNextSeq(BYTE n);

// A received point-to-point frame.
struct VexolFrame
{
    bool ackOnly = false;
    BYTE control = 0;
    BYTE seq = 0;    // sender's sequence number (bits 1-0), 0 = not numbered
    BYTE ackSeq = 0; // sequence number acknowledged (bits 3-2), 0 = none
    WORD address = 0;
    int group = 0; // address word with its low 4 bits cleared
    BYTE payload[vexol::kMaxPayload] = {};
    int payloadLength = 0;
};

enum class VexolFrameError
{
    None,
    TooShort,  // fewer than 2 bytes
    TooLong,   // more than a control byte, address word, 48 payload bytes and CRC
    BadCrc,    // the last byte is not the CRC-8 of the others
    Truncated, // a data frame that ends inside its address word
};

const char* VexolFrameErrorText(VexolFrameError error);

// Checks and splits one unescaped frame. A 2-byte frame without a sequence number is an
// acknowledgement; anything else must hold at least the control byte, the address word and CRC.
VexolFrameError DecodeVexolFrame(const BYTE* bytes, int length, VexolFrame& frame);

// Builds a data frame into out (room for vexol::kMaxFrame bytes); returns its length, or -1 when
// the payload does not fit.
int BuildVexolDataFrame(BYTE seq, BYTE ackSeq, WORD address, const BYTE* payload, int length, BYTE* out);
// Builds an acknowledgement-only frame (2 bytes) into out; returns 2.
int BuildVexolAckFrame(BYTE ackSeq, BYTE* out);

// ---- RS-485 multipoint frames -------------------------------------------------------------------
// The host addresses one device on the bus and polls it. Host to device: a data frame (the device
// address with bit 7 cleared, the address word, one register message, CRC-8) or a poll frame (the
// address byte as stored, CRC-8). Device to host: a short answer (1 or 2 bytes: received, nothing
// to deliver) or a data frame of the same layout as the host's.
namespace vexol {
// The shortest register message a frame may carry: register word and type or status byte.
constexpr int kMinMessage = 3;
} // namespace vexol

struct MultipointFrame
{
    bool shortAnswer = false; // 1 or 2 bytes: a poll (host to device) or a short answer
    bool hasAddress = false;  // the frame carries an address byte (not a 1-byte short answer)
    BYTE address = 0;         // byte 0 as sent
    WORD addressWord = 0;
    int group = 0;            // address word with its low 4 bits cleared
    BYTE payload[vexol::kMaxPayload] = {};
    int payloadLength = 0;
};

enum class MultipointFrameError
{
    None,
    TooShort,     // empty
    TooLong,      // more than address, address word, 48 message bytes and CRC
    BadCrc,       // the last byte is not the CRC-8 of the others
    NoPayload,    // 3 bytes: neither a short answer nor a frame with a message
    ShortMessage, // a data frame whose message is shorter than a register message's header
};

const char* MultipointFrameErrorText(MultipointFrameError error);

// Checks and splits one unescaped multipoint frame (either direction).
MultipointFrameError DecodeMultipointFrame(const BYTE* bytes, int length, MultipointFrame& frame);
// Builds a data frame to the device at address; returns its length, or -1 when the message does
// not fit (out needs room for vexol::kMaxFrame bytes).
int BuildMultipointDataFrame(BYTE address, WORD addressWord, const BYTE* payload, int length, BYTE* out);
// Builds a poll frame (2 bytes) or, from a device, a short answer; returns 2.
int BuildMultipointPollFrame(BYTE address, BYTE* out);
// Whether byte 0 of a frame names the device at address (bit 7 marks polls and is not compared).
inline bool MultipointAddressMatches(BYTE frameAddress, BYTE deviceAddress)
{
    return (frameAddress & 0x7F) == (deviceAddress & 0x7F);
}
