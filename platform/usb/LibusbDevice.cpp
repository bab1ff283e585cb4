// The interface box over libusb-1.0.
#include "platform/UsbBulkDevice.h"

#include <libusb-1.0/libusb.h>

#include <mutex>

namespace platform {

namespace {

// Names both rules where they lie: installed by the package, shipped beside the model database,
// or in the source tree when the program was only built.
const char* const kUdevHint =
    "The udev rule 60-vimco-box.rules lets the user at the seat open the box: the package installs "
    "it as /usr/lib/udev/rules.d/60-vimco-box.rules; without the package, copy tools/udev/"
    "60-vimco-box.rules of the sources to /etc/udev/rules.d/. Where no desktop session grants "
    "devices (remote sessions), copy 60-vimco-box-plugdev.rules instead (the package's "
    "/usr/share/vimco/60-vimco-box-plugdev.rules, or tools/udev/ of the sources) and add yourself "
    "to the group \"plugdev\". Then run sudo udevadm control --reload and unplug and replug the "
    "box.";

// Writes the ids as text for the error message, with commas and a final "or": three ids give
// "1111:0001, 1111:0002 or 1111:0003", two give just the "or", and one stands alone.
CString IdList(const UsbId* ids, int count)
{
    CString list;
    for (int i = 0; i < count; ++i) {
        CString one;
        one.Format("%s%04x:%04x", i ? (i + 1 == count ? " or " : ", ") : "", ids[i].vendor,
                   ids[i].product);
        list += one;
    }
    return list;
}

// Keeps one libusb context for its lifetime and at most one open device. handle_ is non-null
// exactly while a device is open, and the transfers fail at once without it.
class LibusbDevice final : public UsbBulkDevice
{
public:
    ~LibusbDevice() override
    {
        // The device handle belongs to the context, so it must be closed before libusb_exit.
        Close();
        if (ctx_)
            libusb_exit(ctx_);
    }

    bool Open(const UsbId* ids, int count, CString* error) override
    {
        // Opening again first drops the device in use, even if no new one is found afterwards. The
        // context is kept and reused.
        Close();
        if (!ctx_) {
            int rc = libusb_init(&ctx_);
            if (rc != 0) {
                ctx_ = nullptr;
                Fail(error, CString("USB is not available on this computer (") +
                                libusb_strerror(rc) + ").");
                return false;
            }
        }
        libusb_device** list = nullptr;
        ssize_t n = libusb_get_device_list(ctx_, &list);
        if (n < 0) {
            Fail(error, CString("The USB devices cannot be listed (") +
                            libusb_strerror(static_cast<int>(n)) + ").");
            return false;
        }
        // Borrowed from the list, without a reference of its own. Opening and configuring must
        // therefore come before libusb_free_device_list.
        libusb_device* found = nullptr;
        for (ssize_t i = 0; i < n && !found; ++i) {
            libusb_device_descriptor desc{};
            // A device whose descriptor cannot be read is passed over and does not end the search.
            if (libusb_get_device_descriptor(list[i], &desc) != 0)
                continue;
            // The first matching device in libusb's list wins; the order of ids gives no
            // preference.
            for (int k = 0; k < count; ++k)
                if (desc.idVendor == ids[k].vendor && desc.idProduct == ids[k].product)
                    found = list[i];
        }
        bool ok = false;
        if (!found) {
            Fail(error, "No interface box found (USB " + IdList(ids, count) +
                            "). Check that the box is plugged in.");
        } else {
            int rc = libusb_open(found, &handle_);
            // Missing permission is reported apart from the other errors, because the user can
            // cure it with the udev rule.
            if (rc == LIBUSB_ERROR_ACCESS) {
                handle_ = nullptr;
                Fail(error, CString("The interface box was found but may not be opened "
                                    "(permission denied). ") + kUdevHint);
            } else if (rc != 0) {
                handle_ = nullptr;
                Fail(error, CString("The interface box cannot be opened (") +
                                libusb_strerror(rc) + ").");
            } else {
                ok = Configure(found, error);
                // Close also releases the interface if Configure got as far as claiming it, so a
                // failed Open leaves no device held.
                if (!ok)
                    Close();
            }
        }
        // The 1 also drops the list's reference to each device; an opened device is kept alive by
        // its handle.
        libusb_free_device_list(list, 1);
        return ok;
    }

