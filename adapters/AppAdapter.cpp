#include "AppAdapter.h"

#include "device-link/AppServices.h"
#include "device-link/MessageQueue.h"
#include "platform/Clock.h"
#include "platform/DeviceText.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

thread_local RequestOutcome t_lastOutcome = RequestOutcome::Ok;

// A reply that answers no waiting request: an error status goes to the adapter's late-error sink.
void ReportIfLateError(const BYTE* reply, int length, int group, ILateErrorSink* sink)
{
    if (!sink || length < kRegisterHeaderSize || GetReplyStatus(reply) != kReplyStatusError)
        return;
    const int reg = GetReplyRegister(reply);
    const int code = CheckReply(reply, length, group, reg, group, 0).errorCode;
    sink->OnLateError(group, reg, code);
}

// Whether the data of a read-back hold what a write sent: the same bytes, where NUL characters a
// device pads a text field with are no part of the text.
bool HoldsWritten(const BYTE* data, int dataLength, const BYTE* written, int writtenLength)
{
    auto unpadded = [](const BYTE* bytes, int length) {
        while (length >= 2 && length % 2 == 0 && bytes[length - 2] == 0 && bytes[length - 1] == 0)
            length -= 2;
        return length;
    };
    if (!data || !written || dataLength < 0 || writtenLength < 0)
        return false;
    const int n = unpadded(written, writtenLength);
    return unpadded(data, dataLength) == n && std::memcmp(data, written, std::size_t(n)) == 0;
}

bool Done(RequestOutcome outcome)
{
    t_lastOutcome = outcome;
    return outcome == RequestOutcome::Ok;
}

void SetLastDeviceError(IFailureCounters* counters, int code)
{
    if (counters)
        counters->LastDeviceErrorCode() = code;
}

void CountReadFailure(IFailureCounters* counters)
{
    if (counters)
        ++counters->ReadFailures();
}

void ResetReadFailures(IFailureCounters* counters)
{
    if (counters)
        counters->ReadFailures() = 0;
}

} // namespace

CAppAdapter::CAppAdapter(CMessageQueue* queue) : m_pQueue(queue) {}

CAppAdapter::~CAppAdapter() = default;

const CServices& CAppAdapter::Services() const
{
    static const CServices none;
    return m_pQueue ? m_pQueue->Services() : none;
}

RequestOutcome CAppAdapter::LastOutcome() { return t_lastOutcome; }

void CAppAdapter::WriteReplies::Meet(const BYTE* reply, int length, int group)
{
    ++met;
    if (length < kRegisterHeaderSize || GetReplyStatus(reply) != kReplyStatusError)
        return;
    const int code = CheckReply(reply, length, group, GetReplyRegister(reply), group, 0).errorCode;
    if (met == older + 1)
        ownRefusal = code;
    else if (met <= older && earlierRefusal < 0)
        earlierRefusal = code;
    // Later ones answer the write's read-backs: the device refused a read, not the write.
}

void CAppAdapter::DropWaitingReplies(int keepReg, int keepGroup, WriteReplies* replies)
{
    BYTE reply[kRegisterBufferSize];
    while (m_pQueue->HasEntries(CMessageQueue::KindReply)) {
        int replyGroup = 0, replyLength = 0;
        if (!m_pQueue->Receive(replyGroup, reply, sizeof reply, replyLength, false, false, 0))
            break;
        if (replyLength < kRegisterHeaderSize)
            continue;
        const int reg = GetReplyRegister(reply);
        m_pQueue->SettleOwedReply(replyGroup, reg);
        if (replies && replyGroup == keepGroup && reg == (keepReg & 0xFFFF)) {
            // The caller settles a write of this register: this may be that write's own reply.
            replies->Meet(reply, replyLength, replyGroup);
            continue;
        }
        ReportIfLateError(reply, replyLength, replyGroup, m_pLateErrorSink.load());
    }
}

