// The interface layer: 16 reserved video lines per field, at most 8 sent and 8 received, mapped
// onto the box's send and receive slots in order of falling line bit.
#include "Zenta.h"

#include <bit>

namespace {

// Stored in lastError when the four data registers of a slot cannot be read or written.
constexpr BYTE kErrRegister = 0x10;
constexpr BYTE kErrNotSendLine = 0x12;
// Stored for a refused or failed line mask, and also when ZI_Read cannot get the slot flags.
constexpr BYTE kErrMask = 0x13;
constexpr int kSlots = 8;
constexpr int kMaxWanted = 12;

// Slot of line in mask: the number of mask lines above it.
int SlotOf(WORD mask, WORD line)
{
    return std::popcount(static_cast<unsigned>(mask & ~((line << 1) - 1) & 0xFFFF) & ~unsigned(line));
}

// The first n set bits of mask counting from bit 15 down.
WORD FirstLines(WORD mask, int n)
{
    // 0xF000 with n = 2 gives 0xC000. A mask with n bits or fewer comes back unchanged.
    WORD kept = 0;
    for (int bit = 15; bit >= 0 && n > 0; --bit)
        if (mask & (1u << bit)) {
            kept |= static_cast<WORD>(1u << bit);
            --n;
        }
    return kept;
}

// The low byte goes into the first register: 0x8001 for the send mask puts 0x01 in register 4 and
// 0x80 in register 5.
bool WriteMask(ZentaNode& z, BYTE first, WORD mask)
{
    BYTE bytes[2] = {static_cast<BYTE>(mask & 0xFF), static_cast<BYTE>(mask >> 8)};
    return ZI_WriteRegisters(z, ZI_INTERFACE_ID, first, bytes, 2) != 0;
}

} // namespace

BYTE ZI_Init(ZentaNode& z)
{
    z.iface.echoMask = 0;
    z.iface.sendMask = 0x8000;
    z.iface.receiveMask = 0x8000;
    if (ZI_OpenBox(z) != Z_OK)
        return Z_ERROR;
    static const BYTE kControl[4] = {0x93, 0xC3, 0x08, 0x0A};
    static const BYTE kConfig[7] = {0x6E, 0x7E, 0x8D, 0x14, 0x0C, 0x4A, 0x60};
    ZI_WriteRegisters(z, ZI_INTERFACE_ID, 0, kControl, 4);
    ZI_WriteRegisters(z, ZI_INTERFACE_ID, 78, kConfig, 7);
    SetReceiveLines(z, 0x8000);
    SetSendLines(z, 0x8000);
    // Zero means that no watch is set. The two pattern bytes left out here depend on the address
    // and are filled in by ZI_SetWakeupWatch.
    z.iface.wakeAddress = 0;
    z.iface.wakeNotify = nullptr;
    z.iface.wakePattern[0] = 0xE9;
    z.iface.wakePattern[2] = 0x11;
    z.iface.optionA = z.iface.optionB = 0;
    // Must follow the clearing of the options, from which the value is built: register 1 ends up
    // as 0x83 in place of the 0xC3 from kControl.
    ZI_WriteControl1(z);
    return Z_OK;
}

void ZI_FieldHook(ZentaNode&)
{
}

BYTE SetSendLines(ZentaNode& z, WORD mask)
{
    // The box has 8 send slots: a ninth line would be written past them, into the status
    // registers, and never sent.
    if (std::popcount(static_cast<unsigned>(mask)) > kSlots || !WriteMask(z, 4, mask)) {
        z.iface.lastError = kErrMask;
        ZG_Print(z, 1, "SetSendLines error (Val) %x\n", mask);
        return Z_ERROR;
    }
    // Stored only after the box took the mask. ZI_Write derives slots from it, so a refused mask
    // must leave the earlier one standing.
    z.iface.sendMask = mask;
    return Z_OK;
}

BYTE SetReceiveLines(ZentaNode& z, WORD mask)
{
    if (std::popcount(static_cast<unsigned>(mask)) > kSlots || !WriteMask(z, 6, mask)) {
        z.iface.lastError = kErrMask;
        ZG_Print(z, 1, "SetReceiveLines error (Val) %x\n", mask);
        return Z_ERROR;
    }
    z.iface.receiveMask = mask;
    return Z_OK;
}

// In the device role the two unions are ignored and the lines now in use are shared out afresh;
// otherwise the unions become the masks directly.
void ZI_UpdateLines(ZentaNode& z, WORD receiveUnion, WORD sendUnion, bool deviceRole)
{
    if (deviceRole) {
        ZI_Calculate_TxRxLines(z, z.iface.receiveMask | z.iface.sendMask);
        return;
    }
    SetSendLines(z, sendUnion);
    SetReceiveLines(z, receiveUnion);
}

