// The one channel between the threads that want something of the device (application and worker
// threads, through the adapters) and the one transport thread that talks to it. Five FIFO lists,
// each guarded by its own mutex; producers append heap entries, the consumer of a list takes them
// off and frees them. Waits poll in 10 ms steps through the program's clock.
#pragma once

#include "core/Services.h"
#include "device-link/ReplyPairing.h"
#include "platform/Types.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

// One message on one list. The byte buffer comes from NewEntry: length + 10 bytes with the first
// four zeroed, so a message shorter than four bytes reads as zero-padded.
struct QueueEntry
{
    int group = 0;           // register group (0x20, 0x40, 0x60, 0x80, 0xA0); selects the connection
    BYTE* bytes = nullptr;   // heap buffer of the message (malloc)
    int length = 0;          // number of message bytes
    QueueEntry* next = nullptr;
    // What became of a host request whose sender waits for it: still queued, taken by the
    // transport, or freed without being taken (flushed). Shared, so a sender that gave up waiting
    // leaves nothing dangling.
    enum Fate : int { Queued = 0, Taken = 1, Dropped = 2 };
    std::shared_ptr<std::atomic<int>> fate;
    // The pairing's ticket of a host request (0: none, a server reply).
    CReplyPairing::Ticket ticket = 0;
};

class CMessageQueue
{
public:
    // List kinds: the index every operation takes.
    enum Kind : int {
        KindRequest = 0,        // host requests to the device: Send -> transport
        KindReply = 1,          // replies of the device: transport -> Receive
        KindEvent = 2,          // unsolicited device messages: transport -> Receive(events)
        KindServerReply = 3,    // device-server replies: Send(server) -> video-line thread
        KindServerRequest = 4,  // device-server requests: video-line thread -> Receive(server)
    };
    static constexpr int kKindCount = 5;

    static constexpr DWORD kPollMs = 10;
    // A host request the transport has not taken after this many 10 ms polls makes Send fail.
    static constexpr int kSendPolls = 601;
    // Receive gives up after this many 10 ms polls (about 6 s).
    static constexpr int kReceivePolls = 600;
    // While throttled, Send waits only until at most this many host requests are pending.
    static constexpr int kThrottlePending = 5;
    // Extra bytes allocated beyond a message's length.
    static constexpr int kEntrySlack = 10;

    // The services give the refusal rule its shut-down state; the link probe (below) answers for
    // the transport.
    explicit CMessageQueue(const CServices& services = {});
    // Frees what is still queued.
    ~CMessageQueue();
    CMessageQueue(const CMessageQueue&) = delete;
    CMessageQueue& operator=(const CMessageQueue&) = delete;

    // Copies the message into a new entry on kind 0 (kind 3 with server) and waits: a host request
    // until the transport has taken every request (false after kSendPolls polls; the request stays
    // queued; false at once when the request is flushed before the transport took it), a throttled
    // one until at most kThrottlePending are pending (true either way, but false when the request
    // was flushed unsent or the link is down by then), a server reply not at all. Refused (false,
    // no list touched) while shutting down or when the transport's link is down, unless server.
    // Every host request gets its place in the pairing. With ticket, its sender takes its reply
    // (sending says how): the ticket (0 when refused before it was queued) is the pairing's, and the
    // sender releases it when done; without, nobody waits for the reply.
    bool Send(int group, const BYTE* bytes, int length, bool server = false, CReplyPairing::Ticket* ticket = nullptr,
              CReplyPairing::Sending sending = CReplyPairing::Sending::Awaited);

    // Takes the oldest entry of kind 2 (events), else kind 4 (server), else kind 1, polling at most
    // maxPolls times 10 ms. Copies at most bufferSize bytes; length is the number copied (0 when
    // nothing came). Refused like Send (length then untouched).
    bool Receive(int& group, BYTE* buffer, int bufferSize, int& length, bool events = false, bool server = false,
                 int maxPolls = kReceivePolls);

    // Appends an entry at the tail of a list and wakes waiting pollers; false for a kind outside
    // 0..4 (the caller keeps the entry). A device reply (kind 1) that answers an outstanding
    // request goes to the pairing instead, and the entry is freed; only replies that answer no
    // request still outstanding stay on the list (their takers drop and count them).
    bool Append(QueueEntry* entry, int kind);
    // Builds an entry from the bytes and appends it; false when the kind is wrong or memory is short.
    bool AppendMessage(int kind, int group, const BYTE* bytes, int length);

