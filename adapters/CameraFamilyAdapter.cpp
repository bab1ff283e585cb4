/*
 * Answers the firmware checks with values read from the device and readies the loader before the
 * first block is sent. The check methods hand the file path and a callback to the camerafw
 * functions, which read the image first and then let the callback ask the device, so an unusable
 * file costs no device traffic. With the checks switched off, neither the file nor the device is
 * touched. The prepare methods run in a fixed order: erase, wait for the loader, send the load
 * address, and for a plain upload the block size and count.
 */
#include "adapters/CameraFamilyAdapter.h"

#include "adapters/CameraFirmwareImage.h"
#include "adapters/LoaderErase.h"
#include "adapters/RegisterMessage.h"
#include "platform/Clock.h"

#include <vector>

bool CCameraFamilyAdapter::IsValidFirmwareFile(const CString& path)
{
    return !FirmwareChecksEnabled() || camerafw::IsValidImageFile(path);
}

bool CCameraFamilyAdapter::IsFirmwareForDevice(const CString& path)
{
    // Two steps must succeed before the types are compared. The value of the type register is
    // dropped and only the success of its read counts; a failed read ends the check before the
    // module is asked.
    return camerafw::ImageMatchesDevice(FirmwareChecksEnabled(), path, [this](const std::vector<BYTE>& bytes) {
        int present = 0;
        if (!ReadRegister(kRegTypeCode, RegisterGroup::System, &present))
            return false;
        int type = 0;
        return queryModuleType(&type) && type == camerafw::ImageType(bytes);
    });
}

bool CCameraFamilyAdapter::MatchesFirmwareType(const CString& path)
{
    // Differs from IsFirmwareForDevice only in where the device's value comes from: the family's
    // deviceTypeValue, with no register read in front of it.
    return camerafw::ImageMatchesDevice(FirmwareChecksEnabled(), path, [this](const std::vector<BYTE>& bytes) {
        int value = 0;
        return deviceTypeValue(&value) && value == camerafw::ImageType(bytes);
    });
}

bool CCameraFamilyAdapter::CheckFirmwareVersion(const CString& path)
{
    // The register value is passed on undivided, and the callee splits it into major and minor. An
    // image of the same version as the device passes, so a reinstall is possible.
    return camerafw::ImageNotOlderThanDevice(
        FirmwareChecksEnabled(),
        path, [this](int* version) { return ReadRegister(kRegFirmwareVersion, RegisterGroup::System, version); });
}

int CCameraFamilyAdapter::GetImageHeaderSize(const CString& path) {
    return camerafw::ImageFileHeaderSize(FirmwareChecksEnabled(), path);
}

int CCameraFamilyAdapter::GetBlockSize() { return Services().SettingInt("FirmwareBlock", 21); }

bool CCameraFamilyAdapter::sendLoadAddress(DWORD address)
{
    bool taken = false;
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            Sleep(kLoadAddressPauseMs);
        // The call stands before the || so that it runs on every pass. With taken in front, the
        // first success would skip the remaining sends.
        taken = SetLoadAddress(address) || taken;
    }
    // The loop pauses only between sends, two pauses for three addresses. A family that needs the
    // loader to settle after the last one gets a third pause here.
    if (pausesAfterLastAddress())
        Sleep(kLoadAddressPauseMs);
    return taken;
}

bool CCameraFamilyAdapter::PrepareUpload(int blockSize, int blockCount, int component)
{
    const DWORD address = DWORD(Services().SettingInt("FirmwareAddress", 0x8000));
    // The erase goes first and the wait follows it, since the ready answer awaited is the one
    // after the erase. A failed send returns at once, without waiting.
    if (!loadererase::Send(*this))
        return false;
    if (!WaitLoaderReady(component))
        return false;
    // The loader needs to have taken the address once. A size or count it did not take would have
    // the blocks written wrongly: the upload does not start.
    const bool addressTaken = sendLoadAddress(address);
    // The size and count results are kept in variables and joined at the end, so the count is sent
    // even when the loader refused the address or the size.
    const bool sizeTaken = SetUploadBlockSize(blockSize);
    const bool countTaken = SetUploadBlockCount(blockCount);
    return addressTaken && sizeTaken && countTaken;
}

bool CCameraFamilyAdapter::PreparePagedUpload(int, int, int component)
{
    const DWORD address = DWORD(Services().SettingInt("FirmwareAddress", 0));
    if (!loadererase::Send(*this))
        return false;
    if (!WaitLoaderReadyShort(component))
        return false;
    // The answer is not part of the result: a paged upload is reported ready once the erase was
    // sent and the loader answered. The block size and count are not sent to the loader here
    // either.
    sendLoadAddress(address);
    return true;
}
