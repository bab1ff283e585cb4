// A worker thread that is only ever asked to stop: its body is expected to return when asked, and
// the owner waits for it (through the program clock) instead of killing it, so no lock or heap
// block is left half-changed by a thread that died in the middle of its work.
#pragma once

#include "Types.h"

#include <functional>
#include <memory>

namespace platform {

class CooperativeThread
{
public:
    CooperativeThread() = default;
    // Waits for a running body to return (however long it takes); a held-back one never runs.
    ~CooperativeThread();
    CooperativeThread(const CooperativeThread&) = delete;
    CooperativeThread& operator=(const CooperativeThread&) = delete;

    // Runs body on a new thread; a suspended thread waits for Resume (or Abandon) before running
    // it. False when a thread is still held or none could be made.
    bool Start(std::function<void()> body, bool suspended);
    // Lets a suspended thread run its body.
    void Resume();
    // Lets a suspended thread end without running its body (nothing when it already runs).
    void Abandon();
    // Waits at most waitMs (INFINITE: without limit) for the body to return; on return the thread
    // is joined and released and true is returned; on a time-out the thread is still held.
    bool WaitFinished(DWORD waitMs);
    // A thread is held (started and not yet released by WaitFinished).
    bool IsHeld() const;
    // Small number naming the thread while it is held; 0 otherwise.
    DWORD Id() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace platform
