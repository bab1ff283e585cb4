// The Vexol serial link, point-to-point (and, in VexolMultipoint.cpp, its RS-485 multipoint variant): one register message at a time in a numbered frame
// (sequence numbers 1 to 3) with a CRC-8, acknowledged by the device, repeated after 250 ms and
// given up after 10 repetitions; the sequence numbers are synchronised after opening; a device
// XOFF holds transmission for at most 3000 ms; a time-stamped link log when logging is on.
//
// Each connection owns one (CConnection::SerialLink) and hands it to the serial transport it
// starts; a test may drive a link of its own. Not thread-safe: only the active serial transport
// thread uses it (its byte count aside).
#pragma once

#include "ComPort.h"
#include "VexolFrame.h"

#include "platform/File.h"
#include "platform/Types.h"

#include <memory>

class CVexolLink
{
public:
    enum State
    {
        kClosed = 1,
        kOpen = 2,         // open, sequence numbers not yet synchronised
        kSynchronised = 3,
    };
    enum Direction
    {
        kReceived = 0,
        kSent = 1,
    };

    static constexpr DWORD kRetransmitMs = 250;
    static constexpr int kMaxRetransmissions = 9; // the link closes once the count exceeds this
    static constexpr DWORD kSyncTimeoutMs = 5000;
    static constexpr DWORD kSyncDataWaitMs = 200;
    static constexpr DWORD kXoffHoldMs = 3000;
    static constexpr int kSyncGroup = 0x20;

    CVexolLink();
    explicit CVexolLink(std::unique_ptr<platform::SerialDevice> device);
    ~CVexolLink();
    CVexolLink(const CVexolLink&) = delete;
    CVexolLink& operator=(const CVexolLink&) = delete;

    // Opens the port (no hardware flow control); with syncFlag 1 queues the synchronisation.
    bool Open(const char* portName, int baudRate, int syncFlag);
    void Close();
    int GetState() const { return m_state; }

    // Queues one register message; false while the previous one is not yet delivered, or when it
    // is longer than a frame can carry.
    bool QueueTx(const BYTE* bytes, int length, int group);
    void ClearTx();
    // Forgets the pending message without delivering it.
    void ClearTxPending() { m_txPending = false; }
    void SendSync();
    // Holm RS-485 interface: wires 1 = 2 wire, otherwise 4 wire.
    void SendWireMode(int wires);

    // One receive step: true with a register message in buffer (room for kMaxPayload bytes).
    bool Receive(BYTE* buffer, int& length, int& group);
    // One transmit step, with sequence numbers or (for the wire-mode write) without.
    void TxStep() { TxStepImpl(true); }
    void TxStepNoSeq() { TxStepImpl(false); }

    // Whether the next transmit step would write a frame at once: the transport does not wait
    // on the line then.
    bool WantsToSend() const;
    // Milliseconds until the link's next timer runs out (a repetition, the end of an XOFF hold, a
    // synchronisation time-out), at most limitMs: how long the transport may wait on the line.
    DWORD NextDueIn(DWORD limitMs) const;
    bool IsTxPending() const { return m_txPending; }
    bool AcknowledgementSeen() const { return m_ackSeen; }
    // Waits at most timeoutMs (real time) for input from the device, less when Wake() is called
    // (from any thread: a request was queued).
    bool WaitInput(DWORD timeoutMs) { return m_port.WaitInput(timeoutMs); }
    void Wake() { m_port.Wake(); }
    CString PortError() const { return m_port.LastError(); }
    // Bytes the link has put on the line since it was built; readable from any thread.
    long long BytesWritten() const { return m_port.BytesWritten(); }

    // ---- RS-485 multipoint: frames carry the device's bus address, nothing is acknowledged, the
    // host polls. The link's port, state, transmit payload and log serve both variants.
    static constexpr int kMaxMultipointRetransmissions = 19; // closes once the count exceeds this
    static constexpr DWORD kPollIntervalMs = 50;      // status polls while a reply is awaited
    static constexpr int kMaxPolls = 20;              // then polling for that reply stops
    static constexpr DWORD kEventPollIntervalMs = 1000;
    static constexpr DWORD kEventAnswerMs = 250;      // an event poll unanswered this long loses the device
    static constexpr DWORD kShortAnswerPauseMs = 50;  // the device prepares its reply meanwhile

    void SetAddress(BYTE address) { m_address = address; }
    BYTE Address() const { return m_address; }
    // Queues one register message for the device; false while one is pending or when it does not
    // fit in a frame.
    bool MultipointQueueTx(const BYTE* bytes, int length, int group);
    // One receive step: true with a register message in buffer (room for kMaxPayload bytes), true
    // with length 0 for a short answer.
    bool MultipointReceive(BYTE* buffer, int& length, int& group);
    // One transmit step: the data frame, its repetition, or a status or event poll when due.
    void MultipointTxStep();
    // Milliseconds until the multipoint link has something to send or a time-out to check, at
    // most limitMs.
    DWORD MultipointNextDueIn(DWORD limitMs) const;
    // Status polls sent since the last request was queued.
    int PollCount() const { return m_pollCount; }

    void SetLogging(bool on) { m_logging = on; }
    bool IsLogging() const { return m_logging; }
    bool OpenLog(const char* path);
    void CloseLog();
    void LogText(const char* text);
    void LogFrame(const BYTE* bytes, int length, int direction);

private:
    void ResetState();
    void HandleAck(BYTE ackSeq);
    void TxStepImpl(bool withSeq);
    void SetPayload(const BYTE* bytes, int length, int group);
    void WriteLogLine(const CString& text);

    CComPort m_port;
    ComPortFlow m_flow;
    int m_state = kClosed;
    bool m_portOpen = false;

    BYTE m_txPayload[vexol::kMaxPayload] = {};
    int m_txLength = 0;
    int m_txGroup = 0;
    int m_addressOffset = 0;
    bool m_txPending = false;
    bool m_txSent = false; // the pending message has gone out at least once
    BYTE m_txSeq = 0;
    BYTE m_rxSeq = 0;
    bool m_ackPending = false;
    bool m_retransmit = false;
    int m_retryCount = 0;
    bool m_hasLastSend = false;
    DWORD m_lastSendTime = 0;

    bool m_synchronising = false;
    bool m_syncAcked = false;
    DWORD m_syncAckTime = 0;
    DWORD m_syncStart = 0;
    bool m_ackSeen = false;

    // Multipoint state.
    BYTE m_address = 0;
    // The request whose reply the status polls ask for (the one the device took last).
    bool m_hasPolledRequest = false;
    int m_polledGroup = 0;
    int m_polledRegister = -1;
    bool m_pollDue = false;
    bool m_awaitingAnswer = false;
    bool m_hasPollTime = false;
    DWORD m_pollTime = 0;
    int m_pollCount = 0;
    bool m_eventPollDue = false;
    bool m_awaitingEventAnswer = false;
    DWORD m_eventPollTime = 0;

    bool m_logging = false;
    CStdioFile m_log;
};
