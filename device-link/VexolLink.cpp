#include "VexolLink.h"

#include "device-link/SecretRegisters.h"

#include "platform/Clock.h"
#include "platform/LocalTime.h"

#include <algorithm>
#include <cstring>

namespace {

// Read register 0x0002 of the system group: the synchronisation request and the keep-alive.
const BYTE kStatusRead[] = {0x00, 0x02, 0x01};

} // namespace

CVexolLink::CVexolLink() : CVexolLink(platform::CreateSerialDevice()) {}

CVexolLink::CVexolLink(std::unique_ptr<platform::SerialDevice> device) : m_port(std::move(device))
{
    m_port.SetFlowState(&m_flow);
    m_port.SetLogger([this](const char* text) { LogText(text); });
}

CVexolLink::~CVexolLink()
{
    m_port.Close();
    CloseLog();
}

bool CVexolLink::Open(const char* portName, int baudRate, int syncFlag)
{
    if (!m_port.Open(portName, baudRate, false))
        return false;
    m_portOpen = true;
    m_state = kOpen;
    if (syncFlag == 1)
        SendSync();
    CString line;
    line.Format("Socket opened Com port - %s , Baud Rate - %d", portName, baudRate);
    LogText(line);
    return true;
}

void CVexolLink::Close()
{
    m_port.Close();
    m_portOpen = false;
    m_state = kClosed;
    LogText("Socket Closed.");
    ResetState();
}

void CVexolLink::ResetState()
{
    m_txLength = 0;
    m_rxSeq = 0;
    // The transmit numbering goes on across a reopen: the device may still hold the number it
    // accepted last, and a first request under that number would be dropped as a repetition.
    m_ackPending = false;
    m_retransmit = false;
    m_txPending = false;
    m_txSent = false;
    m_retryCount = 0;
    m_hasLastSend = false;
    m_flow.xoffReceived = false;
    m_pollDue = false;
    m_hasPolledRequest = false;
    m_awaitingAnswer = false;
    m_hasPollTime = false;
    m_pollCount = 0;
    m_eventPollDue = false;
    m_awaitingEventAnswer = false;
}

void CVexolLink::SetPayload(const BYTE* bytes, int length, int group)
{
    std::memcpy(m_txPayload, bytes, std::size_t(length));
    m_txLength = length;
    m_txGroup = group;
    m_addressOffset = 1;
    m_txPending = true;
    m_txSent = false;
    m_hasLastSend = false;
}

bool CVexolLink::QueueTx(const BYTE* bytes, int length, int group)
{
    if (m_txPending)
        return false;
    // A message longer than a frame would overrun the payload buffer; the caller must not send it.
    if (length < 0 || length > vexol::kMaxPayload || (length > 0 && !bytes))
        return false;
    SetPayload(bytes, length, group);
    return true;
}

void CVexolLink::ClearTx()
{
    m_txLength = 0;
    m_txGroup = 0;
    m_addressOffset = 0;
}

void CVexolLink::SendSync()
{
    SetPayload(kStatusRead, int(sizeof kStatusRead), kSyncGroup);
    m_synchronising = true;
    m_syncAcked = false;
    m_syncStart = GetTickCount();
}

void CVexolLink::SendWireMode(int wires)
{
    const BYTE wireMode[] = {0x01, 0xD4, 0x02, 0x00, BYTE(wires == 1 ? 0 : 1)};
    m_txPending = false;
    SetPayload(wireMode, int(sizeof wireMode), kSyncGroup);
}

void CVexolLink::HandleAck(BYTE ackSeq)
{
    // Only a message that has gone out can be acknowledged: an acknowledgement that comes while
    // nothing is in flight, or before the queued message was first sent, refers to an earlier
    // frame and neither delivers nor repeats anything.
    if (!m_txPending || !m_txSent)
        return;
    if (ackSeq == m_txSeq) {
        m_retransmit = false;
        m_retryCount = 0;
        ClearTx();
        m_txPending = false;
        m_hasLastSend = false;
    } else {
        m_retransmit = true; // the device missed ours: send it again now
    }
}

