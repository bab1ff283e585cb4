#include "MessageQueue.h"

#include "device-link/AppServices.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

CMessageQueue::CMessageQueue(const CServices& services) : m_services(services)
{
    for (auto& head : m_head)
        head.store(nullptr);
}

CMessageQueue::~CMessageQueue()
{
    for (int kind = 0; kind < kKindCount; ++kind) {
        FreeChain(m_head[kind].exchange(nullptr));
        m_held[kind] = nullptr;
    }
}

QueueEntry* CMessageQueue::NewEntry(int group, const BYTE* bytes, int length)
{
    if (length < 0 || (length > 0 && !bytes))
        return nullptr;
    auto* entry = new (std::nothrow) QueueEntry;
    if (!entry)
        return nullptr;
    entry->bytes = static_cast<BYTE*>(std::malloc(std::size_t(length) + kEntrySlack));
    if (!entry->bytes) {
        delete entry;
        return nullptr;
    }
    std::memset(entry->bytes, 0, 4);
    if (length > 0)
        std::memcpy(entry->bytes, bytes, std::size_t(length));
    entry->length = length;
    entry->group = group;
    entry->next = nullptr;
    return entry;
}

void CMessageQueue::FreeEntry(QueueEntry* entry)
{
    if (!entry)
        return;
    if (entry->fate) {
        int queued = QueueEntry::Queued;
        entry->fate->compare_exchange_strong(queued, QueueEntry::Dropped);
    }
    std::free(entry->bytes);
    delete entry;
}

void CMessageQueue::FreeChain(QueueEntry* chain)
{
    while (chain) {
        QueueEntry* next = chain->next;
        FreeEntry(chain);
        chain = next;
    }
}

void CMessageQueue::SetLinkProbe(LinkProbe probe)
{
    std::lock_guard lock(m_probeMutex);
    m_probe = std::move(probe);
}

bool CMessageQueue::IsRefused() const
{
    if (m_services.ShuttingDownOrAlone())
        return true;
    LinkProbe probe;
    {
        std::lock_guard lock(m_probeMutex);
        probe = m_probe;
    }
    // Without a probe no transport has served this queue yet.
    return !probe || !probe();
}

bool CMessageQueue::Send(int group, const BYTE* bytes, int length, bool server, CReplyPairing::Ticket* ticket,
                         CReplyPairing::Sending sending)
{
    if (ticket)
        *ticket = 0;
    if (!server && IsRefused())
        return false;
    QueueEntry* entry = NewEntry(group, bytes, length);
    if (!entry)
        return false;
    std::shared_ptr<std::atomic<int>> fate;
    if (!server) {
        fate = std::make_shared<std::atomic<int>>(QueueEntry::Queued);
        entry->fate = fate;
        // Every request that goes out has its place in the pairing, awaited or not: its reply
        // must never be taken for a later request's.
        if (!ticket)
            sending = CReplyPairing::Sending::Unawaited;
        entry->ticket = m_pairing.Issue(group, bytes, length, sending);
        if (ticket)
            *ticket = entry->ticket;
    }
    if (!Append(entry, server ? KindServerReply : KindRequest)) {
        if (entry->ticket)
            m_pairing.Unsent(entry->ticket);
        FreeEntry(entry);
        return false;
    }
    if (server)
        return true;
    if (m_bThrottle) {
        {
            std::lock_guard lock(m_throttledMutex);
            m_lastThrottled = fate;
        }
        // Keep a few blocks in flight; whether they drained or not, the block transfer goes on,
        // unless the link dropped meanwhile: its requests were flushed unsent, and a block that
        // never went out must not count as sent.
        platform::PollUntil(
            [&] { return m_nPending.load() <= kThrottlePending || fate->load() == QueueEntry::Dropped; }, kPollMs,
            kSendPolls);
        return fate->load() != QueueEntry::Dropped && !IsRefused();
    }
    // The request stays queued on a time-out: the transport sends it when it gets to it. A request
    // flushed before the transport took it never reaches the device: its sender learns so.
    // The wait for a slow line keeps the asking window painting, as a reply wait does.
    const DWORD start = platform::CurrentClock().TickCount();
    const bool drained = platform::PollUntil(
        [&] {
            if (fate->load() == QueueEntry::Dropped || IsEmpty(KindRequest))
                return true;
            platform::WaitHook::Call(platform::CurrentClock().TickCount() - start);
            return false;
        },
        kPollMs, kSendPolls);
    return drained && fate->load() != QueueEntry::Dropped;
}

void CMessageQueue::SetThrottle(bool on)
{
    if (on) {
        std::lock_guard lock(m_throttledMutex);
        m_lastThrottled = nullptr;
    }
    m_bThrottle = on;
}

bool CMessageQueue::ThrottledTaken() const
{
    std::lock_guard lock(m_throttledMutex);
    return !m_lastThrottled || m_lastThrottled->load() != QueueEntry::Queued;
}

bool CMessageQueue::Receive(int& group, BYTE* buffer, int bufferSize, int& length, bool events, bool server,
                            int maxPolls)
{
    if (!server && IsRefused())
        return false;
    length = 0;
    const int kind = events ? KindEvent : server ? KindServerRequest : KindReply;
    QueueEntry* entry = nullptr;
    const bool got = platform::PollUntil([&] { return Take(entry, kind); }, kPollMs, maxPolls);
    if (!got || !entry)
        return false;
    // The caller's buffer bounds the copy: a longer message is cut, never written past the end.
    const int copied = std::clamp(entry->length, 0, std::max(bufferSize, 0));
    if (copied > 0 && buffer)
        std::memcpy(buffer, entry->bytes, std::size_t(copied));
    group = entry->group;
    length = buffer ? copied : 0;
    FreeEntry(entry);
    return true;
}

