// The RS-485 multipoint variant of the Vexol link. On a shared bus a device speaks only when the
// host addresses it: the host sends a request in a data frame and repeats it every 250 ms until
// the device gives a short answer (it took the request), then polls every 50 ms (at most 20 times)
// until the reply comes as a data frame; with nothing else to do it sends an event poll once a
// second, which the device must answer within 250 ms.
#include "VexolLink.h"

#include "device-link/MessageQueue.h"
#include "device-link/SecretRegisters.h"

#include "platform/Clock.h"

#include <algorithm>
#include <cstring>

namespace {

// A frame for the link log: the value of a secret register (the dome password) and the CRC that
// would betray it show as stars.
CString HexLine(const char* prefix, const BYTE* bytes, int length)
{
    int shown = length;
    MultipointFrame frame;
    constexpr int kPayloadOffset = 3; // address byte, address word
    if (DecodeMultipointFrame(bytes, length, frame) == MultipointFrameError::None && !frame.shortAnswer) {
        const int loggable = LoggableLength(frame.group, frame.payload, frame.payloadLength);
        if (loggable < frame.payloadLength)
            shown = kPayloadOffset + loggable;
    }
    return CString(prefix) + HexForLog(bytes, length, shown);
}

// The register a request or reply names (its first two bytes); -1 when too short to name one.
int MessageRegister(const BYTE* bytes, int length) { return length >= 2 ? (bytes[0] << 8) | bytes[1] : -1; }

} // namespace

bool CVexolLink::MultipointQueueTx(const BYTE* bytes, int length, int group)
{
    if (m_txPending)
        return false;
    // The frame carries at most 48 message bytes; a longer request is refused, never cut.
    if (length < 0 || length > vexol::kMaxPayload || (length > 0 && !bytes))
        return false;
    std::memcpy(m_txPayload, bytes, std::size_t(length));
    m_txLength = length;
    m_txGroup = group;
    m_addressOffset = 0;
    m_txPending = true;
    m_txSent = false;
    m_hasLastSend = false;
    m_pollCount = 0;
    return true;
}

bool CVexolLink::MultipointReceive(BYTE* buffer, int& length, int& group)
{
    length = 0;
    const DWORD now = GetTickCount();
    if (m_port.HasInput()) {
        BYTE raw[vexol::kMaxFrame];
        int count = 0;
        m_port.Read(raw, count, vexol::kMaxFrame);
        if (count == 0)
            return false;
        m_awaitingEventAnswer = false; // the device is there
        MultipointFrame frame;
        const MultipointFrameError error = DecodeMultipointFrame(raw, count, frame);
        if (error != MultipointFrameError::None) {
            CString line;
            line.Format("Rx frame dropped (%s): ", MultipointFrameErrorText(error));
            LogText(HexLine(line, raw, count));
            return false;
        }
        if (frame.shortAnswer) {
            if (m_state == kOpen) {
                m_state = kSynchronised;
                m_pollDue = false;
                m_hasPollTime = false;
                LogText("Socket Synchronised");
            }
            LogText(HexLine("Rx - ", raw, count));
            if (m_awaitingAnswer) {
                // The device took the request: poll for its reply.
                m_hasPolledRequest = true;
                m_polledGroup = m_txGroup;
                m_polledRegister = MessageRegister(m_txPayload, m_txLength);
                m_pollDue = true;
                m_awaitingAnswer = false;
                m_txPending = false;
                m_retryCount = 0;
                Sleep(kShortAnswerPauseMs);
            }
            m_retransmit = false;
            return true;
        }
        // Another device's frame, or one garbled in its address, is not our device's answer.
        if (!MultipointAddressMatches(frame.address, m_address)) {
            CString line;
            line.Format("Rx frame dropped (address 0x%.2x, not 0x%.2x): ", frame.address, m_address & 0x7F);
            LogText(HexLine(line, raw, count));
            return false;
        }
        LogText(HexLine("Rx - ", raw, count));
        if (!CMessageQueue::IsEventMessage(frame.payload, frame.payloadLength)) {
            // A reply completes only its own request, named by its group and echoed register: the
            // late reply of a request the device took earlier must not end the repeats of the
            // request sent since, nor the polls for another's reply. A reply too short to name its
            // register ends the polling, as nothing better can be told. An event never answers.
            const int reg = MessageRegister(frame.payload, frame.payloadLength);
            const bool named = reg >= 0;
            const bool answersPolled =
                m_hasPolledRequest && (!named || (frame.group == m_polledGroup && reg == m_polledRegister));
            // The same register asked twice: the polled request, taken first, answers first.
            const bool answersPending = !answersPolled && m_txPending && m_txSent && named &&
                                        frame.group == m_txGroup && reg == MessageRegister(m_txPayload, m_txLength);
            if (answersPolled || (answersPending && !m_hasPolledRequest)) {
                m_pollDue = false;
                m_hasPollTime = false;
                m_hasPolledRequest = false;
            }
            if (answersPending) {
                m_retransmit = false;
                m_retryCount = 0;
                ClearTx();
                m_txPending = false;
                m_awaitingAnswer = false;
            }
        }
        group = frame.group;
        length = frame.payloadLength;
        std::memcpy(buffer, frame.payload, std::size_t(length));
        return true;
    }

    if (m_awaitingEventAnswer && now - m_eventPollTime >= kEventAnswerMs) {
        m_awaitingEventAnswer = false;
        LogText("No response received from Device for Event Poll Message \n");
        Close();
    }
    return false;
}

