/*
 * Supplies the bus-specific steps of the serial thread: one pass while the link is opening, one
 * while it is synchronised, and the hand-over of messages in both directions, all through the
 * link's multipoint calls.
 */
#include "ZentaThreadMultipoint.h"

#include "MessageQueue.h"
#include "VexolLink.h"

#include "device-link/AppServices.h"

CZentaThreadMultipoint::CZentaThreadMultipoint(const CServices& services, CMessageQueue* queue, CVexolLink& link)
    : CSerialTransportThread(services, queue, link, 0)
{
    m_bAnnounceLog = true;
    // Without a connection the address is 0.
    m_link.SetAddress(BYTE(m_services.Connection() ? m_services.Connection()->GetMultipointAddress() : 0));
}

void CZentaThreadMultipoint::OpenPass()
{
    BYTE discard[vexol::kMaxPayload];
    int length = 0;
    int group = 0;
    m_link.MultipointTxStep();
    // Anything received before synchronisation is thrown away.
    m_link.MultipointReceive(discard, length, group);
    // Once this pass has left the open state there is no wait, so the connected work starts
    // without delay.
    if (!m_bStop && m_link.GetState() == CVexolLink::kOpen)
        m_link.WaitInput(kPassWaitMs);
}

void CZentaThreadMultipoint::ConnectedPass()
{
    m_link.MultipointTxStep();
    // Connected, the wait lasts until the next poll or time-out is due.
    if (!m_bStop && m_link.GetState() == CVexolLink::kSynchronised) {
        const DWORD wait = m_link.MultipointNextDueIn(kMaxIdleWaitMs);
        if (wait > 0)
            m_link.WaitInput(wait);
    }
}

bool CZentaThreadMultipoint::ReceiveMessage(BYTE* payload, int& length, int& group)
{
    // An empty message counts as nothing received.
    return m_link.MultipointReceive(payload, length, group) && length > 0;
}

bool CZentaThreadMultipoint::QueueRequest(const QueueEntry& entry)
{
    return m_link.MultipointQueueTx(entry.bytes, entry.length, entry.group);
}
