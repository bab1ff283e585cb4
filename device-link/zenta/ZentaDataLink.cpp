// The data link: frames of 1 to 13 video lines with a CRC-8, on eight channels; acknowledged
// channels number their frames 1..3 and repeat them until acknowledged.
#include "Zenta.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr BYTE kErrLine = 0x20, kErrBusy = 0x21, kErrCrc = 0x22, kErrBig = 0x23,
               kErrAddress = 0x24, kErrSeq = 0x25, kErrSync = 0x26, kErrGap = 0x27,
               kErrEmpty = 0x28, kErrRefused = 0x29;

constexpr BYTE kCmdIdle = 0x00, kCmdSync = 0x10, kCmdAck = 0x20, kCmdEndOfWindow = 0x30;

BYTE NextSeq(BYTE n)
{
    // Numbers run 1, 2, 3, 1. Zero is left out because it marks an unnumbered frame, which is not
    // acknowledged.
    return n >= 3 ? 1 : static_cast<BYTE>(n + 1);
}

BYTE PrevSeq(BYTE n)
{
    return n <= 1 ? 3 : static_cast<BYTE>(n - 1);
}

bool IsMa(const ZentaNode& z, int ch)
{
    return z.dl.channel[ch].type == ZD_TYPE_MA;
}

void PushHistory(ZDChannel& c, BYTE event)
{
    // The newest event goes first and the oldest falls off the end. A frame queued for sending
    // counts 0 and one received counts 1, so the sum in ZD_DataTx tells how many of the recent
    // frames came from the other side.
    std::memmove(c.history + 1, c.history, sizeof c.history - 1);
    c.history[0] = event;
}

void ResetTx(ZentaNode& z, int ch)
{
    z.dl.tx[ch] = ZDTransmitBuffer{};
    // Channel 0 is shared by all nodes and keeps a sequence number per node beside the buffer;
    // these must restart at 1 together with it.
    if (ch == 0) {
        std::fill(std::begin(z.dl.maTxSeq), std::end(z.dl.maTxSeq), 1);
        z.dl.ackCount = 0;
    }
}

void ResetRx(ZentaNode& z, int ch)
{
    z.dl.rx[ch] = ZDReceiveBuffer{};
    if (ch == 0)
        std::fill(std::begin(z.dl.maRxSeq), std::end(z.dl.maRxSeq), 1);
}

// The channel's initial window: an HD master starts with the window (and owes idle lines until
// its receiver is synchronised), a slave and an MA channel wait.
void InitialWindow(ZentaNode& z, int ch)
{
    ZDChannel& c = z.dl.channel[ch];
    c.windowTimer = 0;
    c.slotTimer = 0;
    if (c.type == ZD_TYPE_HD && c.master) {
        c.window = ZWindow::Open;
        if (!ZD_RxSyncReady(z, static_cast<BYTE>(ch)))
            z.dl.tx[ch].idleOwed = 3;
    } else {
        c.window = ZWindow::Closed;
    }
}

// Where the frame's parts lie, from its first line. false when the line count is zero.
struct FrameShape
{
    int lines = 0;
    int headerSize = 0;
    BYTE seq = 0;
    bool hasAddress = false;
    BYTE address = 0;
};

bool ShapeOf(const BYTE* d, bool ma, FrameShape* s)
{
    // The first byte holds 0xE0 for frame sync, the line count in bits 3 and 4, the sequence
    // number in bits 1 and 2 and the port flag in bit 0. 0xEA is thus a one-line frame with number
    // 1.
    s->seq = (d[0] >> 1) & 3;
    // An unnumbered frame on the shared channel carries no address byte, so every node takes it as
    // its own.
    s->hasAddress = ma && s->seq != 0;
    int pos = 1;
    if (s->hasAddress)
        s->address = d[pos++];
    int count = (d[0] >> 3) & 3;
    if (count) {
        s->lines = count;
    } else {
        // A count of 0 means a length byte follows, with the lines in the high nibble and the fill
        // bytes in bits 1 and 2: 0x52 is five lines with one fill byte. The fill counts as header;
        // a port byte does not and stays in front of the payload.
        BYTE lb = d[pos++];
        s->lines = lb >> 4;
        pos += (lb >> 1) & 3;
    }
    s->headerSize = pos;
    return s->lines != 0;
}

bool IsControlLine(const BYTE* b, bool ma)
{
    // A control line looks like a frame with a length byte and no port, so any count or port bit
    // rules it out.
    if (b[0] & 0x19)
        return false;
    BYTE next = (ma && ((b[0] >> 1) & 3)) ? b[2] : b[1];
    // The length byte must say one line and have bit 3 set, a bit ZD_LayOutFrame leaves clear;
    // that bit alone tells control lines from short data frames.
    return (next & 0x08) && (next & 0xF0) == 0x10;
}

bool WriteControl(ZentaNode& z, int ch, WORD line, const BYTE* b)
{
    ZG_TraceFrame(z, 2, 1, b, 4, static_cast<unsigned>(ch));
    return ZI_Write(z, line, b) == Z_OK;
}

