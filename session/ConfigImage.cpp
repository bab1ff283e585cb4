/*
 * Keeps two configuration images, the offline one and the connected device's, and frames the whole
 * uploads and downloads that use them. Work that depends on the device family is looked up in the
 * registry by device type and called through FamilyOps. Around those calls this code handles the
 * product name, the snapshot a failed download restores, the file gaps and the status lines.
 * UploadAll takes its type from the offline image, DownloadAll from the online one. Thread-local
 * state keeps one transfer from posting its failure line twice.
 */
#include "session/ConfigImage.h"

#include "device-link/Connection.h"
#include "adapters/TarnAdapter.h"

#include "session/DeviceRegistry.h"
#include "session/DeviceSession.h"
#include "session/LateRefusals.h"
#include "session/WorkerThread.h"
#include "platform/Thread.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <set>
#include <string>

namespace {

// String-table text, or the program's own wording while no table is installed.
CString textOf(UINT id, const char* fallback)
{
    CString text = LoadStringById(id);
    return text.IsEmpty() ? CString(fallback) : text;
}

constexpr UINT IDS_IS_UPLOADED = 746;
constexpr UINT IDS_IS_DOWNLOADED = 747;
constexpr UINT IDS_UPLOAD_FAILED = 748;
constexpr UINT IDS_DOWNLOAD_FAILED = 749;
constexpr UINT IDS_UPLOAD_SETTINGS_FAILED = 819;
constexpr UINT IDS_DOWNLOAD_SETTINGS_FAILED = 820;

// Worker operation 1 (reload) always carries this argument.
constexpr int kReloadArgument = 11;

} // namespace

// Quiet is kept per thread, as a list of thread ids. The caller's id is erased before it is added,
// so setting the flag twice leaves one entry and a single clear removes it.
CConfigImage::QuietFlag& CConfigImage::QuietFlag::operator=(BYTE value)
{
    const std::thread::id self = std::this_thread::get_id();
    std::lock_guard lock(m_mutex);
    std::erase(m_threads, self);
    if (value)
        m_threads.push_back(self);
    return *this;
}

// Answers for the calling thread alone: one thread working quietly does not silence the reports of
// another.
CConfigImage::QuietFlag::operator BYTE() const
{
    const std::thread::id self = std::this_thread::get_id();
    std::lock_guard lock(m_mutex);
    return std::find(m_threads.begin(), m_threads.end(), self) != m_threads.end() ? 1 : 0;
}

const CConfigImage::FamilyOps* CConfigImage::FamilyFor(int deviceType) const { return m_pRegistry->FamilyFor(deviceType); }

bool CConfigImage::IsTarnType(int deviceType)
{
    switch (deviceType) {
    case 3: case 13: case 17: case 22: case 23: case 27:
        return true;
    default:
        return false;
    }
}

bool CConfigImage::IsFixedCameraType(int deviceType)
{
    return deviceType == 2 || deviceType == 5 || deviceType == 9 || deviceType == 10;
}

// The gate for whole transfers: a type outside this set is refused without a status line, while a
// known type whose family registered no transfer gets the "not available" line.
bool CConfigImage::IsKnownDeviceType(int deviceType)
{
    return deviceType == 1 || IsFixedCameraType(deviceType) || IsTarnType(deviceType) || deviceType == 4 ||
           deviceType == 8;
}

namespace {
// The constructor takes the session's services only when the given set has none of these; a single
// one is enough to keep the caller's set.
bool noServices(const CServices& s)
{
    return !s.Status() && !s.Failures() && !s.AppThread() && !s.MainDialog() && !s.Shutdown() && !s.Connection() &&
           !s.MessageDialogs();
}
} // namespace

