#include "ReplyPairing.h"

#include <algorithm>

namespace {

constexpr BYTE kErrorStatus = 0x6F;
constexpr BYTE kWriteType = 0x02;
// Records of requests nobody waits for and nothing can answer are kept this long (by count), so an
// uncertain reply can still be confirmed by its rivals' answers.
constexpr std::size_t kKeptRecords = 4096;
// Outstanding requests beyond this many are taken for lost, oldest first.
constexpr std::size_t kMostOutstanding = 4096;
constexpr std::size_t kPruneBatch = 256;
constexpr std::size_t kMostUnconfirmed = 64;
// The register every device answers in the system group: the identification's hardware code.
constexpr int kSystemGroup = 0x20;

int RegisterOf(const BYTE* bytes) { return (int(bytes[0]) << 8) | bytes[1]; }

} // namespace

CReplyPairing::Ticket CReplyPairing::Issue(int group, const BYTE* request, int length)
{
    Record record;
    record.group = group;
    if (request && length >= 3) {
        record.reg = RegisterOf(request);
        record.type = request[2];
    }
    std::lock_guard lock(m_mutex);
    const Ticket ticket = m_next++;
    m_records.emplace(ticket, std::move(record));
    Prune();
    return ticket;
}

void CReplyPairing::Sent(Ticket ticket)
{
    std::lock_guard lock(m_mutex);
    auto it = m_records.find(ticket);
    if (it == m_records.end() || it->second.state != State::Queued)
        return;
    it->second.state = State::Outstanding;
    it->second.sentOrder = ++m_sendOrder;
    m_outstanding.push_back(ticket);
    while (m_outstanding.size() > kMostOutstanding) {
        auto oldest = m_records.find(m_outstanding.front());
        if (oldest != m_records.end())
            oldest->second.state = State::Gone;
        m_outstanding.pop_front();
    }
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

    // Byte 2 of a success reply is the request's type on devices that echo it. A read's type
    // there proves the device echoes, and so narrows the candidates; a 0x02 does only where the
    // register has shown that (a device that does not echo answers reads with 0x02 as well).
    if (status >= 0 && status != kErrorStatus) {
        std::vector<Ticket> typed;
        for (Ticket t : candidates)
            if (m_records.at(t).type == status)
                typed.push_back(t);
        const auto key = std::make_pair(group, reg);
        if (status != kWriteType && !typed.empty())
            m_echoes.insert(key);
        if (!typed.empty() && typed.size() < candidates.size() && (status != kWriteType || m_echoes.count(key)))
            candidates = std::move(typed);
    }

    // The oldest candidate, unless it was lost: then a newer one's, and the pairing is uncertain.
    const Ticket chosen = candidates.front();
    Record& record = m_records.at(chosen);
    record.state = State::Answered;
    record.bytes.assign(reply, reply + length);
    record.certain = candidates.size() == 1;
    record.rivals.assign(candidates.begin() + 1, candidates.end());
    for (Ticket rival : record.rivals)
        m_records.at(rival).maybe = record.bytes;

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

    if (!record.waited) {
        ++m_dropped;
        // A refusal of a request given up on: the one who sent it may still name it, once it is
        // sure to be that request's (a waiting request's own refusal it may be is not taken).
        if (status == kErrorStatus && length >= 5) {
            const bool rivalWaits = std::any_of(record.rivals.begin(), record.rivals.end(),
                                                [this](Ticket t) { return m_records.at(t).waited; });
            if (record.certain || !rivalWaits)
                PushLateError(record);
            else if (m_unconfirmedRefusals.size() < kMostUnconfirmed)
                m_unconfirmedRefusals.push_back(chosen);
        }
    }
    // Refusals waiting for their pairing to be confirmed by this answer.
    for (auto it = m_unconfirmedRefusals.begin(); it != m_unconfirmedRefusals.end();) {
        auto found = m_records.find(*it);
        if (found == m_records.end()) {
            it = m_unconfirmedRefusals.erase(it);
        } else if (Confirmed(found->second)) {
            PushLateError(found->second);
            it = m_unconfirmedRefusals.erase(it);
        } else {
            ++it;
        }
    }
    Prune();
    return true;
}

void CReplyPairing::PushLateError(const Record& record)
{
    if (record.bytes.size() >= 5)
        m_lateErrors.push_back({record.group, record.reg, (int(record.bytes[3]) << 8) | record.bytes[4]});
}

bool CReplyPairing::Confirmed(const Record& record) const
{
    if (record.state != State::Answered)
        return false;
    if (record.certain)
        return true;
    // Each request that the reply may have answered instead has had an answer of its own, each
    // beyond doubt: then every one of them got exactly one, in order, and this one is its own.
    for (Ticket t : record.rivals) {
        auto it = m_records.find(t);
        if (it == m_records.end() || !Confirmed(it->second))
            return false;
    }
    return true;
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
    out.certain = Confirmed(r);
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

int CReplyPairing::FenceGroup(int group) const
{
    std::lock_guard lock(m_mutex);
    return SameOrder(group, kSystemGroup) ? kSystemGroup : -1;
}

void CReplyPairing::SentAgain(int, const BYTE*, int) {}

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
    m_echoes.clear();
    m_lateErrors.clear();
    m_unconfirmedRefusals.clear();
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
