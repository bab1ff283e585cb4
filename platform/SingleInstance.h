// One running copy per user: the first copy holds a lock file and listens on a local socket named
// after the program; a later copy finds the lock taken, asks the first one over the socket to
// bring its main window forward, and ends. The lock is the operating system's (released when the
// process ends, however it ends), so a stale file left by a crash does not block the next start.
#pragma once

#include "CString.h"

#include <functional>
#include <memory>

namespace platform {

class SingleInstance
{
public:
    // name: the program's name; the lock file and the socket are "<name>.lock" and
    // "<name>.socket" in folder (the state folder when empty).
    explicit SingleInstance(const char* name, const CString& folder = CString());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process is the first copy: it then holds the lock and listens. False when
    // another copy holds the lock; that copy has been asked to raise its window (when it answers
    // within timeoutMs).
    bool Acquire(int timeoutMs = 2000);
    // Called on the application thread when a later copy asks to be shown.
    void SetRaiseHandler(std::function<void()> handler);
    // Stops listening, removes the socket and the lock file and lets go of the lock.
    void Release();

    CString LockPath() const;
    CString SocketPath() const;
    bool IsHeld() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The lock file primitives (platform/posix): an exclusive, non-blocking lock on a file created
// when missing; -1 when the file cannot be opened or another process holds the lock.
int TryLockFile(const CString& path);
void UnlockFile(int handle);

} // namespace platform