void ControlLine(ZentaNode& z, int ch, BYTE seq, BYTE cmd, BYTE destination, BYTE* out)
{
    // Acknowledging 2 gives E4 1A 20 00 on a private channel, and E4 53 18 20 from node 3 to node
    // 5 on the shared one, where the address byte pushes the command one place back.
    out[0] = static_cast<BYTE>(0xE0 | (seq << 1));
    if (IsMa(z, ch)) {
        out[1] = static_cast<BYTE>((destination << 4) | ZA_Own(z));
        out[2] = 0x18;
        out[3] = cmd;
    } else {
        out[1] = 0x1A;
        out[2] = cmd;
        out[3] = 0x00;
    }
}

void ActOnControl(ZentaNode& z, int ch, const BYTE* b)
{
    const bool ma = IsMa(z, ch);
    BYTE cmd = ma ? b[3] : b[2];
    ZDChannel& c = z.dl.channel[ch];
    ZDTransmitBuffer& tx = z.dl.tx[ch];
    switch (cmd) {
    // The other side cannot yet read frames. The idle lines owed here raise its sync count; on a
    // half-duplex channel the window is then handed back too.
    case kCmdSync:
        if (c.type == ZD_TYPE_FD)
            tx.idleOwed = std::max<BYTE>(tx.idleOwed, 1);
        else if (c.type == ZD_TYPE_HD) {
            tx.idleOwed = 3;
            tx.endOfWindow = true;
        }
        break;
    case kCmdAck:
        // An acknowledgement with number 0 refers to no frame and is ignored.
        if ((b[0] >> 1) & 3)
            ZD_RxAck(z, static_cast<BYTE>(ch), b);
        break;
    case kCmdEndOfWindow:
        if (c.type == ZD_TYPE_HD) {
            c.window = ZWindow::Open;
            c.windowTimer = 0;
        }
        break;
    default:
        break;
    }
}

bool FrameInMidTransmission(const ZDTransmitBuffer& tx)
{
    // While this holds, no control line may go out: the receiver looks for them between frames
    // only and would store one as the next line of the frame.
    return tx.frameLines && tx.sent > 0 && tx.sent < tx.frameLines;
}

} // namespace

WORD ZD_VLineTime(ZentaNode& z, int k)
{
    // Durations in fields, the PAL row for 50 and the NTSC row for 60 fields a second. Index 3 is
    // 10 or 12 fields, a fifth of a second in both.
    static const WORD kPal[9] = {5, 8, 10, 13, 25, 30, 50, 100, 150};
    static const WORD kNtsc[9] = {6, 9, 12, 15, 30, 36, 60, 120, 180};
    const bool pal = ZA_IsPal(z);
    if (k < 1 || k > 9) {
        ZG_Message(z, 1, "ZD_VLineTime Time not OK %d\n", k);
        // An index outside 1 to 9 gets the value of entry 4.
        return pal ? 13 : 15;
    }
    return pal ? kPal[k - 1] : kNtsc[k - 1];
}

BYTE ZD_Crc8(const BYTE* bytes, int count)
{
    // The table is built once, at the first call: polynomial 0x25, high bit first. The sum starts
    // at 0, so the single byte 0x01 gives 0x25 and an empty range gives 0.
    static const auto kTable = [] {
        std::array<BYTE, 256> t{};
        for (int i = 0; i < 256; ++i) {
            BYTE c = static_cast<BYTE>(i);
            for (int b = 0; b < 8; ++b)
                c = static_cast<BYTE>((c & 0x80) ? (c << 1) ^ 0x25 : c << 1);
            t[i] = c;
        }
        return t;
    }();
    BYTE crc = 0;
    for (int i = 0; i < count; ++i)
        crc = kTable[crc ^ bytes[i]];
    return crc;
}

WORD ZD_TxLines(ZentaNode& z)
{
    WORD m = 0;
    for (const ZDChannel& c : z.dl.channel)
        if (c.active)
            m |= c.sendLines;
    return m;
}

WORD ZD_RxLines(ZentaNode& z)
{
    WORD m = 0;
    for (const ZDChannel& c : z.dl.channel)
        if (c.active)
            m |= c.receiveLines;
    return m;
}

void ZD_UpdateLines(ZentaNode& z)
{
    ZI_UpdateLines(z, ZD_RxLines(z), ZD_TxLines(z), ZA_InDeviceRole(z));
}

bool ZD_RxSyncReady(ZentaNode& z, BYTE ch)
{
    const ZDChannel& c = z.dl.channel[ch];
    // Three good lines are enough here although ZD_DataRx wants 4: the first line of the next
    // frame supplies the fourth.
    return !c.active || c.type == ZD_TYPE_UNACK || c.type == ZD_TYPE_MA || z.dl.rx[ch].sync >= 3;
}

