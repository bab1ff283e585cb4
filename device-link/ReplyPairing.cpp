#include "ReplyPairing.h"

#include <algorithm>

namespace {

constexpr BYTE kErrorStatus = 0x6F;
constexpr int kReadType = 0x01;
// Records of requests nobody waits for and nothing can answer are kept this long (by count), so an
// uncertain reply can still be confirmed by its rivals' answers.
constexpr std::size_t kKeptRecords = 4096;
// Outstanding requests beyond this many are taken for lost, oldest first.
constexpr std::size_t kMostOutstanding = 4096;
constexpr std::size_t kPruneBatch = 256;
// Send orders leave room between two requests for a repetition of the first.
constexpr int kOrderShift = 20;
constexpr std::size_t kWordRegistersKept = 4;
constexpr std::size_t kRequestBytesKept = 64;

int RegisterOf(const BYTE* bytes) { return (int(bytes[0]) << 8) | bytes[1]; }

} // namespace

CReplyPairing::Ticket CReplyPairing::Issue(int group, const BYTE* request, int length, Sending sending)
{
    Record record;
    record.group = group;
    if (request && length >= 3) {
        record.reg = RegisterOf(request);
        record.type = request[2];
        record.request.assign(request, request + std::min<std::size_t>(std::size_t(length), kRequestBytesKept));
    }
    record.waited = sending != Sending::Unawaited;
    record.silent = sending != Sending::Awaited;
    record.kept = sending == Sending::Kept;
    std::lock_guard lock(m_mutex);
    const Ticket ticket = m_next++;
    m_records.emplace(ticket, std::move(record));
    Prune();
    return ticket;
}

void CReplyPairing::InsertOutstanding(Ticket ticket, std::uint64_t order)
{
    // Nearly always the newest: searched from the back.
    auto at = m_outstanding.end();
    while (at != m_outstanding.begin()) {
        auto before = std::prev(at);
        if (m_records.at(*before).sentOrder <= order)
            break;
        at = before;
    }
    m_outstanding.insert(at, ticket);
    while (m_outstanding.size() > kMostOutstanding) {
        auto oldest = m_records.find(m_outstanding.front());
        if (oldest != m_records.end())
            oldest->second.state = State::Gone;
        m_outstanding.pop_front();
    }
}

void CReplyPairing::Sent(Ticket ticket)
{
    std::lock_guard lock(m_mutex);
    auto it = m_records.find(ticket);
    if (it == m_records.end() || it->second.state != State::Queued)
        return;
    it->second.state = State::Outstanding;
    it->second.sentOrder = ++m_sendOrder << kOrderShift;
    InsertOutstanding(ticket, it->second.sentOrder);
}

void CReplyPairing::Unsent(Ticket ticket)
{
    std::lock_guard lock(m_mutex);
    auto it = m_records.find(ticket);
    if (it != m_records.end() && it->second.state == State::Queued)
        it->second.state = State::Unsent;
}

void CReplyPairing::Release(Ticket ticket)
{
    std::lock_guard lock(m_mutex);
    auto it = m_records.find(ticket);
    if (it != m_records.end())
        it->second.waited = false;
}

void CReplyPairing::NoteEcho(const Record& record, int status)
{
    if (status == kErrorStatus || status < 0)
        return;
    const auto [at, first] = m_typeStatus.try_emplace(StatusKey(record), TypeStatus{status, false});
    if (!first && at->second.status != status)
        at->second.mixed = true;
}

void CReplyPairing::NoteFenceCandidate(const Record& record, int replyLength, int status)
{
    // A plain read answered with a 16-bit value: a setting, which reading does not move.
    if (record.type != kReadType || record.request.size() != 3 || replyLength != 5 || status == kErrorStatus)
        return;
    std::deque<int>& regs = m_wordRegisters[record.group];
    regs.erase(std::remove(regs.begin(), regs.end(), record.reg), regs.end());
    regs.push_back(record.reg);
    if (regs.size() > kWordRegistersKept)
        regs.pop_front();
}

