/*
 * Turns register messages into serial frames and back, in two layers. On the way out a Build
 * function lays out header, payload and CRC-8, and SlipEncode then escapes the result and sets END
 * on both sides. On the way in SlipDecoder gathers unescaped bytes until Feed returns Frame, and a
 * Decode function checks the length, then the CRC, before it splits the fields. The CRC therefore
 * covers the bytes as they are before escaping.
 */
#include "VexolFrame.h"

#include "device-link/Crc8.h"

#include <cstring>

void SlipEncode(const BYTE* bytes, int length, std::vector<BYTE>& out)
{
    // The leading END closes off any noise the receiver has gathered, so that it does not become
    // the start of this frame.
    out.push_back(vexol::kEnd);
    for (int i = 0; i < length; ++i) {
        switch (bytes[i]) {
        // A bare XON or XOFF in the data would be taken by Feed as flow control and lost, so 0x11
        // travels as DB DE.
        case vexol::kXon:
            out.push_back(vexol::kEsc);
            out.push_back(vexol::kEscXon);
            break;
        case vexol::kXoff:
            out.push_back(vexol::kEsc);
            out.push_back(vexol::kEscXoff);
            break;
        case vexol::kEnd:
            out.push_back(vexol::kEsc);
            out.push_back(vexol::kEscEnd);
            break;
        case vexol::kEsc:
            out.push_back(vexol::kEsc);
            out.push_back(vexol::kEscEsc);
            break;
        default:
            out.push_back(bytes[i]);
        }
    }
    out.push_back(vexol::kEnd);
}

SlipDecoder::SlipDecoder(int maxLength) : m_data(std::size_t(maxLength > 0 ? maxLength : 1)) {}

void SlipDecoder::Reset()
{
    m_length = 0;
    m_escape = false;
    m_done = false;
}

SlipDecoder::Event SlipDecoder::Store(BYTE byte)
{
    if (m_length >= int(m_data.size())) {
        // Reset leaves Length at 0 when Overflow is reported; the byte that did not fit is dropped
        // as well.
        Reset();
        m_done = true;
        return Event::Overflow;
    }
    m_data[std::size_t(m_length++)] = byte;
    return Event::None;
}

SlipDecoder::Event SlipDecoder::Feed(BYTE byte)
{
    // A finished frame stays readable only until the next byte of any kind is fed, so the caller
    // must take it first.
    if (m_done)
        Reset();
    // Tested before the escape state, which stays pending: DB 11 DC reports Xon at the second byte
    // and still stores C0 at the third.
    if (byte == vexol::kXon)
        return Event::Xon;
    if (byte == vexol::kXoff)
        return Event::Xoff;
    if (m_escape) {
        m_escape = false;
        switch (byte) {
        case vexol::kEscEnd:
            return Store(vexol::kEnd);
        case vexol::kEscEsc:
            return Store(vexol::kEsc);
        case vexol::kEscXon:
            return Store(vexol::kXon);
        case vexol::kEscXoff:
            return Store(vexol::kXoff);
        default:
            return Store(byte); // a protocol violation: the byte stands for itself (RFC 1055)
        }
    }
    if (byte == vexol::kEnd) {
        // The closing END of one frame and the opening END of the next pass here without yielding
        // an empty frame.
        if (m_length == 0)
            return Event::None;
        m_done = true;
        return Event::Frame;
    }
    if (byte == vexol::kEsc) {
        m_escape = true;
        return Event::None;
    }
    return Store(byte);
}

BYTE VexolCrc8(const BYTE* bytes, int length) { return ComputeCrc8(bytes, length, 0); }

BYTE VexolNextSeq(BYTE n) { return n >= 3 ? 1 : BYTE(n + 1); }

const char* VexolFrameErrorText(VexolFrameError error)
{
    switch (error) {
    case VexolFrameError::None:
        return "no error";
    case VexolFrameError::TooShort:
        return "frame too short";
    case VexolFrameError::TooLong:
        return "frame too long";
    case VexolFrameError::BadCrc:
        return "CRC error";
    case VexolFrameError::Truncated:
        return "data frame without address";
    }
    return "unknown error";
}