void CAppAdapter::PauseKeepingAlive(DWORD ms)
{
    if (!platform::WaitHook::Active()) {
        Sleep(ms);
        return;
    }
    const DWORD start = GetTickCount();
    for (;;) {
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= ms)
            return;
        const DWORD left = ms - elapsed;
        Sleep(left < CMessageQueue::kPollMs ? left : CMessageQueue::kPollMs);
        platform::WaitHook::Call(GetTickCount() - start);
    }
}

int CAppAdapter::DeviceAddress() const { return Services().SettingInt("ZTAddress", 4); }

bool CAppAdapter::FirmwareChecksEnabled() const { return Services().SettingInt("CheckFirmware", 1) != 0; }

bool CAppAdapter::Queue(int group, const BYTE* request, int length)
{
    if (!m_pQueue || length < kRegisterHeaderSize)
        return false;
    return m_pQueue->Send(group, request, length);
}

// --- Requests without a reply ------------------------------------------------------------------

bool CAppAdapter::SendCommand(int reg, int group, int type)
{
    SetLastDeviceError(Services().Failures(), 0);
    BYTE request[kRegisterHeaderSize];
    const int length = BuildRequest(reg, type, request);
    return Done(Queue(group, request, length) ? RequestOutcome::Ok : RequestOutcome::NotQueued);
}

bool CAppAdapter::SendData(int reg, int group, const BYTE* bytes, int count, int type)
{
    BYTE request[kRegisterBufferSize];
    const int length = BuildDataRequest(reg, type, bytes, count, request);
    return Done(Queue(group, request, length) ? RequestOutcome::Ok : RequestOutcome::NotQueued);
}

// --- Writes ------------------------------------------------------------------------------------

bool CAppAdapter::WriteAndWait(int reg, int group, const BYTE* request, int length)
{
    SetLastDeviceError(Services().Failures(), 0);
    // What the register owes from before: as many of its replies come first.
    WriteReplies replies;
    replies.older = m_pQueue ? m_pQueue->OwedReplies(group, reg) : 0;
    const bool queued = length >= kRegisterHeaderSize && Queue(group, request, length);
    if (!m_pQueue)
        return Done(RequestOutcome::NotQueued);
    if (!queued) {
        // Refused, or flushed before the transport took it: it never reached the device.
        return Done(RequestOutcome::NotQueued);
    }
    // A write counts as done only when its own reply says so: without one (none came within the
    // limit, or only a garbled one) the device may not have the value, and the caller must not
    // take it for written.
    const BYTE* written = request + kRegisterHeaderSize;
    const int writtenLength = length - kRegisterHeaderSize;
    // A plain write leaves a value that can be read back; a command's reply can only be told
    // apart by waiting for the next one.
    const bool readBack = request[2] == RequestType::Write && writtenLength > 0;
    BYTE reply[kRegisterBufferSize];
    int replyLength = 0;
    bool told = false;
    const RequestOutcome outcome =
        AwaitOwnReply(reg, group, 0, true, replies.older, !readBack, reply, replyLength, told);
    if (outcome == RequestOutcome::NoReply) {
        // A device may take a write and answer it after the limit: its reply, which comes before
        // the read-back's answer, and what the device holds say whether it took it. The write's
        // reply stays owed. Not when the link is gone: nothing answers.
        if (!readBack || m_pQueue->IsRefused())
            return Done(outcome);
        return Done(SettleByReadBack(reg, group, written, writtenLength, replies));
    }
    if (told) {
        if (outcome == RequestOutcome::DeviceError)
            SetLastDeviceError(Services().Failures(), CheckReply(reply, replyLength, group, reg, group, 0).errorCode);
        return Done(outcome);
    }
    // The reply answers an earlier request of the register, unless that one is never answered:
    // the replies after it and what the device holds now say whether the device took this write.
    if (replyLength >= kRegisterHeaderSize)
        replies.Meet(reply, replyLength, group);
    return Done(SettleByReadBack(reg, group, written, writtenLength, replies));
}