bool CReplyPairing::Pair(int group, const BYTE* reply, int length)
{
    if (!reply || length < 0)
        return false;
    std::lock_guard lock(m_mutex);
    // A reply too short to name its register answers the one request out, when only one is.
    const bool named = length >= 2;
    const int reg = named ? RegisterOf(reply) : -1;
    const int status = length >= 3 ? reply[2] : -1;

    std::vector<Ticket> candidates;
    for (Ticket t : m_outstanding) {
        const Record& r = m_records.at(t);
        if (named ? (r.group == group && r.reg == reg) : SameOrder(r.group, group))
            candidates.push_back(t);
    }
    if (!named && candidates.size() != 1)
        return false;
    if (candidates.empty())
        return false;

    // Byte 2 of a success reply is the request's type on devices that echo it, a fixed status on
    // others (1, the plain success, which is also a read's type; or 0). The success status of each
    // request type of a register is learnt from its certain replies: a reply that carries another
    // status than the one they always carried is not a reply of that type. Where they have
    // differed, or none is known yet, every reply stays possible.
    if (status >= 0 && status != kErrorStatus) {
        std::vector<Ticket> typed;
        for (Ticket t : candidates) {
            const auto known = m_typeStatus.find(StatusKey(m_records.at(t)));
            if (known == m_typeStatus.end() || known->second.mixed || known->second.status == status)
                typed.push_back(t);
        }
        if (typed.empty())
            return false;
        candidates = std::move(typed);
    }

    // The oldest candidate, unless it was lost: then a newer one's, and the pairing is uncertain.
    const Ticket chosen = candidates.front();
    Record& record = m_records.at(chosen);
    record.state = State::Answered;
    record.bytes.assign(reply, reply + length);
    const bool certain = candidates.size() == 1;
    if (!certain) {
        record.pendingRivals = int(candidates.size()) - 1;
        for (auto it = candidates.begin() + 1; it != candidates.end(); ++it) {
            Record& rival = m_records.at(*it);
            rival.maybe = record.bytes;
            rival.dependents.push_back(chosen);
        }
    }

    // Answered in order: every request sent before the chosen one in the same order has been
    // answered or never will be.
    const std::uint64_t order = record.sentOrder;
    std::deque<Ticket> still;
    for (Ticket t : m_outstanding) {
        if (t == chosen)
            continue;
        Record& r = m_records.at(t);
        if (r.sentOrder < order && SameOrder(r.group, group)) {
            r.state = State::Gone;
            continue;
        }
        still.push_back(t);
    }
    m_outstanding.swap(still);

    if (certain) {
        NoteEcho(record, status);
        NoteFenceCandidate(record, length, status);
    }
    if (!record.waited) {
        ++m_dropped;
        // A refusal of a request given up on: the one who sent it may still name it, once it is
        // sure to be that request's. Where it may be another's of the register, but nobody waits
        // for any of them, it is the register's refusal all the same.
        if (status == kErrorStatus && length >= 5) {
            const bool anyWaiting = std::any_of(candidates.begin(), candidates.end(),
                                                [&](Ticket t) { return m_records.at(t).waited; });
            record.lateRefusal = certain || anyWaiting;
            if (!record.lateRefusal)
                PushLateError(record);
        }
    }
    if (certain)
        Confirm(chosen);
    Prune();
    return true;
}

void CReplyPairing::Confirm(Ticket first)
{
    // Each record is confirmed once, and each rivalry passes its news once.
    std::vector<Ticket> work{first};
    while (!work.empty()) {
        const Ticket t = work.back();
        work.pop_back();
        auto it = m_records.find(t);
        if (it == m_records.end() || it->second.certain)
            continue;
        Record& r = it->second;
        r.certain = true;
        r.pendingRivals = 0;
        if (r.lateRefusal && !r.waited)
            PushLateError(r);
        r.lateRefusal = false;
        std::vector<Ticket> dependents;
        dependents.swap(r.dependents);
        for (Ticket d : dependents) {
            auto dep = m_records.find(d);
            if (dep == m_records.end() || dep->second.certain || dep->second.state != State::Answered)
                continue;
            // Every request the reply may have answered instead has had an answer of its own,
            // each beyond doubt: then every one of them got exactly one, in order, and this one
            // is its own.
            if (--dep->second.pendingRivals <= 0)
                work.push_back(d);
        }
    }
}

void CReplyPairing::PushLateError(const Record& record)
{
    if (record.bytes.size() >= 5)
        m_lateErrors.push_back({record.group, record.reg, (int(record.bytes[3]) << 8) | record.bytes[4]});
}

CReplyPairing::Reply CReplyPairing::Look(Ticket ticket) const
{
    Reply out;
    std::lock_guard lock(m_mutex);
    auto it = m_records.find(ticket);
    if (it == m_records.end())
        return out;
    const Record& r = it->second;
    out.state = r.state;
    out.certain = r.state == State::Answered && r.certain;
    out.bytes = r.bytes;
    out.maybe = r.maybe;
    return out;
}