    // Hands out the head of a list. Without peek the entry is unlinked and the caller owns it. With
    // peek it stays on the list and is held for the calling thread: a flush from another thread
    // leaves it alone until it is taken (or ReleasePeek is called), so the transport may read a
    // peeked request while the application empties the lists. A flush by the holding thread itself
    // frees it like any other entry. False when the list is empty (entry set to nullptr) or the
    // kind is outside 0..4.
    bool Take(QueueEntry*& entry, int kind, bool peek = false);
    // Gives up a reservation made by a peek of the calling thread without taking the entry.
    void ReleasePeek(int kind);
    // Takes the head of a list off and frees it unsent: a host request's sender then fails at
    // once (its fate is Dropped, not Taken), e.g. one too long for the transport's frames. False
    // when the list is empty.
    bool DropHead(int kind);

    // A device message is an event when its type/status byte (byte 2) lies in 0x70..0x7F.
    static bool IsEvent(const QueueEntry* entry);
    static bool IsEventMessage(const BYTE* bytes, int length);

    // Removes and frees every entry of one list (but an entry another thread has peeked).
    void Flush(int kind);
    // Flushes kinds 0, 1, 2 and 3 (kind 4 is left alone): requests that never went out, replies
    // that answered no outstanding request, events. Requests that went out keep their place in the pairing: a
    // stop or a reconnection does not stop the device answering them.
    void FlushAll();

    // Pairs the device's replies with the requests they answer.
    CReplyPairing& Pairing() { return m_pairing; }
    // Requests of group/reg that went out and may still be answered.
    int OwedReplies(int group, int reg) const { return m_pairing.Outstanding(group, reg); }

    // Whether a list's head is empty; a kind outside 0..4 counts as empty.
    bool IsEmpty(int kind) const;
    bool HasEntries(int kind) const { return !IsEmpty(kind); }
    // Entries of a list, counted under its mutex; -1 for a kind outside 0..4.
    int Count(int kind) const;

    // Host requests on kind 0 not yet taken by the transport.
    int PendingRequests() const { return m_nPending.load(); }

    // Set by the firmware transfer for the duration of a block transfer.
    void SetThrottle(bool on);
    bool IsThrottled() const { return m_bThrottle.load(); }
    // The last request sent under the throttle has left the list (the transport took it, or it
    // was flushed), and with it every request queued before it; true when none was sent since the
    // throttle was last turned on. A throttled sender goes on with up to kThrottlePending of its
    // requests still queued: only once they are taken can the transport tell whether it dropped one.
    bool ThrottledTaken() const;

    // Answers whether the active transport is running with its device link up; the refusal rule
    // asks it. The connection (Connection.h) installs one that reads the transport's connected
    // flag when it starts a transport. Without one, the link counts as down.
    using LinkProbe = std::function<bool()>;
    void SetLinkProbe(LinkProbe probe);
    // The refusal rule: the application shuts down, or no transport runs with its link up.
    bool IsRefused() const;

    static QueueEntry* NewEntry(int group, const BYTE* bytes, int length);
    static void FreeEntry(QueueEntry* entry);

    const CServices& Services() const { return m_services; }

private:
    static bool ValidKind(int kind) { return kind >= 0 && kind < kKindCount; }
    void FreeChain(QueueEntry* chain);

    const CServices m_services;
    std::atomic<bool> m_bThrottle{false};
    mutable std::mutex m_throttledMutex;
    std::shared_ptr<std::atomic<int>> m_lastThrottled; // fate of the last throttled request
    mutable std::mutex m_mutex[kKindCount];
    std::atomic<QueueEntry*> m_head[kKindCount];
    // Peeked head of each list and the thread that peeked it (guarded by the list's mutex).
    QueueEntry* m_held[kKindCount] = {};
    std::thread::id m_holder[kKindCount];
    std::atomic<int> m_nPending{0};

    mutable std::mutex m_probeMutex;
    LinkProbe m_probe;

    CReplyPairing m_pairing;
};
