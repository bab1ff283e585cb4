// Pairs each reply of the device with the request it answers, in one place for every link.
//
// The protocol's replies carry no request number: a reply names only its group and register (and,
// on devices that echo it, the request's type in byte 2). What the pairing leans on is that a
// device answers one request at a time, in the order the requests reach it (on the video line,
// within one group's connection). So a reply of a register answers the oldest request of that
// register still outstanding, unless that one was lost (never answered); and once a request is
// answered, every request sent before it in the same order is answered or never will be.
//
// Every request that goes out has its place here, whether or not its sender waits for the reply:
// a command sent without waiting may be answered too, and its answer must not be taken by a later
// request of its register. A request is outstanding from the moment the transport takes it off the
// queue (it went out) until a reply is paired with it, or a later request is answered (it will
// never be). A request flushed before it went out is unsent. A reply is paired certainly when it
// can be no other request's: it is the only outstanding request of its register (among those
// whose type's success status on the register, as the device has always given it, the reply
// carries), or every other request it could have answered has been answered since. Otherwise the
// pairing is uncertain, and the request whose reply it may be learns so (MaybeReply): its own
// reply then cannot be told.
//
// A request sent without waiting (a command, the erase, a firmware block) may never be answered.
// Before a sender waits for a request of a register where such a request is still outstanding, it
// settles the line first (SilentOutstanding, FenceFor): a request whose answer can be told, sent
// between the two and answered, proves the silent one answered or never to be.
//
// Every reply costs time linear in the requests outstanding and kept: a confirmation travels once
// along each recorded rivalry, and no reply waits on a sender.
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

    // How a request is sent.
    enum class Sending {
        Awaited,   // its sender waits for the reply until Release
        Unawaited, // nobody waits (a command, data, a firmware block): the device may leave it
                   // unanswered, and a reply that comes is dropped and counted
        Kept,      // sent without waiting (the device may leave it unanswered), but its sender
                   // takes its reply later (data whose answer is received afterwards) until Release
    };

    // A new ticket for a request about to be queued.
    Ticket Issue(int group, const BYTE* request, int length, Sending sending = Sending::Awaited);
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

    Reply Look(Ticket ticket) const;
    // Whether the request is outstanding and may still be answered.
    bool MayStillBeAnswered(Ticket ticket) const;
    // Requests of group/reg that went out and are still outstanding.
    int Outstanding(int group, int reg) const;
    // Whether a request of group/reg that the device may leave unanswered is still outstanding:
    // a reply of the register could then be its, and a later request's own could not be told.
    bool SilentOutstanding(int group, int reg) const;
    // The newest request of group/reg sent with Sending::Kept and not yet released (0: none).
    Ticket LastKept(int group, int reg) const;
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
    // A plain read whose answer orders the requests of group: answered, it proves every request of
    // group sent before it answered or never to be. On a serial line (or for the system group) a
    // read of the system group's hardware code (firmware version where avoidReg is that one), which
    // every device answers, or for the boot loader's registers its load address; on the video line for another group, a register of that group the device
    // has answered a plain read of with a 16-bit value (a setting, which a read does not move).
    // False when none is known.
    bool FenceFor(int group, int avoidReg, int* fenceGroup, int* fenceReg) const;
    // Whether the device's write replies of group/reg have been seen to carry the value written:
    // then a write reply carrying another value is not that write's success. (Per register: a
    // loader answers some writes with the value and others, the load address, with 0.)
    bool WriteRepliesCarryValue(int group, int reg) const;
    void NoteWriteReplyCarriedValue(int group, int reg);

    // The line started anew and nothing sent before can be answered any more (the video line's
    // connections were opened again): every outstanding request is gone.
    void LineRestarted();
    // Forgets everything (a new session).
    void Clear();

    // The system group and its registers every device answers.
    static constexpr int kSystemGroup = 0x20;
    static constexpr int kRegHardwareCode = 0x100;
    static constexpr int kRegFirmwareVersion = 0x110;
    // The boot loader's registers (erase and data, load address, ..., sub-component selection).
    static constexpr int kRegLoaderFirst = 0x180;
    static constexpr int kRegLoadAddress = 0x181;
    static constexpr int kRegLoaderLast = 0x187;

private:
    struct Record
    {
        int group = 0;
        int reg = 0;
        int type = 0;
        std::vector<BYTE> request;
        State state = State::Queued;
        bool waited = true;
        bool silent = false;         // the device may leave it unanswered
        bool kept = false;
        std::uint64_t sentOrder = 0;
        bool certain = false;        // its reply is its own beyond doubt (directly or confirmed)
        bool lateRefusal = false;    // a refusal nobody waited for: a late error once certain
        int pendingRivals = 0;       // rivals not yet confirmed, while uncertain
        std::vector<BYTE> bytes;
        std::vector<BYTE> maybe;
        std::vector<Ticket> dependents;  // uncertain records that list this one as a rival
    };

    bool SameOrder(int groupA, int groupB) const { return !m_perGroup || groupA == groupB; }
    // The record became certain: so may those whose rival it was.
    void Confirm(Ticket ticket);
    void PushLateError(const Record& record);
    void NoteEcho(const Record& record, int status);
    void NoteFenceCandidate(const Record& record, int replyLength, int status);
    void InsertOutstanding(Ticket ticket, std::uint64_t order);
    void Prune();

    mutable std::mutex m_mutex;
    Ticket m_next = 1;
    std::uint64_t m_sendOrder = 0;
    std::map<Ticket, Record> m_records;
    // Outstanding tickets in the order they went out.
    std::deque<Ticket> m_outstanding;
    // Per register and request type, the success status its certain replies carried (mixed: not
    // always the same).
    static long long StatusKey(const Record& r) { return (static_cast<long long>(r.group) << 24) | (r.reg << 8) | r.type; }
    struct TypeStatus
    {
        int status = 0;
        bool mixed = false;
    };
    std::map<long long, TypeStatus> m_typeStatus;
    std::set<long> m_writeValueEchoes;  // group << 16 | register
    // Per group, registers answered with a 16-bit value to a plain read (newest last).
    std::map<int, std::deque<int>> m_wordRegisters;
    long long m_dropped = 0;
    std::vector<LateError> m_lateErrors;
    bool m_perGroup = false;
};
