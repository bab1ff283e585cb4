#include "AppAdapter.h"

#include "adapters/LoaderErase.h"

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

// The outcome a request's own reply gives; code: the device's code of a refusal, else 0.
RequestOutcome OutcomeOf(const std::vector<BYTE>& reply, int reg, int group, int valueBytes, int& code)
{
    const ReplyCheck check = CheckReply(reply.data(), int(reply.size()), group, reg, group, valueBytes);
    code = 0;
    switch (check.status) {
    case ReplyStatus::Match: return RequestOutcome::Ok;
    case ReplyStatus::DeviceError: code = check.errorCode; return RequestOutcome::DeviceError;
    default: return RequestOutcome::Garbled;
    }
}

// The device's code when a reply is a refusal, else -1.
int RefusalCode(const std::vector<BYTE>& reply)
{
    if (reply.size() < std::size_t(kRegisterHeaderSize) || GetReplyStatus(reply.data()) != kReplyStatusError)
        return -1;
    return CheckReply(reply.data(), int(reply.size()), 0, GetReplyRegister(reply.data()), 0, 0).errorCode;
}

// A ticket its sender waits for, released when the wait is over.
struct TicketHold
{
    TicketHold(CMessageQueue* queue, CReplyPairing::Ticket t) : queue(queue), ticket(t) {}
    ~TicketHold()
    {
        if (queue && ticket)
            queue->Pairing().Release(ticket);
    }
    TicketHold(const TicketHold&) = delete;
    TicketHold& operator=(const TicketHold&) = delete;
    CMessageQueue* queue;
    CReplyPairing::Ticket ticket;
};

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

