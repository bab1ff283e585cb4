// What a firmware or service-pack transfer changes on the way to the device while it runs: the
// connection's transfer flag (the serial line's rate follows it), the queue's throttle and the
// reconnect that ends it; and what it learns there: whether every block it sent reached the
// device. Each does nothing without its object, as in a test without a transport.
#pragma once

#include "device-link/Connection.h"
#include "device-link/MessageQueue.h"
#include "platform/Clock.h"

namespace transferlink {

// Said when a block of a transfer may not have reached the device.
inline constexpr const char* kImageNotWhole =
    "Part of the firmware image may not have reached the device; the upload stopped.";

inline void SetTransferActive(CConnection* connection, bool on)
{
    if (connection)
        connection->SetFirmwareTransferActive(on);
}

inline void SetThrottle(CMessageQueue* queue, bool on)
{
    if (queue)
        queue->SetThrottle(on);
}

inline void RequestReconnect(CConnection* connection)
{
    if (connection)
        connection->RequestReconnect();
}

// The requests the transport took and then dropped, not known to have reached the device (0
// without a connection): a transfer notes the count at its start.
inline unsigned long long Undelivered(const CConnection* connection)
{
    return connection ? connection->Undelivered() : 0;
}

// Whether everything the transfer sent since it noted mark reached the device: waits (limitMs at
// most, each) until the transport has taken the last blocks, which the queue's throttle let the
// transfer leave behind, and then until it holds nothing it took, so a block still on its way has
// arrived or been counted; then compares.
inline bool AllDelivered(const CConnection* connection, const CMessageQueue* queue, unsigned long long mark,
                         DWORD limitMs)
{
    if (!connection)
        return true;
    if (queue && !platform::PollUntil([&] { return queue->ThrottledTaken() || connection->Undelivered() != mark; },
                                      CMessageQueue::kPollMs, int(limitMs / CMessageQueue::kPollMs) + 1))
        return false;
    return connection->WaitTakenSettled(limitMs) && connection->Undelivered() == mark;
}

} // namespace transferlink