void ZI_SetWantedLines(ZentaNode& z, WORD wanted)
{
    if (!ZA_IsPal(z))
        wanted &= 0xFFC0; // the six lowest lines do not exist in NTSC
    WORD used = z.iface.sendMask | z.iface.receiveMask;
    // Drops lines not in use, lowest first, until 12 remain. In PAL with only 0x8000 in use,
    // 0xFFFF shrinks to 0xFFF0. Lines in use are passed over here even if more than 12 are left.
    for (int bit = 0; bit < 16 && std::popcount(static_cast<unsigned>(wanted)) > kMaxWanted; ++bit) {
        WORD b = static_cast<WORD>(1u << bit);
        if ((wanted & b) && !(used & b))
            wanted &= static_cast<WORD>(~b);
    }
    // Skips the register writes when the lines in use already match.
    if (wanted != used)
        ZI_Calculate_TxRxLines(z, wanted);
}

// Shares the wanted lines between the directions: the channels' own lines come first, then free
// send slots are filled from the top line down, then receive slots. With 0x8000 used both ways and
// 0xFFF0 wanted, send becomes 0xFF00 and receive 0x80F0.
void ZI_Calculate_TxRxLines(ZentaNode& z, WORD wanted)
{
    WORD send = ZD_TxLines(z);
    WORD receive = ZD_RxLines(z);
    int k = std::popcount(static_cast<unsigned>(send));
    int j = std::popcount(static_cast<unsigned>(receive));
    wanted = FirstLines(wanted, kMaxWanted);
    // The channels' own lines are kept; more than 8 either way cannot be given to the box, so the
    // surplus is dropped (lowest lines first) and reported.
    if (k > kSlots) {
        ZG_Message(z, 1, "Error ZI_Calculate_TxRxLines NumTx too big\n");
        send = FirstLines(send, kSlots);
        k = kSlots;
    }
    if (j > kSlots) {
        ZG_Message(z, 1, "Error ZI_Calculate_TxRxLines NumRx too big\n");
        receive = FirstLines(receive, kSlots);
        j = kSlots;
    }
    for (int bit = 15; bit >= 0; --bit) {
        WORD b = static_cast<WORD>(1u << bit);
        // A line the channels already use in either direction takes no second slot.
        if (!(wanted & b) || (send & b) || (receive & b))
            continue;
        if (k < kSlots) {
            send |= b;
            ++k;
        } else if (j < kSlots) {
            receive |= b;
            ++j;
        }
    }
    SetSendLines(z, send);
    SetReceiveLines(z, receive);
}

WORD ZI_GetUsedLines(ZentaNode& z)
{
    return z.iface.sendMask | z.iface.receiveMask;
}

WORD ZI_GetSendLines(ZentaNode& z)
{
    return z.iface.sendMask;
}

WORD ZI_GetReceiveLines(ZentaNode& z)
{
    return z.iface.receiveMask;
}

// Sends four bytes on one line, given as a single bit. The trace comes before the checks, so
// refused frames appear in it too.
BYTE ZI_Write(ZentaNode& z, WORD line, const BYTE* b)
{
    ZG_Print(z, 4, "ZI_Write videoLine %x\n", line);
    ZG_Print(z, 4, "ZI_Write data %x %x %x %x\n", b[0], b[1], b[2], b[3]);
    ZG_TraceFrame(z, 1, 1, b, 4, line);
    WORD sendUnion = ZD_TxLines(z);
    // The line must belong to a channel and also be in the mask the box holds; without the second
    // test SlotOf would return a slot that serves another line.
    if (!(sendUnion & line) || !(z.iface.sendMask & line)) {
        z.iface.lastError = kErrNotSendLine;
        ZG_Message(z, 1, "ZI_Write Invalid VideoLine 0x%x Sendline 0x%x Index %d\n", line,
                   sendUnion, 0);
        return Z_ERROR;
    }
    int slot = SlotOf(z.iface.sendMask, line);
    // Each slot has four registers from 8 on: slot 2 starts at 16, and slot 7 ends at 39.
    if (slot >= kSlots || !ZI_WriteRegisters(z, ZI_INTERFACE_ID, static_cast<BYTE>(8 + 4 * slot), b, 4)) {
        z.iface.lastError = kErrRegister;
        ZG_Message(z, 1, "ZI_Write VideoLine %d", line);
        return Z_ERROR;
    }
    // A line that is also received brings our own frame back. The mark makes ZI_Read discard it.
    if (ZD_RxLines(z) & line)
        z.iface.echoMask |= line;
    return Z_OK;
}