int ZD_LayOutFrame(const ZDFrameRequest& r, bool ma, BYTE seq, BYTE own, BYTE* out)
{
    // Sizes are settled before anything is written to out, so a refused frame leaves it untouched.
    // Payload 10 without port or address: 11 bytes, 12 with CRC, three lines. Payload 7: 8 bytes,
    // 9 with CRC, 10 with the length byte, two fill bytes, again three lines.
    if (r.length == 0)
        return 0;
    const bool address = ma && r.numbered;
    int total = 1 + r.length + (address ? 1 : 0) + (r.hasPort ? 1 : 0);
    // Only what outgrows one line gets a CRC. Three bytes or fewer grow to at most four with
    // length byte and fill, so a one-line frame never has one, and the receiver can decide by the
    // line count.
    const bool crc = total > 4;
    if (crc)
        ++total;
    // Up to 12 bytes, the length byte and fill still end within three lines, which is therefore
    // the limit on the shared channel.
    if (ma && total > 12)
        return 0;
    bool lengthByte = false;
    int fill = 0;
    // The two-bit count in the first byte reaches three lines and has no room for a partly filled
    // one. 16 bytes need the length byte although they divide evenly: 17, plus three of fill,
    // makes five lines.
    if (total > 12 || total % 4) {
        lengthByte = true;
        ++total;
        // At most 3, which fits the two fill bits of the length byte.
        fill = (4 - total % 4) % 4;
        total += fill;
    }
    const int lines = (total + 3) / 4;
    if (lines > ZD_MAX_LINES)
        return 0;
    int pos = 0;
    out[pos++] = static_cast<BYTE>(0xE0 | (lengthByte ? 0 : lines << 3) | (seq << 1) |
                                   (r.hasPort ? 1 : 0));
    if (address)
        out[pos++] = static_cast<BYTE>((r.destination << 4) | (own & 0x0F));
    if (lengthByte) {
        out[pos++] = static_cast<BYTE>((lines << 4) | (fill << 1));
        for (int i = 0; i < fill; ++i)
            out[pos++] = 0;
    }
    if (r.hasPort)
        out[pos++] = r.port;
    std::memcpy(out + pos, r.payload, r.length);
    pos += r.length;
    if (crc) {
        // The fill was chosen so that the CRC lands on the last byte of the last line, where
        // ZD_DataRx looks for it.
        out[pos] = ZD_Crc8(out, pos);
        ++pos;
    }
    return lines;
}

BYTE ZD_PutTxFrameInBuffer(ZentaNode& z, const ZDFrameRequest& r)
{
    const int ch = r.channel & 7;
    ZDTransmitBuffer& tx = z.dl.tx[ch];
    // Each channel holds one frame: an unnumbered one until its last line is sent, a numbered one
    // until it is acknowledged. The refused mark tells ZD_FieldStep that more is waiting for this
    // window.
    if (tx.frameLines) {
        z.iface.lastError = kErrBusy;
        tx.refused = true;
        return Z_ERROR;
    }
    if (r.length == 0) {
        z.iface.lastError = kErrRefused;
        tx.refused = true;
        ZG_Print(z, 2, "Framelen is zero channel %d \n ", ch);
        return Z_ERROR;
    }
    const bool ma = IsMa(z, ch);
    BYTE seq = 0;
    // The number is read here but not advanced; ZD_RxAck does that, so a repeated frame keeps its
    // number.
    if (r.numbered)
        seq = ma ? z.dl.maTxSeq[r.destination & 15] : tx.txSeq;
    // The frame is laid out in a local buffer first, so one that does not fit leaves the transmit
    // buffer as it was.
    BYTE frame[ZD_MAX_LINES * 4] = {};
    int lines = ZD_LayOutFrame(r, ma, seq, ZA_Own(z), frame);
    if (!lines) {
        z.iface.lastError = kErrRefused;
        ZG_Print(z, 3, "ZD_TX : Payload len is not OK Channel %d %d\n ", ch, r.length);
        return Z_ERROR;
    }
    std::memcpy(tx.data, frame, sizeof frame);
    tx.port = r.port;
    tx.payloadLength = static_cast<BYTE>(std::min<int>(r.length, sizeof tx.payload));
    std::memcpy(tx.payload, r.payload, tx.payloadLength);
    tx.frameLines = lines;
    tx.sent = 0;
    tx.ackTimer = 0;
    if (z.dl.channel[ch].type == ZD_TYPE_HD)
        PushHistory(z.dl.channel[ch], 0);
    if (z.gen.debugLevel >= 4) {
        ZG_Print(z, 4, "payload len 0x%x \n ", r.length);
        ZG_Print(z, 4, "CRC %d Ext %d SADA %d stufBytes %d Line %d\n", lines > 1 ? 1 : 0,
                 (frame[0] & 0x18) ? 0 : 1, (ma && r.numbered) ? 1 : 0,
                 (frame[0] & 0x18) ? 0 : (frame[(ma && r.numbered) ? 2 : 1] >> 1) & 3, lines);
        for (int i = 0; i < lines * 4; ++i)
            ZG_Print(z, 4, "%2x ", frame[i]);
    }
    return Z_OK;
}

