#include "ThreadBase.h"

ZRV_ThreadBase::~ZRV_ThreadBase()
{
    // Last resort for a derived class that did not stop its thread: wait for Run to return.
    m_bStopRequested = true;
    m_thread.Abandon();
    m_thread.WaitFinished(INFINITE);
}

BOOL ZRV_ThreadBase::Start(BOOL suspended, int waitMs)
{
    if (m_thread.IsHeld())
        return FALSE;
    m_bStopRequested = false;
    m_nWaitMs = waitMs;
    if (!m_thread.Start([this] { ThreadRoutine(); }, suspended != FALSE))
        return FALSE;
    m_dwThreadId = m_thread.Id();
    return TRUE;
}

void ZRV_ThreadBase::Resume() { m_thread.Resume(); }

BOOL ZRV_ThreadBase::Stop()
{
    if (!m_thread.IsHeld())
        return TRUE;
    m_bStopRequested = true;
    // A thread still held back never ran Run: it ends without running it.
    m_thread.Abandon();
    if (!m_thread.WaitFinished(m_nWaitMs < 0 ? INFINITE : DWORD(m_nWaitMs)))
        return FALSE;
    m_bStopRequested = false;
    m_bRunning = false;
    m_dwThreadId = 0;
    return TRUE;
}

void ZRV_ThreadBase::ThreadRoutine()
{
    m_bRunning = true;
    Run();
    m_bRunning = false;
}