// The success setting is read through m_services, so that member has to be initialised first. The
// order is that of the class declaration, not of this list, and must be kept there.
CConfigImage::CConfigImage(CDeviceSession* session, const CServices& services, const CDeviceRegistry* registry)
    : m_pSession(session), m_services(session && noServices(services) ? session->Services() : services),
      m_pRegistry(registry ? std::make_unique<CDeviceRegistry>(*registry) : std::make_unique<CDeviceRegistry>()),
      m_bReportSuccesses(m_services.SettingInt("MsgSettings", 1) != 0),
      m_pLateRefusals(std::make_unique<CLateRefusals>(*this))
{
    std::memset(&m_offline, 0, sizeof m_offline);
    std::memset(&m_online, 0, sizeof m_online);
    SetOnlineDeviceType(0);
    m_online.Identity.ConnectionState = 2;
    // Type 0 stands for an empty offline configuration; KeepOfflineForDownload relies on it.
    m_offline.Header.DeviceType = 0;
}

CConfigImage::~CConfigImage()
{
    ClearBlobListA();
    ClearBlobListB();
}

void CConfigImage::SetAdapters(CGenericAdapter* generic, CDomeAdapter* dome, CCameraAdapter* camera,
                               CTarnAdapter* tarn, CCalyxAdapter* calyx)
{
    m_pGenericAdapter = generic;
    m_pDomeAdapter = dome;
    m_pCameraAdapter = camera;
    m_pTarnAdapter = tarn;
    m_pCalyxAdapter = calyx;
    // The Tarn walks and the package reader fill this image's service-pack tables.
    if (tarn)
        tarn->SetComponentTable(&m_tarnComponents);
}

// The settings area and its Select flags are switched together, so that IsSelected answers for the
// image whose settings are current.
void CConfigImage::PointCurrentAt(bool online)
{
    m_pCurrentSettings = &SettingsArea(online);
    m_pCurrentSelect = SelectFlags(online);
}

bool CConfigImage::IsSelected(int index) const
{
    if (!m_pCurrentSelect || index < 0 || index >= kConfigSelectFlagCount)
        return false;
    return m_pCurrentSelect[index] != 0;
}

// Tests four neighbouring flags as one word: byteIndex 8 gives true when any of flags 8 to 11 is
// non-zero. The copy is needed because the index may be unaligned, and all four bytes must lie
// within the flags.
bool CConfigImage::IsSelected32(int byteIndex) const
{
    if (!m_pCurrentSelect || byteIndex < 0 || byteIndex + 4 > kConfigSelectFlagCount)
        return false;
    std::int32_t word;
    std::memcpy(&word, m_pCurrentSelect + byteIndex, sizeof word);
    return word != 0;
}

bool CConfigImage::SetDefaults(bool online)
{
    // A running transfer owns the current-block links; re-pointing them under it would move its
    // writes to the other image.
    if (m_pHost && m_pHost->IsWorkerBusy())
        return false;
    if (!online)
        ClearFileGaps();  // a new configuration holds every setting
    // Has to come before the memset below, which clears the flags through the current link. The
    // family's defaults then start with nothing selected.
    PointCurrentAt(online);
    const int type = DeviceType(online);
    std::memset(m_pCurrentSelect, 0, kConfigSelectFlagCount);
    if (m_pHost && !m_pHost->HasConfigTable())
        m_pHost->FindModel(online);
    if (const FamilyOps* ops = FamilyFor(type); ops && ops->setDefaults)
        ops->setDefaults(*this, type, online);
    return true;
}

// Writes the defaults to the caller's area. When the family offers none, it returns false and out
// stays as it was, so the result must be checked before out is used.
bool CConfigImage::OfflineFactoryDefaults(CONFIG_SETTINGS_AREA& out)
{
    const int type = DeviceType(false);
    const FamilyOps* ops = FamilyFor(type);
    if (!ops || !ops->offlineFactoryDefaults)
        return false;
    ops->offlineFactoryDefaults(*this, type, out);
    return true;
}

// A family that does not answer this question counts as taking the flag: only a registered
// offlineModelTakes can refuse one.
bool CConfigImage::OfflineModelTakes(int flag)
{
    const int type = DeviceType(false);
    const FamilyOps* ops = FamilyFor(type);
    return !ops || !ops->offlineModelTakes || ops->offlineModelTakes(*this, type, flag);
}

void CConfigImage::SetAllSelectFlags(bool value)
{
    std::memset(m_offline.Select, value ? 1 : 0, kConfigSelectFlagCount);
    // What the loaded file did not hold is not there to be selected.
    for (int flag = 0; value && flag < kConfigSelectFlagCount; ++flag)
        if (IsFileGap(flag))
            m_offline.Select[flag] = 0;
}