    // May be called at any time and repeatedly. The interface is released while the handle still
    // exists, and claimed_ is reset for the next Open.
    void Close() override
    {
        if (!handle_)
            return;
        if (claimed_)
            libusb_release_interface(handle_, 0);
        claimed_ = false;
        libusb_close(handle_);
        handle_ = nullptr;
    }

    bool IsOpen() const override { return handle_ != nullptr; }

    bool BulkWrite(BYTE endpoint, const BYTE* data, int length, DWORD timeoutMs) override
    {
        if (!handle_)
            return false;
        int done = 0;
        int rc = libusb_bulk_transfer(handle_, endpoint, const_cast<BYTE*>(data), length, &done,
                                      timeoutMs);
        // A partial transfer counts as failure: 60 of 64 bytes sent gives false, though those 60
        // have already gone out.
        return rc == 0 && done == length;
    }

    bool BulkRead(BYTE endpoint, BYTE* data, int length, DWORD timeoutMs, int* done) override
    {
        *done = 0;
        if (!handle_)
            return false;
        // A short read is a success, so the caller must look at done: asking for 64 bytes and
        // getting 10 gives true with done at 10. After a timeout the result is false, yet done may
        // still count bytes that arrived.
        return libusb_bulk_transfer(handle_, endpoint, data, length, done, timeoutMs) == 0;
    }

private:
    static void Fail(CString* error, const CString& text)
    {
        if (error)
            *error = text;
    }

    // Selects the configuration, then claims the interface, then sets its alternate setting; each
    // step needs the one before, and the first error skips the rest. Cleaning up after a failure
    // is left to Open.
    bool Configure(libusb_device* dev, CString* error)
    {
        // The box's first configuration, interface 0; a kernel driver that took the interface
        // gives it up to us and gets it back when we release it.
        libusb_set_auto_detach_kernel_driver(handle_, 1);
        libusb_config_descriptor* cfg = nullptr;
        // Takes the configuration by index 0; the value that selects it is a separate number, read
        // from the descriptor.
        int rc = libusb_get_config_descriptor(dev, 0, &cfg);
        if (rc == 0) {
            int wanted = cfg->bConfigurationValue;
            libusb_free_config_descriptor(cfg);
            int active = -1;
            // Set only when another configuration is active or the active one cannot be read,
            // since setting the current one again makes the device go through a light reset.
            if (libusb_get_configuration(handle_, &active) != 0 || active != wanted)
                rc = libusb_set_configuration(handle_, wanted);
        }
        if (rc == 0)
            rc = libusb_claim_interface(handle_, 0);
        if (rc == 0) {
            // Recorded before the next call, so that Close releases the interface even if the
            // alternate setting fails.
            claimed_ = true;
            rc = libusb_set_interface_alt_setting(handle_, 0, 0);
        }
        if (rc == LIBUSB_ERROR_ACCESS || rc == LIBUSB_ERROR_BUSY) {
            Fail(error, CString("The interface box is in use or may not be configured (") +
                            libusb_strerror(rc) + "). " + kUdevHint);
            return false;
        }
        if (rc != 0) {
            Fail(error, CString("The interface box cannot be configured (") +
                            libusb_strerror(rc) + ").");
            return false;
        }
        return true;
    }

    libusb_context* ctx_ = nullptr;
    libusb_device_handle* handle_ = nullptr;
    bool claimed_ = false;
};

std::mutex g_factoryLock;
UsbDeviceFactory g_factory;

} // namespace

std::unique_ptr<UsbBulkDevice> MakeLibusbDevice()
{
    return std::make_unique<LibusbDevice>();
}

void SetUsbDeviceFactory(UsbDeviceFactory factory)
{
    // The lock covers the exchange of the factory; devices already made are not affected.
    std::lock_guard<std::mutex> lock(g_factoryLock);
    g_factory = std::move(factory);
}

std::unique_ptr<UsbBulkDevice> MakeUsbDevice()
{
    UsbDeviceFactory f;
    {
        // The factory is copied under the lock and called after it is released, so a factory may
        // itself call SetUsbDeviceFactory without deadlock. An empty one means the libusb device.
        std::lock_guard<std::mutex> lock(g_factoryLock);
        f = g_factory;
    }
    return f ? f() : MakeLibusbDevice();
}

} // namespace platform
