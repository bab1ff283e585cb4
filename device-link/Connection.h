// CConnection: the one transport thread of the connection mode, the settings the threads share
// about the line (the baud rate, the firmware flags) and what it keeps across the transports it
// starts (the serial link, the packet log). The composition entry of the device side
// owns it; the application thread starts and stops the transport through it, and every other
// thread (the worker, the adapters' firmware and service-pack ends) reaches the running transport
// only through its calls, which hold a stop off while they use it, so no stop can free the
// transport under them. The transport threads themselves read the shared settings here, never
// through the application.
#pragma once

#include "core/Services.h"
#include "device-link/PacketLog.h"
#include "device-link/VexolLink.h"
#include "platform/Types.h"

#include <atomic>
#include <memory>
#include <mutex>

class CDeviceServerThread;
class CMessageQueue;
class CVimcoCommThread;
class IVideoLineSession;

class CConnection
{
public:
    // The rate of the serial line while a firmware or service-pack transfer runs.
    static constexpr int kFirmwareBaudRate = 57600;
    static constexpr int kDefaultBaudRate = 9600;
    // The device server gets this long to end before the stop waits on for it.
    static constexpr DWORD kDeviceServerStopMs = 2000;
    // How often WaitTakenSettled looks, unless a pass of the transport wakes it first.
    static constexpr DWORD kSettlePollMs = 10;

    // services: what the transports it starts use of the application (status lines, the main
    // dialog, the connection settings); queue: the message queue the transport serves (SetQueue).
    CConnection() = default;
    explicit CConnection(const CServices& services, CMessageQueue* queue = nullptr)
        : m_services(services), m_pQueue(queue)
    {
    }
    // Stops a running transport.
    ~CConnection();
    CConnection(const CConnection&) = delete;
    CConnection& operator=(const CConnection&) = delete;

    // ---- Settings shared across threads (any thread) ---------------------------------------------
    // The rate the serial transports open the line with: 57600 while a firmware transfer is
    // active, else the chosen rate.
    int BaudRate() const;
    int ChosenBaudRate() const { return m_baudRate.load(); }
    void SetBaudRate(int rate) { m_baudRate.store(rate); }
    // A firmware or service-pack transfer is active (the serial rate is then 57600; the video-line
    // transport opens one server only).
    bool FirmwareTransferActive() const { return m_firmwareTransferActive.load(); }
    void SetFirmwareTransferActive(bool on) { m_firmwareTransferActive.store(on); }
    // The worker runs a firmware upload (the serial transport holds its keep-alive back).
    bool FirmwareOperationRunning() const { return m_firmwareOperationRunning.load(); }
    void SetFirmwareOperationRunning(bool on) { m_firmwareOperationRunning.store(on); }

    // ---- The transport (application thread) ------------------------------------------------------
    // The queue the transport serves; its link probe follows the transport's connected flag.
    void SetQueue(CMessageQueue* queue);
    // What the video-line transport asks of the device session (set before a start; nullptr: the
    // transport's defaults).
    void SetVideoLineLink(IVideoLineSession* session) { m_pVideoLine = session; }
    // Starts the transport thread of the mode (1 video line, 2 RS-232, 3 and 4 RS-485 multipoint)
    // and, on the video line, the device server. One at a time: false while one runs (the caller
    // stops it first) or when the thread could not start.
    bool Start(int mode);
    // Starts a transport thread the caller built (a test's own link); it is the connection's now.
    bool Start(std::unique_ptr<CVimcoCommThread> thread, int mode = IConnectionSettings::kModeSerial);
    // Ends the transport (and the device server) and waits until both have ended.
    void Stop();
    bool IsRunning() const;
    // The device server alone (it runs beside the video-line transport; Start starts it there, Stop
    // ends it).
    void StartDeviceServer();
    void StopDeviceServer();
    bool HasDeviceServer() const { return m_pDeviceServer != nullptr; }

    // ---- What the connection keeps across its transports -------------------------------------------
    // The serial link the RS-232 and multipoint transports it starts run over (one at a time, so
    // only the running one uses it); it keeps its transmit numbering across a restart. Its byte
    // count may be read from any thread.
    CVexolLink& SerialLink() { return m_serialLink; }
    const CVexolLink& SerialLink() const { return m_serialLink; }
    // Where the transports it starts trace their messages (any thread).
    CPacketLog& PacketLog() { return m_packetLog; }
    // True the first time a refusal of the named kind is asked about: what the system refuses
    // again at every restart is said once for the connection (any thread).
    enum class Refusal { ProcessPriority, TransportPriority, Count };
    bool FirstRefusal(Refusal kind) { return !m_refusalTold[int(kind)].exchange(true); }

    // ---- What the transport took and did not deliver (any thread) ----------------------------------
    // Requests the transport had taken from the queue (their senders were told they were sent) and
    // then dropped, unsent or without knowing whether they arrived: the video line's restart, a
    // connection that closed, a firmware block it would not send twice. It only grows: a transfer
    // compares it with what it was at its start.
    unsigned long long Undelivered() const { return m_undelivered.load(); }
    void NoteUndelivered(unsigned count);
    // A transport that keeps what it took until the device has it (KeepsTakenRequests) ends every
    // pass of its loop telling whether it still holds any.
    void NoteTransportPass(bool holdsTaken);
    // Waits until a pass of the transport that ended after this call held nothing it took: every
    // request taken before the call has then reached the device or is counted in Undelivered.
    // True at once for a transport that keeps nothing; false when limitMs passed first.
    bool WaitTakenSettled(DWORD limitMs) const;

    // ---- The running transport (any thread) ------------------------------------------------------
    // Each answers as if no transport ran once a stop has begun.
    bool IsConnected() const;
    bool IsDeviceReady(int deviceType) const;
    bool IsServerOpen(int group) const;
    bool CanUploadFirmware() const;
    // Asks the transport to close and reopen its link, waking it from a wait on the line (nothing
    // when none runs).
    void RequestReconnect();
    // Runs f(transport) with the stop held off; transport is nullptr when none runs. f must not
    // start or stop the transport.
    template <class F>
    auto WithTransport(F&& f) const
    {
        std::lock_guard lock(m_mutex);
        return f(m_pTransport);
    }

private:
    const CServices m_services;
    IVideoLineSession* m_pVideoLine = nullptr;

    std::atomic<int> m_baudRate{kDefaultBaudRate};
    std::atomic<bool> m_firmwareTransferActive{false};
    std::atomic<bool> m_firmwareOperationRunning{false};

    // Guards m_pTransport against its stop: readers hold it while they use the transport; a stop
    // takes the transport out under it and then ends and frees it outside.
    mutable std::mutex m_mutex;
    CVimcoCommThread* m_pTransport = nullptr;
    CMessageQueue* m_pQueue = nullptr;
    CDeviceServerThread* m_pDeviceServer = nullptr;

    CVexolLink m_serialLink;
    CPacketLog m_packetLog;
    std::atomic<bool> m_refusalTold[int(Refusal::Count)] = {};

    std::atomic<unsigned long long> m_undelivered{0};
    std::atomic<unsigned long long> m_passes{0};
    std::atomic<unsigned long long> m_settledPass{0};
    mutable std::atomic<int> m_settleWaiters{0};
};