// Tells whether an upload has anything selected, over the flag range of the device type. Both ends
// of a range are included, and only the value 1 counts. A type outside the families below gives
// false.
bool CConfigImage::AnySelectFlagSet(int deviceType) const
{
    const BYTE* flags = m_offline.Select;
    auto anyIn = [flags](int first, int last, auto skip) {
        for (int i = first; i <= last; ++i)
            if (!skip(i) && flags[i] == 1)
                return true;
        return false;
    };
    if (deviceType == 1)  // scene and sector flags are checked by their own pages
        return anyIn(0, 292, [](int i) { return i >= 37 && i <= 266; });
    if (IsFixedCameraType(deviceType))
        return anyIn(0, 755, [](int) { return false; });
    // What remains after the skips is 0 to 48, 1678 to 1682 and 1684 to 1823.
    if (IsTarnType(deviceType))
        return anyIn(0, 1823, [](int i) { return (i >= 49 && i <= 1677) || i == 1683; });
    if (deviceType == 4 || deviceType == 8)
        return anyIn(0, 477, [](int) { return false; });
    return false;
}

void CConfigImage::reportNotAvailable(int deviceType)
{
    CString text;
    text.Format("settings transfers of device type %d are not available.", deviceType);
    ReportText(text);
}

namespace {
// A whole upload or download (UploadAll, DownloadAll) runs on one thread: its parts (the modes of
// a camera, then its common settings) each stop when the device has stopped answering, but the
// transfer failed once and says so once.
thread_local bool t_wholeTransfer = false;
thread_local bool t_failureLinePosted = false;

// Only the outermost scope on a thread resets and ends the state. A nested one changes nothing, so
// a transfer started inside another shares its single failure line.
class WholeTransferScope
{
public:
    WholeTransferScope() : m_outer(!t_wholeTransfer)
    {
        if (m_outer) {
            t_wholeTransfer = true;
            t_failureLinePosted = false;
        }
    }
    ~WholeTransferScope()
    {
        if (m_outer)
            t_wholeTransfer = false;
    }
    WholeTransferScope(const WholeTransferScope&) = delete;
    WholeTransferScope& operator=(const WholeTransferScope&) = delete;

private:
    bool m_outer;
};

// The failure lines posted under this thread's RepeatedFailuresSaidOnce scopes (depth: how many
// are open).
thread_local int t_onceDepth = 0;
thread_local std::set<std::string> t_failuresSaid;
} // namespace

CConfigImage::RepeatedFailuresSaidOnce::RepeatedFailuresSaidOnce() { ++t_onceDepth; }

// The remembered lines go only when the outermost scope closes; an inner scope ending does not let
// the same failure be posted again.
CConfigImage::RepeatedFailuresSaidOnce::~RepeatedFailuresSaidOnce()
{
    if (--t_onceDepth == 0)
        t_failuresSaid.clear();
}

bool CConfigImage::UploadAll(bool all)
{
    const WholeTransferScope scope;
    // The product is remembered now: a device that goes during the transfer is still named.
    reportProduct();
    const int type = m_offline.Header.DeviceType;
    if (!IsKnownDeviceType(type))
        return false;
    const FamilyOps* ops = FamilyFor(type);
    if (!ops || !ops->uploadAll) {
        reportNotAvailable(type);
        return false;
    }
    // Emptied before the family's upload, so that settings left out of an earlier upload are not
    // reported again. The report below follows a failed upload too.
    m_fileGapsLeftOut.clear();
    const bool ok = ops->uploadAll(*this, type, all);
    ReportFileGapsLeftOut();
    return ok;
}

// Takes the snapshot DownloadAll falls back to, with the modified mark and the register groups
// that belong to it. A caller that changes the offline configuration before the download must call
// this first; DownloadAll then keeps that snapshot instead of taking a later one.
void CConfigImage::KeepOfflineForDownload(bool wasEmpty)
{
    auto kept = std::make_unique<KeptOffline>();
    std::memcpy(&kept->image, &m_offline, sizeof m_offline);
    kept->modified = m_pHost && m_pHost->IsOfflineModified();
    kept->wasEmpty = wasEmpty || m_offline.Header.DeviceType == 0;
    kept->modelGroups = m_serverLists[1];
    m_pKeptOffline = std::move(kept);
}

