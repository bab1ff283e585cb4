/*
 * Wires the connection and the session to each other: the session is built on the connection, then
 * its queue and the video-line link are handed back to the connection as raw pointers. Bindings
 * attach next, then the worker starts, and the host is told last, when all the parts exist. The
 * destructor must end both the transport and the worker before it runs the undo steps and frees
 * what they used.
 */
#include "session/DeviceSide.h"

#include "device-link/AppServices.h"
#include "device-link/Connection.h"
#include "device-link/MessageQueue.h"
#include "device-link/ZentaThread.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"
#include "session/WorkerThread.h"

// What the video-line transport asks of the session: the start values and the model series.
class CDeviceSide::VideoLineLink : public IVideoLineSession
{
public:
    explicit VideoLineLink(CDeviceSession& session) : m_session(session) {}
    int VideoLineAddress() const override { return m_session.GetDeviceAddress(); }
    int VideoLineSpeed() const override { return m_session.GetSocketSpeed(); }
    bool IsOnlineFirstSeries(int deviceType) const override
    {
        if (deviceType == 2)
            return m_session.IsVantorFirstSeries(true);
        if (deviceType == 4)
            return m_session.IsCalyxFirstSeries(true);
        return false;
    }

private:
    CDeviceSession& m_session;
};

CDeviceSide::CDeviceSide(const Options& options) : m_services(options.services), m_pHost(options.host)
{
    m_pConnection = std::make_unique<CConnection>(m_services);
    m_pSession = std::make_unique<CDeviceSession>(m_services, m_pConnection.get(), &options.registry);
    CDeviceSession& session = *m_pSession;
    m_pConnection->SetQueue(session.GetMessageQueue());
    if (options.readProfile)
        session.InitFromProfile();
    if (!options.databasePath.IsEmpty())
        session.SetDatabasePath(options.databasePath);
    m_pVideoLine = std::make_unique<VideoLineLink>(session);
    m_pConnection->SetVideoLineLink(m_pVideoLine.get());

    // The attachment already finds the session and connection in place, but Worker() still returns
    // nullptr here.
    if (CDeviceRegistry::SideAttachment attach = options.registry.SideAttachmentOf())
        attach(*this);

    if (options.startWorker) {
        auto* worker = new CWorkerThread(&session, &session.Image());
        worker->m_bAutoDelete = FALSE;  // joined and deleted here
        if (worker->CreateThread()) {
            m_pWorker = worker;
            session.SetWorker(worker);
        } else {
            // Without a thread m_pWorker stays null: the host is attached with a null worker and
            // stopWorker returns at once.
            delete worker;
        }
    }
    if (m_pHost)
        m_pHost->AttachDeviceSide(session.GetMessageQueue(), m_pWorker, m_pConnection.get());
}

CDeviceSide::~CDeviceSide()
{
    // Stopping the link comes first because stopWorker waits without limit for an operation that
    // may still be reading.
    m_pConnection->Stop();
    stopWorker();
    if (m_pHost)
        m_pHost->DetachDeviceSide(m_pSession->GetMessageQueue());
    // Undo steps registered as A, B run as B, A, while the session and kept objects still exist.
    for (auto it = m_undo.rbegin(); it != m_undo.rend(); ++it)
        (*it)();
    m_undo.clear();
    // Popping from the back fixes the newest-first order, which clear() would not promise.
    while (!m_kept.empty())
        m_kept.pop_back();
    m_pConnection->SetVideoLineLink(nullptr);
    m_pVideoLine.reset();
    m_pSession.reset();
    m_pConnection->SetQueue(nullptr);
    m_pConnection.reset();
}

void CDeviceSide::stopWorker()
{
    CWorkerThread* worker = m_pWorker;
    if (!worker)
        return;
    // A running operation ends by itself (its reads fail once the link is gone); the worker then
    // takes the quit. Nothing it uses is freed before it has ended.
    worker->PostThreadMessage(WM_QUIT, 0, 0);
    // The handle stays valid after the thread ends because auto-delete is off.
    WaitForSingleObject(worker->m_hThread, INFINITE);
    m_pSession->SetWorker(nullptr);
    delete worker;
    m_pWorker = nullptr;
}

CConfigImage& CDeviceSide::Image() { return m_pSession->Image(); }
CMessageQueue& CDeviceSide::Queue() { return *m_pSession->GetMessageQueue(); }
CDeviceControl& CDeviceSide::Control() { return m_pSession->Control(); }
