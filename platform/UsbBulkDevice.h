// A USB device reached by synchronous bulk transfers on fixed endpoints: the interface box of the
// video-line link. Two back ends implement it: libusb for the real box, and the simulated box of
// the tests, which plugs in here so everything above runs unchanged.
#pragma once

#include "CString.h"
#include "Types.h"

#include <functional>
#include <memory>

namespace platform {

struct UsbId
{
    WORD vendor;
    WORD product;
};

class UsbBulkDevice
{
public:
    virtual ~UsbBulkDevice() = default;
    // Opens the first device whose vendor and product ids are in ids, selects its first
    // configuration and claims interface 0 (alternate setting 0), detaching a kernel driver bound
    // to it. On failure *error says what went wrong and what fixes it.
    virtual bool Open(const UsbId* ids, int count, CString* error) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // One synchronous bulk transfer; false on time-out or error. *done receives the bytes moved.
    virtual bool BulkWrite(BYTE endpoint, const BYTE* data, int length, DWORD timeoutMs) = 0;
    virtual bool BulkRead(BYTE endpoint, BYTE* data, int length, DWORD timeoutMs, int* done) = 0;
};

// The libusb back end.
std::unique_ptr<UsbBulkDevice> MakeLibusbDevice();

// The factory that opens the interface box; tests install the simulated box here. nullptr
// restores libusb.
using UsbDeviceFactory = std::function<std::unique_ptr<UsbBulkDevice>()>;
void SetUsbDeviceFactory(UsbDeviceFactory factory);
std::unique_ptr<UsbBulkDevice> MakeUsbDevice();

} // namespace platform