bool CConfigImage::DownloadAll(bool all, bool activeOnly)
{
    const WholeTransferScope scope;
    reportProduct();
    const int type = DeviceType(true);
    // An active-only download restores nothing, so a leftover snapshot is dropped here. Otherwise
    // a later full download would take it for its own and could bring back an outdated
    // configuration.
    if (activeOnly)
        m_pKeptOffline.reset();
    else if (!m_pKeptOffline)
        KeepOfflineForDownload();
    // The full downloads fill the offline configuration, so it counts as changed.
    if (!activeOnly && m_pHost)
        m_pHost->SetOfflineModified(true);
    bool ok = false;
    const FamilyOps* ops = IsKnownDeviceType(type) ? FamilyFor(type) : nullptr;
    if (IsKnownDeviceType(type) && (!ops || !ops->downloadAll))
        reportNotAvailable(type);
    if (ops && ops->downloadAll) {
        ok = ops->downloadAll(*this, type, all, activeOnly);
        m_bLoaded = 1;
    }
    if (!activeOnly) {
        // A download that failed part way leaves half old, half new settings: the offline
        // configuration goes back to what it was, so nothing is saved or uploaded as if whole.
        std::unique_ptr<KeptOffline> kept = std::move(m_pKeptOffline);
        // The snapshot has already been moved out of the member, so the next full download takes a
        // fresh one whichever way this one ended.
        if (ok)
            ClearFileGaps();  // the device's values fill what the file lacked
        if (!ok && kept) {
            // A configuration marked empty goes back to zeros even if the caller had already put
            // something in it when the copy was made.
            if (kept->wasEmpty)
                std::memset(&m_offline, 0, sizeof m_offline);
            else
                std::memcpy(&m_offline, &kept->image, sizeof m_offline);
            // A Tarn model's register groups went with the identity the download took over.
            m_serverLists[1] = kept->wasEmpty ? REGISTER_GROUP_LIST{} : kept->modelGroups;
            if (m_pHost)
                m_pHost->SetOfflineModified(kept->modified);
        }
    }
    return ok;
}

// Only hands the request to the session's worker and does not wait for the reload; true says
// nothing about its outcome.
bool CConfigImage::RequestReload()
{
    m_bDownloadPending = 0;
    if (m_pSession)
        m_pSession->RequestWorkerOperation(CWorkerThread::kOpReload, kReloadArgument);
    return true;
}

// Builds one line of product, caption and result, for example "product: caption(3) is uploaded.";
// a negative index leaves out the brackets. Other result codes post nothing. The failure codes are
// the negative ones, which the tests below depend on.
void CConfigImage::ReportStepResult(int deviceType, int captionId, int result, int index)
{
    if (m_bQuiet)
        return;
    CString resultText;
    switch (result) {
    case StepDownloadFailed: resultText = textOf(IDS_DOWNLOAD_FAILED, "download failed."); break;
    case StepUploadFailed: resultText = textOf(IDS_UPLOAD_FAILED, "upload failed."); break;
    case StepDownloaded: resultText = textOf(IDS_IS_DOWNLOADED, "is downloaded."); break;
    case StepUploaded: resultText = textOf(IDS_IS_UPLOADED, "is uploaded."); break;
    default: return;
    }

    const CString product = reportProduct();

    CString caption = LoadStringById(UINT(captionId));
    if (index >= 0)
        caption.AppendFormat("(%d)", index);

    CString line;
    line.Format("%s: %s %s", static_cast<const char*>(product), static_cast<const char*>(caption), static_cast<const char*>(resultText));

    // A repeated failure inside an open RepeatedFailuresSaidOnce scope stops here, so the family's
    // reportStepFailure is not called for it again either.
    if (result < 0 && t_onceDepth > 0 && !t_failuresSaid.insert(line.str()).second)
        return;
    // Failures are posted even when the user has switched off the success messages.
    if (m_bReportSuccesses.load() || result < 0) {
        m_services.PostStatusLine(line);
        ++m_nPostedLines;
    }
    if (result < 0) {
        if (const FamilyOps* ops = FamilyFor(deviceType); ops && ops->reportStepFailure)
            ops->reportStepFailure(*this, deviceType, captionId, line);
    }
}

