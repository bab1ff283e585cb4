// The interface box over USB: an image of its writable registers sent once per field (only what
// changed), and snapshots of its status and receive registers fetched once per field.
#include "Zenta.h"

#include <algorithm>
#include <cstring>

namespace {

const platform::UsbId kBoxIds[] = {{0x12C6, 0x0000}, {0x04B4, 0x5500}};

// Send registers 8 to 39 are bounded by an inclusive last value, while the two End values are
// exclusive: status is 40 to 45 and receive data 46 to 77.
constexpr int kSendFirst = 8, kSendLast = 39;
constexpr int kStatusFirst = 40, kStatusEnd = 46;
constexpr int kDataFirst = 46, kDataEnd = 78;
constexpr int kConfigFirst = 78;
constexpr int kMaxRun = 28;

// One packet to endpoint 0x02: n + 1, first register, n values.
bool SendPacket(ZentaNode& z, int first, int count)
{
    BYTE packet[2 + ZI_REGISTER_COUNT];
    // The count covers the register number as well as the values: four registers from 0 make the
    // bytes 5, 0 and four values, six in all.
    packet[0] = static_cast<BYTE>(count + 1);
    packet[1] = static_cast<BYTE>(first);
    std::memcpy(packet + 2, z.box.image + first, count);
    return z.box.device && z.box.device->BulkWrite(ZI_EP_REGISTERS_OUT, packet, count + 2,
                                                   ZI_USB_TIMEOUT_MS);
}

bool AnyDirty(const ZentaNode& z, int first, int last)
{
    for (int r = first; r <= last; ++r)
        if (z.box.dirty[r])
            return true;
    return false;
}

bool ConfigChanged(const ZentaNode& z, int first, int last)
{
    // lastConfig starts at register 78, hence the shift of its index against the image.
    return std::memcmp(z.box.image + first, z.box.lastConfig + (first - kConfigFirst),
                       last - first + 1) != 0;
}

} // namespace

BYTE ZI_OpenBox(ZentaNode& z)
{
    // Opening an open box closes it first, so the old device is released before a new one is made.
    if (z.box.open)
        ZI_CloseBox(z);
    z.box.device = z.box.factory ? z.box.factory() : platform::MakeUsbDevice();
    CString error;
    if (!z.box.device ||
        !z.box.device->Open(kBoxIds, static_cast<int>(std::size(kBoxIds)), &error)) {
        // The reason is kept in openError for later display, with a general text when the device
        // gave none; open stays false.
        z.box.openError = error.IsEmpty() ? std::string("The interface box cannot be opened.")
                                          : std::string(error.str());
        z.box.device.reset();
        ZG_Print(z, 1, "ZI_OpenBox: %s\n", z.box.openError.c_str());
        return Z_ERROR;
    }
    z.box.openError.clear();
    z.box.open = true;
    // Snapshots from an earlier session must not be readable before the first ZI_PollField.
    std::memset(z.box.status, 0, sizeof z.box.status);
    std::memset(z.box.data, 0, sizeof z.box.data);
    ZI_ResetBoxRegisters(z);
    return Z_OK;
}

void ZI_CloseBox(ZentaNode& z)
{
    if (z.box.device)
        z.box.device->Close();
    z.box.device.reset();
    z.box.open = false;
}

void ZI_ShutdownBox(ZentaNode& z)
{
    ZI_CloseBox(z);
}

void ZI_ResetBoxRegisters(ZentaNode& z)
{
    static const BYTE kPowerOn[8] = {0x82, 0x03, 0xF8, 0x1D, 0x00, 0x0F, 0x00, 0xF0};
    // Dropping the flags discards writes not yet flushed, and the eight values set below are not
    // sent by the next flush either. The image from register 8 on keeps its contents.
    std::fill(std::begin(z.box.dirty), std::end(z.box.dirty), false);
    std::memcpy(z.box.image, kPowerOn, sizeof kPowerOn);
}

BYTE ZI_WriteRegisters(ZentaNode& z, BYTE, BYTE first, const BYTE* bytes, int count)
{
    // The whole range is checked first, so a refused write changes nothing. An accepted one
    // touches the image alone; the box sees it at the next ZI_FlushRegisters.
    if (count < 0 || first + count > ZI_REGISTER_COUNT)
        return 0;
    std::memcpy(z.box.image + first, bytes, count);
    std::fill(z.box.dirty + first, z.box.dirty + first + count, true);
    if (z.registerAccessHook)
        z.registerAccessHook(first, bytes, count, 1);
    return 1;
}

