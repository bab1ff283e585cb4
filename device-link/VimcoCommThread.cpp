/*
 * Holds what the transport threads share: a connection notice that stays pending until the main
 * dialog takes it, and packet traces passed to the attached connection's log.
 */
#include "VimcoCommThread.h"

#include "Connection.h"
#include "PacketLog.h"

#include "device-link/AppServices.h"

CVimcoCommThread::CVimcoCommThread(const CServices& services, CMessageQueue* queue)
    : m_services(services), m_pGivenQueue(queue),
      m_connected(std::make_shared<std::atomic<bool>>(false))
{
}

CVimcoCommThread::~CVimcoCommThread() = default;

void CVimcoCommThread::PostConnectionState()
{
    if (m_bHoldConnectedUnderDialog && IsConnected() && m_services.MainDialog() && m_services.MainDialog()->MainDialogShowsDialog()) {
        m_bPostPending = true;
        return;
    }
    // The flag is read anew on each try: if the link drops while a "connected" notice is held
    // back, the retry posts 0, not the outdated 1.
    if (m_services.MainDialog() && m_services.MainDialog()->PostMainDialogMessage(WM_APP_CONNECTION, IsConnected() ? 1 : 0, 0))
        m_bPostPending = false;
    else
        m_bPostPending = true;
}

void CVimcoCommThread::TracePacket(const QueueEntry& entry, int direction)
{
    if (m_pConnection)
        m_pConnection->PacketLog().Trace(entry, direction);
}

void CVimcoCommThread::TracePacket(int group, const BYTE* bytes, int length, int direction)
{
    if (m_pConnection)
        m_pConnection->PacketLog().Trace(group, bytes, length, direction);
}