void CVexolLink::MultipointTxStep()
{
    if (!m_portOpen)
        return;
    const DWORD now = GetTickCount();
    // The device's XOFF holds our output in the driver: a frame written now would block the
    // thread until the write times out, and meanwhile nobody reads the XON that would release
    // it. Hold as the point-to-point link does, and give up after the same time.
    if (m_flow.xoffReceived) {
        if (now - m_flow.xoffTime < kXoffHoldMs + 1)
            return;
        LogText("XOFF received - Time out");
        Close();
        return;
    }
    if (m_state == kOpen) {
        m_pollDue = true; // poll until the device first answers
    } else {
        if (m_retryCount > kMaxMultipointRetransmissions) {
            LogText("Retransmit Count exceeded.\n");
            Close();
            return;
        }
        if (m_hasPollTime && now - m_pollTime >= kPollIntervalMs)
            m_pollDue = true;
        if (m_pollCount >= kMaxPolls) {
            m_pollCount = 0;
            m_pollDue = false;
            m_hasPollTime = false;
            m_hasPolledRequest = false;
        }
        if (!m_awaitingAnswer && m_hasLastSend && now - m_lastSendTime > kEventPollIntervalMs)
            m_eventPollDue = true;
    }

    BYTE frame[vexol::kMaxFrame];
    int frameLength = 0;
    bool dataFrame = false;
    if (m_txPending && m_hasLastSend && now - m_lastSendTime > kRetransmitMs)
        m_retransmit = true;
    if (m_txPending && (!m_hasLastSend || m_retransmit)) {
        frameLength = BuildMultipointDataFrame(m_address, WORD(m_txGroup + m_addressOffset), m_txPayload, m_txLength, frame);
        dataFrame = true;
        m_awaitingAnswer = true;
    } else if (m_pollDue || m_eventPollDue) {
        frameLength = BuildMultipointPollFrame(m_address, frame);
    }
    if (frameLength <= 0)
        return;

    if (!m_port.Write(frame, frameLength))
        return;
    m_lastSendTime = now;
    m_hasLastSend = true;
    m_hasPollTime = false;
    if (dataFrame) {
        if (m_retransmit)
            ++m_retryCount;
        m_retransmit = false;
        m_txSent = true;
    } else {
        if (m_pollDue) {
            m_pollDue = false;
            m_hasPollTime = true;
            m_pollTime = now;
            ++m_pollCount;
        }
        if (m_eventPollDue) {
            m_eventPollDue = false;
            m_awaitingEventAnswer = true;
            m_eventPollTime = now;
        }
    }
    LogText(HexLine("Tx - ", frame, frameLength));
}

DWORD CVexolLink::MultipointNextDueIn(DWORD limitMs) const
{
    if (!m_portOpen || m_state != kSynchronised)
        return limitMs;
    const DWORD now = GetTickCount();
    DWORD wait = limitMs;
    auto until = [&](DWORD since, DWORD period, bool strictlyMore) {
        const DWORD elapsed = now - since;
        const DWORD due = strictlyMore ? period + 1 : period;
        wait = std::min(wait, elapsed >= due ? 0 : due - elapsed);
    };
    if (m_flow.xoffReceived) {
        // Nothing goes out until the XON (an arrival ends the wait) or the hold's time-out.
        until(m_flow.xoffTime, kXoffHoldMs, true);
        if (m_awaitingEventAnswer)
            until(m_eventPollTime, kEventAnswerMs, false);
        return wait;
    }
    if (m_pollDue || m_eventPollDue || (m_txPending && !m_hasLastSend) || m_retransmit)
        return 0;
    if (m_hasPollTime)
        until(m_pollTime, kPollIntervalMs, false);
    if (m_txPending && m_hasLastSend)
        until(m_lastSendTime, kRetransmitMs, true);
    if (m_awaitingEventAnswer)
        until(m_eventPollTime, kEventAnswerMs, false);
    else if (!m_awaitingAnswer && m_hasLastSend)
        until(m_lastSendTime, kEventPollIntervalMs, true);
    return wait;
}
