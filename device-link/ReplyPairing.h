// Pairs each reply of the device with the request it answers, in one place for every link.
//
// The protocol's replies carry no request number: a reply names only its group and register (and,
// on devices that echo it, the request's type in byte 2). What the pairing leans on is that a
// device answers one request at a time, in the order the requests reach it (on the video line,
// within one group's connection). So a reply of a register answers the oldest request of that
// register still outstanding, unless that one was lost (never answered); and once a request is
// answered, every request sent before it in the same order is answered or never will be.
//
// A request gets a ticket when its sender means to wait for the reply. It is outstanding from the
// moment the transport takes it off the queue (it went out) until a reply is paired with it, or a
// later request is answered (it will never be). A request flushed before it went out is unsent. A
// reply is paired certainly when it can be no other request's: it is the only outstanding request
// of its register (of the echoed type, where the device echoes), or every other request it could
// have answered has been answered since. Otherwise the pairing is uncertain, and the request whose
// reply it may be learns so (MaybeReply): its own reply then cannot be told.
#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <vector>

class CReplyPairing
{
public:
    using Ticket = std::uint64_t;

    enum class State {
        Unknown,      // no such ticket (or forgotten long ago)
        Queued,       // not yet taken by the transport
        Outstanding,  // went out, no reply yet
        Answered,     // a reply is paired with it
        Gone,         // went out, and a later request was answered first: no reply will come
        Unsent,       // flushed or dropped before it went out
    };

    // What a sender learns of its request.
    struct Reply
    {
        State state = State::Unknown;
        bool certain = false;      // Answered: the reply is its own beyond doubt
        std::vector<BYTE> bytes;   // Answered: the reply
        std::vector<BYTE> maybe;   // the last reply paired with another request that may be its own
    };

    // A refusal that answered a request nobody waits for any more.
    struct LateError
    {
        int group = 0;
        int reg = 0;
        int code = 0;
    };

    // A new ticket for a request about to be queued; its sender waits for it until Release.
    Ticket Issue(int group, const BYTE* request, int length);
    // The transport took the request: it went out.
    void Sent(Ticket ticket);
    // The request was freed before it went out.
    void Unsent(Ticket ticket);
    // The sender stopped waiting: a reply that comes later is dropped (a refusal among them is kept
    // for LateErrors), and the ticket is forgotten once nothing can come for it.
    void Release(Ticket ticket);

    // A reply came from the device. True when it was paired with a request; false when it answers
    // no outstanding request (nobody's: the caller keeps it for a sender without a ticket, or drops it).
    bool Pair(int group, const BYTE* reply, int length);
    // A request that went out may reach the device once more (the video line sent its frame
    // again after its channel closed): its second answer is nobody's.
    void SentAgain(int group, const BYTE* request, int length);

    Reply Look(Ticket ticket) const;
    // Whether the request is outstanding and may still be answered.
    bool MayStillBeAnswered(Ticket ticket) const;
    // Requests of group/reg that went out and are still outstanding.
    int Outstanding(int group, int reg) const;
    // Replies that answered no outstanding request, and replies of requests nobody waited for any
    // more, dropped.
    long long DroppedReplies() const;
    // Counts a reply that answered no outstanding request, dropped by its taker.
    void NoteDropped();
    // Takes the refusals that answered requests nobody waited for.
    std::vector<LateError> TakeLateErrors();

    // On the video line each group's connection keeps its own order; on a serial line one order
    // holds for the whole link.
    void SetOrderedPerGroup(bool perGroup);
    // The group of a request that orders the requests of group: a reply of it proves every
    // request of group sent before was answered or never will be. -1 when none can.
    int FenceGroup(int group) const;

    // The line started anew and nothing sent before can be answered any more (the video line's
    // connections were opened again): every outstanding request is gone.
    void LineRestarted();
    // Forgets everything (a new session).
    void Clear();

private:
    struct Record
    {
        int group = 0;
        int reg = 0;
        int type = 0;
        State state = State::Queued;
        bool waited = true;
        std::uint64_t sentOrder = 0;
        bool certain = false;
        std::vector<BYTE> bytes;
        std::vector<BYTE> maybe;
        std::vector<Ticket> rivals;  // the other requests an uncertain reply may have answered
    };

    bool SameOrder(int groupA, int groupB) const { return !m_perGroup || groupA == groupB; }
    bool Confirmed(const Record& record) const;
    void PushLateError(const Record& record);
    void Prune();

    mutable std::mutex m_mutex;
    Ticket m_next = 1;
    std::uint64_t m_sendOrder = 0;
    std::map<Ticket, Record> m_records;
    // Outstanding tickets in the order they went out.
    std::deque<Ticket> m_outstanding;
    // Registers seen echoing a read's type in byte 2: there a 0x02 marks a write's reply.
    std::set<std::pair<int, int>> m_echoes;
    long long m_dropped = 0;
    std::vector<LateError> m_lateErrors;
    // Refusals of requests given up on whose pairing was uncertain: late errors once confirmed.
    std::vector<Ticket> m_unconfirmedRefusals;
    bool m_perGroup = false;
};
