// The transport thread of connection modes 3 and 4: one device on an RS-485 bus through a
// converter, reached by its bus address. The link polls the device for its answers; this thread
// moves host requests from the message queue into the link one at a time, delivers the device's
// messages to the reply or event list, and reopens the link when the device is lost (the serial
// skeleton: CSerialTransportThread).
#pragma once

#include "SerialTransportThread.h"

#include "platform/Types.h"

class CZentaThreadMultipoint : public CSerialTransportThread
{
public:
    // Longest wait on the line in one pass: the host polls an unsynchronised device this often.
    // A frame from the device or a queued request ends the wait at once.
    static constexpr DWORD kPassWaitMs = 25;
    // Longest wait on the line while connected (the next poll is usually due sooner).
    static constexpr DWORD kMaxIdleWaitMs = 1000;

    // link: the serial link it runs over (its connection's, or a test's own). Takes the bus address
    // from the connection settings of the services.
    CZentaThreadMultipoint(const CServices& services, CMessageQueue* queue, CVexolLink& link);

    // No firmware upload over RS-485 multipoint.
    bool CanUploadFirmware() override { return false; }

protected:
    void OpenPass() override;
    void ConnectedPass() override;
    bool ReceiveMessage(BYTE* payload, int& length, int& group) override;
    bool QueueRequest(const QueueEntry& entry) override;
};
