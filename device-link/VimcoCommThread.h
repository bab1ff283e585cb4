// The base of the transport threads: exactly one runs at a time and carries the register messages
// of the message queue to the device and back. Other threads read its flags without locking; the
// connected flag is also shared with the queue's refusal rule, which may ask after the thread
// object is gone, so it lives in a shared cell.
#pragma once

#include "core/Services.h"
#include "platform/Thread.h"

#include <atomic>
#include <memory>

class CConnection;
class CMessageQueue;
struct QueueEntry;

class CVimcoCommThread : public CWinThread
{
public:
    // services: the main dialog, the application thread and the connection settings it uses;
    // queue: the message queue it carries.
    CVimcoCommThread(const CServices& services, CMessageQueue* queue);
    ~CVimcoCommThread() override;

    BOOL InitInstance() override { return TRUE; }
    int Run() override { return 0; }

    // Are the connections that a device family needs open.
    virtual bool IsDeviceReady(int deviceType) { return true; }
    // Is the connection of one register group open.
    virtual bool IsServerOpen(int group) { return true; }
    // Can firmware be uploaded over this transport.
    virtual bool CanUploadFirmware() { return false; }
    // Does it keep requests it took from the queue until the device has them, reporting each
    // pass of its loop to the connection (CConnection::NoteTransportPass).
    virtual bool KeepsTakenRequests() const { return false; }

    bool IsConnected() const { return m_connected->load(); }
    // The connected flag as a cell that outlives the thread object (for the queue's refusal rule).
    std::shared_ptr<const std::atomic<bool>> ConnectedFlag() const { return m_connected; }

    // The connection that runs this thread (set before it starts): the shared line settings.
    void AttachConnection(CConnection* connection) { m_pConnection = connection; }

    // Set by the connection's stop sequence; the loop notices it once per pass.
    std::atomic<bool> m_bStop{false};
    // Set by the transport when the link is lost; the loop then reopens it.
    std::atomic<bool> m_bReconnect{false};

protected:
    // Written by the transport thread only.
    void SetConnected(bool connected) { m_connected->store(connected); }
    // Posts the connected flag to the main dialog (WM_USER+1020), or keeps it pending until the
    // main dialog exists; the loop retries while it is pending.
    void PostConnectionState();
    // Traces a message into the packet log of the connection (nothing without one).
    void TracePacket(const QueueEntry& entry, int direction);
    void TracePacket(int group, const BYTE* bytes, int length, int direction);

    const CServices m_services;
    CMessageQueue* const m_pGivenQueue;
    // Outlives the thread (its stop joins the thread); nullptr for a thread run without one.
    CConnection* m_pConnection = nullptr;
    bool m_bPostPending = false;
    // The video-line transport holds a "connected" notice back while the main dialog shows a
    // dialog, so the reconnection never starts under it; "disconnected" is never held back.
    bool m_bHoldConnectedUnderDialog = false;

private:
    std::shared_ptr<std::atomic<bool>> m_connected;
};