RequestOutcome CAppAdapter::SettleByReadBack(int reg, int group, const BYTE* written, int writtenLength,
                                             WriteReplies& replies)
{
    BYTE request[kRegisterHeaderSize];
    const int length = BuildRequest(reg, RequestType::Read, request);
    BYTE reply[kRegisterBufferSize];
    int replyLength = 0;
    RequestOutcome read = RequestOutcome::NoReply;
    bool held = false;
    for (int readBack = 0;; ++readBack) {
        if (replies.ownRefusal >= 0)
            break;
        bool heard = false;
        read = ReadValue(reg, group, request, length, 0, reply, replyLength, &replies, &heard);
        held = read == RequestOutcome::Ok &&
               HoldsWritten(reply + kRegisterHeaderSize, replyLength - kRegisterHeaderSize, written, writtenLength);
        if (replies.ownRefusal >= 0 || readBack >= kLateReplyReadBacks || m_pQueue->IsRefused())
            break;
        // Before the write's own reply has come, what is read may be an older request's answer,
        // and the value the device holds says nothing of a refusal still to come.
        if (replies.OwnMet() && (held || replies.earlierRefusal >= 0))
            break;
        // Nothing of the register since the write (or since a reply that may have been an earlier
        // request's): the device answers in order, and the read-back's answer may wait behind the
        // write's own late one. Asked again, the device answers once that one is out.
        const bool unanswered = read == RequestOutcome::NoReply && !heard;
        // Answered with another value while the register still owes replies, or before as many
        // replies came as the register owed: the answers may have been earlier requests' late
        // ones (all alike), with the write's own, a refusal perhaps, still to come behind them.
        const bool answeredByOlder =
            read == RequestOutcome::Ok && (m_pQueue->OwedReplies(group, reg) > 0 || !replies.OwnMet());
        if (!unanswered && !answeredByOlder)
            break;
    }
    ILateErrorSink* sink = m_pLateErrorSink.load();
    if (replies.ownRefusal >= 0) {
        // The write's own reply refused it, whatever the device holds (someone else may have
        // written the value): a refusal before it answered an earlier write of the register.
        if (sink && replies.earlierRefusal >= 0)
            sink->OnLateError(group, reg, replies.earlierRefusal);
        SetLastDeviceError(Services().Failures(), replies.ownRefusal);
        return RequestOutcome::DeviceError;
    }
    if (held) {
        // The device took it: a refusal met before the write's own reply answered an earlier
        // write of the register.
        if (sink && replies.earlierRefusal >= 0)
            sink->OnLateError(group, reg, replies.earlierRefusal);
        SetLastDeviceError(Services().Failures(), 0);
        return RequestOutcome::Ok;
    }
    if (replies.earlierRefusal >= 0) {
        // The device does not hold the value, and a refusal came before the write's own reply
        // could: an earlier request of the register that is never answered leaves the write's own
        // reply among those before, so this refusal may be the write's, and no success is shown.
        SetLastDeviceError(Services().Failures(), replies.earlierRefusal);
        return RequestOutcome::DeviceError;
    }
    // The device does not hold the value (or could not be read) and refused nothing: the reply
    // that came was an earlier write's, and this one's own has not come.
    SetLastDeviceError(Services().Failures(), 0);
    return RequestOutcome::NoReply;
}

