/*
 * Receives posted trace lines on its own thread and passes each to one process-wide sink. The sink
 * can be set from another thread, so a mutex guards it. Each line is a heap string owned by its
 * message, freed after delivery or while the queue is drained at exit.
 */
#include "device-link/LoggingThread.h"

#include "device-link/AppMessages.h"
#include "platform/Profile.h"

#include <memory>
#include <mutex>

namespace {
std::mutex g_sinkMutex;
CLoggingThread::LineSink g_sink;
} // namespace

CLoggingThread::CLoggingThread()
{
    OnThreadMessage(WM_APP_PACKET_LOG, [this](WPARAM w, LPARAM l) { OnLogLine(w, l); });
}

CLoggingThread::~CLoggingThread() = default;

void CLoggingThread::SetLineSink(LineSink sink)
{
    std::lock_guard lock(g_sinkMutex);
    g_sink = std::move(sink);
}

BOOL CLoggingThread::InitInstance()
{
    m_bLoggingData = platform::GetProfileInt("Init", "LoggingData", 0) != 0;
    return TRUE;
}

int CLoggingThread::ExitInstance()
{
    // Lines posted after the quit are freed with the thread's queue.
    MSG msg;
    while (::PeekMessage(&msg, PM_REMOVE))
        if (msg.message == WM_APP_PACKET_LOG)
            delete reinterpret_cast<CString*>(msg.lParam);
    return CWinThread::ExitInstance();
}

void CLoggingThread::OnLogLine(WPARAM direction, LPARAM text)
{
    // Owned before the first return, so the line is freed even without a sink.
    std::unique_ptr<CString> line(reinterpret_cast<CString*>(text));
    if (!line)
        return;
    // Called on a copy, outside the lock: a sink may itself call SetLineSink without deadlock.
    LineSink sink;
    {
        std::lock_guard lock(g_sinkMutex);
        sink = g_sink;
    }
    if (sink)
        sink(*line, int(direction));
}
