/*
 * Converts arbiter messages between their raw bytes and ZArbMessage, in both directions.
 * ZAM_Length is the common base: ZAM_Build takes the number of bytes from it and ZAM_Parse refuses
 * any other length, so a new code needs an entry there as well as a layout in both functions. The
 * two layouts must mirror each other, with words sent high byte first and node pairs packed into
 * one byte. Both functions check before they deliver: a refused message leaves the output
 * untouched. Nothing is remembered between calls.
 */
#include "ZentaArbiterMessages.h"

namespace {

BYTE Hi(WORD w)
{
    return static_cast<BYTE>(w >> 8);
}

BYTE Lo(WORD w)
{
    return static_cast<BYTE>(w & 0xFF);
}

// Reverses Hi and Lo: bytes 0x12, 0x34 give 0x1234.
WORD Word(const BYTE* p)
{
    return static_cast<WORD>((p[0] << 8) | p[1]);
}

bool IsConnectionCode(BYTE code)
{
    return code == CONN_OPEN || code == CONN_OPEN_R || code == CONN_OPEN_ACK ||
           code == CMD_CONN_OPEN_ERROR || code == CONN_CLOSE_REQ || code == CONN_CLOSE ||
           code == CONN_INFORM;
}

// DLC_INFORM belongs here although it is one byte shorter, because bytes 1 to 7 are laid out alike
// in all four.
bool IsAdjustCode(BYTE code)
{
    return code == DLC_ADJUST || code == DLC_AJUST_R || code == DLC_ADJUST_ERROR ||
           code == DLC_INFORM;
}

} // namespace

// Returns 0 for an unknown code, which both ZAM_Build and ZAM_Parse treat as a refusal.
int ZAM_Length(BYTE code)
{
    switch (code) {
    case ARB_QUERY: return 1;
    case ARB_QUERY_R: return 3;
    case ARBITER_HANDOVER: return 4;
    case LINES_INFORM: return 4;
    case LINES_PERMIT: return 4;
    case SEEK_CLIENT: return 3;
    case CLIENT_LOGON: return 4;
    case CLIENT_POLL: return 2;
    case CLIENT_POLL_R: return 2;
    case NOREG_INFORM: return 6;
    case DLC_REQUEST: return 4;
    case DLC_ADJUST: return 9;
    case DLC_AJUST_R: return 9;
    case DLC_ADJUST_ERROR: return 9;
    case DLC_RELEASE: return 2;
    case DLC_INFORM: return 8;
    default: return IsConnectionCode(code) ? 5 : 0;
    }
}

// Returns the number of bytes written, or 0 if refused. The caller provides room for the code's
// length, at most 9 bytes.
int ZAM_Build(const ZArbMessage& m, BYTE* out)
{
    const int length = ZAM_Length(m.code);
    // The limits keep a value from spilling into its neighbour in a packed byte: nodes have 4
    // bits, connections and defaults 6. Fields the code does not use are tested too, so they must
    // also be in range.
    if (!length || m.node > 15 || m.nodeHigh > 15 || m.nodeLow > 15 || m.connection > 63 ||
        m.mode > 2 || m.defaultA > 63 || m.defaultB > 63 || m.lineCount > 7 || m.answering > 15 ||
        (m.code == SEEK_CLIENT && m.videoSystem > 1))
        return 0;
    out[0] = m.code;
    switch (m.code) {
    case ARB_QUERY:
        break;
    case ARB_QUERY_R:
        out[1] = m.capability;
        // A fixed byte; ZAM_Parse refuses a reply without it.
        out[2] = 0x88;
        break;
    case ARBITER_HANDOVER:
        // noSeek with node 5 gives 0x15.
        out[1] = static_cast<BYTE>((m.noSeek ? 0x10 : 0) | m.node);
        out[2] = out[3] = 0;
        break;
    case LINES_INFORM:
    case LINES_PERMIT:
        out[1] = Hi(m.mask);
        out[2] = Lo(m.mask);
        out[3] = m.code == LINES_INFORM ? m.node : 0;
        break;
    case SEEK_CLIENT:
        out[1] = static_cast<BYTE>((m.nodeHigh << 4) | m.nodeLow);
        out[2] = m.videoSystem;
        break;
    case CLIENT_LOGON:
        out[1] = m.seek1;
        out[2] = m.seek2;
        out[3] = m.capability;
        break;
    case CLIENT_POLL:
    case CLIENT_POLL_R:
        out[1] = m.node;
        break;
    case NOREG_INFORM:
        out[1] = static_cast<BYTE>((m.nodeHigh << 4) | m.nodeLow);
        out[2] = Hi(m.address);
        out[3] = Lo(m.address);
        out[4] = Hi(m.lastAddress);
        out[5] = Lo(m.lastAddress);
        break;
    case DLC_REQUEST:
        out[1] = static_cast<BYTE>((m.nodeHigh << 4) | m.nodeLow);
        // Mode 1 with default connection 5 gives 0x45, and 3 lines give 0x30 in the next byte.
        out[2] = static_cast<BYTE>((m.mode << 6) | m.defaultA);
        out[3] = static_cast<BYTE>(m.lineCount << 4);
        break;
    case DLC_RELEASE:
        out[1] = static_cast<BYTE>((m.nodeHigh << 4) | m.nodeLow);
        break;
    default:
        if (IsConnectionCode(m.code)) {
            out[1] = Hi(m.address);
            out[2] = Lo(m.address);
            out[3] = static_cast<BYTE>((m.nodeHigh << 4) | m.nodeLow);
            // Connection 5 gives 0x14, shared makes it 0x16, and serverEnd as well makes it 0x17.
            out[4] = static_cast<BYTE>((m.connection << 2) | (m.shared ? 2 : 0) | (m.serverEnd ? 1 : 0));
        } else if (IsAdjustCode(m.code)) {
            out[1] = static_cast<BYTE>((m.nodeHigh << 4) | m.nodeLow);
            out[2] = static_cast<BYTE>((m.mode << 6) | m.defaultA);
            out[3] = m.defaultB;
            out[4] = Hi(m.maskAB);
            out[5] = Lo(m.maskAB);
            out[6] = Hi(m.maskBA);
            out[7] = Lo(m.maskBA);
            // DLC_INFORM ends at byte 7, so writing byte 8 for it would go past its length.
            if (m.code == DLC_ADJUST)
                out[8] = 0;
            else if (m.code != DLC_INFORM)
                out[8] = m.answering;
        }
        break;
    }
    return length;
}

