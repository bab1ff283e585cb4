// What a firmware or service-pack transfer changes on the way to the device while it runs: the
// connection's transfer flag (the serial line's rate follows it), the queue's throttle and the
// reconnect that ends it. Each does nothing without its object, as in a test without a transport.
#pragma once

#include "device-link/Connection.h"
#include "device-link/MessageQueue.h"

namespace transferlink {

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

} // namespace transferlink