void ZD_PutZentaFrameInRxBuffer(ZentaNode& z, WORD line, const BYTE* b)
{
    int ch = -1;
    for (int i = 0; i < ZD_CHANNELS; ++i)
        if (z.dl.channel[i].active && (z.dl.channel[i].receiveLines & line)) {
            ch = i;
            break;
        }
    if (ch < 0) {
        z.iface.lastError = kErrLine;
        ZG_Print(z, 3, "Error ZD_PutZentaFrameInRxBuffer DLC not found (Videoline 0x%4x)\n", line);
        return;
    }
    ZDChannel& c = z.dl.channel[ch];
    ZDReceiveBuffer& rx = z.dl.rx[ch];
    const bool ma = c.type == ZD_TYPE_MA;
    // On half-duplex and shared channels both directions take turns; a line arriving while the own
    // window is open or still closing is dropped.
    if ((c.type == ZD_TYPE_HD || ma) && c.window != ZWindow::Closed) {
        z.iface.lastError = kErrLine;
        ZG_Print(z, 2, ma ? "Error ZD_PutZentaFrameInRxBuffer MA TX window is not closed %d\n"
                          : "Error ZD_PutZentaFrameInRxBuffer HD TX window is not closed %d\n",
                 ch);
        return;
    }
    const bool idle = rx.lines < 0;
    bool complete = false;
    // The header lies within the first line, so the frame's length is known as soon as that line
    // is stored.
    if (!idle) {
        FrameShape s;
        complete = ShapeOf(rx.data, ma, &s) && rx.lines >= s.lines;
    }
    bool control = false;
    // Control lines are looked for between frames only; inside a frame the same bytes may be plain
    // data.
    if (idle || complete) {
        control = IsControlLine(b, ma);
        if (control) {
            ZG_TraceFrame(z, 2, 2, b, 4, static_cast<unsigned>(ch));
            // The command is obeyed only if three good lines came before this one, as the count is
            // raised further down.
            if (rx.sync >= 3)
                ActOnControl(z, ch, b);
        }
    }
    // The count rises on control lines and on the first line of a frame, up to 4. Later lines of a
    // frame carry free data and say nothing about sync.
    if (rx.sync <= 3 && (b[0] & 0xE0) == 0xE0 && (control || idle))
        rx.sync = static_cast<BYTE>(std::min(rx.sync + 1, 4));
    if (control)
        return;
    if (idle) {
        if ((b[0] & 0xE0) != 0xE0) {
            ZG_Print(z, 2, "Error ZD_PutZentaFrameInRxBuffer FrameSync not OK\n");
            ZG_Print(z, 2, "Buffer index %d CorrectFrames %d Data[0]0x %02X)\n", ch, rx.sync, b[0]);
            // A frame that does not start with the sync bits costs the whole count: the channel
            // must gather three good lines again before a frame is accepted.
            rx.sync = 0;
            z.iface.lastError = kErrLine;
            return;
        }
        rx.lines = 0;
        rx.gap = 0;
    } else if (complete) {
        // A whole frame waits for room upstairs; a further line cannot belong to it.
        z.iface.lastError = kErrLine;
        return;
    }
    if (rx.lines < ZD_MAX_LINES) {
        // Lines are stored in order of arrival, four bytes apart; each one restarts the gap count
        // that ZD_FieldStep uses to drop unfinished frames.
        std::memcpy(rx.data + rx.lines * 4, b, 4);
        ++rx.lines;
        rx.gap = 0;
    } else {
        z.iface.lastError = kErrLine;
        ZG_Print(z, 2, "Error ZD_PutZentaFrameInRxBuffer to small (Index 0x%x)\n", ch);
    }
}

