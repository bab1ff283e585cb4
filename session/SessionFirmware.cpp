// The session's part of the firmware upload: which transfer a device takes, the service-pack
// upload of the Tarn domes, and what a boot-loader report does while an upload is pending.
#include "session/DeviceSession.h"

#include "adapters/DeviceControl.h"
#include "adapters/FirmwareUploader.h"
#include "device-link/AppServices.h"
#include "device-link/Connection.h"
#include "platform/Clock.h"
#include "session/ConfigImage.h"
#include "session/WorkerThread.h"

namespace {

CString textOf(UINT id, const char* fallback)
{
    CString text = LoadStringById(id);
    return text.IsEmpty() ? CString(fallback) : text;
}

} // namespace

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
    constexpr DWORD kComponentPauseMs = 2000;
    constexpr DWORD kReconnectPauseMs = 100;
    CConfigImage& image = *m_pImage;
    TarnSubComponentTable& table = image.m_tarnComponents;
    CDeviceControl& control = Control();
    image.m_bServicePackFinished = 0;
    m_bFirstStageBootImage = false;

    int selected = 0;
    int done = 0;
    for (int i = 0; i < table.ValidCount(); ++i) {
        TarnComponentChoice& choice = table.Choices[i];
        if (!choice.Selected)
            continue;
        ++selected;
        if (choice.Uploaded) {
            ++done;
            continue;
        }
        PostStatusLine(textOf(745, "Uploading firmware...") + " " + table.States[i].Name, true);
        if (control.TransferComponent(i)) {
            choice.Uploaded = 1;
            ++done;
            const int code = table.States[i].Code;
            m_bFirstStageBootImage = code == 784 || code == 4368;
        } else {
            choice.Uploaded = 0;
        }
        Sleep(kComponentPauseMs);
    }
    image.m_bServicePackFinished = 1;

    // A service pack with nothing selected wrote nothing and is no finished upload.
    const bool ok = selected > 0 && done == selected;
    if (ok) {
        m_bBootloaderMode = false;
        SetFirmwareTransferActive(false);
        m_bFirmwareSelectionConfirmed = false;
        m_services.WriteSetting("Bootloader", 0);
        m_services.PostStatusLine(textOf(802, "Firmware is successfully uploaded!"));
    } else {
        m_services.PostStatusLine(textOf(818, "Firmware upload failed!"));
    }
    // The loader is left only when every component is in: otherwise the device stays in it and
    // "Bootloader" stays 1, so the next start or boot-loader report offers the resume.
    control.EndServicePackUpload(ok);
    IConnectionSettings* connection = m_services.Connection();
    if (connection && connection->GetConnectionMode() == IConnectionSettings::kModeSerial) {
        Sleep(kReconnectPauseMs);
        Reconnect(true);
    }
    return ok;
}

void CDeviceSession::OnBootloaderReport(bool inLoader)
{
    if (!IsFirmwareTransferActive() || IsFirmwareOperationRunning())
        return;
    if (!inLoader) {
        Control().CancelFirmwareUpload();
        Connection().RequestReconnect();
        return;
    }
    if (Control().GetFirmwareUploader()->IsArmed()) {
        RequestWorkerOperation(CWorkerThread::kOpFirmware, 0);
        return;
    }
    // Whatever the device's interrupted-firmware code (0, a paged camera's, or one we do not
    // know), nothing is open yet: the upload resumes with the stored image. Starting the
    // transfer without it would fail at once, say nothing and leave the device in its loader.
    // The resume's boot request restarts the device and reconnects; the boot-loader report after
    // that finds the uploader armed and starts the transfer.
    Control().ResumeFirmwareUpload();
}
