// The firmware part that the fixed cameras and the Calyx share around the image file checks
// (CameraFirmwareImage.h): the device's answers to the checks and the loader's set-up before the
// blocks. Each family says how it asks its camera module for the firmware type and which value
// of its type registers an image's type is compared with.
#pragma once

#include "adapters/AppAdapter.h"

class CCameraFamilyAdapter : public CAppAdapter
{
public:
    static constexpr int kRegTypeCode = 0x100;         // of group 0x20: firmware type, hardware code
    static constexpr int kRegFirmwareVersion = 0x110;  // of group 0x20
    static constexpr DWORD kLoadAddressPauseMs = 1000;

    using CAppAdapter::CAppAdapter;

    // --- Operations of the base adapter ---
    bool IsValidFirmwareFile(const CString& path) override;
    // The image's type against the camera module's (asked after a read of the type register).
    bool IsFirmwareForDevice(const CString& path) override;
    // The image's type against the family's type value (deviceTypeValue).
    bool MatchesFirmwareType(const CString& path) override;
    bool CheckFirmwareVersion(const CString& path) override;
    int GetImageHeaderSize(const CString& path) override;
    int GetBlockSize() override;
    // Erase, the loader's ready answer, the load address three times 1 s apart, then (plain
    // upload) the block size and count; a plain upload starts only when the loader took all three.
    bool PrepareUpload(int blockSize, int blockCount, int component) override;
    bool PreparePagedUpload(int blockSize, int blockCount, int component) override;

protected:
    // The camera module's firmware type: high byte and low byte.
    virtual bool queryModuleType(int* type) = 0;
    // The value of the device's type registers that an image's type must equal.
    virtual bool deviceTypeValue(int* value) = 0;
    // Whether the loader also gets the pause after the third load address.
    virtual bool pausesAfterLastAddress() const { return false; }

private:
    // The load address three times; true when the loader took it at least once.
    bool sendLoadAddress(DWORD address);
};