// Walks the receive lines from the top, counting slots as it goes, and hands complete frames to
// the data link layer. A failed read ends the pass at once, leaving later slots unread.
BYTE ZI_Read(ZentaNode& z)
{
    BYTE flags[2];
    if (!ZI_ReadRegisters(z, ZI_INTERFACE_ID, 43, flags, 2)) {
        z.iface.lastError = kErrMask;
        ZG_Message(z, 1, "Error ZI_Read RECEIVE_EMPTY_FLAGS");
        return Z_ERROR;
    }
    const BYTE full = flags[0], empty = flags[1];
    BYTE handled = 0;
    int slot = 0;
    for (int bit = 15; bit >= 0 && slot < kSlots; --bit) {
        WORD line = static_cast<WORD>(1u << bit);
        if (!(z.iface.receiveMask & line))
            continue;
        const BYTE flag = static_cast<BYTE>(0x80 >> slot);
        // A clear bit in the empty flags means that the slot holds data; slot 0 is 0x80, slot 1 is
        // 0x40.
        if (!(empty & flag)) {
            BYTE b[4];
            if (!ZI_ReadRegisters(z, ZI_INTERFACE_ID, static_cast<BYTE>(46 + 4 * slot), b, 4)) {
                z.iface.lastError = kErrRegister;
                ZG_Message(z, 1, "Error ZI_Read ");
                return Z_ERROR;
            }
            ZG_Print(z, 4, "ZI_Read videoLine %x\n", line);
            ZG_Print(z, 4, "ZI_Read data %x %x %x %x\n", b[0], b[1], b[2], b[3]);
            // Only a full slot is passed on, and only if it is not the echo of our own frame. A
            // partly filled one is still read and counts as handled.
            if (!(z.iface.echoMask & line) && (full & flag)) {
                ZG_TraceFrame(z, 1, 2, b, 4, line);
                ZD_PutZentaFrameInRxBuffer(z, line, b);
            }
            // 0x7F means that slot 0 alone holds data, so the wake-up pattern is looked for only
            // there.
            if (z.iface.wakeAddress && empty == 0x7F && b[0] == z.iface.wakePattern[0] &&
                b[1] == z.iface.wakePattern[1] && b[2] == z.iface.wakePattern[2] &&
                b[3] == z.iface.wakePattern[3]) {
                BYTE status = 0;
                ZI_ReadRegisters(z, ZI_INTERFACE_ID, 40, &status, 1);
                // The watch is copied and cleared before the call, so it fires once and the
                // callback can set a new watch that is not wiped afterwards.
                auto notify = z.iface.wakeNotify;
                BYTE address = z.iface.wakeAddress;
                z.iface.wakeAddress = 0;
                z.iface.wakeNotify = nullptr;
                if (notify)
                    notify(address, status);
            }
            handled |= flag;
            // One write hides one full frame; a partial read leaves the mark for the rest of the
            // echo.
            if (full & flag)
                z.iface.echoMask &= static_cast<WORD>(~line);
        }
        // Counts for empty slots as well, since slots follow the lines in receiveMask and not the
        // data.
        ++slot;
    }
    // Slots with data but no line in receiveMask are read too, by the last of their four registers
    // (49 for slot 0), and the byte is thrown away.
    for (int s = 0; s < kSlots; ++s) {
        const BYTE flag = static_cast<BYTE>(0x80 >> s);
        if (!(empty & flag) && !(handled & flag)) {
            BYTE ignored;
            ZI_ReadRegisters(z, ZI_INTERFACE_ID, static_cast<BYTE>(49 + 4 * s), &ignored, 1);
        }
    }
    return Z_OK;
}

void ZI_SetVideoMode(ZentaNode& z, bool pal, bool deviceRole)
{
    // NTSC gives 0x92 and PAL 0x93; the device role adds 8, so PAL in that role gives 0x9B.
    BYTE value = static_cast<BYTE>(0x92 + (pal ? 1 : 0) + (deviceRole ? 8 : 0));
    ZI_WriteRegisters(z, ZI_INTERFACE_ID, 0, &value, 1);
}

void ZI_WriteControl1(ZentaNode& z)
{
    // Each option is cut to two bits, so that it cannot spill into its neighbours: optionA 1 and
    // optionB 2 give 0xA7.
    BYTE value = static_cast<BYTE>(0x83 | ((z.iface.optionA & 3) << 2) | ((z.iface.optionB & 3) << 4));
    ZI_WriteRegisters(z, ZI_INTERFACE_ID, 1, &value, 1);
}

void ZI_SetControl1Fields(ZentaNode& z, BYTE optionA, BYTE optionB)
{
    z.iface.optionA = optionA;
    z.iface.optionB = optionB;
    ZI_WriteControl1(z);
}

// Replaces any earlier watch, whose callback is then dropped without being called. Address 5 gives
// the pattern E9 0A 11 05.
void ZI_SetWakeupWatch(ZentaNode& z, BYTE address, std::function<void(BYTE, BYTE)> notify)
{
    z.iface.wakeAddress = address;
    z.iface.wakeNotify = std::move(notify);
    z.iface.wakePattern[0] = 0xE9;
    z.iface.wakePattern[1] = static_cast<BYTE>(address << 1);
    z.iface.wakePattern[2] = 0x11;
    z.iface.wakePattern[3] = address;
}