bool CVexolLink::Receive(BYTE* buffer, int& length, int& group)
{
    length = 0;
    const DWORD now = GetTickCount();
    if (m_port.HasInput()) {
        BYTE raw[vexol::kMaxFrame];
        int count = 0;
        m_port.Read(raw, count, vexol::kMaxFrame);
        if (count == 0)
            return false;
        VexolFrame frame;
        const VexolFrameError error = DecodeVexolFrame(raw, count, frame);
        if (error != VexolFrameError::None) {
            CString line;
            line.Format("Rx frame dropped (%s):", VexolFrameErrorText(error));
            for (int i = 0; i < count; ++i)
                line.AppendFormat(" %.2x", raw[i]);
            LogText(line);
            return false;
        }
        LogFrame(raw, count, kReceived);

        if (frame.ackOnly) {
            m_ackSeen = true;
            if (m_synchronising) {
                if (frame.ackSeq == m_txSeq) {
                    m_retransmit = false;
                    m_retryCount = 0;
                    m_hasLastSend = false;
                    m_txPending = false;
                    m_ackPending = false;
                    m_syncAcked = true;
                    m_syncAckTime = GetTickCount();
                } else {
                    // The device expects the number after the last one it accepted.
                    m_txSeq = VexolNextSeq(frame.ackSeq);
                    m_retransmit = true;
                }
            } else {
                HandleAck(frame.ackSeq);
                m_ackPending = false;
            }
            return false;
        }

        const BYTE s = frame.seq;
        if (s == 0) {
            m_ackPending = false; // unnumbered: nothing to acknowledge
        } else if (m_synchronising && !m_syncAcked && !(m_txSent && frame.ackSeq == m_txSeq)) {
            // A numbered frame that acknowledges nothing of the sync was sent before it: a late
            // reply to a link closed meanwhile. Taken for the sync's answer, the link would count
            // as synchronised while the device still drops our frames as repetitions, and would
            // give up after the repetitions. It is acknowledged (the device stops repeating it),
            // not delivered, and the sync goes on.
            m_rxSeq = s;
            m_ackPending = true;
            LogText("Frame from before the sync dropped");
            return false;
        } else if (m_synchronising) {
            m_rxSeq = s;
            m_ackPending = true;
            m_synchronising = false;
            m_syncAcked = false;
            m_state = kSynchronised;
            LogText("Socket Synchronised");
        } else if (s != VexolNextSeq(m_rxSeq)) {
            m_ackPending = true; // acknowledge the last accepted frame again
            LogText("Sequence number is wrong");
            return false;
        } else {
            m_rxSeq = s;
            m_ackPending = true;
        }
        if (frame.ackSeq != 0)
            HandleAck(frame.ackSeq);
        if (frame.payloadLength < 1)
            return false;
        group = frame.group;
        length = frame.payloadLength;
        std::memcpy(buffer, frame.payload, std::size_t(length));
        return true;
    }

    if (m_synchronising) {
        if (!m_syncAcked && now - m_syncStart > kSyncTimeoutMs) {
            LogText("Timed Out in Synchronize Tx and Rx");
            Close();
        } else if (m_syncAcked && now - m_syncAckTime > kSyncDataWaitMs) {
            // Acknowledged but no numbered frame came back: ask again with the next number.
            m_syncAcked = false;
            m_txPending = true;
            m_txSeq = VexolNextSeq(m_txSeq);
            m_retransmit = true;
        }
    }
    return false;
}

bool CVexolLink::WantsToSend() const
{
    if (!m_portOpen || m_flow.xoffReceived)
        return false;
    if (m_txPending && (!m_hasLastSend || m_retransmit))
        return true;
    return m_ackPending;
}

DWORD CVexolLink::NextDueIn(DWORD limitMs) const
{
    if (!m_portOpen)
        return limitMs;
    const DWORD now = GetTickCount();
    DWORD wait = limitMs;
    // The step acts once more than the period has passed: due one tick after it.
    auto until = [&](DWORD since, DWORD period) {
        const DWORD elapsed = now - since;
        wait = std::min(wait, elapsed > period ? 0 : period + 1 - elapsed);
    };
    if (m_flow.xoffReceived)
        until(m_flow.xoffTime, kXoffHoldMs);
    if (m_txPending && m_hasLastSend)
        until(m_lastSendTime, kRetransmitMs);
    if (m_synchronising) {
        if (m_syncAcked)
            until(m_syncAckTime, kSyncDataWaitMs);
        else
            until(m_syncStart, kSyncTimeoutMs);
    }
    return wait;
}