bool CMessageQueue::Append(QueueEntry* entry, int kind)
{
    if (!ValidKind(kind) || !entry)
        return false;
    if (kind == KindReply && m_pairing.Pair(entry->group, entry->bytes, entry->length)) {
        FreeEntry(entry);
        platform::CurrentClock().Notify();
        return true;
    }
    {
        std::lock_guard lock(m_mutex[kind]);
        entry->next = nullptr;
        QueueEntry* tail = m_head[kind].load();
        if (!tail) {
            m_head[kind].store(entry);
        } else {
            while (tail->next)
                tail = tail->next;
            tail->next = entry;
        }
        if (kind == KindRequest)
            ++m_nPending;
    }
    platform::CurrentClock().Notify();
    return true;
}

bool CMessageQueue::AppendMessage(int kind, int group, const BYTE* bytes, int length)
{
    if (!ValidKind(kind))
        return false;
    QueueEntry* entry = NewEntry(group, bytes, length);
    if (!entry)
        return false;
    if (!Append(entry, kind)) {
        FreeEntry(entry);
        return false;
    }
    return true;
}

bool CMessageQueue::Take(QueueEntry*& entry, int kind, bool peek)
{
    entry = nullptr;
    if (!ValidKind(kind))
        return false;
    const auto self = std::this_thread::get_id();
    {
        std::lock_guard lock(m_mutex[kind]);
        QueueEntry* head = m_head[kind].load();
        if (!head)
            return false;
        // Each list has one consumer at a time, so any taker may take a peeked head: a transport
        // started after one that ended while holding an entry must not find the list stuck.
        if (peek) {
            m_held[kind] = head;
            m_holder[kind] = self;
            entry = head;
            return true;
        }
        m_head[kind].store(head->next);
        head->next = nullptr;
        if (head->fate)
            head->fate->store(QueueEntry::Taken);
        // A request the transport takes off has gone out (or is going now): its reply may come.
        if (kind == KindRequest && head->ticket)
            m_pairing.Sent(head->ticket);
        if (m_held[kind] == head)
            m_held[kind] = nullptr;
        if (kind == KindRequest)
            --m_nPending;
        entry = head;
    }
    if (kind == KindRequest)
        platform::CurrentClock().Notify();
    return true;
}

bool CMessageQueue::DropHead(int kind)
{
    if (!ValidKind(kind))
        return false;
    QueueEntry* head = nullptr;
    {
        std::lock_guard lock(m_mutex[kind]);
        head = m_head[kind].load();
        if (!head)
            return false;
        // Marked under the lock, so a waiting sender never sees its list empty and its request
        // taken.
        if (head->fate)
            head->fate->store(QueueEntry::Dropped);
        if (head->ticket)
            m_pairing.Unsent(head->ticket);
        m_head[kind].store(head->next);
        head->next = nullptr;
        if (m_held[kind] == head)
            m_held[kind] = nullptr;
        if (kind == KindRequest)
            --m_nPending;
    }
    FreeEntry(head);
    platform::CurrentClock().Notify();
    return true;
}

void CMessageQueue::ReleasePeek(int kind)
{
    if (!ValidKind(kind))
        return;
    std::lock_guard lock(m_mutex[kind]);
    if (m_held[kind] && m_holder[kind] == std::this_thread::get_id())
        m_held[kind] = nullptr;
}

bool CMessageQueue::IsEventMessage(const BYTE* bytes, int length)
{
    return bytes && length >= 3 && bytes[2] >= 0x70 && bytes[2] <= 0x7F;
}

bool CMessageQueue::IsEvent(const QueueEntry* entry)
{
    return entry && IsEventMessage(entry->bytes, entry->length);
}

void CMessageQueue::Flush(int kind)
{
    if (!ValidKind(kind))
        return;
    QueueEntry* removed = nullptr;
    int removedCount = 0;
    {
        std::lock_guard lock(m_mutex[kind]);
        QueueEntry* head = m_head[kind].load();
        QueueEntry* keep = nullptr;
        if (head && m_held[kind] == head && m_holder[kind] != std::this_thread::get_id()) {
            // Another thread is reading this entry right now; it takes it off when done.
            keep = head;
            removed = head->next;
            head->next = nullptr;
        } else {
            removed = head;
            m_held[kind] = nullptr;
        }
        // Marked before the list is emptied, as DropHead does: a sender that sees its list empty
        // (it looks without the lock) must also see its request dropped, never take it for sent.
        for (QueueEntry* e = removed; e; e = e->next) {
            ++removedCount;
            if (e->fate) {
                int queued = QueueEntry::Queued;
                e->fate->compare_exchange_strong(queued, QueueEntry::Dropped);
            }
            if (e->ticket)
                m_pairing.Unsent(e->ticket);
        }
        m_head[kind].store(keep);
        if (kind == KindRequest)
            m_nPending -= removedCount;
    }
    FreeChain(removed);
    if (removedCount && kind == KindRequest)
        platform::CurrentClock().Notify();
}

void CMessageQueue::FlushAll()
{
    for (int kind = KindRequest; kind <= KindServerReply; ++kind)
        Flush(kind);
}

bool CMessageQueue::IsEmpty(int kind) const
{
    if (!ValidKind(kind))
        return true;
    return m_head[kind].load() == nullptr;
}

int CMessageQueue::Count(int kind) const
{
    if (!ValidKind(kind))
        return -1;
    std::lock_guard lock(m_mutex[kind]);
    int n = 0;
    for (QueueEntry* e = m_head[kind].load(); e; e = e->next)
        ++n;
    return n;
}
