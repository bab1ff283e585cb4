// The open test of a serial port, with the reason of a failure.
#include "platform/SerialPorts.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

namespace platform {

// An empty path and a result of Ok both leave detail untouched.
PortProbe ProbeSerialPort(const CString& path, CString* detail)
{
    if (path.IsEmpty())
        return PortProbe::Missing;
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Saved first, because later library calls may change errno before the switch reads it.
        const int e = errno;
        if (detail)
            *detail = std::strerror(e);
        switch (e) {
        case ENOENT:
        case ENXIO:
        case ENODEV: return PortProbe::Missing;
        case EACCES:
        case EPERM: return PortProbe::Permission;
        // A terminal in exclusive mode refuses the open itself; a port that is merely locked opens
        // and is caught by flock below.
        case EBUSY: return PortProbe::Busy;
        default: return PortProbe::Failed;
        }
    }
    PortProbe result = PortProbe::Ok;
    termios t{};
    // Asking for line settings comes first, so a locked ordinary file is reported as NotSerial and
    // not as Busy.
    if (::tcgetattr(fd, &t) != 0)
        result = PortProbe::NotSerial;
    else if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        result = PortProbe::Busy; // another program took the port for itself
    if (result != PortProbe::Ok && detail)
        *detail = result == PortProbe::Busy ? "in use" : "not a terminal";
    ::close(fd);
    return result;
}

} // namespace platform