RequestOutcome CAppAdapter::AwaitOwnReply(int reg, int group, int valueBytes, bool write, int older,
                                          bool setAside, BYTE* reply, int& replyLength, bool& told)
{
    const DWORD start = GetTickCount();
    told = false;
    for (;;) {
        while (m_pQueue->HasEntries(CMessageQueue::KindReply)) {
            int replyGroup = 0;
            replyLength = 0;
            if (!m_pQueue->Receive(replyGroup, reply, kRegisterBufferSize, replyLength, false, false, 0))
                break;  // refused: the link is gone (looked at below)
            const ReplyCheck check = CheckReply(reply, replyLength, replyGroup, reg, group, valueBytes);
            if (check.status == ReplyStatus::Stale) {
                // Another request's reply: it settles what that request still owed.
                m_pQueue->SettleOwedReply(replyGroup, GetReplyRegister(reply));
                ReportIfLateError(reply, replyLength, replyGroup, m_pLateErrorSink.load());
                continue;
            }
            if (replyLength < kRegisterHeaderSize) {
                // Too short to name its register: nothing else is awaited, so a write takes it as
                // its own; a read cannot tell it from anything.
                if (write) {
                    told = true;
                    return RequestOutcome::Garbled;
                }
                continue;
            }
            // A reply of this register is this request's own only when no earlier request of the
            // register still owes one: the device answers in order. What it carries tells
            // nothing: an earlier read's late answer may carry the value this write sends, while
            // the device, changed by someone else meanwhile, refuses the write.
            told = older <= 0;
            if (!told && setAside) {
                // Taken for the earlier request's; when every earlier one is settled, the next
                // reply of the register is this one's.
                m_pQueue->SettleOwedReply(group, reg);
                --older;
                ReportIfLateError(reply, replyLength, replyGroup, m_pLateErrorSink.load());
                continue;
            }
            // Told or not, one of the replies the register owed has come: the notes stand for
            // the rest (this request's own among them when it was not told).
            switch (check.status) {
            case ReplyStatus::Match: return RequestOutcome::Ok;
            case ReplyStatus::DeviceError: return RequestOutcome::DeviceError;
            default: return RequestOutcome::Garbled;  // too short for the value
            }
        }
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= kReplyLimitMs) {
            // The reply may still come; no later request of this register may take it for its
            // own.
            m_pQueue->OweReply(group, reg);
            replyLength = 0;
            return RequestOutcome::NoReply;
        }
        const DWORD left = kReplyLimitMs - elapsed;
        platform::CurrentClock().WaitNotified(left < CMessageQueue::kPollMs ? left : CMessageQueue::kPollMs);
        // The link's own loss of the device (or the program's end) ends the wait: nothing can
        // answer any more, and the queue hands out nothing. (Looked at after the wait, so nothing
        // lies between the look at the list and the wait that a reply's wake-up could fall into.)
        if (m_pQueue->IsRefused())
            return RequestOutcome::NoReply;
        platform::WaitHook::Call(GetTickCount() - start);
    }
}

bool CAppAdapter::WriteRegister(int reg, int group, int value, int type)
{
    BYTE request[8];
    const int length = BuildWordRequest(reg, type, value, request);
    return WriteAndWait(reg, group, request, length);
}

bool CAppAdapter::WriteValue(int reg, int group, int value) { return WriteRegister(reg, group, value, RequestType::Write); }

bool CAppAdapter::WriteLong(int reg, int group, DWORD value)
{
    BYTE request[8];
    const int length = BuildLongRequest(reg, RequestType::Write, value, request);
    return WriteAndWait(reg, group, request, length);
}

bool CAppAdapter::WriteRegisterSlow(int reg, int group, int value, int type)
{
    BYTE request[8];
    const int length = BuildWordRequest(reg, type, value, request);
    return WriteAndWait(reg, group, request, length);
}

bool CAppAdapter::WriteText(int reg, int group, const char* text)
{
    BYTE request[kRegisterBufferSize];
    const int length = BuildTextRequest(reg, RequestType::Write, text, request);
    return WriteAndWait(reg, group, request, length);
}

bool CAppAdapter::WriteData(int reg, int group, const BYTE* bytes, int count, bool awaitReply, int type)
{
    BYTE request[kRegisterBufferSize];
    const int length = BuildDataRequest(reg, type, bytes, count, request);
    if (awaitReply)
        return WriteAndWait(reg, group, request, length);
    SetLastDeviceError(Services().Failures(), 0);
    return Done(Queue(group, request, length) ? RequestOutcome::Ok : RequestOutcome::NotQueued);
}

bool CAppAdapter::SendCommandWait(int reg, int group, int type)
{
    BYTE request[kRegisterHeaderSize];
    const int length = BuildRequest(reg, type, request);
    return WriteAndWait(reg, group, request, length);
}

