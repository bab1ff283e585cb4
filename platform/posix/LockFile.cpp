// Exclusive file locks for the single-instance check.
#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

// Returns the descriptor that holds the lock, or -1 if the lock is taken or the file cannot be
// opened. The caller keeps it for UnlockFile.
int TryLockFile(const CString& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void UnlockFile(int handle)
{
    if (handle < 0)
        return;
    ::flock(handle, LOCK_UN);
    ::close(handle);
}

} // namespace platform
