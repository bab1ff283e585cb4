// The facade's Tarn service-pack operations: the folder check, the start (boot request with the
// upload recorded first), the resume flow with the user's choices, and the upload of one
// sub-component's image through its own boot loader. The profile's "Init" values "Bootloader",
// "FirmwareType" and "ServicePack" carry an unfinished service pack across program runs.
#include "adapters/DeviceControl.h"

#include "adapters/FirmwareUploader.h"
#include "adapters/GenericAdapter.h"
#include "adapters/ServicePackQuestions.h"
#include "adapters/SessionLink.h"
#include "adapters/TarnAdapter.h"
#include "adapters/TransferLink.h"
#include "device-link/AppServices.h"
#include "device-link/Connection.h"
#include "device-link/MessageQueue.h"
#include "platform/Clock.h"

namespace {

constexpr DWORD kVideoLineBootPauseMs = 500;
constexpr DWORD kSerialBootPauseMs = 100;
constexpr UINT IDS_UPLOAD_SUCCEEDED = 802;
constexpr UINT IDS_UPLOAD_FAILED = 818;
constexpr UINT IDS_COMPONENTS_READ = 2283;
constexpr UINT IDS_COMPONENTS_NOT_READ = 2284;
constexpr UINT IDS_UPLOADING = 2372;
constexpr UINT IDS_NO_IMAGES = 2276;

CString textOf(UINT id, const char* fallback)
{
    CString text = LoadStringById(id);
    return text.IsEmpty() ? CString(fallback) : text;
}

CString failedText() { return textOf(IDS_UPLOAD_FAILED, "Firmware upload failed!"); }

void recordServicePack(const CServices& services, int deviceType, const CString& folder)
{
    services.WriteSetting("Bootloader", 1);
    services.WriteSetting("FirmwareType", deviceType);
    services.WriteSetting("ServicePack", folder);
}

} // namespace

bool CDeviceControl::CheckServicePackFolder(const CString& folder)
{
    if (!m_pTarnAdapter || !IsTarnType(OnlineDeviceType()))
        return false;
    m_pFirmwareUploader->SetAdapter(m_pTarnAdapter);
    return m_pFirmwareUploader->HasFirmwareFiles(folder);
}

bool CDeviceControl::StartServicePackUpload(const CString& folder, int deviceType)
{
    CFirmwareUploader& up = *m_pFirmwareUploader;
    CAppAdapter* adapter = IsTarnType(deviceType) ? static_cast<CAppAdapter*>(m_pTarnAdapter)
                                                  : static_cast<CAppAdapter*>(m_pGenericAdapter);
    if (!adapter)
        return false;
    up.SetAdapter(adapter);
    up.SetArmed(true);
    // Recorded before the boot request: a cut right after it still finds the service pack.
    transferlink::SetTransferActive(m_pConnection, true);
    recordServicePack(Services(), deviceType, folder);
    if (!up.EnterBootMode()) {
        up.SetArmed(false);
        transferlink::SetTransferActive(m_pConnection, false);
        Services().WriteSetting("Bootloader", 0);
        return false;
    }
    IConnectionSettings* connection = Services().Connection();
    const bool videoLine = connection && connection->GetConnectionMode() == IConnectionSettings::kModeVideoLine;
    CAppAdapter::PauseKeepingAlive(videoLine ? kVideoLineBootPauseMs : kSerialBootPauseMs);
    transferlink::RequestReconnect(m_pConnection);
    return true;
}