bool CAppAdapter::WriteHexText(int group, int reg, int type, const char* hex, int textLength)
{
    BYTE request[kRegisterBufferSize];
    const int length = BuildHexRequest(reg, type, hex, textLength, request);
    if (length < 0) {
        // Not hexadecimal: nothing goes to the device.
        SetLastDeviceError(Services().Failures(), 0);
        return Done(RequestOutcome::NotQueued);
    }
    return WriteAndWait(reg, group, request, length);
}

// --- Exchanges ---------------------------------------------------------------------------------

bool CAppAdapter::ExchangeData(int reg, int group, const BYTE* bytes, int count, BYTE* out, int outSize,
                               int* outLength, int type)
{
    if (outLength)
        *outLength = 0;
    BYTE request[kRegisterBufferSize];
    const int length = BuildDataRequest(reg, type, bytes, count, request);
    if (!Queue(group, request, length))
        return Done(RequestOutcome::NotQueued);
    return takeDataReply(reg, group, out, outSize, outLength);
}

bool CAppAdapter::ReceiveData(int reg, int group, BYTE* buffer, int count)
{
    if (!m_pQueue)
        return Done(RequestOutcome::NoReply);
    return takeDataReply(reg, group, buffer, count, nullptr);
}

bool CAppAdapter::takeDataReply(int reg, int group, BYTE* out, int outSize, int* outLength)
{
    // The answer is awaited, not slept for: it ends the wait the moment it comes, and a slow link
    // or device has the link's whole reply limit to give it. Replies of other registers are not it.
    BYTE reply[kRegisterBufferSize];
    int replyLength = 0;
    // A reply of the register that an earlier request still owes is that request's: it is set
    // aside, and the next one is this answer.
    bool told = false;
    const RequestOutcome outcome =
        AwaitOwnReply(reg, group, 0, false, m_pQueue->OwedReplies(group, reg), true, reply, replyLength, told);
    if (outcome == RequestOutcome::DeviceError)
        SetLastDeviceError(Services().Failures(), CheckReply(reply, replyLength, group, reg, group, 0).errorCode);
    if (outcome != RequestOutcome::Ok)
        return Done(outcome);
    const int n = GetReplyData(reply, replyLength, out, outSize);
    if (outLength)
        *outLength = n;
    return Done(RequestOutcome::Ok);
}

// --- Reads -------------------------------------------------------------------------------------

RequestOutcome CAppAdapter::ReadOnce(int reg, int group, const BYTE* request, int length, int valueBytes,
                                     BYTE* reply, int& replyLength, bool& told, WriteReplies* replies)
{
    replyLength = 0;
    told = false;
    // A late answer to an earlier request is no answer to this one.
    DropWaitingReplies(reg, group, replies);
    const int older = m_pQueue->OwedReplies(group, reg);
    // A request the queue did not take may still go out later: its reply is awaited all the same.
    const bool queued = Queue(group, request, length);
    const RequestOutcome outcome = AwaitOwnReply(reg, group, valueBytes, false, older, false, reply, replyLength, told);
    if (replies && outcome != RequestOutcome::NoReply && replyLength >= kRegisterHeaderSize)
        replies->Meet(reply, replyLength, group);
    return outcome == RequestOutcome::NoReply && !queued ? RequestOutcome::NotQueued : outcome;
}