VexolFrameError DecodeVexolFrame(const BYTE* bytes, int length, VexolFrame& frame)
{
    frame = VexolFrame();
    if (!bytes || length < 2)
        return VexolFrameError::TooShort;
    if (length > vexol::kMaxFrame)
        return VexolFrameError::TooLong;
    if (VexolCrc8(bytes, length - 1) != bytes[length - 1])
        return VexolFrameError::BadCrc;
    frame.control = bytes[0];
    // A control byte of 0xF9 gives seq 1 and ackSeq 2.
    frame.seq = BYTE(bytes[0] & 0x03);
    frame.ackSeq = BYTE((bytes[0] >> 2) & 0x03);
    // Two bytes with a nonzero seq claim to be a data frame and fall through to Truncated, with
    // the control fields already filled in.
    if (length == 2 && frame.seq == 0) {
        frame.ackOnly = true;
        return VexolFrameError::None;
    }
    if (length < 4)
        return VexolFrameError::Truncated;
    frame.address = WORD((WORD(bytes[1]) << 8) | bytes[2]);
    frame.group = frame.address & 0xFFF0;
    // The length checks above keep this between 0 and 48, so the copy fits; an empty payload is
    // accepted here, unlike in a multipoint frame.
    frame.payloadLength = length - 4;
    if (frame.payloadLength > 0)
        std::memcpy(frame.payload, bytes + 3, std::size_t(frame.payloadLength));
    return VexolFrameError::None;
}

int BuildVexolDataFrame(BYTE seq, BYTE ackSeq, WORD address, const BYTE* payload, int length, BYTE* out)
{
    if (length < 0 || length > vexol::kMaxPayload || (length > 0 && !payload))
        return -1;
    out[0] = BYTE(0xF0 | ((ackSeq & 0x03) << 2) | (seq & 0x03));
    out[1] = HIBYTE(address);
    out[2] = LOBYTE(address);
    if (length > 0)
        std::memcpy(out + 3, payload, std::size_t(length));
    out[3 + length] = VexolCrc8(out, 3 + length);
    return length + 4;
}

int BuildVexolAckFrame(BYTE ackSeq, BYTE* out)
{
    // The seq bits stay 0, which is how DecodeVexolFrame tells an acknowledgement; ackSeq 3 gives
    // 0xFC.
    out[0] = BYTE(0xF0 | ((ackSeq & 0x03) << 2));
    out[1] = VexolCrc8(out, 1);
    return 2;
}

const char* MultipointFrameErrorText(MultipointFrameError error)
{
    switch (error) {
    case MultipointFrameError::None:
        return "no error";
    case MultipointFrameError::TooShort:
        return "empty frame";
    case MultipointFrameError::TooLong:
        return "frame too long";
    case MultipointFrameError::BadCrc:
        return "CRC error";
    case MultipointFrameError::NoPayload:
        return "frame without message";
    case MultipointFrameError::ShortMessage:
        return "message shorter than its header";
    }
    return "unknown error";
}

MultipointFrameError DecodeMultipointFrame(const BYTE* bytes, int length, MultipointFrame& frame)
{
    frame = MultipointFrame();
    if (!bytes || length < 1)
        return MultipointFrameError::TooShort;
    if (length > vexol::kMaxFrame)
        return MultipointFrameError::TooLong;
    if (VexolCrc8(bytes, length - 1) != bytes[length - 1])
        return MultipointFrameError::BadCrc;
    if (length <= 2) {
        frame.shortAnswer = true;
        frame.hasAddress = length == 2;
        frame.address = length == 2 ? bytes[0] : 0;
        return MultipointFrameError::None;
    }
    if (length == 3)
        return MultipointFrameError::NoPayload;
    frame.hasAddress = true;
    frame.address = bytes[0];
    frame.addressWord = WORD((WORD(bytes[1]) << 8) | bytes[2]);
    frame.group = frame.addressWord & 0xFFF0;
    frame.payloadLength = length - 4;
    // The shortest data frame accepted is thus 7 bytes. On ShortMessage payloadLength is already
    // set but payload is still zeroed.
    if (frame.payloadLength < vexol::kMinMessage)
        return MultipointFrameError::ShortMessage;
    std::memcpy(frame.payload, bytes + 3, std::size_t(frame.payloadLength));
    return MultipointFrameError::None;
}

int BuildMultipointDataFrame(BYTE address, WORD addressWord, const BYTE* payload, int length, BYTE* out)
{
    if (length < 0 || length > vexol::kMaxPayload || (length > 0 && !payload))
        return -1;
    out[0] = BYTE(address & 0x7F);
    out[1] = HIBYTE(addressWord);
    out[2] = LOBYTE(addressWord);
    if (length > 0)
        std::memcpy(out + 3, payload, std::size_t(length));
    out[3 + length] = VexolCrc8(out, 3 + length);
    return length + 4;
}

int BuildMultipointPollFrame(BYTE address, BYTE* out)
{
    // Bit 7 is kept as given, whereas a data frame clears it: 0x85 stays 0x85 here and becomes
    // 0x05 there.
    out[0] = address;
    out[1] = VexolCrc8(out, 1);
    return 2;
}
