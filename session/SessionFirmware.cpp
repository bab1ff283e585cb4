// The session's part of the firmware upload: which transfer a device takes, the service-pack
// upload of the Tarn domes, and what a boot-loader report does while an upload is pending.
#include "session/DeviceSession.h"

#include "adapters/DeviceControl.h"
#include "adapters/FirmwareUploader.h"
#include "device-link/AppServices.h"
#include "device-link/VimcoCommThread.h"
#include "platform/Profile.h"
#include "session/ConfigImage.h"
#include "session/WorkerThread.h"

bool CDeviceSession::IsPagedCameraCode(int code)
{
    switch (code) {
    case 0x810: case 0x811: case 0x910: case 0x911: case 0x920: case 0x921: case 0xA10: case 0xA11:
        return true;
    default:
        return false;
    }
}

bool CDeviceSession::UploadFirmware()
{
    const int type = GetOnlineDeviceType();
    if (CConfigImage::IsTarnType(type))
        return UploadTarnServicePack();
    bool paged = false;
    if (m_bBootloaderMode)
        paged = IsPagedCameraCode(GetInterruptedFirmwareCode());
    else
        paged = type == 8 || type == 9 || type == 10;
    return paged ? Control().TransferFirmwarePaged() : Control().TransferFirmware();
}

bool CDeviceSession::UploadTarnServicePack()
{
    // The sub-component tables of the Tarn domes are not part of the image yet: nothing can be
    // uploaded, and an empty upload must not pass for a finished one.
    m_pImage->m_bServicePackFinished = 1;
    Control().GetFirmwareUploader()->SetArmed(false);
    ::PostStatusLine("Firmware upload failed!");
    return false;
}

void CDeviceSession::OnBootloaderReport(bool inLoader)
{
    if (!IsFirmwareTransferActive() || m_bFirmwareOperationRunning)
        return;
    if (!inLoader) {
        Control().CancelFirmwareUpload();
        if (IAppServices* app = AppServices())
            if (CVimcoCommThread* transport = app->Transport())
                transport->m_bReconnect = true;
        return;
    }
    bool start = Control().GetFirmwareUploader()->IsArmed();
    if (!start) {
        const int code = GetInterruptedFirmwareCode();
        // The fixed cameras' paged images resume through the same stored image.
        start = code == 0 || IsPagedCameraCode(code) ? Control().ResumeFirmwareUpload() : true;
    }
    if (start)
        RequestWorkerOperation(CWorkerThread::kOpFirmware, 0);
}