void CAppAdapter::DropUnawaitedReplies()
{
    ILateErrorSink* sink = m_pLateErrorSink.load();
    BYTE reply[kRegisterBufferSize];
    while (m_pQueue->HasEntries(CMessageQueue::KindReply)) {
        int replyGroup = 0, replyLength = 0;
        if (!m_pQueue->Receive(replyGroup, reply, sizeof reply, replyLength, false, false, 0))
            break;
        m_pQueue->Pairing().NoteDropped();
        ReportIfLateError(reply, replyLength, replyGroup, sink);
    }
    for (const CReplyPairing::LateError& late : m_pQueue->Pairing().TakeLateErrors())
        if (sink)
            sink->OnLateError(late.group, late.reg, late.code);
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

CAppAdapter::Ticket CAppAdapter::QueueAwaited(int group, const BYTE* request, int length, bool* taken,
                                              CReplyPairing::Sending sending)
{
    if (taken)
        *taken = false;
    if (!m_pQueue || length < kRegisterHeaderSize)
        return 0;
    // Data sent without waiting (a PTZ speed, a query whose answer is received later) goes as it
    // is: a stream of them must stay one request each. Should its answer be taken later and not be
    // told from a silent request's before it, the taker hears of no answer.
    if (sending == CReplyPairing::Sending::Awaited)
        SettleSilent(GetReplyRegister(request), group);
    Ticket ticket = 0;
    const bool sent = m_pQueue->Send(group, request, length, false, &ticket, sending);
    if (taken)
        *taken = sent;
    return ticket;
}

void CAppAdapter::SettleSilent(int reg, int group)
{
    // A request of this register that the device may leave unanswered (a command, data sent
    // without waiting) is still out: a reply of the register could be its or the next request's.
    // A read whose answer can be told goes out first, without waiting for it: the device answers
    // in order, so once that read is answered the silent request has been answered or never will
    // be, and the new request's reply, which comes after, is its own. It costs one request on the
    // wire, not a round trip.
    CReplyPairing& pairing = m_pQueue->Pairing();
    if (!pairing.SilentOutstanding(group, reg))
        return;
    // Nobody waits for its reply: dropped and counted when it comes.
    const TicketHold fence(m_pQueue, SendFence(reg, group));
    if (fence.ticket)
        return;
    // Nothing known orders this group yet: the silent request's own answer is waited for, up to
    // the reply limit; a reply of the register that may be its stays uncertain after it.
    platform::PollUntil([&] { return !pairing.SilentOutstanding(group, reg) || m_pQueue->IsRefused(); },
                        CMessageQueue::kPollMs, CMessageQueue::kReceivePolls);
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
    return sendKept(reg, group, bytes, count, type, false);
}

bool CAppAdapter::SendQuery(int reg, int group, const BYTE* bytes, int count, int type)
{
    return sendKept(reg, group, bytes, count, type, true);
}

bool CAppAdapter::sendKept(int reg, int group, const BYTE* bytes, int count, int type, bool settle)
{
    BYTE request[kRegisterBufferSize];
    const int length = BuildDataRequest(reg, type, bytes, count, request);
    if (!m_pQueue || length < kRegisterHeaderSize)
        return Done(RequestOutcome::NotQueued);
    // Its answer, if the device gives one, is taken by ReceiveData: the data sent before it of the
    // register is nobody's to wait for any more.
    CReplyPairing& pairing = m_pQueue->Pairing();
    if (const Ticket before = pairing.LastKept(group, reg))
        pairing.Release(before);
    if (settle)
        SettleSilent(reg, group);
    bool taken = false;
    const Ticket ticket = QueueAwaited(group, request, length, &taken, CReplyPairing::Sending::Kept);
    if (ticket && !taken)
        pairing.Release(ticket);
    return Done(taken ? RequestOutcome::Ok : RequestOutcome::NotQueued);
}

// --- Writes ------------------------------------------------------------------------------------

bool CAppAdapter::WriteAndWait(int reg, int group, const BYTE* request, int length)
{
    SetLastDeviceError(Services().Failures(), 0);
    if (!m_pQueue || length < kRegisterHeaderSize)
        return Done(RequestOutcome::NotQueued);
    bool taken = false;
    const TicketHold write(m_pQueue, QueueAwaited(group, request, length, &taken));
    if (!taken) {
        // Refused, flushed before the transport took it, or not taken in time: it has not reached
        // the device (should it go out later, its reply is nobody's).
        return Done(RequestOutcome::NotQueued);
    }
    // A write counts as done only when its own reply says so: without one (none came within the
    // limit, or only a garbled one) the device may not have the value, and the caller must not
    // take it for written.
    const BYTE* written = request + kRegisterHeaderSize;
    const int writtenLength = length - kRegisterHeaderSize;
    // A plain write leaves a value that can be read back; a command's outcome rests on its reply.
    const bool readBack = request[2] == RequestType::Write && writtenLength > 0;
    CReplyPairing::Reply got;
    const Await how = AwaitOwn(write.ticket, reg, group, true, got);
    if (how == Await::Own && !(readBack && DoubtedSuccess(got.bytes, reg, group, written, writtenLength))) {
        int code = 0;
        const RequestOutcome outcome = OutcomeOf(got.bytes, reg, group, 0, code);
        SetLastDeviceError(Services().Failures(), code);
        return Done(outcome);
    }
    if (!readBack || m_pQueue->IsRefused()) {
        // A command's reply that cannot be told proves nothing; a refusal that may be its own is
        // not hidden behind "no answer".
        const int code = RefusalCode(got.state == CReplyPairing::State::Answered ? got.bytes : got.maybe);
        SetLastDeviceError(Services().Failures(), std::max(code, 0));
        return Done(code >= 0 ? RequestOutcome::DeviceError : RequestOutcome::NoReply);
    }
    // A device may take a write and answer it after the limit, or its reply may not be told from
    // another request's: what it answers later and what the device holds say whether it took it.
    return Done(SettleByReadBack(reg, group, write.ticket, written, writtenLength));
}

RequestOutcome CAppAdapter::SettleByReadBack(int reg, int group, Ticket write, const BYTE* written, int writtenLength)
{
    CReplyPairing& pairing = m_pQueue->Pairing();
    BYTE request[kRegisterHeaderSize];
    const int length = BuildRequest(reg, RequestType::Read, request);
    // The write's own reply, once the pairing knows it beyond doubt, decides.
    auto ownReply = [&](RequestOutcome& outcome) {
        const CReplyPairing::Reply w = pairing.Look(write);
        if (w.state != CReplyPairing::State::Answered || !w.certain || DoubtedSuccess(w.bytes, reg, group, written, writtenLength))
            return false;
        int code = 0;
        outcome = OutcomeOf(w.bytes, reg, group, 0, code);
        SetLastDeviceError(Services().Failures(), code);
        return true;
    };
    RequestOutcome outcome = RequestOutcome::NoReply;
    bool held = false;
    bool readOwn = false;
    for (int readBack = 0; readBack <= kLateReplyReadBacks && !m_pQueue->IsRefused(); ++readBack) {
        const TicketHold read(m_pQueue, QueueAwaited(group, request, length));
        if (!read.ticket)
            break;
        CReplyPairing::Reply got;
        const Await how = AwaitOwn(read.ticket, reg, group, true, got, write);
        if (ownReply(outcome))
            return outcome;
        if (how == Await::Own) {
            // The read-back's own answer: the write was answered before it, or never will be.
            int code = 0;
            held = OutcomeOf(got.bytes, reg, group, 0, code) == RequestOutcome::Ok &&
                   HoldsWritten(got.bytes.data() + kRegisterHeaderSize, int(got.bytes.size()) - kRegisterHeaderSize,
                                written, writtenLength);
            readOwn = true;
            break;
        }
        // Nothing answered it (it may wait behind the write's late reply), or its answer cannot be
        // told: asked again, the device answers once what comes before is out.
    }
    if (ownReply(outcome))
        return outcome;
    if (readOwn && held) {
        SetLastDeviceError(Services().Failures(), 0);
        return RequestOutcome::Ok;
    }
    // The device does not hold the value, or could not be read: a reply that may be the write's
    // and refused it is its refusal; otherwise no answer.
    const CReplyPairing::Reply w = pairing.Look(write);
    int code = RefusalCode(w.state == CReplyPairing::State::Answered ? w.bytes : w.maybe);
    if (code < 0 && w.state == CReplyPairing::State::Answered)
        code = RefusalCode(w.maybe);
    SetLastDeviceError(Services().Failures(), std::max(code, 0));
    return code >= 0 ? RequestOutcome::DeviceError : RequestOutcome::NoReply;
}

bool CAppAdapter::DoubtedSuccess(const std::vector<BYTE>& reply, int reg, int group, const BYTE* written,
                                 int writtenLength)
{
    // Only a success that carries a value can be doubted so.
    if (reply.size() <= std::size_t(kRegisterHeaderSize) || GetReplyStatus(reply.data()) == kReplyStatusError ||
        writtenLength <= 0)
        return false;
    CReplyPairing& pairing = m_pQueue->Pairing();
    if (HoldsWritten(reply.data() + kRegisterHeaderSize, int(reply.size()) - kRegisterHeaderSize, written,
                     writtenLength)) {
        pairing.NoteWriteReplyCarriedValue(group, reg);
        return false;
    }
    // A register whose write replies carry the value written answered another value: this is not
    // the write's success (another request's reply, or the device holds something else). What the
    // device holds decides.
    return pairing.WriteRepliesCarryValue(group, reg);
}

CAppAdapter::Ticket CAppAdapter::SendFence(int reg, int group)
{
    int fenceGroup = 0, fenceReg = 0;
    if (!m_pQueue->Pairing().FenceFor(group, reg, &fenceGroup, &fenceReg))
        return 0;
    BYTE request[kRegisterHeaderSize];
    const int length = BuildRequest(fenceReg, RequestType::Read, request);
    Ticket ticket = 0;
    m_pQueue->Send(fenceGroup, request, length, false, &ticket);
    return ticket;
}

CAppAdapter::Await CAppAdapter::AwaitOwn(Ticket ticket, int reg, int group, bool fence, CReplyPairing::Reply& got,
                                         Ticket settledBy)
{
    CReplyPairing& pairing = m_pQueue->Pairing();
    const DWORD start = GetTickCount();
    TicketHold fenced(m_pQueue, 0);
    auto undecided = [&] {
        return got.state == CReplyPairing::State::Answered || !got.maybe.empty() ? Await::Maybe : Await::None;
    };
    for (;;) {
        DropUnawaitedReplies();
        got = pairing.Look(ticket);
        if (got.state == CReplyPairing::State::Answered && got.certain)
            return Await::Own;
        if (got.state == CReplyPairing::State::Gone || got.state == CReplyPairing::State::Unsent ||
            got.state == CReplyPairing::State::Unknown)
            return got.maybe.empty() ? Await::Gone : Await::Maybe;
        if (settledBy) {
            const CReplyPairing::Reply other = pairing.Look(settledBy);
            if (other.state == CReplyPairing::State::Answered && other.certain)
                return undecided();
        }
        if (fenced.ticket && !pairing.MayStillBeAnswered(fenced.ticket)) {
            // Everything sent before the fence has been answered or never will be.
            got = pairing.Look(ticket);
            if (got.state == CReplyPairing::State::Answered && got.certain)
                return Await::Own;
            return undecided();
        }
        // A reply that may be this one's went to another request: the device's answer to a request
        // sent after it says where the line of answers stands.
        if (fence && !fenced.ticket && undecided() == Await::Maybe)
            fenced.ticket = SendFence(reg, group);
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= kReplyLimitMs)
            return undecided();
        const DWORD left = kReplyLimitMs - elapsed;
        platform::CurrentClock().WaitNotified(left < CMessageQueue::kPollMs ? left : CMessageQueue::kPollMs);
        // The link's own loss of the device (or the program's end) ends the wait: nothing can
        // answer any more. (Looked at after the wait, so nothing lies between the look at the
        // pairing and the wait that a reply's wake-up could fall into.)
        if (m_pQueue->IsRefused()) {
            got = pairing.Look(ticket);
            return got.state == CReplyPairing::State::Answered && got.certain ? Await::Own : undecided();
        }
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
    const TicketHold exchange(m_pQueue, QueueAwaited(group, request, length));
    if (!exchange.ticket)
        return Done(RequestOutcome::NotQueued);
    return takeDataReply(exchange.ticket, reg, group, out, outSize, outLength);
}

bool CAppAdapter::ReceiveData(int reg, int group, BYTE* buffer, int count)
{
    if (!m_pQueue)
        return Done(RequestOutcome::NoReply);
    // The answer to the data sent last of the register (SendData), awaited, not slept for: it ends
    // the wait the moment it comes, and a slow link or device has the link's whole reply limit.
    const TicketHold data(m_pQueue, m_pQueue->Pairing().LastKept(group, reg));
    if (!data.ticket)
        return Done(RequestOutcome::NoReply);
    return takeDataReply(data.ticket, reg, group, buffer, count, nullptr);
}

bool CAppAdapter::takeDataReply(Ticket ticket, int reg, int group, BYTE* out, int outSize, int* outLength)
{
    CReplyPairing::Reply got;
    if (AwaitOwn(ticket, reg, group, true, got) != Await::Own)
        return Done(RequestOutcome::NoReply);
    int code = 0;
    const RequestOutcome outcome = OutcomeOf(got.bytes, reg, group, 0, code);
    if (outcome == RequestOutcome::DeviceError)
        SetLastDeviceError(Services().Failures(), code);
    if (outcome != RequestOutcome::Ok)
        return Done(outcome);
    const int n = GetReplyData(got.bytes.data(), int(got.bytes.size()), out, outSize);
    if (outLength)
        *outLength = n;
    return Done(RequestOutcome::Ok);
}

// --- Reads -------------------------------------------------------------------------------------

RequestOutcome CAppAdapter::ReadValue(int reg, int group, const BYTE* request, int length, int valueBytes,
                                      BYTE* reply, int& replyLength, bool repeatable)
{
    replyLength = 0;
    // A read that moves the device on (the next tour record, the next log entry) is never asked
    // again: a second answer would be another record.
    const int attempts = repeatable ? kConfirmingReads : 1;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        bool taken = false;
        const TicketHold read(m_pQueue, QueueAwaited(group, request, length, &taken));
        if (!read.ticket)
            return RequestOutcome::NotQueued;
        // A request the transport did not take in time may still go out: its reply is awaited.
        CReplyPairing::Reply got;
        const Await how = AwaitOwn(read.ticket, reg, group, true, got);
        if (!taken && how == Await::None)
            return RequestOutcome::NotQueued;
        if (how == Await::Own) {
            int code = 0;
            const RequestOutcome outcome = OutcomeOf(got.bytes, reg, group, valueBytes, code);
            replyLength = std::min(int(got.bytes.size()), kRegisterBufferSize);
            std::memcpy(reply, got.bytes.data(), std::size_t(replyLength));
            return outcome;
        }
        if (how == Await::None)
            return RequestOutcome::NoReply;
        // Its answer cannot be told from another request's (or it was lost): what the device
        // holds now is asked again, after the answers that came before.
    }
    return RequestOutcome::NoReply;
}

