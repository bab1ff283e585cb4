/*
 * Carries TCP over IPv4 for a client socket and a listener, each owning one descriptor that is -1
 * while closed. Both turn the address text into a socket address with one helper and wait through
 * one poll wrapper. A connection comes from Connect or from the listener's Accept, which hands a
 * new socket object to the caller. Receive and Send do not block, so a caller uses the wait
 * methods to learn when to try them.
 */
#include "platform/TcpSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

// Takes a dotted IPv4 address only; host names are not resolved.
bool makeAddress(const char* address, int port, sockaddr_in& out)
{
    std::memset(&out, 0, sizeof out);
    out.sin_family = AF_INET;
    out.sin_port = htons(uint16_t(port));
    // The port is checked at full width: 65616 would shrink to 80 in the cast above, but is
    // refused here.
    return address && port > 0 && port < 65536 && inet_pton(AF_INET, address, &out.sin_addr) == 1;
}

// Returns 1 when there is something to act on, 0 on time-out and -1 for a closed descriptor or a
// failed poll.
int waitFor(int fd, short events, DWORD timeoutMs)
{
    if (fd < 0)
        return -1;
    pollfd p{fd, events, 0};
    int n;
    do {
        n = ::poll(&p, 1, int(timeoutMs));
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        return -1;
    if (n == 0)
        return 0;
    // A hang-up or error still lets a read find out what happened.
    return 1;
}

class PosixTcpSocket : public TcpSocket
{
public:
    PosixTcpSocket() = default;
    explicit PosixTcpSocket(int fd) : m_fd(fd) {}
    ~PosixTcpSocket() override { Close(); }

    bool Connect(const char* address, int port) override
    {
        Close();
        sockaddr_in peer;
        if (!makeAddress(address, port, peer)) {
            m_error.Format("not an IPv4 address and port: %s:%d", address ? address : "", port);
            return false;
        }
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_fd < 0) {
            m_error = std::strerror(errno);
            return false;
        }
        int r;
        do {
            r = ::connect(m_fd, reinterpret_cast<sockaddr*>(&peer), sizeof peer);
        } while (r < 0 && errno == EINTR);
        if (r < 0) {
            m_error = std::strerror(errno);
            Close();
            return false;
        }
        // Sends small writes at once instead of holding them back to be joined with later ones.
        const int one = 1;
        ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        return true;
    }

    void Close() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    bool IsOpen() const override { return m_fd >= 0; }
    int WaitReadable(DWORD timeoutMs) override { return waitFor(m_fd, POLLIN, timeoutMs); }
    int WaitWritable(DWORD timeoutMs) override { return waitFor(m_fd, POLLOUT, timeoutMs); }

    bool IsAlive() override
    {
        if (m_fd < 0)
            return false;
        // No event pending means no sign of a close, so the connection counts as alive.
        if (waitFor(m_fd, POLLIN, 0) <= 0)
            return true;
        BYTE byte;
        // Peeking leaves the byte queued for Receive. A result of 0 means the peer has ended its
        // side.
        const ssize_t n = ::recv(m_fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        if (n == 0)
            return false;
        if (n < 0)
            return !(errno == ENETRESET || errno == ECONNABORTED || errno == ECONNRESET || errno == EINVAL ||
                     errno == EPIPE || errno == EBADF);
        return true;
    }

    // With nothing waiting the result is -1 and LastError is set, so -1 alone does not mean a
    // broken connection.
    int Receive(BYTE* buffer, int length) override
    {
        if (m_fd < 0 || length < 0)
            return -1;
        ssize_t n;
        do {
            n = ::recv(m_fd, buffer, std::size_t(length), MSG_DONTWAIT);
        } while (n < 0 && errno == EINTR);
        if (n < 0)
            m_error = std::strerror(errno);
        return int(n);
    }

    // May take fewer bytes than length; the caller has to send the rest.
    int Send(const BYTE* bytes, int length) override
    {
        if (m_fd < 0 || length < 0)
            return -1;
        ssize_t n;
        do {
            // MSG_NOSIGNAL makes a broken connection an EPIPE error here; otherwise SIGPIPE could
            // end the process.
            n = ::send(m_fd, bytes, std::size_t(length), MSG_DONTWAIT | MSG_NOSIGNAL);
        } while (n < 0 && errno == EINTR);
        if (n < 0)
            m_error = std::strerror(errno);
        return int(n);
    }

    CString LastError() const override { return m_error; }

private:
    int m_fd = -1;
    CString m_error;
};

class PosixTcpListener : public TcpListener
{
public:
    ~PosixTcpListener() override { Close(); }

    bool Listen(const char* address, int port) override
    {
        Close();
        sockaddr_in local;
        if (!makeAddress(address, port, local))
            return false;
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_fd < 0)
            return false;
        // Lets a restarted listener bind its port while old connections still linger in TIME_WAIT.
        const int one = 1;
        ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (::bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local) < 0 || ::listen(m_fd, 4) < 0) {
            Close();
            return false;
        }
        return true;
    }

    std::unique_ptr<TcpSocket> Accept(DWORD timeoutMs) override
    {
        if (waitFor(m_fd, POLLIN, timeoutMs) <= 0)
            return nullptr;
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            return nullptr;
        return std::make_unique<PosixTcpSocket>(fd);
    }

    void Close() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

} // namespace

std::unique_ptr<TcpSocket> CreateTcpSocket() { return std::make_unique<PosixTcpSocket>(); }
std::unique_ptr<TcpListener> CreateTcpListener() { return std::make_unique<PosixTcpListener>(); }

} // namespace platform