bool CDeviceControl::RunServicePackUpload()
{
    CString folder = Services().SettingString("ServicePack", "");
    // Nothing to resume from, or nobody to ask: said, not passed over in silence.
    if (folder.IsEmpty() || !m_pServicePackQuestions || !m_pTarnAdapter) {
        Services().PostStatusLine(failedText());
        return false;
    }
    IDeviceSessionLink* session = m_pSession;
    auto confirmed = [session](bool on) {
        if (session)
            session->SetFirmwareSelectionConfirmed(on);
    };
    const int type = OnlineDeviceType();

    confirmed(true);
    if (!m_pServicePackQuestions->ConfirmServicePack(folder, type)) {
        CString chosen;
        if (!m_pServicePackQuestions->ChooseServicePackFolder(chosen) || chosen.IsEmpty()) {
            confirmed(false);
            return false;
        }
        folder = chosen;
    }
    confirmed(false);

    if (!m_pTarnAdapter->ReadSubComponents()) {
        Services().PostStatusLine(textOf(IDS_COMPONENTS_NOT_READ, "SubComponent Information Recovery failed"));
        return false;
    }
    Services().PostStatusLine(textOf(IDS_COMPONENTS_READ, "SubComponent Information Recovered Successfully"));
    if (!CheckServicePackFolder(folder)) {
        Services().PostStatusLine(textOf(IDS_NO_IMAGES, "No valid or compatible Image Files found in selected Service Pack."));
        return false;
    }
    if (TarnSubComponentTable* table = m_pTarnAdapter->GetComponentTable())
        table->Sort();
    if (!m_pServicePackQuestions->ChooseServicePackComponents()) {
        confirmed(false);
        return false;
    }

    confirmed(true);
    CFirmwareUploader& up = *m_pFirmwareUploader;
    up.SetAdapter(m_pTarnAdapter);
    up.SetArmed(true);
    transferlink::SetTransferActive(m_pConnection, true);
    recordServicePack(Services(), IsTarnType(type) ? type : Services().SettingInt("FirmwareType", type), folder);
    if (up.EnterBootMode()) {
        transferlink::RequestReconnect(m_pConnection);
    } else {
        up.CloseComponentImage();
        up.SetArmed(false);
        Services().PostStatusLine(failedText());
    }
    // The choice is made: the armed uploader carries it to the next boot-loader report. A flag
    // left set would refuse every later resume in this session.
    confirmed(false);
    return false;
}

bool CDeviceControl::TransferComponent(int component)
{
    CFirmwareUploader& up = *m_pFirmwareUploader;
    if (!up.IsArmed() || !m_pTarnAdapter || (m_pSession && !m_pSession->IsDeviceOnline()))
        return false;
    TarnSubComponentTable* table = m_pTarnAdapter->GetComponentTable();
    if (!table || component < 0 || component >= table->ValidCount())
        return false;
    const CTarnSubComponentInfo& image = table->Entries[component];
    const CString name(table->States[component].Name);
    if (up.Adapter() != m_pTarnAdapter)
        up.SetAdapter(m_pTarnAdapter);
    // The file may have changed since the folder was read: it is checked again before the erase.
    if (!m_pTarnAdapter->IsValidPackageFile(image.Path) || !up.OpenComponentImage(image.Path, image.HeaderSize, component)) {
        Services().PostStatusLine(name + " " + failedText());
        return false;
    }

    CProgressNotifier progress(Services());
    bool ok = false;
    int total = 0;
    // As for a firmware upload: a block the link dropped on the way leaves the image short, and
    // the component stops before its checksum.
    const unsigned long long undelivered = transferlink::Undelivered(m_pConnection);
    bool lost = false;
    if (up.PrepareUpload()) {
        total = up.GetBlockCount();
        progress.SetRange(total);
        progress.Show(true);
        transferlink::SetThrottle(linkQueue(), true);
        if (m_pSession)
            m_pSession->SetFirmwareSelectionConfirmed(false);
        Services().PostStatusLine(textOf(IDS_UPLOADING, "Uploading..."));
        ok = true;
        for (int i = 0; i < total && ok; ++i) {
            ok = up.SendBlock(i);
            lost = transferlink::Undelivered(m_pConnection) != undelivered;
            ok = ok && !lost;
            if (ok)
                progress.Step();
        }
    }
    transferlink::SetThrottle(linkQueue(), false);
    if (ok && total > 0 && !transferlink::AllDelivered(m_pConnection, linkQueue(), undelivered, CAppAdapter::kReplyLimitMs)) {
        ok = false;
        lost = true;
    }
    if (lost)
        Services().PostStatusLine(transferlink::kImageNotWhole);
    // No payload is no upload: the flash was erased and nothing written.
    ok = ok && total > 0 && up.SendComponentChecksum();
    progress.Show(false);
    up.CloseComponentImage();
    Services().PostStatusLine(name + " " + (ok ? textOf(IDS_UPLOAD_SUCCEEDED, "Firmware is successfully uploaded!") : failedText()));
    return ok;
}

bool CDeviceControl::EndServicePackUpload(bool leaveLoader)
{
    CFirmwareUploader& up = *m_pFirmwareUploader;
    if (leaveLoader)
        return up.EndServicePack();
    up.SetArmed(false);
    return true;
}
