// The facade's firmware operations: the checks of an image for a device type, the start of an
// upload (the device goes into its boot loader and reconnects), the block-wise and page-wise
// transfers on the worker thread, cancel and resume. The profile's "Init" values "Bootloader",
// "FirmwareType" and "FirmwareImage" carry an unfinished upload across program runs.
#include "adapters/DeviceControl.h"

#include "adapters/AppAdapter.h"
#include "adapters/CalyxAdapter.h"
#include "adapters/CameraAdapter.h"
#include "adapters/DomeAdapter.h"
#include "adapters/FirmwareUploader.h"
#include "adapters/GenericAdapter.h"
#include "adapters/SessionLink.h"
#include "adapters/TarnAdapter.h"
#include "adapters/TransferLink.h"
#include "device-link/AppServices.h"
#include "device-link/Connection.h"
#include "device-link/MessageQueue.h"
#include "platform/Clock.h"

namespace {

constexpr DWORD kBootModePauseMs = 500;
const char* const kUploadSucceeded = "Firmware is successfully uploaded!";
const char* const kUploadFailed = "Firmware upload failed!";

void recordUpload(const CServices& services, int bootloader, int deviceType, const CString& path)
{
    services.WriteSetting("Bootloader", bootloader);
    services.WriteSetting("FirmwareType", deviceType);
    services.WriteSetting("FirmwareImage", path);
}

} // namespace

CAppAdapter* CDeviceControl::FirmwareAdapterForType(int deviceType) const
{
    switch (deviceType) {
    case 1:
        return m_pDomeAdapter;
    case 2:
    case 5:
    case 9:
    case 10:
        return m_pCameraAdapter;
    case 4:
    case 8:
        return m_pCalyxAdapter;
    default:
        break;
    }
    if (IsTarnType(deviceType))
        return m_pTarnAdapter;
    return m_pGenericAdapter;
}

bool CDeviceControl::IsValidFirmwareFile(const CString& path, int deviceType)
{
    m_pFirmwareUploader->SetAdapter(FirmwareAdapterForType(deviceType));
    return m_pFirmwareUploader->IsValidFirmwareFile(path);
}

bool CDeviceControl::IsFirmwareForDevice(const CString& path, int deviceType)
{
    m_pFirmwareUploader->SetAdapter(FirmwareAdapterForType(deviceType));
    return m_pFirmwareUploader->IsFirmwareForDevice(path);
}

bool CDeviceControl::MatchesFirmwareType(const CString& path, int deviceType)
{
    m_pFirmwareUploader->SetAdapter(FirmwareAdapterForType(deviceType));
    return m_pFirmwareUploader->MatchesFirmwareType(path);
}

bool CDeviceControl::MatchesFirmwareModel(const CString& path, int deviceType)
{
    m_pFirmwareUploader->SetAdapter(FirmwareAdapterForType(deviceType));
    return m_pFirmwareUploader->MatchesFirmwareModel(path);
}

bool CDeviceControl::CheckFirmwareVersion(const CString& path, int deviceType)
{
    m_pFirmwareUploader->SetAdapter(FirmwareAdapterForType(deviceType));
    return m_pFirmwareUploader->CheckFirmwareVersion(path);
}

bool CDeviceControl::StartFirmwareUpload(const CString& path, int deviceType)
{
    CFirmwareUploader& up = *m_pFirmwareUploader;
    up.SetAdapter(FirmwareAdapterForType(deviceType));
    // A corrupt or truncated image is refused before the device leaves its firmware.
    if (!up.IsValidFirmwareFile(path) || !up.OpenImage(path))
        return false;
    // Recorded before the boot request: a cut right after it still finds the upload to resume.
    transferlink::SetTransferActive(m_pConnection, true);
    recordUpload(Services(), 1, deviceType, path);
    if (!up.EnterBootMode()) {
        up.CloseImage();
        transferlink::SetTransferActive(m_pConnection, false);
        Services().WriteSetting("Bootloader", 0);
        return false;
    }
    CAppAdapter::PauseKeepingAlive(kBootModePauseMs);
    transferlink::RequestReconnect(m_pConnection);
    return true;
}

