// The transport thread of connection mode 1: register messages over the Zenta video-line protocol,
// through the USB interface box, to a device on the coax cable. One pass per video field: wait for
// the box's field, let the library take it in and run its protocol step, keep the program's own
// server socket and one client connection per register group open, move at most one request and
// one device-server reply out and one message per connection in, and let the library transmit.
#pragma once

#include "VimcoCommThread.h"

#include "device-link/zenta/ZentaNode.h"
#include "platform/CString.h"
#include "platform/Types.h"
#include "platform/UsbBulkDevice.h"

#include <atomic>
#include <string>

class CMessageQueue;

// What the video-line transport asks of the device session above it (the device side hands it to
// the transport): the transport asks on its own thread only for the start values, on the caller's
// thread for the readiness.
class IVideoLineSession
{
public:
    virtual ~IVideoLineSession() = default;
    // The node address on the video line (profile "ZTAddress", default 4).
    virtual int VideoLineAddress() const = 0;
    // The socket speed while fewer than five groups are served (profile "ZTSpeed", default 3200).
    virtual int VideoLineSpeed() const = 0;
    // The online model is of the first series of its family (first Vantor series: no group 0xA0;
    // first Calyx series: no group 0x80).
    virtual bool IsOnlineFirstSeries(int deviceType) const = 0;
};


class CZentaThread : public CVimcoCommThread
{
public:
    static constexpr int kServerCount = 5;
    static constexpr int kGroups[kServerCount] = {0x20, 0x40, 0x60, 0x80, 0xA0};
    static constexpr int kOwnServer = 0x20;
    static constexpr BYTE kNoSocket = 0x3F;
    static constexpr BYTE kClientConnectionId = 1;
    static constexpr DWORD kStartPauseMs = 1000;
    static constexpr DWORD kFieldPollMs = 16;
    static constexpr DWORD kConnectLimitMs = 40000;
    static constexpr WORD kFiveServerSpeed = 1600;
    static constexpr int kDefaultAddress = 4;
    static constexpr int kDefaultSpeed = 3200;
    static constexpr BYTE kMaxMsgLen = 48;
    static constexpr WORD kSocketTimeout = 100;
    static constexpr int kReceiveBuffer = 4096;
    // The library's messages carry their length in one byte.
    static constexpr int kLongestMessage = 255;
    // Register, register and type or status: what every register message starts with.
    static constexpr int kHeaderLength = 3;
    // Requests of a peer to the program's own server that nobody has taken yet: beyond this many
    // the newest are dropped (and counted).
    static constexpr int kMaxServerRequests = 32;
    static constexpr const char* kTraceFileName = "VIMCO_Log.txt";
    static constexpr const char* kTraceBackupName = "VIMCO_Log_Bak.txt";
    static constexpr int kTraceLayer = 16;
    // Fields a restart of the link waits at most for the messages the library already took to
    // go out (and be acknowledged) first.
    static constexpr int kDrainFields = 150;

    // factory: how the box is opened (a test's simulated box); empty: the program's (libusb).
    // session: the device session's start values and model series (nullptr: the defaults).
    CZentaThread(const CServices& services, CMessageQueue* queue, IVideoLineSession* session,
                 platform::UsbDeviceFactory factory = {});
    ~CZentaThread() override;

    BOOL InitInstance() override;
    int Run() override;

    bool IsDeviceReady(int deviceType) override;
    bool IsServerOpen(int group) override;
    bool CanUploadFirmware() override { return true; }
    bool KeepsTakenRequests() const override { return true; }

    // Server messages dropped because nobody took the earlier ones.
    unsigned DroppedServerRequests() const { return m_droppedServerRequests.load(); }
    // Re-initialisations of the library since the start (the first start not counted).
    unsigned Reinitialisations() const { return m_reinitialisations.load(); }

private:
    struct Server
    {
        int group = 0;
        BYTE connection = kNoSocket;
        std::atomic<bool> open{false};
        bool opening = false;
    };

    void Initialise();
    void ResetSockets();
    void CloseAll();
    void StartLibrary();
    void BackupTraceFile();
    void RequestPriority();
    bool WaitField();
    void OpenServer();
    void ConnectStep();
    void OpenClient(Server& server);
    void CloseClient(Server& server);
    void ReceiveServer();
    void ReceiveClients();
    void SendServerReply();
    void SendRequest();
    bool LibraryHoldsUnsent() const;
    int GroupOfSocket(BYTE socket) const;
    bool OnTakeBack(BYTE socket, const BYTE* data, int length);
    void OnDropped(BYTE socket, int length);
    void ReportDropped();
    bool Draining();
    void DropRequest(const CString& why);
    void SetOptions(BYTE socket);
    void Trace(int group, const BYTE* bytes, int length, BYTE socket, int direction);

    void OnServerOpened(WORD serverId, BYTE socket, BYTE failed);
    void OnClientOpened(WORD serverId, BYTE socket, BYTE failed);

    ZentaNode m_z;
    Server m_servers[kServerCount];
    std::atomic<int> m_serversInUse{kServerCount};
    bool m_bFailure = false;
    BYTE m_serverSocket = kNoSocket;
    bool m_bServerOpen = false;
    CMessageQueue* m_pQueue = nullptr;
    IVideoLineSession* const m_pVideoLine;
    bool m_bTraceOn = false;
    DWORD m_startTick = 0;
    DWORD m_socketDelay = 0;
    bool m_bStarted = false;
    bool m_bBoxFailed = false;
    int m_drainFields = 0;
    // Requests the library dropped since the last report (transport thread only).
    int m_droppedTaken = 0;
    bool m_bWasConnected = false;
    std::string m_boxErrorTold;
    std::atomic<unsigned> m_droppedServerRequests{0};
    std::atomic<unsigned> m_reinitialisations{0};
    BYTE m_buffer[kReceiveBuffer] = {};
};