RequestOutcome CAppAdapter::ReadValue(int reg, int group, const BYTE* request, int length, int valueBytes,
                                      BYTE* reply, int& replyLength, WriteReplies* replies, bool* heard)
{
    BYTE previous[kRegisterBufferSize];
    int previousLength = -1;
    RequestOutcome previousOutcome = RequestOutcome::NoReply;
    RequestOutcome outcome = RequestOutcome::NoReply;
    int untoldRefusal = -1;
    for (int attempt = 0; attempt < kConfirmingReads; ++attempt) {
        bool told = false;
        outcome = ReadOnce(reg, group, request, length, valueBytes, reply, replyLength, told, replies);
        if (heard && outcome != RequestOutcome::NoReply && outcome != RequestOutcome::NotQueued)
            *heard = true;
        if (told || outcome == RequestOutcome::NoReply || outcome == RequestOutcome::NotQueued)
            break;
        // An earlier request of the register still owes its reply, and this may be that one: two
        // reads in a row that get the same answer are answered by the device as it is now.
        if (previousLength == replyLength && previousOutcome == outcome &&
            std::memcmp(previous, reply, std::size_t(replyLength)) == 0)
            break;
        if (outcome == RequestOutcome::DeviceError)
            untoldRefusal = CheckReply(reply, replyLength, group, reg, group, 0).errorCode;
        std::memcpy(previous, reply, std::size_t(replyLength));
        previousLength = replyLength;
        previousOutcome = outcome;
    }
    // A refusal between two answers with a value refused an earlier write, not the read: the one
    // who settles a write has counted it, else it goes where late refusals go.
    if (outcome == RequestOutcome::Ok && untoldRefusal >= 0 && !replies) {
        if (ILateErrorSink* sink = m_pLateErrorSink.load())
            sink->OnLateError(group, reg, untoldRefusal);
    }
    return outcome;
}

bool CAppAdapter::ReadCycle(int reg, int group, const BYTE* request, int length, int valueBytes, BYTE* reply,
                            int& replyLength)
{
    replyLength = 0;
    SetLastDeviceError(Services().Failures(), 0);
    if (!m_pQueue) {
        CountReadFailure(Services().Failures());
        return Done(RequestOutcome::NotQueued);
    }
    const RequestOutcome outcome = ReadValue(reg, group, request, length, valueBytes, reply, replyLength, nullptr);
    switch (outcome) {
    case RequestOutcome::Ok:
        ResetReadFailures(Services().Failures());
        return Done(RequestOutcome::Ok);
    case RequestOutcome::DeviceError:
        ResetReadFailures(Services().Failures());
        SetLastDeviceError(Services().Failures(), CheckReply(reply, replyLength, group, reg, group, valueBytes).errorCode);
        return Done(RequestOutcome::DeviceError);
    case RequestOutcome::Garbled:
        // Its own reply, but too short for the value: no usable answer.
        CountReadFailure(Services().Failures());
        return Done(RequestOutcome::Garbled);
    default:
        CountReadFailure(Services().Failures());
        return Done(outcome);
    }
}

bool CAppAdapter::ReadPlain(int reg, int group, int type, int valueBytes, BYTE* reply, int& replyLength)
{
    BYTE request[kRegisterHeaderSize];
    const int length = BuildRequest(reg, type, request);
    return ReadCycle(reg, group, request, length, valueBytes, reply, replyLength);
}

bool CAppAdapter::ReadWithArgument(int reg, int group, int type, int argument, int valueBytes, BYTE* reply,
                                   int& replyLength)
{
    BYTE request[8];
    const int length = BuildWordRequest(reg, type, argument, request);
    return ReadCycle(reg, group, request, length, valueBytes, reply, replyLength);
}

bool CAppAdapter::ReadRegister(int reg, int group, int* out, int type)
{
    BYTE reply[kRegisterBufferSize];
    int replyLength = 0;
    if (!ReadPlain(reg, group, type, 2, reply, replyLength))
        return false;
    if (out)
        *out = GetReplyWord(reply);
    return true;
}

bool CAppAdapter::ReadSigned(int reg, int group, int* out, int type)
{
    BYTE reply[kRegisterBufferSize];
    int replyLength = 0;
    if (!ReadPlain(reg, group, type, 2, reply, replyLength))
        return false;
    if (out)
        *out = GetReplySignedWord(reply);
    return true;
}

bool CAppAdapter::ReadLong(int reg, int group, DWORD* out, int type)
{
    BYTE reply[kRegisterBufferSize];
    int replyLength = 0;
    if (!ReadPlain(reg, group, type, 4, reply, replyLength))
        return false;
    if (out)
        *out = GetReplyLong(reply);
    return true;
}

bool CAppAdapter::ReadText(int reg, int group, std::string& out, int type)
{
    BYTE reply[kRegisterBufferSize];
    int replyLength = 0;
    if (!ReadPlain(reg, group, type, 0, reply, replyLength))
        return false;
    out = GetReplyText(reply, replyLength);
    return true;
}