BYTE ZI_ReadRegisters(ZentaNode& z, BYTE, BYTE first, BYTE* destination, int count)
{
    if (count < 0)
        return 0;
    // Reads come from the snapshots of the last ZI_PollField, not from the box, and must lie
    // inside one block: two registers from 44 are served, three are refused because they would run
    // into the receive data.
    if (first >= kDataFirst && first < kDataEnd && first + count <= kDataEnd)
        std::memcpy(destination, z.box.data + (first - kDataFirst), count);
    else if (first >= kStatusFirst && first < kStatusEnd && first + count <= kStatusEnd)
        std::memcpy(destination, z.box.status + (first - kStatusFirst), count);
    else
        return 0;
    if (z.registerAccessHook)
        z.registerAccessHook(first, destination, count, 0);
    return 1;
}

bool ZI_FlushRegisters(ZentaNode& z)
{
    bool ok = true;
    // Send data: runs of dirty registers, at most 28 to a packet.
    for (int r = kSendFirst; r <= kSendLast;) {
        if (!z.box.dirty[r]) {
            ++r;
            continue;
        }
        int end = r;
        // A run ends at a clean register or at 28: with all of 8 to 39 dirty the packets hold 8 to
        // 35 and 36 to 39.
        while (end + 1 <= kSendLast && end + 1 - r < kMaxRun && z.box.dirty[end + 1])
            ++end;
        // The call stands left of the && so that a packet still goes out after an earlier one
        // failed; ok remembers the failure.
        ok = SendPacket(z, r, end - r + 1) && ok;
        r = end + 1;
    }
    // Control registers and the line masks.
    bool control = AnyDirty(z, 0, 3), masks = AnyDirty(z, 4, 7);
    // One dirty register sends its whole group of four, and adjoining dirty groups share one
    // packet.
    if (control && masks)
        ok = SendPacket(z, 0, 8) && ok;
    else if (control)
        ok = SendPacket(z, 0, 4) && ok;
    else if (masks)
        ok = SendPacket(z, 4, 4) && ok;
    // Configuration registers: only when they change what the box holds.
    bool low = AnyDirty(z, 78, 81), high = AnyDirty(z, 82, 84);
    int first = -1, last = -1;
    if (low && high && ConfigChanged(z, 78, 84))
        first = 78, last = 84;
    else if (low && !high && ConfigChanged(z, 78, 81))
        first = 78, last = 81;
    else if (high && !low && ConfigChanged(z, 82, 84))
        first = 82, last = 84;
    if (first >= 0) {
        ok = SendPacket(z, first, last - first + 1) && ok;
        std::memcpy(z.box.lastConfig + (first - kConfigFirst), z.box.image + first,
                    last - first + 1);
    }
    std::fill(std::begin(z.box.dirty), std::end(z.box.dirty), false);
    return ok;
}

BYTE ZI_PollField(ZentaNode& z, BYTE* newData)
{
    ZG_Print(z, 5, "Enter\n");
    *newData = 0;
    // Writes go out before the snapshots are fetched. After a failed flush the status is still
    // read, but the field is reported as an error and the old snapshots stay.
    bool flushed = ZI_FlushRegisters(z);
    BYTE status[8] = {}; // a short read leaves zeros, never stale bytes
    int done = 0;
    bool gotStatus = z.box.device &&
                     z.box.device->BulkRead(ZI_EP_STATUS_IN, status, 8, ZI_USB_TIMEOUT_MS, &done);
    if (!flushed || !gotStatus) {
        ZG_Print(z, 5, "Exit\n");
        return Z_ERROR;
    }
    std::memcpy(z.box.status, status, 8);
    BYTE data[32] = {};
    if (!z.box.device->BulkRead(ZI_EP_DATA_IN, data, 32, ZI_USB_TIMEOUT_MS, &done)) {
        ZG_Print(z, 5, "Exit\n");
        return Z_ERROR;
    }
    // The data is copied after a successful read only, and newData is raised last, so a caller
    // seeing 1 has both snapshots of this field.
    std::memcpy(z.box.data, data, 32);
    *newData = 1;
    ZG_Print(z, 5, "Exit\n");
    return Z_OK;
}

BYTE ZI_FieldPending(ZentaNode&, BYTE* flag)
{
    *flag = 0;
    // The flag is always 0, so ZD_DataTx goes through all its channels without stopping early.
    return Z_OK;
}