void CVexolLink::TxStepImpl(bool withSeq)
{
    const DWORD now = GetTickCount();
    if (m_flow.xoffReceived) {
        if (now - m_flow.xoffTime < kXoffHoldMs + 1)
            return;
        LogText("XOFF received - Time out");
        Close();
    }
    if (m_retryCount > kMaxRetransmissions) {
        LogText("Retransmit Count exceeded.\n");
        Close();
    }

    BYTE frame[vexol::kMaxFrame];
    int frameLength = 0;
    bool dataFrame = false;
    BYTE seqUsed = 0;
    if (m_txPending) {
        if (m_hasLastSend && now - m_lastSendTime > kRetransmitMs)
            m_retransmit = true;
        if (!m_hasLastSend || m_retransmit) {
            seqUsed = withSeq ? (m_retransmit ? m_txSeq : VexolNextSeq(m_txSeq)) : 0;
            const WORD address = WORD(m_txGroup + m_addressOffset);
            frameLength = BuildVexolDataFrame(seqUsed, m_ackPending ? m_rxSeq : 0, address, m_txPayload, m_txLength, frame);
            dataFrame = true;
            m_hasLastSend = false;
        } else if (m_ackPending) {
            frameLength = BuildVexolAckFrame(m_rxSeq, frame);
        }
    } else if (m_ackPending) {
        frameLength = BuildVexolAckFrame(m_rxSeq, frame);
    }
    if (frameLength <= 0)
        return;

    const bool written = m_port.Write(frame, frameLength);
    if (dataFrame) {
        // A write that timed out may still reach the device once its output resumes (and one that
        // did not is repeated all the same): the frame's number counts as used either way, so its
        // repetition goes out under it and no new request ever reuses a number the device may
        // have accepted. The repetition is due 250 ms after the step that tried to send it.
        m_lastSendTime = now;
        m_hasLastSend = true;
        m_txSent = true;
        if (m_retransmit)
            ++m_retryCount;
        else
            m_txSeq = seqUsed;
        m_retransmit = false;
    }
    if (!written) {
        LogText("Tx failed - the line did not take the frame");
        return;
    }
    m_ackPending = false;
    LogFrame(frame, frameLength, kSent);
}

bool CVexolLink::OpenLog(const char* path)
{
    if (!m_logging)
        return false;
    CloseLog();
    if (!path || !*path || !m_log.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText))
        return false;
    m_log.WriteString("VIMCO Vexol Over Serial Log\n");
    m_log.Flush();
    return true;
}

void CVexolLink::CloseLog() { m_log.Close(); }

void CVexolLink::WriteLogLine(const CString& text)
{
    SYSTEMTIME t;
    GetLocalTime(&t);
    CString line;
    line.Format("[%.2d:%.2d:%.2d:%.4d] ", t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
    line += text;
    m_log.WriteString(line);
    m_log.Seek(0, CFile::end);
    m_log.Flush();
}

void CVexolLink::LogText(const char* text)
{
    if (!m_logging || !m_log.IsOpen())
        return;
    WriteLogLine(CString(text) + "\n");
}

void CVexolLink::LogFrame(const BYTE* bytes, int length, int direction)
{
    if (!m_logging || !m_log.IsOpen())
        return;
    // The value of a secret register (the dome password) and the CRC that would betray it are
    // shown as stars.
    int shown = length;
    VexolFrame frame;
    constexpr int kPayloadOffset = 3;  // control byte, address word
    if (DecodeVexolFrame(bytes, length, frame) == VexolFrameError::None && !frame.ackOnly) {
        const int loggable = LoggableLength(frame.group, frame.payload, frame.payloadLength);
        if (loggable < frame.payloadLength)
            shown = kPayloadOffset + loggable;
    }
    CString line(direction == kSent ? "Tx - " : "Rx - ");
    line += HexForLog(bytes, length, shown);
    WriteLogLine(line + "\n");
}
