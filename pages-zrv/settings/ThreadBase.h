// A small worker-thread wrapper: a derived class supplies Run, which returns once
// IsStopRequested() is true.
#pragma once

#include "platform/CooperativeThread.h"
#include "platform/Types.h"

#include <atomic>

class ZRV_ThreadBase
{
public:
    ZRV_ThreadBase() = default;
    // A derived class calls Stop in its own destructor, while Run can still use its members.
    virtual ~ZRV_ThreadBase();
    ZRV_ThreadBase(const ZRV_ThreadBase&) = delete;
    ZRV_ThreadBase& operator=(const ZRV_ThreadBase&) = delete;

    // FALSE while a thread is held; otherwise starts Run on a new thread (held back until Resume
    // when suspended) and keeps waitMs as the time Stop waits for it (negative: no limit).
    BOOL Start(BOOL suspended, int waitMs);
    void Resume();
    // Asks the thread to stop and waits up to the wait time. TRUE when it ended and the object is
    // ready for a new Start; FALSE when Run has not returned yet: the thread is never killed, it
    // stays held with the request standing, and a later Stop waits again.
    BOOL Stop();

    BOOL IsStopRequested() const { return m_bStopRequested.load(); }
    BOOL IsRunning() const { return m_bRunning.load(); }
    BOOL HasThread() const { return m_thread.IsHeld(); }
    DWORD GetThreadId() const { return m_dwThreadId; }

protected:
    virtual void Run() = 0;

private:
    void ThreadRoutine();

    platform::CooperativeThread m_thread;
    DWORD m_dwThreadId = 0;
    std::atomic<bool> m_bStopRequested{false};
    std::atomic<bool> m_bRunning{false};
    int m_nWaitMs = 0;
};