BYTE ZD_DataRx(ZentaNode& z)
{
    BYTE result = Z_OK;
    for (int ch = 0; ch < ZD_CHANNELS; ++ch) {
        ZDChannel& c = z.dl.channel[ch];
        ZDReceiveBuffer& rx = z.dl.rx[ch];
        if (c.active && rx.lines > 0) {
            const bool ma = c.type == ZD_TYPE_MA;
            BYTE error = 0;
            FrameShape s;
            // The checks run from the shape outwards: line count, completeness, sync, CRC,
            // address, then sequence number. The first failure names the error and frees the
            // buffer below.
            if (!ShapeOf(rx.data, ma, &s)) {
                error = kErrEmpty;
                ZG_Print(z, 2, "Error ZD_DataRx a zero frame len. received !?!\n");
            } else if (s.lines > ZD_MAX_LINES) {
                // Such a frame can never be completed: drop it now instead of at the gap time-out.
                error = kErrBig;
                ZG_Print(z, 1, "Error ZD_DataRx Big Frame error. Buffer %d FrameLines %d  ( 4 bytes)\n",
                         ch, s.lines);
            } else if (rx.lines < s.lines) {
                // The rest of the frame is still to come; the buffer stays for a later call.
                continue;
            } else if (rx.sync < 4) {
                error = kErrSync;
            } else if (s.lines > 1 && ZD_Crc8(rx.data, s.lines * 4 - 1) != rx.data[s.lines * 4 - 1]) {
                error = kErrCrc;
                ZG_Print(z, 1, "Error ZD_DataRx Crc error. Buffer %d crc %x <> %x\n", ch,
                         ZD_Crc8(rx.data, s.lines * 4 - 1), rx.data[s.lines * 4 - 1]);
            } else if (s.hasAddress && (s.address >> 4) != ZA_Own(z) && (s.address >> 4) != 0x0F) {
                error = kErrAddress;
                ZG_TraceFrame(z, 2, 2, rx.data, s.lines * 4, static_cast<unsigned>(ch));
            }
            // The next number is worked out here but stored only once the frame has been handed
            // up, so a frame refused for now is still the expected one when it comes again.
            BYTE nextExpected = 0;
            const BYTE source = s.address & 0x0F;
            if (!error) {
                // A good frame also passes the turn: the sender closes its half-duplex window
                // after a whole frame, and this side opens its own.
                if (c.type == ZD_TYPE_HD && c.window == ZWindow::Closed) {
                    c.window = ZWindow::Open;
                    c.windowTimer = 0;
                    if (!ZD_RxSyncReady(z, static_cast<BYTE>(ch)))
                        z.dl.tx[ch].idleOwed = 3;
                }
                if (s.seq) {
                    // A channel without acknowledgements takes unnumbered frames only.
                    if (c.type == ZD_TYPE_UNACK) {
                        error = kErrSeq;
                    } else {
                        BYTE expected = ma ? z.dl.maRxSeq[source] : rx.expected;
                        if (s.seq == expected) {
                            nextExpected = NextSeq(expected);
                        } else {
                            ZG_Print(z, 2, "Error ZD_DataRx SeqNum SeqNum %d  FrameSeqNum %d Channel %d\n",
                                     expected, s.seq, ch);
                            error = kErrSeq;
                            // A repeat means the acknowledgement was probably lost, so the last
                            // accepted number is acknowledged again and the frame dropped.
                            // Expecting 2 and getting 1 again, this answers 1.
                            ZD_TxAck(z, static_cast<BYTE>(ch), source, PrevSeq(expected));
                        }
                    }
                }
            }
            // The header may claim more bytes than the frame holds: such a frame has no payload.
            const int payloadLength = s.lines * 4 - s.headerSize - (s.lines > 1 ? 1 : 0);
            if (!error && payloadLength <= 0)
                error = kErrEmpty;
            if (!error) {
                ZG_TraceFrame(z, 2, 2, rx.data, s.lines * 4, static_cast<unsigned>(ch));
                BYTE r = ZT_DeliverFrame(z, (rx.data[0] & 1) != 0, payloadLength,
                                         rx.data + s.headerSize, static_cast<BYTE>(ch));
                if (r == Z_LATER) {
                    // On a private channel the frame stays in the buffer and is offered again at
                    // the next call, with the gap count held at 0 so that it does not time out. On
                    // the shared channel it is dropped unacknowledged to free the buffer, and the
                    // sender has to repeat it.
                    if (!ma) {
                        rx.gap = 0;
                        continue;
                    }
                    error = kErrRefused;
                } else {
                    rx.lines = -1;
                    if (c.type == ZD_TYPE_HD) {
                        PushHistory(c, 1);
                        c.frameReceived = true;
                    }
                    if (r == Z_ERROR) {
                        // The frame passed every check of the link but nobody above takes it (its
                        // socket is closed): it is dropped and counted, and still acknowledged,
                        // or the sender would repeat it and hold its buffer, and with it every
                        // other connection of the channel, for as long as the repeats go on.
                        z.iface.lastError = kErrRefused;
                        ++z.dl.undeliverable;
                    }
                    if (s.seq) {
                        // The acknowledgement is queued after delivery, as it lets the sender
                        // discard its copy.
                        ZD_TxAck(z, static_cast<BYTE>(ch), source, s.seq);
                        if (ma)
                            z.dl.maRxSeq[source] = nextExpected;
                        else
                            rx.expected = nextExpected;
                    }
                }
            }
            if (error) {
                z.iface.lastError = error;
                ZG_Print(z, 3, "Error ZD_DataRx Buffer %d  ErrorCode (Hex) %x\n", ch, error);
                rx.lines = -1;
                result = Z_ERROR;
            }
        }
        // If the turn gets lost, for instance with a damaged end-of-window line, the master takes
        // the window back after 10 or 12 quiet fields. The slave has no such rule, so both sides
        // do not start at once.
        if (c.active && c.type == ZD_TYPE_HD && c.windowTimer >= ZD_VLineTime(z, 3) &&
            rx.lines < 0 && c.master && c.window == ZWindow::Closed) {
            c.window = ZWindow::Open;
            c.windowTimer = 0;
            z.dl.tx[ch].idleOwed = 3;
            if (rx.sync >= 3)
                ZG_Print(z, 3, "Error ZD_DataRx HD Timeout  Buffer: %d \n", ch);
        }
    }
    return result;
}

