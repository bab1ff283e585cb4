// Opening a regular file without ever blocking on what is not one: the path is opened
// non-blocking (a FIFO without a writer then opens at once instead of waiting for one; a
// write-only FIFO without a reader fails at once), checked on the open descriptor, and only then
// handed to a stdio stream in blocking mode.
#include "../File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {
int refusalOf(mode_t mode) { return S_ISDIR(mode) ? EISDIR : EINVAL; }
} // namespace

std::FILE* OpenRegularFile(const char* path, const FileAccess& access, int* error)
{
    int ignored = 0;
    int& err = error ? *error : ignored;
    err = 0;
    if (!path || !*path || (!access.read && !access.write)) {
        err = EINVAL;
        return nullptr;
    }
    // Something there that is no regular file is refused before it is opened at all: a device
    // must not see an open it did not ask for, nor a truncation.
    struct stat before{};
    if (::stat(path, &before) == 0 && !S_ISREG(before.st_mode)) {
        err = refusalOf(before.st_mode);
        return nullptr;
    }
    int flags = access.read && access.write ? O_RDWR : access.write ? O_WRONLY : O_RDONLY;
    if (access.create)
        flags |= O_CREAT;
    if (access.truncate)
        flags |= O_TRUNC;
    if (access.append && access.write)
        flags |= O_APPEND;
    const int fd = ::open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        err = errno;
        return nullptr;
    }
    // The path may have been replaced between the look and the open: the descriptor decides.
    struct stat opened{};
    const bool known = ::fstat(fd, &opened) == 0;
    if (!known || !S_ISREG(opened.st_mode)) {
        err = known ? refusalOf(opened.st_mode) : errno;
        ::close(fd);
        return nullptr;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status == -1 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == -1) {
        err = errno;
        ::close(fd);
        return nullptr;
    }
    const char* mode = access.read && access.write ? (access.append ? "a+b" : "r+b")
                       : access.write              ? (access.append ? "ab" : "wb")
                                                   : "rb";
    std::FILE* stream = ::fdopen(fd, mode);
    if (!stream) {
        err = errno;
        ::close(fd);
    }
    return stream;
}

} // namespace platform
