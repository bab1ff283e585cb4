// Serial devices on POSIX: termios for the line settings, poll for every wait, non-blocking
// descriptors so no call can hang past its time-out.
#include "../SerialDevice.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace platform {

namespace {

// Looks up the termios constant for a rate in baud, as the two need not be the same number. An
// unlisted rate leaves out untouched.
bool baudConstant(int rate, speed_t& out)
{
    struct Entry
    {
        int rate;
        speed_t constant;
    };
    static const Entry table[] = {
        {300, B300},       {600, B600},       {1200, B1200},     {2400, B2400},     {4800, B4800},
        {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},   {115200, B115200},
        {230400, B230400}, {460800, B460800}, {921600, B921600},
    };
    for (const Entry& e : table)
        if (e.rate == rate) {
            out = e.constant;
            return true;
        }
    return false;
}

// Turns t into a transparent channel of 8 data bits, no parity and one stop bit. Only the
// structure changes; the caller has to apply it with tcsetattr.
void makeRaw(termios& t, bool ctsFlow)
{
    t.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK);
    t.c_iflag |= IGNPAR;
    t.c_oflag &= ~tcflag_t(OPOST);
    t.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // CSIZE is a mask over several bits, so it has to be cleared before CS8 goes in. Without HUPCL
    // the last close does not drop the modem lines.
    t.c_cflag &= ~tcflag_t(CSIZE | PARENB | CSTOPB | HUPCL);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    if (ctsFlow)
        t.c_cflag |= CRTSCTS;
    else
        t.c_cflag &= ~tcflag_t(CRTSCTS);
    // With both at zero a read returns at once with whatever is queued, possibly nothing; the
    // waiting is left to poll.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
}

// m_fd is the open port, or -1 when there is none, and the input and output methods then give up
// at once. The wake pipe belongs to the object, not to the port, so it survives Close and a later
// Open.
class PosixSerialDevice : public SerialDevice
{
public:
    PosixSerialDevice() { openWakePipe(); }
    // The controlling side of a pseudo-terminal; holdFd keeps the other side open.
    PosixSerialDevice(int fd, int holdFd) : m_fd(fd), m_holdFd(holdFd) { openWakePipe(); }
    ~PosixSerialDevice() override
    {
        Close();
        if (m_holdFd >= 0)
            ::close(m_holdFd);
        for (int fd : m_wake)
            if (fd >= 0)
                ::close(fd);
    }

