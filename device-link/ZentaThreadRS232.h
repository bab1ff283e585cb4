// The transport thread of connection mode 2: one device on a serial line, directly on RS-232 or
// through the Holm RS-485 interface. Opens the Vexol link with sequence synchronisation, keeps it
// alive with a status read every 2000 ms, moves host requests from the message queue into the link
// one at a time, delivers the device's messages to the reply or event list, and reopens the link
// when it drops (the serial skeleton: CSerialTransportThread).
#pragma once

#include "SerialTransportThread.h"

#include "platform/CString.h"
#include "platform/Types.h"

#include <deque>

class CZentaThreadRS232 : public CSerialTransportThread
{
public:
    static constexpr DWORD kKeepAliveMs = 2000;
    static constexpr DWORD kHolmSyncPauseMs = 50;
    // Longest idle wait on the line: the wait otherwise lasts until the next thing due (a
    // repetition, the keep-alive, a time-out of the link); an arrival, a queued request or a stop
    // ends it at once. Bounds how late a reconnection asked for by another thread is noticed.
    static constexpr DWORD kMaxIdleWaitMs = 1000;
    // The serial-interface choice of the Holm RS-485 interface.
    static constexpr int kHolmInterface = 2;
    static constexpr int kKeepAliveGroup = 0x20;
    static constexpr int kKeepAliveRegister = 0x0002;

    // link: the serial link it runs over (its connection's, or a test's own).
    CZentaThreadRS232(const CServices& services, CMessageQueue* queue, CVexolLink& link);

    bool CanUploadFirmware() override { return true; }

protected:
    void OpenPass() override;
    void ConnectedPass() override;
    bool ReceiveMessage(BYTE* payload, int& length, int& group) override;
    bool IsOwnReply(int group, const BYTE* payload, int length) override;
    bool SendOwnRequest() override;
    bool QueueRequest(const QueueEntry& entry) override;
    void RequestQueued(const QueueEntry& entry) override;
    void LinkStopped() override { m_statusReads.clear(); }
    void Started() override;
    void Exiting() override;

private:
    // Waits on the line when the pass left nothing to do at once.
    void IdleWait();
    bool KeepAliveDue() const;
    bool FirmwareOperationRunning() const;
    void NoteStatusRead(bool keepAlive);

    DWORD m_keepAliveTick = 0;
    // Reads of register 0x0002 of group 0x20 handed to the link and not yet answered, oldest
    // first: true for the keep-alive's own, false for an adapter's. The device answers in order,
    // so a reply is matched to the oldest, and only the keep-alive's own reply is dropped.
    std::deque<bool> m_statusReads;
};