void ZD_FieldStep(ZentaNode& z)
{
    for (int ch = 0; ch < ZD_CHANNELS; ++ch) {
        ZDChannel& c = z.dl.channel[ch];
        if (!c.active)
            continue;
        ZDTransmitBuffer& tx = z.dl.tx[ch];
        ZDReceiveBuffer& rx = z.dl.rx[ch];
        if (tx.frameLines && tx.ackTimer < 15) {
            // Once the half-duplex window has closed, 15 puts the timer at its limit, 13 or 15 by
            // ZD_VLineTime index 4, so an unacknowledged frame is repeated in the next window. A
            // full-duplex channel counts the fields instead.
            if (c.type == ZD_TYPE_HD && c.window == ZWindow::Closed)
                tx.ackTimer = 15;
            else if (c.type == ZD_TYPE_FD)
                ++tx.ackTimer;
        }
        if (rx.lines >= 0) {
            if (rx.gap < 7)
                ++rx.gap;
            // After 5 PAL or 6 NTSC fields without a new line the frame is given up. The sync
            // count goes too, so the channel has to synchronise again.
            if (rx.gap >= ZD_VLineTime(z, 1)) {
                ZG_Print(z, 2, "Error UpdateRxTimers TimeGap too big %d RxLines %d Buffer %d\n",
                         rx.gap, rx.lines, ch);
                rx.lines = -1;
                rx.gap = 0;
                rx.sync = 0;
                z.iface.lastError = kErrGap;
            }
        }
        if (c.type == ZD_TYPE_UNACK) {
            // A silent channel still sends one idle line every 50 or 60 fields, which lets the
            // receiver gather and keep its sync.
            if (++c.keepAlive >= ZD_VLineTime(z, 7)) {
                c.keepAlive = 0;
                tx.idleOwed = std::max<BYTE>(tx.idleOwed, 1);
            }
        } else if (c.type == ZD_TYPE_HD) {
            // Closing lasts until this step, so lines are not accepted in the same field in which
            // the own last line went out.
            if (c.window == ZWindow::Closing) {
                c.window = ZWindow::Closed;
                c.frameReceived = false;
            }
            if (c.windowTimer < 15)
                ++c.windowTimer;
        } else if (c.type == ZD_TYPE_MA) {
            if (c.window == ZWindow::Closing)
                c.window = ZWindow::Closed;
            if (c.window == ZWindow::Open) {
                if (c.slotTimer > 0)
                    --c.slotTimer;
                // A numbered frame that is fully sent can be freed only by an acknowledgement,
                // which cannot arrive in the own window. A frame refused because of it is
                // therefore no reason to keep the window open.
                const bool sentNumbered = tx.frameLines && tx.sent >= tx.frameLines &&
                                          ((tx.data[0] >> 1) & 3);
                const bool nothingLeft = !tx.ackPending &&
                                         (!tx.frameLines || tx.sent >= tx.frameLines) &&
                                         !(tx.refused && !sentNumbered);
                // The slot ends when its time is up, but not in the middle of a frame, or early
                // when no acknowledgement, unsent line or refused frame is left.
                if ((c.slotTimer == 0 && !FrameInMidTransmission(tx)) || nothingLeft) {
                    tx.endOfWindow = true;
                    // With a poll line to send, the window stays usable as Closing for one more
                    // ZD_DataTx; without one it shuts at once.
                    c.window = c.pollLine[0] ? ZWindow::Closing : ZWindow::Closed;
                }
            }
        }
        // The mark covers one field; a sender still waiting sets it again with its next attempt.
        tx.refused = false;
    }
}

