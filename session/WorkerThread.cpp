#include "session/WorkerThread.h"

#include "device-link/AppServices.h"
#include "session/ConfigImage.h"
#include "session/DeviceRegistry.h"
#include "session/DeviceSession.h"

#include <atomic>

namespace {

// Worker operation 1 asks for the active settings only with an argument of 10 or more.
constexpr int kActiveOnlyArgument = 10;

bool isTarnType(int deviceType) { return CConfigImage::IsTarnType(deviceType); }

} // namespace

CWorkerThread::CWorkerThread(CDeviceSession* session, CConfigImage* image) : m_pSession(session), m_pImage(image)
{
    OnThreadMessage(WM_APP_WORKER, [this](WPARAM w, LPARAM l) { OnOperation(w, l); });
}

CWorkerThread::~CWorkerThread() = default;

const CServices& CWorkerThread::services() const
{
    static const CServices none;
    if (m_pSession)
        return m_pSession->Services();
    return m_pImage ? m_pImage->Services() : none;
}

BOOL CWorkerThread::InitInstance() { return TRUE; }

int CWorkerThread::ExitInstance() { return CWinThread::ExitInstance(); }

void CWorkerThread::setBusy(int operation)
{
    m_bBusy = operation >= 0;
    if (m_pSession)
        m_pSession->SetRunningWorkerOperation(operation);
}

void CWorkerThread::OnOperation(WPARAM operation, LPARAM argument)
{
    const int code = int(operation);
    setBusy(code);
    if (IFailureCounters* counters = services().Failures())
        counters->ReadFailures() = 0;

    bool postResult = true;
    const bool ok = run(code, int(argument), postResult);
    if (!postResult)
        return;  // stays busy until the service-pack upload has finished
    // The session reads as busy until the application thread has handled the result (what the
    // operation read is marked there): its count of requested operations holds it busy.
    setBusy(-1);
    if (IAppThread* app = services().AppThread())
        app->PostAppMessage(WM_APP_WORKER, WPARAM(code), LPARAM(ok ? 1 : 0));
    else if (m_pSession)
        m_pSession->WorkerOperationDropped();
}

bool CWorkerThread::run(int operation, int argument, bool& postResult)
{
    postResult = true;
    if (operation < 0 || operation >= kOperationCount)
        return false;

    if (m_pImage && operation == kOpUploadAll)
        return m_pImage->UploadAll(argument != 0);
    if (m_pImage && (operation == kOpReload || operation == kOpDownloadAll))
        return m_pImage->DownloadAll(argument % 2 != 0, argument >= kActiveOnlyArgument);

    if (m_pSession && operation == kOpFirmware) {
        // The serial transport holds its keep-alive back while this runs.
        m_pSession->SetFirmwareOperationRunning(true);
        const bool ok = m_pSession->UploadFirmware();
        m_pSession->SetFirmwareOperationRunning(false);
        return ok;
    }

    const Operation op = m_pImage ? m_pImage->Registry().OperationFor(operation) : nullptr;
    if (!op || !m_pImage) {
        CString line;
        line.Format("Worker operation %d is not available.", operation);
        services().PostStatusLine(line);
        return false;
    }
    const bool ok = op(Context{m_pSession, m_pImage, argument});
    // A Tarn firmware upload continues with the service pack; its result comes when that ends.
    if (operation == kOpFirmware && m_pSession && isTarnType(m_pSession->GetOnlineDeviceType()) &&
        !m_pImage->m_bServicePackFinished)
        postResult = false;
    return ok;
}