bool CAppAdapter::ReadText(int reg, int group, char* buffer, int size, int type)
{
    // The caller's text stays as it was until the reply is there: a failed read loses nothing.
    std::string text;
    if (!ReadText(reg, group, text, type))
        return false;
    if (buffer && size > 0)
        devicetext::Store(buffer, std::size_t(size), text);
    return true;
}

bool CAppAdapter::ReadData(int reg, int group, BYTE* buffer, int size, int type, int* count)
{
    if (count)
        *count = 0;
    BYTE reply[kRegisterBufferSize];
    int replyLength = 0;
    if (!ReadPlain(reg, group, type, 0, reply, replyLength))
        return false;
    const int n = GetReplyData(reply, replyLength, buffer, size);
    if (count)
        *count = n;
    return true;
}

bool CAppAdapter::ReadIndexed(int reg, int group, int* out, int argument, int type)
{
    BYTE reply[kRegisterBufferSize];
    int replyLength = 0;
    if (!ReadWithArgument(reg, group, type, argument, 2, reply, replyLength))
        return false;
    if (out)
        *out = GetReplyWord(reply);
    return true;
}

bool CAppAdapter::ReadCableCompResult(int address, int* out)
{
    BYTE reply[kRegisterBufferSize];
    int replyLength = 0;
    if (!ReadWithArgument(kRegCableComp, RegisterGroup::System, RequestType::Read, address, 1, reply, replyLength))
        return false;
    if (reply[3] == 0)
        return false;  // measurement still running: no failure
    if (replyLength < kRegisterHeaderSize + 3) {
        CountReadFailure(Services().Failures());
        return Done(RequestOutcome::Garbled);
    }
    if (out)
        *out = (int(reply[4]) << 8) | reply[5];
    return true;
}

bool CAppAdapter::ReadIndexedData(BYTE* buffer, int index, int size)
{
    BYTE reply[kRegisterBufferSize];
    int replyLength = 0;
    if (!ReadWithArgument(kRegLogEntry, RegisterGroup::System, RequestType::Read, index, 0, reply, replyLength))
        return false;
    GetReplyData(reply, replyLength, buffer, size);
    return true;
}

bool CAppAdapter::ReadTourSlot(int* value)
{
    if (!value)
        return false;
    BYTE reply[kRegisterBufferSize];
    int replyLength = 0;
    if (!ReadWithArgument(kRegTourSlot, RegisterGroup::Ptz, RequestType::Read, *value, 2, reply, replyLength))
        return false;
    *value = GetReplyWord(reply);
    return true;
}

// --- Boot loader -------------------------------------------------------------------------------

bool CAppAdapter::SetBootRequest(int value) { return WriteRegister(kRegBootRequest, RegisterGroup::System, value); }

bool CAppAdapter::SetLoaderAddress(int value) { return WriteRegister(kRegLoaderAddress, RegisterGroup::System, value); }

bool CAppAdapter::SendEraseCommand() { return SendCommand(kRegLoaderErase, RegisterGroup::System, RequestType::Command2); }

bool CAppAdapter::SetLoadAddress(DWORD address) { return WriteLong(kRegLoadAddress, RegisterGroup::System, address); }

bool CAppAdapter::SetUploadBlockSize(int size) { return WriteRegister(kRegBlockSize, RegisterGroup::System, size); }

bool CAppAdapter::SetUploadBlockCount(int count) { return WriteRegister(kRegBlockCount, RegisterGroup::System, count); }

bool CAppAdapter::SetUploadChecksum(int word) { return WriteRegister(kRegChecksum, RegisterGroup::System, word & 0xFFFF); }

bool CAppAdapter::SendDataBlock(const BYTE* bytes, int count)
{
    return WriteData(kRegLoaderErase, RegisterGroup::System, bytes, count, false, RequestType::Write);
}

bool CAppAdapter::SendVerifyCommand()
{
    return WriteRegister(kRegChecksum, RegisterGroup::System, 0, RequestType::Command2);
}

