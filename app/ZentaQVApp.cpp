#include "ZentaQVApp.h"

#include "platform/Clock.h"
#include "platform/Profile.h"
#include "platform/SingleInstance.h"

#include <atomic>

namespace {
std::atomic<CZentaQVApp*> g_theApp{nullptr};
}

CZentaQVApp* theApp() { return g_theApp.load(); }

CZentaQVApp::CZentaQVApp() : CKLTApp()
{
    Init();
}

CZentaQVApp::CZentaQVApp(int& argc, char** argv) : CKLTApp(argc, argv)
{
    Init();
}

void CZentaQVApp::Init()
{
    // The application thread is bound by the base (CKLTApp), which built it on this thread.
    g_theApp.store(this);
    SetAppServices(this);
    m_nAppThreadId = m_nThreadID;
    OnThreadMessage(WM_APP_STATUS_TEXT, [this](WPARAM w, LPARAM l) { OnStatusText(w, l); });
}

CZentaQVApp::~CZentaQVApp()
{
    // Texts still queued for the application thread are freed with the queue's owner.
    MSG msg;
    while (::PeekMessage(&msg, PM_REMOVE))
        if (msg.message == WM_APP_STATUS_TEXT && msg.wParam)
            delete reinterpret_cast<CString*>(msg.lParam);
    ClearAppServices(this);
    CZentaQVApp* self = this;
    g_theApp.compare_exchange_strong(self, nullptr);
}

void CZentaQVApp::GetComPort(CString& port, int& baudRate) const
{
    port = m_strComPort;
    baudRate = GetBaudRate();
}

int CZentaQVApp::GetBaudRate() const { return m_bFirmwareTransferActive ? 57600 : m_nBaudRate; }

void CZentaQVApp::SetComPort(const CString& port) { m_strComPort = port; }


BOOL CZentaQVApp::PostAppMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    const BOOL ok = ::PostThreadMessage(m_nThreadID, message, wParam, lParam);
    platform::CurrentClock().Notify();
    return ok;
}

bool CZentaQVApp::MainDialogShowsDialog() const
{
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
    if (!m_pLoggingThread)
        return false;
    return m_pLoggingThread->PostThreadMessage(WM_APP_PACKET_LOG, WPARAM(direction), LPARAM(text));
}

void CZentaQVApp::SetAppMessageHandler(UINT message, std::function<void(WPARAM, LPARAM)> handler)
{
    if (!handler)
        handler = [](WPARAM, LPARAM) {};
    OnThreadMessage(message, std::move(handler));
}

BOOL CZentaQVApp::PostMainDialogMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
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
    StatusSink sink;
    {
        std::lock_guard lock(m_statusMutex);
        sink = m_statusSink;
        if (!sink) {
            m_pendingStatus.push_front(shown);
            if (int(m_pendingStatus.size()) > kMaxPendingStatusLines)
                m_pendingStatus.pop_back();
            return;
        }
    }
    sink(shown);
}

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
int CZentaQVApp::GetRs485Wires() const { return platform::GetProfileInt("Init", "HolmZ41RS485Wires", 1) != 0 ? 1 : 0; }

void CZentaQVApp::SetRs485Wires(int wires) { platform::WriteProfileInt("Init", "HolmZ41RS485Wires", wires ? 1 : 0); }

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