namespace {

// The steps both transfers share; count and send differ.
template <typename Prepare, typename Count, typename Send, typename Finish>
bool runTransfer(const CServices& services, CMessageQueue* queue, CConnection* connection, CFirmwareUploader& up, Prepare prepare, Count count, Send send, Finish finish)
{
    if (!up.IsArmed())
        return false;
    CProgressNotifier progress(services);
    bool ok = false;
    int total = 0;
    // The erase and the blocks go without a reply, and the loader appends every block it gets: a
    // request the link dropped on the way (or would not send twice) leaves the image short, and
    // the upload stops before the loader is asked to verify it and left.
    const unsigned long long undelivered = transferlink::Undelivered(connection);
    bool lost = false;
    if (prepare()) {
        total = count();
        progress.SetRange(total);
        progress.Show(true);
        transferlink::SetThrottle(queue, true);
        ok = true;
        for (int i = 0; i < total && ok; ++i) {
            ok = send(i);
            lost = transferlink::Undelivered(connection) != undelivered;
            ok = ok && !lost;
            if (ok)
                progress.Step();
        }
    }
    transferlink::SetThrottle(queue, false);
    // No payload is a failure too: the flash was erased and must not be reported as written.
    if (total <= 0)
        ok = false;
    if (ok && !transferlink::AllDelivered(connection, queue, undelivered, CAppAdapter::kReplyLimitMs)) {
        ok = false;
        lost = true;
    }
    if (lost)
        services.PostStatusLine(transferlink::kImageNotWhole);
    if (ok)
        ok = finish();
    progress.Show(false);
    up.CloseImage();
    if (ok) {
        transferlink::SetTransferActive(connection, false);
        services.WriteSetting("Bootloader", 0);
        services.PostStatusLine(kUploadSucceeded);
    } else {
        services.PostStatusLine(kUploadFailed);
    }
    return ok;
}

} // namespace

bool CDeviceControl::TransferFirmware()
{
    CFirmwareUploader& up = *m_pFirmwareUploader;
    return runTransfer(Services(), linkQueue(), m_pConnection,
        up, [&] { return up.PrepareUpload(); }, [&] { return up.GetBlockCount(); },
        [&](int i) { return up.SendBlock(i); }, [&] { return up.FinishUpload(); });
}

bool CDeviceControl::TransferFirmwarePaged()
{
    CFirmwareUploader& up = *m_pFirmwareUploader;
    up.ResetPageAddress();
    return runTransfer(Services(), linkQueue(), m_pConnection,
        up, [&] { return up.PreparePagedUpload(); }, [&] { return up.GetPageCount(); },
        [&](int i) { return up.SendPage(i); }, [&] { return up.FinishPagedUpload(); });
}

void CDeviceControl::CancelFirmwareUpload()
{
    transferlink::SetTransferActive(m_pConnection, false);
    Services().WriteSetting("Bootloader", 0);
    m_pFirmwareUploader->CloseImage();
}

bool CDeviceControl::ResumeFirmwareUpload()
{
    const int type = Services().SettingInt("FirmwareType", 0);
    if (IsTarnType(type)) {
        // A confirmed choice is already on its way; otherwise the service-pack flow asks again.
        if (m_pSession && m_pSession->IsFirmwareSelectionConfirmed())
            return false;
        return RunServicePackUpload();
    }
    CString path = Services().SettingString("FirmwareImage", "");
    if (path.IsEmpty())
        return false;
    if (m_resumeConfirmation && !m_resumeConfirmation(path, type))
        return false;
    switch (type) {
    case 1: case 2: case 4: case 5: case 8: case 9: case 10:
        break;
    default:
        return false;
    }
    CFirmwareUploader& up = *m_pFirmwareUploader;
    up.SetAdapter(FirmwareAdapterForType(type));
    if (!up.IsValidFirmwareFile(path) || !up.OpenImage(path))
        return false;
    if (!up.EnterBootMode()) {
        up.CloseImage();
        return false;
    }
    // The boot request restarts the device, in its loader too, as at a fresh start: the transfer
    // begins when the device reports its boot loader after the reconnection (the uploader is
    // armed by then), not while it is restarting, when the link would give its commands up.
    CAppAdapter::PauseKeepingAlive(kBootModePauseMs);
    transferlink::RequestReconnect(m_pConnection);
    return true;
}
