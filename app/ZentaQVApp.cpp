/*
 * Holds the process-wide application object behind an atomic pointer and carries texts and
 * messages from other threads to the application thread. A status text is posted as a heap
 * CString, taken up by OnStatusText, and given to the installed sink or, without one, kept in a
 * bounded list under m_statusMutex. Settings go straight to the profile's "Init" section. The free
 * functions at the end reach the same object through theApp() and have a fallback for the time
 * when it does not exist.
 */
#include "ZentaQVApp.h"

#include "platform/Clock.h"
#include "ui-klt/dialogs/MsgDlg.h"
#include "platform/Profile.h"
#include "platform/SingleInstance.h"

#include <atomic>

namespace {
std::atomic<CZentaQVApp*> g_theApp{nullptr};
}

CZentaQVApp* theApp() { return g_theApp.load(); }

CZentaQVApp::CZentaQVApp() : CKLTApp(), m_messageDialogs(this, KLTMessageDialogFactory(), WM_APP_MESSAGE_DIALOG)
{
    Init();
}

CZentaQVApp::CZentaQVApp(int& argc, char** argv)
    : CKLTApp(argc, argv), m_messageDialogs(this, KLTMessageDialogFactory(), WM_APP_MESSAGE_DIALOG)
{
    Init();
}

void CZentaQVApp::Init()
{
    // The application thread is bound by the base (CKLTApp), which built it on this thread.
    g_theApp.store(this);
    m_nAppThreadId = m_nThreadID;
    OnThreadMessage(WM_APP_STATUS_TEXT, [this](WPARAM w, LPARAM l) { OnStatusText(w, l); });
}

CZentaQVApp::~CZentaQVApp()
{
    // Texts still queued for the application thread are freed with the queue's owner.
    MSG msg;
    // The loop takes messages out until none is left, so those that are not status texts are
    // dropped unhandled. A nonzero wParam means the message owns its CString; a text posted with 0
    // still belongs to its poster and is not deleted.
    while (::PeekMessage(&msg, PM_REMOVE))
        if (msg.message == WM_APP_STATUS_TEXT && msg.wParam)
            delete reinterpret_cast<CString*>(msg.lParam);
    // The pointer is cleared only if it still names this object. The local copy is needed because
    // compare_exchange_strong writes the value it found into its first argument when the
    // comparison fails.
    CZentaQVApp* self = this;
    g_theApp.compare_exchange_strong(self, nullptr);
}

void CZentaQVApp::GetComPort(CString& port) const { port = m_strComPort; }

void CZentaQVApp::SetComPort(const CString& port) { m_strComPort = port; }


void CZentaQVApp::AttachDeviceSide(CMessageQueue* queue, CWinThread* worker, CConnection* connection)
{
    m_pQueue = queue;
    m_pWorkerThread = worker;
    m_pConnection = connection;
}

void CZentaQVApp::DetachDeviceSide(CMessageQueue* queue)
{
    // A detach that names another queue than the attached one is ignored, so it cannot clear the
    // pointers of a device side attached since.
    if (m_pQueue != queue)
        return;
    m_pQueue = nullptr;
    m_pWorkerThread = nullptr;
    m_pConnection = nullptr;
}

// With a nonzero freeFlag the text is given away whatever the result: OnStatusText deletes it, or
// this method does when posting fails, so the caller must not touch it afterwards. With 0 the
// caller must keep it alive until the message has been handled.
BOOL CZentaQVApp::PostStatusText(CString* text, WPARAM freeFlag)
{
    const BOOL ok = PostAppMessage(WM_APP_STATUS_TEXT, freeFlag, LPARAM(text));
    if (!ok && freeFlag)
        delete text;
    return ok;
}

BOOL CZentaQVApp::PostAppMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    const BOOL ok = ::PostThreadMessage(m_nThreadID, message, wParam, lParam);
    platform::CurrentClock().Notify();
    return ok;
}

bool CZentaQVApp::MainDialogShowsDialog() const
{
    // The probe runs while the lock is held, so SetMainDialogShowsDialog waits for a call in
    // progress before it replaces it. The probe itself must therefore not call
    // SetMainDialogShowsDialog: the mutex is not recursive.
    std::lock_guard lock(m_mainDialogProbeMutex);
    return m_mainDialogShowsDialog && m_mainDialogShowsDialog();
}

void CZentaQVApp::SetMainDialogShowsDialog(std::function<bool()> probe)
{
    std::lock_guard lock(m_mainDialogProbeMutex);
    m_mainDialogShowsDialog = std::move(probe);
}

bool CZentaQVApp::PostLoggingLine(CString* text, int direction)
{
    // Unlike PostStatusText, nothing is deleted on failure; false also covers a post that the
    // logging thread's queue refused.
    if (!m_pLoggingThread)
        return false;
    return m_pLoggingThread->PostThreadMessage(WM_APP_PACKET_LOG, WPARAM(direction), LPARAM(text));
}