    // A port already open is closed first. Every failure after the descriptor is obtained leaves
    // through failClose, so a false result means that no port is held.
    bool Open(const char* path, int baudRate, bool ctsFlow) override
    {
        Close();
        m_error.Empty();
        speed_t speed;
        if (!baudConstant(baudRate, speed))
            return fail("unsupported baud rate");
        m_fd = ::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (m_fd < 0)
            return fail("open");
        // Exclusive use, like a port opened without sharing: the terminal refuses further opens
        // (except to the super-user), and the lock keeps out every program that takes it too.
        if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0)
            return failClose("port in use");
        if (::ioctl(m_fd, TIOCEXCL) != 0)
            return failClose("exclusive use");
        // Set only after TIOCEXCL worked, so that Close does not lift an exclusive mode this
        // object never set.
        m_exclusive = true;
        termios t{};
        if (::tcgetattr(m_fd, &t) != 0)
            return failClose("line settings");
        makeRaw(t, ctsFlow);
        if (::cfsetispeed(&t, speed) != 0 || ::cfsetospeed(&t, speed) != 0 || ::tcsetattr(m_fd, TCSANOW, &t) != 0)
            return failClose("line settings");
        // DTR and RTS are not used by the link; a pseudo-terminal has no modem lines, so a
        // refusal is ignored.
        int lines = TIOCM_DTR | TIOCM_RTS;
        (void)::ioctl(m_fd, TIOCMBIC, &lines);
        if (!Purge())
            return failClose("purge");
        return true;
    }

    void Close() override
    {
        if (m_fd < 0)
            return;
        (void)::tcflow(m_fd, TCOON);
        (void)::tcflush(m_fd, TCIFLUSH);
        if (m_exclusive)
            (void)::ioctl(m_fd, TIOCNXCL);
        m_exclusive = false;
        ::close(m_fd);
        m_fd = -1;
    }

    bool IsOpen() const override { return m_fd >= 0; }

    // Output is resumed before both queues are discarded, so a stop left by SuspendOutput does not
    // outlast the purge.
    bool Purge() override
    {
        if (m_fd < 0)
            return false;
        (void)::tcflow(m_fd, TCOON);
        return ::tcflush(m_fd, TCIOFLUSH) == 0;
    }

    int InputWaiting() override
    {
        if (m_fd < 0)
            return 0;
        int n = 0;
        if (::ioctl(m_fd, FIONREAD, &n) != 0)
            return 0;
        return n;
    }

    // Waits on the port and the wake pipe together. A wake ends the wait early, but the result is
    // true only if the port itself has input.
    bool WaitInput(DWORD timeoutMs) override
    {
        if (m_fd < 0)
            return false;
        pollfd p[2] = {{m_fd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        const int r = pollRetry(p, m_wake[0] >= 0 ? 2 : 1, int(timeoutMs));
        if (r > 0 && (p[1].revents & POLLIN)) {
            // Emptying the pipe merges several wakes into one; a byte left behind would end the
            // next wait at once.
            BYTE drain[64];
            while (::read(m_wake[0], drain, sizeof drain) > 0) {
            }
        }
        return r > 0 && (p[0].revents & POLLIN);
    }

    void Wake() override
    {
        if (m_wake[1] >= 0) {
            const BYTE one = 1;
            (void)!::write(m_wake[1], &one, 1); // a full pipe is already a pending wake
        }
    }

    // Returns the byte count, 0 when nothing came in time, or -1 for a closed port, a max below 1
    // or an error. It waits at most once: read, poll, read again.
    int Read(BYTE* buffer, int max, DWORD timeoutMs) override
    {
        if (m_fd < 0 || max <= 0)
            return -1;
        bool polled = false;
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, std::size_t(max));
            if (n > 0)
                return int(n);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                fail("read");
                return -1;
            }
            // A read of zero bytes gets here as well, because in raw mode it means an empty queue
            // and not the end of the stream.
            if (polled)
                return 0;
            pollfd p{m_fd, POLLIN, 0};
            const int r = pollRetry(p, int(timeoutMs));
            if (r == 0)
                return 0;
            if (r < 0 || (p.revents & (POLLERR | POLLNVAL))) {
                fail("read");
                return -1;
            }
            if (!(p.revents & POLLIN))
                return 0; // hang-up without data: nothing to read now
            polled = true;
        }
    }

    // Returns how many bytes the driver took, which may be fewer than length once the time is up.
    // If 6 of 10 bytes are taken before an error, the result is 6; with none taken it is -1.
    int Write(const BYTE* bytes, int length, DWORD timeoutMs) override
    {
        if (m_fd < 0)
            return -1;
        using namespace std::chrono;
        const auto deadline = steady_clock::now() + milliseconds(timeoutMs);
        int done = 0;
        while (done < length) {
            const ssize_t n = ::write(m_fd, bytes + done, std::size_t(length - done));
            if (n > 0) {
                done += int(n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                fail("write");
                return done ? done : -1;
            }
            const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
            if (left <= 0)
                break;
            pollfd p{m_fd, POLLOUT, 0};
            if (pollRetry(p, int(left)) <= 0)
                break;
        }
        return done;
    }

    bool Drain(DWORD timeoutMs) override
    {
        if (m_fd < 0)
            return false;
        // tcdrain has no time-out; the output queue is watched instead.
        using namespace std::chrono;
        const auto deadline = steady_clock::now() + milliseconds(timeoutMs);
        for (;;) {
            int pending = 0;
            // A queue length that cannot be read counts as empty, so the caller is not held until
            // the deadline.
            if (::ioctl(m_fd, TIOCOUTQ, &pending) != 0 || pending <= 0)
                return true;
            if (steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(milliseconds(1));
        }
    }

    void SuspendOutput(bool suspend) override
    {
        if (m_fd >= 0)
            (void)::tcflow(m_fd, suspend ? TCOOFF : TCOON);
    }

    CString LastError() const override { return m_error; }

private:
    void openWakePipe()
    {
        if (::pipe2(m_wake, O_NONBLOCK | O_CLOEXEC) != 0)
            m_wake[0] = m_wake[1] = -1;
    }

    static int pollRetry(pollfd& p, int timeoutMs) { return pollRetry(&p, 1, timeoutMs); }

    // The deadline is fixed before the loop, so signals that interrupt poll do not stretch the
    // wait: of 100 ms, a signal after 40 leaves about 60 for the next round.
    static int pollRetry(pollfd* p, int count, int timeoutMs)
    {
        using namespace std::chrono;
        const auto deadline = steady_clock::now() + milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
        for (;;) {
            // Rounded up: a wait cut to whole milliseconds downwards would turn the last
            // millisecond into a busy loop of zero-length polls.
            const auto left = ceil<milliseconds>(deadline - steady_clock::now()).count();
            const int r = ::poll(p, nfds_t(count), int(left < 0 ? 0 : left));
            if (r >= 0 || errno != EINTR)
                return r;
        }
    }

    bool fail(const char* what)
    {
        m_error.Format("%s: %s", what, std::strerror(errno));
        return false;
    }

    // errno is turned into text before Close runs, since the system calls in there may overwrite
    // it.
    bool failClose(const char* what)
    {
        fail(what);
        const CString error = m_error;
        Close();
        m_error = error;
        return false;
    }

    int m_fd = -1;
    // The far side of a pseudo-terminal, or -1 for a real port. Close leaves it alone; the
    // destructor releases it.
    int m_holdFd = -1;
    int m_wake[2] = {-1, -1};
    bool m_exclusive = false;
    CString m_error;
};

} // namespace

std::unique_ptr<SerialDevice> CreateSerialDevice() { return std::make_unique<PosixSerialDevice>(); }

// The returned device reads and writes the controlling side and owns both descriptors. slavePath
// names the side for the other program and is set only on success.
std::unique_ptr<SerialDevice> OpenPseudoTerminal(CString& slavePath)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0)
        return nullptr;
    char name[256] = {};
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0 || ::ptsname_r(master, name, sizeof name) != 0) {
        ::close(master);
        return nullptr;
    }
    // Holding the other side open keeps the pair alive while the program under test closes and
    // reopens it, and lets us put it in raw mode before anyone writes.
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave < 0) {
        ::close(master);
        return nullptr;
    }
    termios t{};
    if (::tcgetattr(slave, &t) == 0) {
        makeRaw(t, false);
        ::tcsetattr(slave, TCSANOW, &t);
    }
    // Read and Write count on EAGAIN in place of blocking, so the controlling side has to be
    // non-blocking too.
    const int flags = ::fcntl(master, F_GETFL);
    ::fcntl(master, F_SETFL, flags | O_NONBLOCK);
    slavePath = name;
    return std::make_unique<PosixSerialDevice>(master, slave);
}

} // namespace platform