// A null input is refused, but message must point to a valid object.
bool ZAM_Parse(const BYTE* in, int length, ZArbMessage* message)
{
    // This bounds every index used below; a length of 0 from an unknown code can never match.
    if (!in || length < 1 || length != ZAM_Length(in[0]))
        return false;
    ZArbMessage m;
    m.code = in[0];
    switch (m.code) {
    case ARB_QUERY:
        break;
    case ARB_QUERY_R:
        if (in[2] != 0x88)
            return false;
        m.capability = in[1];
        break;
    case ARBITER_HANDOVER:
        // Bits the layout leaves unused must be 0, here the top three of byte 1 and both following
        // bytes.
        if ((in[1] & 0xE0) || in[2] || in[3])
            return false;
        m.noSeek = in[1] & 0x10;
        m.node = in[1] & 0x0F;
        break;
    case LINES_INFORM:
    case LINES_PERMIT:
        if ((m.code == LINES_INFORM && in[3] > 15) || (m.code == LINES_PERMIT && in[3]))
            return false;
        m.mask = Word(in + 1);
        m.node = m.code == LINES_INFORM ? in[3] : 0;
        break;
    case SEEK_CLIENT:
        if (in[2] > 1)
            return false;
        m.nodeHigh = in[1] >> 4;
        m.nodeLow = in[1] & 0x0F;
        m.videoSystem = in[2];
        break;
    case CLIENT_LOGON:
        m.seek1 = in[1];
        m.seek2 = in[2];
        m.capability = in[3];
        break;
    case CLIENT_POLL:
    case CLIENT_POLL_R:
        if (in[1] > 15)
            return false;
        m.node = in[1];
        break;
    case NOREG_INFORM:
        m.nodeHigh = in[1] >> 4;
        m.nodeLow = in[1] & 0x0F;
        m.address = Word(in + 2);
        m.lastAddress = Word(in + 4);
        break;
    case DLC_REQUEST:
        // The same limits as in ZAM_Build: mode 3, more than 7 lines or a filled low half of byte
        // 3 is refused.
        if ((in[2] >> 6) > 2 || (in[3] & 0x0F) || (in[3] >> 4) > 7)
            return false;
        m.nodeHigh = in[1] >> 4;
        m.nodeLow = in[1] & 0x0F;
        m.mode = in[2] >> 6;
        m.defaultA = in[2] & 0x3F;
        m.lineCount = in[3] >> 4;
        break;
    case DLC_RELEASE:
        m.nodeHigh = in[1] >> 4;
        m.nodeLow = in[1] & 0x0F;
        break;
    default:
        if (IsConnectionCode(m.code)) {
            m.address = Word(in + 1);
            m.nodeHigh = in[3] >> 4;
            m.nodeLow = in[3] & 0x0F;
            m.connection = in[4] >> 2;
            m.shared = in[4] & 2;
            m.serverEnd = in[4] & 1;
        } else {
            // Only the adjust codes get here, as unknown codes already failed the length check.
            if ((in[2] >> 6) > 2 || in[3] > 63)
                return false;
            if (m.code == DLC_ADJUST && in[8])
                return false;
            // The code is tested before in[8] is read, because a DLC_INFORM has no such byte.
            if ((m.code == DLC_AJUST_R || m.code == DLC_ADJUST_ERROR) && in[8] > 15)
                return false;
            m.nodeHigh = in[1] >> 4;
            m.nodeLow = in[1] & 0x0F;
            m.mode = in[2] >> 6;
            m.defaultA = in[2] & 0x3F;
            m.defaultB = in[3];
            m.maskAB = Word(in + 4);
            m.maskBA = Word(in + 6);
            if (m.code == DLC_AJUST_R || m.code == DLC_ADJUST_ERROR)
                m.answering = in[8];
        }
        break;
    }
    *message = m;
    return true;
}