void CZentaQVApp::SetAppMessageHandler(UINT message, std::function<void(WPARAM, LPARAM)> handler)
{
    // Calling an empty std::function throws, so removing a handler installs one that does nothing.
    if (!handler)
        handler = [](WPARAM, LPARAM) {};
    OnThreadMessage(message, std::move(handler));
}

BOOL CZentaQVApp::PostMainDialogMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The atomic is read once, so the test and the post use the same window even if another thread
    // changes the member in between.
    void* window = m_hMainWnd.load();
    if (!window)
        return FALSE;
    return ::PostMessageToWindowThread(window, message, wParam, lParam);
}

void CZentaQVApp::OnStatusText(WPARAM freeFlag, LPARAM text)
{
    auto* line = reinterpret_cast<CString*>(text);
    if (!line)
        return;
    CString shown = *line + " ";
    if (freeFlag)
        delete line;
    // The sink is copied under the lock and called after it is released, so it may itself call
    // BufferStatusLine or PendingStatusLines without deadlock.
    StatusSink sink;
    {
        std::lock_guard lock(m_statusMutex);
        sink = m_statusSink;
        if (!sink) {
            // New lines go in front, so the back holds the oldest: with 50 lines kept, the next
            // makes 51 and the last one is dropped.
            m_pendingStatus.push_front(shown);
            if (int(m_pendingStatus.size()) > kMaxPendingStatusLines)
                m_pendingStatus.pop_back();
            return;
        }
    }
    sink(shown);
}

// Lines already kept are not replayed to the new sink; they stay in the list until
// FreeStatusLines. An empty sink turns buffering on again.
void CZentaQVApp::SetStatusSink(StatusSink sink)
{
    std::lock_guard lock(m_statusMutex);
    m_statusSink = std::move(sink);
}

std::deque<CString> CZentaQVApp::PendingStatusLines() const
{
    std::lock_guard lock(m_statusMutex);
    return m_pendingStatus;
}
// Each nonzero stored value reads as 1, and so does a missing entry, through the default.
int CZentaQVApp::GetRs485Wires() const { return platform::GetProfileInt("Init", "HolmZ41RS485Wires", 1) != 0 ? 1 : 0; }

void CZentaQVApp::SetRs485Wires(int wires) { platform::WriteProfileInt("Init", "HolmZ41RS485Wires", wires ? 1 : 0); }

int CZentaQVApp::GetSettingInt(const char* key, int defaultValue) const
{
    return int(platform::GetProfileInt("Init", key, defaultValue));
}

CString CZentaQVApp::GetSettingString(const char* key, const char* defaultValue) const
{
    return platform::GetProfileString("Init", key, defaultValue);
}

void CZentaQVApp::WriteSettingInt(const char* key, int value) { platform::WriteProfileInt("Init", key, value); }

void CZentaQVApp::WriteSettingString(const char* key, const char* value)
{
    platform::WriteProfileString("Init", key, value);
}

void CZentaQVApp::BufferStatusLine(const CString& line)
{
    std::lock_guard lock(m_statusMutex);
    m_pendingStatus.push_front(line);
    if (int(m_pendingStatus.size()) > kMaxPendingStatusLines)
        m_pendingStatus.pop_back();
}

void CZentaQVApp::FreeStatusLines()
{
    std::lock_guard lock(m_statusMutex);
    m_pendingStatus.clear();
}

// ---- The application layer's ways to the services (app/AppServicesAccess.h) ----------------------

BOOL PostStatusText(CString* text, WPARAM freeFlag)
{
    // Without an application object the text is freed here, so the ownership rule for callers
    // stays the same.
    if (CZentaQVApp* app = theApp())
        return app->PostStatusText(text, freeFlag);
    if (freeFlag)
        delete text;
    return FALSE;
}

// The heap copy with flag 1 lets the caller pass a temporary.
BOOL PostStatusLine(const CString& text) { return PostStatusText(new CString(text), 1); }

void* CreateMessageDialog(void* parent, int kind, int buttons, UINT captionId, const CString& text, int callerTag)
{
    CZentaQVApp* app = theApp();
    return app ? app->MessageDialogs().Create(parent, kind, buttons, captionId, text, callerTag) : nullptr;
}

std::vector<MessageDialogRequest> RecordedMessageDialogs()
{
    CZentaQVApp* app = theApp();
    return app ? app->MessageDialogs().Recorded() : std::vector<MessageDialogRequest>{};
}

bool FindMessageDialogRequest(int sequence, MessageDialogRequest& out)
{
    CZentaQVApp* app = theApp();
    return app && app->MessageDialogs().Find(sequence, out);
}

void ClearRecordedMessageDialogs()
{
    if (CZentaQVApp* app = theApp())
        app->MessageDialogs().Clear();
}