void ZD_DataTx(ZentaNode& z)
{
    for (int ch = 0; ch < ZD_CHANNELS; ++ch) {
        ZDChannel& c = z.dl.channel[ch];
        if (!c.active)
            continue;
        ZDTransmitBuffer& tx = z.dl.tx[ch];
        // Each send line of the channel can carry one four-byte line per call, taken from the
        // highest bit down.
        for (int bit = 15; bit >= 0; --bit) {
            const WORD line = static_cast<WORD>(1u << bit);
            if (!(c.sendLines & line))
                continue;
            // Control lines may go before a frame starts or while its acknowledgement is awaited.
            // Once that wait has run out, the repeat goes ahead of them.
            const bool freeForControl = !tx.frameLines || tx.sent == 0 ||
                                        (tx.sent >= tx.frameLines && tx.ackTimer < ZD_VLineTime(z, 4));
            bool usable = true;
            if (c.type == ZD_TYPE_HD) {
                const bool wasOpen = c.window == ZWindow::Open;
                int receptions = 0;
                for (BYTE e : c.history)
                    receptions += e;
                const bool frameWaiting = tx.frameLines && tx.sent < tx.frameLines;
                // The window is given up after 5 or 6 fields. It goes sooner when more than four
                // of the recent frames came from the other side, one arrived in this turn and
                // nothing waits here, so the busier side gets the line.
                if (wasOpen && !tx.ackPending && freeForControl &&
                    (c.windowTimer >= ZD_VLineTime(z, 1) ||
                     (receptions > 4 && c.frameReceived && !frameWaiting))) {
                    tx.endOfWindow = true;
                    c.window = ZWindow::Closing;
                    c.windowTimer = 0;
                }
                // The state from before the change counts, so the line on which the window starts
                // to close can still carry the end-of-window command; the next line finds it
                // closing and stops.
                usable = wasOpen;
            } else if (c.type == ZD_TYPE_MA) {
                usable = c.window != ZWindow::Closed;
            }
            if (!usable)
                break;
            const bool mid = FrameInMidTransmission(tx);
            BYTE out[4];
            bool stopChannel = false;
            // The order of the branches is the priority: idle lines owed, end of window, a request
            // for sync, an acknowledgement, and last the frame itself.
            if (tx.idleOwed && !mid) {
                ControlLine(z, ch, 0, kCmdIdle, 0, out);
                if (WriteControl(z, ch, line, out))
                    --tx.idleOwed;
                stopChannel = c.type == ZD_TYPE_FD;
            } else if (tx.endOfWindow && freeForControl) {
                tx.endOfWindow = false;
                if (c.type == ZD_TYPE_MA) {
                    if (c.pollLine[0]) {
                        std::memcpy(out, c.pollLine, 4);
                        WriteControl(z, ch, line, out);
                        // Every node, the sender included, hears the poll line.
                        ZT_DeliverFrame(z, (out[0] & 1) != 0, 3, out + 1, 0);
                    }
                } else {
                    ControlLine(z, ch, 0, kCmdEndOfWindow, 0, out);
                    WriteControl(z, ch, line, out);
                    if (c.type == ZD_TYPE_HD)
                        c.window = ZWindow::Closing;
                }
            } else if (!ZD_RxSyncReady(z, static_cast<BYTE>(ch)) && freeForControl) {
                ControlLine(z, ch, 0, kCmdSync, 0, out);
                WriteControl(z, ch, line, out);
                stopChannel = c.type == ZD_TYPE_FD;
                // The window must go over as well, or the other side could not send the idle lines
                // just asked for.
                if (c.type == ZD_TYPE_HD)
                    tx.endOfWindow = true;
            } else if (tx.ackPending && !mid) {
                if (c.type == ZD_TYPE_MA) {
                    if (z.dl.ackCount > 0) {
                        // The newest entry goes first. ackPending stays set until the list is
                        // empty, so further entries follow on later lines or calls.
                        --z.dl.ackCount;
                        ControlLine(z, ch, z.dl.ackNumber[z.dl.ackCount], kCmdAck,
                                    z.dl.ackAddress[z.dl.ackCount], out);
                        WriteControl(z, ch, line, out);
                    }
                    tx.ackPending = z.dl.ackCount > 0;
                } else {
                    ControlLine(z, ch, tx.ackSeq, kCmdAck, 0, out);
                    if (WriteControl(z, ch, line, out))
                        tx.ackPending = false;
                }
            } else if (tx.frameLines) {
                // No acknowledgement within 13 or 15 fields: the whole frame is sent again from
                // its first line.
                if (tx.sent >= tx.frameLines && tx.ackTimer >= ZD_VLineTime(z, 4))
                    tx.sent = 0;
                if (tx.sent < tx.frameLines) {
                    if (tx.sent == 0)
                        ZG_TraceFrame(z, 2, 1, tx.data, tx.frameLines * 4, static_cast<unsigned>(ch));
                    tx.ackTimer = 0;
                    if (ZI_Write(z, line, tx.data + tx.sent * 4) == Z_OK) {
                        // A line the interface did not take is not counted, and the same four
                        // bytes are offered again.
                        ++tx.sent;
                        if (tx.sent == tx.frameLines) {
                            if (c.type == ZD_TYPE_MA)
                                z.dl.pollCompletion = z.dl.pollLatest;
                            if (c.type == ZD_TYPE_HD)
                                c.window = ZWindow::Closing;
                            if (!((tx.data[0] >> 1) & 3))
                                tx.frameLines = 0;
                        }
                    }
                }
            }
            if (stopChannel)
                break;
        }
        BYTE pending = 0;
        ZI_FieldPending(z, &pending);
        if (pending)
            return;
    }
}

void ZD_TxAck(ZentaNode& z, BYTE ch, BYTE address, BYTE number)
{
    ZDTransmitBuffer& tx = z.dl.tx[ch & 7];
    if (tx.ackPending)
        ZG_Print(z, 3, "ZD_TxAck AckSend is set buffer %d \n ", ch);
    tx.ackPending = true;
    if (IsMa(z, ch & 7)) {
        // One entry per node is enough, as a newer number replaces the older. With five other
        // nodes waiting the new one is not stored; that node's repeated frame then brings the
        // acknowledgement up again in ZD_DataRx.
        for (int i = 0; i < z.dl.ackCount; ++i)
            if (z.dl.ackAddress[i] == address) {
                z.dl.ackNumber[i] = number;
                return;
            }
        if (z.dl.ackCount < 5) {
            z.dl.ackAddress[z.dl.ackCount] = address;
            z.dl.ackNumber[z.dl.ackCount] = number;
            ++z.dl.ackCount;
        }
    } else {
        tx.ackSeq = number;
    }
}

void ZD_RxAck(ZentaNode& z, BYTE ch, const BYTE* b)
{
    ch &= 7;
    ZDTransmitBuffer& tx = z.dl.tx[ch];
    const bool ma = IsMa(z, ch);
    const BYTE n = (b[0] >> 1) & 3;
    BYTE source = 0;
    BYTE* number = &tx.txSeq;
    if (ma) {
        // Every node hears the shared channel; acknowledgements for others must not touch the own
        // numbers.
        if ((b[1] >> 4) != ZA_Own(z))
            return;
        source = b[1] & 0x0F;
        number = &z.dl.maTxSeq[source];
    }
    const BYTE f = *number, h = NextSeq(f);
    // Either the frame's own number or the one after it is accepted. With 2 under way, 2 and 3
    // both free the frame and make 3 the next number, while 1 is reported and changes nothing.
    if (n != f && n != h) {
        ZG_Print(z, 1, "Ack is not OK  Tx Channel %d Ack Seq num %d\n ", ch, n);
        return;
    }
    if (tx.frameLines) {
        const BYTE frameSeq = (tx.data[0] >> 1) & 3;
        // On the shared channel the waiting frame must also be the one for the acknowledging node.
        const bool forSource = !ma || ((tx.data[1] & 0x0F) == ZA_Own(z) && (tx.data[1] >> 4) == source);
        // An unnumbered frame waiting in the buffer is left alone, since the acknowledgement
        // cannot mean it.
        if (frameSeq && forSource && (frameSeq == n || frameSeq == PrevSeq(n)))
            tx.frameLines = 0;
    }
    *number = h;
}