// Falls back to the last name seen when the host gives none, so lines posted after the device has
// gone still name it. The host is asked before the lock is taken, so its code does not run while
// the mutex is held.
CString CConfigImage::reportProduct()
{
    CString product;
    if (m_pHost)
        m_pHost->GetProductName(product, true);
    product.TrimRight();
    std::lock_guard lock(m_productMutex);
    if (product.IsEmpty())
        return m_strLastProduct;
    m_strLastProduct = product;
    return product;
}

// Inside a whole transfer only the first call posts; outside one, each call does. Such a single
// call also leaves the flag set, which is why WholeTransferScope clears it on opening. The quiet
// flag is not consulted here.
void CConfigImage::ReportTransferFailure(bool upload)
{
    if (t_wholeTransfer && t_failureLinePosted)
        return;
    t_failureLinePosted = true;
    // The failure line names the product like every step line before it.
    const CString product = reportProduct();
    const CString text = upload ? textOf(IDS_UPLOAD_SETTINGS_FAILED, "Failed to upload device settings!")
                                : textOf(IDS_DOWNLOAD_SETTINGS_FAILED, "Failed to download device settings!");
    m_services.PostStatusLine(product.IsEmpty() ? text : product + ": " + text);
    ++m_nPostedLines;
}

void CConfigImage::ReportText(const CString& text)
{
    if (m_bQuiet)
        return;
    m_services.PostStatusLine(reportProduct() + ": " + text);
    ++m_nPostedLines;
}

// Searches list 0 or list 1, the latter being the one a failed download puts back. A count of 7 is
// read as 5 and a count of -1 as 0.
bool CConfigImage::IsServerListed(int group, bool firstList) const
{
    const REGISTER_GROUP_LIST& list = m_serverLists[firstList ? 0 : 1];
    // The count comes from the device: never look past the five ids.
    const int count = list.Count < 0 ? 0 : (list.Count > 5 ? 5 : list.Count);
    for (int i = 0; i < count; ++i)
        if (list.Ids[i] == group)
            return true;
    return false;
}

// The codes do not rise with the rate: 2 is 38400 but 4 is 2400. Code 3 and any other value not
// listed give 57600.
int CConfigImage::BaudRateFromCode(int code)
{
    switch (code) {
    case 0: return 9600;
    case 1: return 19200;
    case 2: return 38400;
    case 4: return 2400;
    case 5: return 4800;
    default: return 57600;
    }
}

// The rate is set before the reconnect is requested, so that the new link can use it. The
// reconnect is requested even when there is no connection object to set.
void CConfigImage::ApplyBaudRate(int code)
{
    if (CConnection* connection = m_pHost ? m_pHost->Connection() : nullptr)
        connection->SetBaudRate(BaudRateFromCode(code));
    if (m_pHost)
        m_pHost->Reconnect(true);
}

// Only a serial connection has a rate to compare, so any other mode, or missing settings or
// connection, gives false. On a serial link at 9600, code 1 (19200) gives true.
bool CConfigImage::BaudRateDiffers(int code) const
{
    IConnectionSettings* settings = m_services.Connection();
    CConnection* connection = m_pHost ? m_pHost->Connection() : nullptr;
    if (!settings || !connection || settings->GetConnectionMode() != IConnectionSettings::kModeSerial)
        return false;
    return connection->BaudRate() != BaudRateFromCode(code);
}

// The list owns its blocks: each must come from new[] and be freed nowhere else. Emptying the list
// afterwards keeps a second call, such as the destructor's, from freeing them twice.
void CConfigImage::ClearBlobListA()
{
    for (BYTE* p : m_blobsA)
        delete[] p;
    m_blobsA.clear();
}

// The same ownership rule holds as for the first list; a null entry does no harm, since delete[]
// ignores it.
void CConfigImage::ClearBlobListB()
{
    for (BYTE* p : m_blobsB)
        delete[] p;
    m_blobsB.clear();
}