bool CReplyPairing::MayStillBeAnswered(Ticket ticket) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_records.find(ticket);
    return it != m_records.end() && (it->second.state == State::Outstanding || it->second.state == State::Queued);
}

int CReplyPairing::Outstanding(int group, int reg) const
{
    std::lock_guard lock(m_mutex);
    int n = 0;
    for (Ticket t : m_outstanding) {
        const Record& r = m_records.at(t);
        if (r.group == group && r.reg == (reg & 0xFFFF))
            ++n;
    }
    return n;
}

bool CReplyPairing::SilentOutstanding(int group, int reg) const
{
    std::lock_guard lock(m_mutex);
    for (Ticket t : m_outstanding) {
        const Record& r = m_records.at(t);
        if (r.silent && r.group == group && r.reg == (reg & 0xFFFF))
            return true;
    }
    return false;
}

CReplyPairing::Ticket CReplyPairing::LastKept(int group, int reg) const
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_records.rbegin(); it != m_records.rend(); ++it)
        if (it->second.kept && it->second.waited && it->second.group == group && it->second.reg == (reg & 0xFFFF))
            return it->first;
    return 0;
}

long long CReplyPairing::DroppedReplies() const
{
    std::lock_guard lock(m_mutex);
    return m_dropped;
}

void CReplyPairing::NoteDropped()
{
    std::lock_guard lock(m_mutex);
    ++m_dropped;
}

std::vector<CReplyPairing::LateError> CReplyPairing::TakeLateErrors()
{
    std::lock_guard lock(m_mutex);
    std::vector<LateError> out;
    out.swap(m_lateErrors);
    return out;
}

void CReplyPairing::SetOrderedPerGroup(bool perGroup)
{
    std::lock_guard lock(m_mutex);
    m_perGroup = perGroup;
}

bool CReplyPairing::FenceFor(int group, int avoidReg, int* fenceGroup, int* fenceReg) const
{
    std::lock_guard lock(m_mutex);
    if (group == kSystemGroup && avoidReg >= kRegLoaderFirst && avoidReg <= kRegLoaderLast &&
        avoidReg != kRegLoadAddress) {
        // The boot loader answers its own registers only: its load address, which a read leaves
        // as it is, orders its erase and blocks.
        *fenceGroup = kSystemGroup;
        *fenceReg = kRegLoadAddress;
        return true;
    }
    if (SameOrder(group, kSystemGroup)) {
        *fenceGroup = kSystemGroup;
        *fenceReg = group == kSystemGroup && avoidReg == kRegHardwareCode ? kRegFirmwareVersion : kRegHardwareCode;
        return true;
    }
    auto it = m_wordRegisters.find(group);
    if (it == m_wordRegisters.end())
        return false;
    for (auto reg = it->second.rbegin(); reg != it->second.rend(); ++reg) {
        if (*reg != (avoidReg & 0xFFFF)) {
            *fenceGroup = group;
            *fenceReg = *reg;
            return true;
        }
    }
    return false;
}

bool CReplyPairing::WriteRepliesCarryValue(int group, int reg) const
{
    std::lock_guard lock(m_mutex);
    return m_writeValueEchoes.count((long(group) << 16) | (reg & 0xFFFF)) != 0;
}

void CReplyPairing::NoteWriteReplyCarriedValue(int group, int reg)
{
    std::lock_guard lock(m_mutex);
    m_writeValueEchoes.insert((long(group) << 16) | (reg & 0xFFFF));
}

void CReplyPairing::LineRestarted()
{
    std::lock_guard lock(m_mutex);
    for (Ticket t : m_outstanding)
        m_records.at(t).state = State::Gone;
    m_outstanding.clear();
}

void CReplyPairing::Clear()
{
    std::lock_guard lock(m_mutex);
    m_records.clear();
    m_outstanding.clear();
    m_typeStatus.clear();
    m_writeValueEchoes.clear();
    m_wordRegisters.clear();
    m_lateErrors.clear();
}

void CReplyPairing::Prune()
{
    // In batches, so a long session does not walk the records at every request.
    if (m_records.size() <= kKeptRecords + kPruneBatch)
        return;
    // Oldest first: those nobody waits for and nothing can answer any more.
    for (auto it = m_records.begin(); it != m_records.end() && m_records.size() > kKeptRecords;) {
        const Record& r = it->second;
        if (!r.waited && r.state != State::Outstanding && r.state != State::Queued)
            it = m_records.erase(it);
        else
            ++it;
    }
}