bool CAppAdapter::ReadCycle(int reg, int group, const BYTE* request, int length, int valueBytes, BYTE* reply,
                            int& replyLength, bool repeatable)
{
    replyLength = 0;
    SetLastDeviceError(Services().Failures(), 0);
    if (!m_pQueue) {
        CountReadFailure(Services().Failures());
        return Done(RequestOutcome::NotQueued);
    }
    const RequestOutcome outcome = ReadValue(reg, group, request, length, valueBytes, reply, replyLength, repeatable);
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

bool CAppAdapter::ReadPlain(int reg, int group, int type, int valueBytes, BYTE* reply, int& replyLength,
                            bool repeatable)
{
    BYTE request[kRegisterHeaderSize];
    const int length = BuildRequest(reg, type, request);
    return ReadCycle(reg, group, request, length, valueBytes, reply, replyLength, repeatable);
}

bool CAppAdapter::ReadWithArgument(int reg, int group, int type, int argument, int valueBytes, BYTE* reply,
                                   int& replyLength, bool repeatable)
{
    BYTE request[8];
    const int length = BuildWordRequest(reg, type, argument, request);
    return ReadCycle(reg, group, request, length, valueBytes, reply, replyLength, repeatable);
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
    return readData(reg, group, buffer, size, type, count, true);
}

bool CAppAdapter::ReadNextData(int reg, int group, BYTE* buffer, int size, int type, int* count)
{
    return readData(reg, group, buffer, size, type, count, false);
}

bool CAppAdapter::readData(int reg, int group, BYTE* buffer, int size, int type, int* count, bool repeatable)
{
    if (count)
        *count = 0;
    BYTE reply[kRegisterBufferSize];
    int replyLength = 0;
    if (!ReadPlain(reg, group, type, 0, reply, replyLength, repeatable))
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
    if (!loadererase::Send(*this))
        return false;
    SetLoadAddress(kUploadLoadAddress);
    SetUploadBlockSize(blockSize);
    SetUploadBlockCount(blockCount);
    return true;
}

bool CAppAdapter::SelectComponent(int, int, int) { return true; }

bool CAppAdapter::PreparePagedUpload(int, int, int)
{
    if (!loadererase::Send(*this))
        return false;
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
