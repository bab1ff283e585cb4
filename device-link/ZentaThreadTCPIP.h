// Two further transports that no connection mode starts yet. CZentaThreadTCPIP carries the
// message queue's register messages to a server over one TCP connection (profile "ServerIP",
// port 7171), each as a frame of a 16-bit length, a 32-bit group (both little-endian) and the
// message; it reconnects every 100 ms while the server is away. CZentaThreadIP is an empty shell.
#pragma once

#include "VimcoCommThread.h"
#include "core/Services.h"

#include "platform/CString.h"
#include "platform/TcpSocket.h"
#include "platform/Thread.h"
#include "platform/Types.h"

#include <atomic>
#include <memory>

class CMessageQueue;
class CPacketLog;

class CZentaThreadTCPIP : public CWinThread
{
public:
    static constexpr int kServerPort = 7171;
    static constexpr const char* kDefaultServer = "127.0.0.1";
    static constexpr int kHeaderSize = 6;           // length word, group
    static constexpr int kBufferSize = 4096;        // the longest message received
    static constexpr int kMaxSendsPerPass = 11;
    static constexpr DWORD kPassMs = 10;
    static constexpr DWORD kReconnectPauseMs = 1000;
    static constexpr DWORD kConnectRetryMs = 100;
    static constexpr DWORD kIoWaitMs = 30000;       // longest wait for the stream to move

    // packetLog: where its messages are traced (the connection's that starts it; nullptr: nowhere).
    CZentaThreadTCPIP(const CServices& services, CMessageQueue* queue, CPacketLog* packetLog = nullptr);
    ~CZentaThreadTCPIP() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    int Run() override;

    bool Connect();
    void CloseConnection(bool post);
    bool IsAlive();
    bool IsConnected() const { return m_bConnected.load(); }

    // The frame of one message (pure, for the wire's tests).
    static std::vector<BYTE> BuildFrame(int group, const BYTE* message, int length);

    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bReconnect{false};

private:
    void PostConnectionState();
    bool ReceiveExactly(BYTE* buffer, int length);
    bool SendExactly(const BYTE* bytes, int length);
    // One frame if one is there; false when the connection failed.
    bool ReceiveFrame();
    bool SendFromQueue();

    std::atomic<bool> m_bConnected{false};
    const CServices m_services;
    CMessageQueue* m_pQueue = nullptr;
    CPacketLog* const m_pPacketLog;
    std::unique_ptr<platform::TcpSocket> m_socket;
    bool m_bPostPending = false;
};

class CZentaThreadIP : public CVimcoCommThread
{
public:
    CZentaThreadIP(const CServices& services, CMessageQueue* queue) : CVimcoCommThread(services, queue) {}
    BOOL InitInstance() override { return TRUE; }
    int Run() override { return 0; }
    bool IsDeviceReady(int) override { return true; }
    bool IsServerOpen(int) override { return true; }
    bool CanUploadFirmware() override { return true; }
};