BYTE ZD_OpenChannel(ZentaNode& z, const ZDChannelConfig& cfg, BYTE ch)
{
    ch &= 7;
    ZDChannel& c = z.dl.channel[ch];
    c = ZDChannel{};
    c.sendLines = cfg.sendLines;
    c.receiveLines = cfg.receiveLines;
    // The low three bits are the type and bit 3 marks the master.
    c.type = cfg.config & 7;
    c.master = (cfg.config & 8) != 0;
    c.active = true;
    ResetTx(z, ch);
    ResetRx(z, ch);
    // The resets come first, as the initial window looks at the fresh sync count and writes the
    // idle lines owed into the transmit buffer.
    InitialWindow(z, ch);
    ZD_UpdateLines(z);
    return Z_OK;
}

BYTE ZD_AdjustChannel(ZentaNode& z, BYTE ch, const ZDChannelConfig& cfg)
{
    ch &= 7;
    ZDChannel& c = z.dl.channel[ch];
    // Buffers, sequence numbers and sync survive an adjustment. The window restarts only when the
    // channel turns half-duplex, because the two ends then need a definite first turn.
    const BYTE oldType = c.type;
    c.sendLines = cfg.sendLines;
    c.receiveLines = cfg.receiveLines;
    c.type = cfg.config & 7;
    c.master = (cfg.config & 8) != 0;
    if (c.type != oldType && c.type == ZD_TYPE_HD)
        InitialWindow(z, ch);
    ZD_UpdateLines(z);
    return Z_OK;
}

BYTE ZD_CloseChannel(ZentaNode& z, BYTE ch)
{
    ch &= 7;
    ZDChannel& c = z.dl.channel[ch];
    // The waiting frame is offered back to the transport before ResetTx below wipes it.
    if (c.active)
        ZT_TakeBackFrame(z, ch);
    c.sendLines = c.receiveLines = 0;
    c.type = ZD_TYPE_CLOSED;
    c.active = false;
    ZD_UpdateLines(z);
    ResetTx(z, ch);
    ResetRx(z, ch);
    return Z_OK;
}

void ZD_ResetChannels(ZentaNode& z, int mode)
{
    if (mode == 0) {
        BYTE sync = z.dl.rx[0].sync;
        ResetTx(z, 0);
        ResetRx(z, 0);
        // The line itself was not interrupted, so its sync count is carried over the reset.
        z.dl.rx[0].sync = sync;
        for (BYTE ch = 1; ch < ZD_CHANNELS; ++ch)
            ZD_CloseChannel(z, ch);
        return;
    }
    for (BYTE ch = 0; ch < ZD_CHANNELS; ++ch)
        ZD_CloseChannel(z, ch);
    ZD_OpenChannel(z, ZDChannelConfig{0x8000, 0x8000, ZD_TYPE_MA}, 0);
}

BYTE ZD_SetMaPoll(ZentaNode& z, BYTE units, BYTE ch, const BYTE* pollLine, BYTE pollId)
{
    ch &= 7;
    ZDChannel& c = z.dl.channel[ch];
    if (c.type != ZD_TYPE_MA)
        return Z_ERROR;
    // One unit is 5 or 6 fields. ZD_FieldStep counts them down, and when they end or nothing is
    // left to send, the poll line goes out as the last line of the window.
    c.slotTimer = static_cast<BYTE>((units * ZD_VLineTime(z, 1)) & 0x7F);
    c.window = ZWindow::Open;
    ZDTransmitBuffer& tx = z.dl.tx[ch];
    // A leftover end mark would close the new window with its first line.
    tx.endOfWindow = false;
    std::memcpy(c.pollLine, pollLine, 4);
    if (pollId) {
        z.dl.pollLatest = pollId;
        if (!z.dl.pollCompletion)
            z.dl.pollCompletion = pollId;
        // The same poll id has come round again since the frame went out and no acknowledgement
        // freed it, so the timer is set to its limit and the frame is repeated in this window.
        if (tx.frameLines && tx.sent > 0 && pollId == z.dl.pollCompletion)
            tx.ackTimer = 15;
    }
    return Z_OK;
}

void ZD_DiscardArbiterChannelFrames(ZentaNode& z, BYTE address)
{
    ZDTransmitBuffer& tx = z.dl.tx[0];
    // The number is tested before the address: an unnumbered frame has no address byte, and its
    // second byte would be misread as one.
    if (tx.frameLines && ((tx.data[0] >> 1) & 3) && (tx.data[1] >> 4) == (address & 15)) {
        tx.frameLines = 0;
        ZG_Print(z, 2, "ZD_DiscardArbiterChannelFrames Frame Deleted \n ");
    }
    // Both directions restart at 1, so that the next numbered exchange with this node does not
    // begin with a sequence error from an earlier session.
    z.dl.maTxSeq[address & 15] = 1;
    z.dl.maRxSeq[address & 15] = 1;
}
