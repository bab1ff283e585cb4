// A TCP stream socket over IPv4, and a listening socket for a peer that plays the server. This
// layer only moves bytes; framing is the caller's. The per-system implementation lives in
// platform/posix/TcpSocketPosix.cpp.
#pragma once

#include "CString.h"
#include "Types.h"

#include <memory>

namespace platform {

class TcpSocket
{
public:
    virtual ~TcpSocket() = default;
    // Connects to a dotted IPv4 address; false (closed) when the address is not one or the peer
    // refuses. LastError() says why.
    virtual bool Connect(const char* address, int port) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Waits at most timeoutMs (real time) until the socket can be read (written): 1 ready,
    // 0 time-out, -1 error or closed.
    virtual int WaitReadable(DWORD timeoutMs) = 0;
    virtual int WaitWritable(DWORD timeoutMs) = 0;
    // False when the peer has closed or reset the connection (a readable socket whose one-byte
    // peek finds the end of the stream or a connection error).
    virtual bool IsAlive() = 0;
    // Moves at most length bytes without waiting: the count, 0 at the end of the stream
    // (Receive), -1 on an error or when nothing could move now.
    virtual int Receive(BYTE* buffer, int length) = 0;
    virtual int Send(const BYTE* bytes, int length) = 0;
    virtual CString LastError() const = 0;
};

std::unique_ptr<TcpSocket> CreateTcpSocket();

class TcpListener
{
public:
    virtual ~TcpListener() = default;
    // Listens on a dotted IPv4 address and port (the address may be reused at once).
    virtual bool Listen(const char* address, int port) = 0;
    // The next connection, waiting at most timeoutMs; nullptr on time-out.
    virtual std::unique_ptr<TcpSocket> Accept(DWORD timeoutMs) = 0;
    virtual void Close() = 0;
};

std::unique_ptr<TcpListener> CreateTcpListener();

} // namespace platform