bool CAppAdapter::IsVerifyDone(bool* failed)
{
    int status = -1;
    if (!ReadRegister(kRegChecksum, RegisterGroup::System, &status, RequestType::StatusRead)) {
        if (failed)
            *failed = true;
        return false;
    }
    return status == 0;
}

bool CAppAdapter::WaitVerifyDone()
{
    for (int i = 0; i < kVerifyPolls; ++i) {
        if (i > 0)
            Sleep(kLoaderPollPauseMs);
        bool failed = false;
        if (IsVerifyDone(&failed))
            return true;
    }
    return false;
}

bool CAppAdapter::WaitLoader(int polls)
{
    for (int i = 0; i < polls; ++i) {
        bool failed = false;
        if (IsLoaderReady(&failed))
            return true;
        Sleep(kLoaderPollPauseMs);
    }
    return false;
}

// --- Base behaviour of the family operations ---------------------------------------------------

bool CAppAdapter::OnDeviceMessage(const BYTE*, int, int) { return true; }

bool CAppAdapter::FinishPagedUpload(int)
{
    if (!SendVerifyCommand())
        return false;
    if (!WaitVerifyDone())
        return false;
    Sleep(kVerifySettleMs);
    const bool cleared = WriteRegister(kRegChecksum, RegisterGroup::System, 0);
    Sleep(kLoaderLeaveMs);
    const bool left = SetLoaderAddress(0);
    return cleared && left;
}

bool CAppAdapter::IsLoaderReady(bool* failed)
{
    int status = -1;
    if (!ReadRegister(kRegLoaderErase, RegisterGroup::System, &status, RequestType::StatusRead)) {
        if (failed)
            *failed = true;
        return false;
    }
    return status == 0;
}

bool CAppAdapter::IsValidFirmwareFile(const CString&) { return true; }
bool CAppAdapter::IsFirmwareForDevice(const CString&) { return true; }
bool CAppAdapter::MatchesFirmwareType(const CString&) { return true; }
bool CAppAdapter::MatchesFirmwareModel(const CString&) { return true; }
bool CAppAdapter::CheckFirmwareVersion(const CString&) { return true; }
int CAppAdapter::GetImageHeaderSize(const CString&) { return 0; }

bool CAppAdapter::EnterBootMode()
{
    SetBootRequest(1);
    SetLoaderAddress(DeviceAddress());
    return true;
}

bool CAppAdapter::PrepareUpload(int blockSize, int blockCount, int)
{
    SendEraseCommand();
    SetLoadAddress(kUploadLoadAddress);
    SetUploadBlockSize(blockSize);
    SetUploadBlockCount(blockCount);
    return true;
}

bool CAppAdapter::SelectComponent(int, int, int) { return true; }

bool CAppAdapter::PreparePagedUpload(int, int, int)
{
    SendEraseCommand();
    SetLoadAddress(kUploadLoadAddress);
    return true;
}

bool CAppAdapter::FinishUpload(int checksum)
{
    // The loader is left only once it has taken the checksum and verified the image: leaving it
    // after a refused checksum would start a half-written firmware.
    if (!SetUploadChecksum(checksum))
        return false;
    if (!WaitVerifyDone())
        return false;
    Sleep(kLoaderLeaveMs);
    return SetLoaderAddress(0);
}

bool CAppAdapter::SendBlock(int, const BYTE* data, int length) { return SendDataBlock(data, length); }

int CAppAdapter::GetBlockSize() { return kDefaultBlockSize; }

bool CAppAdapter::WaitLoaderReady(int) { return WaitLoader(kLoaderReadyPolls); }

bool CAppAdapter::WaitLoaderReadyShort(int) { return WaitLoader(kLoaderReadyShortPolls); }

bool CAppAdapter::EraseSector(int sector)
{
    return WriteRegister(kRegLoaderErase, RegisterGroup::System, sector, RequestType::Command);
}

bool CAppAdapter::AdjustInternalSetting() { return true; }

bool CAppAdapter::HasFirmwareFiles(const CString&) { return true; }
