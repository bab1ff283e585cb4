// The transport: 15 sockets of messages up to 48 bytes, one data-link frame per message, with a
// connection number in the port byte; and the per-field entry points that drive the library.
#include "Zenta.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// Lies above every socket number, so IsUser refuses it if a caller goes on using the *socket of a
// failed open, and ZT_TxField throws out a queue entry that holds it.
constexpr BYTE kNoSocket = 0x3F;
// Counted down by TimeToLive, one step per ZD_VLineTime(z, 7) fields; queueing, storing, sending
// and reading a message each start it again.
constexpr BYTE kTtlSeconds = 60;

// Sockets 0 and 1 carry the arbiter's traffic: ZT_Reset opens them and the program's calls must
// not close, reconfigure or use them.
bool IsUser(BYTE s)
{
    return s >= 2 && s < ZT_SOCKETS;
}

// A closing socket has already given up its connection and merely waits for ZT_CloseSocket, so
// searches by peer, address or connection pass it by.
bool InUse(const ZSocket& k)
{
    return k.state != ZSocketState::Free && k.state != ZSocketState::Closing;
}

// The data pointer leads straight into a socket slot or a channel buffer, so callers call this
// before they empty or overwrite that storage, and a hook that wants the bytes later has to copy
// them.
void Dropped(ZentaNode& z, BYTE s, const BYTE* data, int length)
{
    if (z.tp.dropped)
        z.tp.dropped(s, data, length);
}

// Tells of the messages a user socket still holds, before they go with its slots.
void DropHeld(ZentaNode& z, BYTE s)
{
    if (s < 2 || s >= ZT_SOCKETS)
        return;
    // Walks all ZT_SLOTS + 1 transmit slots, so a message taken back from a closed channel is
    // reported as well.
    for (const ZSlot& slot : z.tp.socket[s].tx)
        if (slot.length)
            Dropped(z, s, slot.data, slot.length);
}

// A length of 0 is what marks a slot empty; the bytes may stay. The socket's entries in the send
// queue are not touched here: ZT_TxField removes them when it finds the first slot empty.
void EmptySlots(ZSocket& k)
{
    for (ZSlot& s : k.rx)
        s.length = 0;
    for (ZSlot& s : k.tx)
        s.length = 0;
}

// Empties the first slot and moves it behind the others (FIFO).
template <std::size_t N>
void PopSlot(ZSlot (&slots)[N])
{
    // Moving the emptied slot to the back keeps the filled ones together from index 0, which
    // ZT_TxField and ReceiveInternal rely on when they look at slot 0 alone. Transmit lengths {5,
    // 8, 0, 0} become {8, 0, 0, 0}.
    ZSlot first = slots[0];
    for (std::size_t i = 0; i + 1 < N; ++i)
        slots[i] = slots[i + 1];
    first.length = 0;
    slots[N - 1] = first;
}

// Clears everything that ties the socket to a connection, its messages and notification included.
// Whatever a caller still needs (Abort: the notification and server id) has to be copied out
// first, and what it wants set has to be set afterwards.
void SetDefaults(ZSocket& k)
{
    k.speed = 10;
    k.maxLen = 8;
    k.timeout = 1000;
    k.ackMode = true;
    // A free socket stays free and any other becomes closing, so callers that want another state
    // assign it after this call, as ZT_Reset and the two open functions do.
    if (k.state != ZSocketState::Free)
        k.state = ZSocketState::Closing;
    k.connection = 0;
    k.peer = 0;
    k.shared = false;
    k.sendEnabled = false;
    k.notify = nullptr;
    k.serverId = 0;
    k.connectionId = 0;
    k.server = false;
    k.ttl = 0;
    k.delivering = false;
    EmptySlots(k);
}

// The state goes first: with the socket already Free, SetDefaults does not turn it to Closing.
void Free(ZSocket& k)
{
    k.state = ZSocketState::Free;
    SetDefaults(k);
}

// Server id in the upper twelve bits, connection id in the low four: server id 0x012 with
// connection id 3 gives 0x123.
WORD AddressOf(const ZSocket& k)
{
    return static_cast<WORD>((k.serverId << 4) | (k.connectionId & 15));
}

// What closing a socket tells the arbiter: its connection ends, the peer's line demand changes and
// the peer's channel goes when no shared connection leads there any more.
void ReleaseConnection(ZentaNode& z, ZSocket& k)
{
    // Both flags are taken before the state is overwritten below, since the arbiter client is told
    // at which stage the connection ended.
    const bool listening = k.state == ZSocketState::Listening;
    const bool opening = k.state == ZSocketState::Opening;
    ZAC_ConnClose(z, AddressOf(k), k.server, listening, opening, k.connection);
    // Has to come before the peer is looked at: ZT_PeerDemand and ZT_HasSharedTo count open
    // sockets only, so from here on this one no longer adds to the demand or keeps the channel.
    k.state = ZSocketState::Closing;
    const BYTE peer = k.peer;
    // Peer 0 means no connection was assigned yet, and 15 is the peer of a shared server socket;
    // neither has a demand to recompute here or a channel to give up.
    if (peer && peer != 15) {
        ZAC_PeerDemand(z, peer);
        if (!ZT_HasSharedTo(z, peer))
            ZAC_CloseDlc(z, peer, 0);
    }
}

// Ends a socket for a reason of the library; it stays closing until the program closes it.
void Abort(ZentaNode& z, BYTE s)
{
    // A socket already closing is left alone, so a second abort neither releases the connection
    // twice nor notifies again.
    ZSocket& k = z.tp.socket[s];
    if (!InUse(k))
        return;
    // State, notification and server id are saved here because ReleaseConnection changes the first
    // and SetDefaults wipes the others.
    const bool notOpen = k.state != ZSocketState::Open;
    ZOpenNotify notify = k.notify;
    const WORD serverId = k.serverId;
    ReleaseConnection(z, k);
    DropHeld(z, s);
    SetDefaults(k);
    // Called last, when the socket is fully reset, so the program's callback finds it in its final
    // closing state. A socket that was open gets no call; its program learns of the end from the
    // Z_ERROR of its next send or receive.
    if (notOpen && notify)
        notify(serverId, s, 1);
}

// Closes the gap so that the order of the remaining entries holds. With 5 queued and i = 1, three
// bytes move down and cell 4 is marked unused.
void RemoveQueueEntry(ZentaNode& z, int i)
{
    std::memmove(z.tp.queue + i, z.tp.queue + i + 1, z.tp.queued - i - 1);
    z.tp.queue[--z.tp.queued] = kNoSocket;
}

// The queue holds socket numbers, not messages: an entry means "one message of this socket", and
// the bytes wait in the socket's slots in sending order. Returns Z_LATER when the slots or the
// queue are full, with nothing stored.
BYTE QueueMessage(ZentaNode& z, BYTE s, BYTE destination, const BYTE* data, int length, bool ack,
                  bool timeSignal)
{
    ZSocket& k = z.tp.socket[s];
    for (int i = 0; i < ZT_SLOTS; ++i) {
        ZSlot& slot = k.tx[i];
        if (slot.length)
            continue;
        // Tested before the slot is filled; a slot filled without a queue entry would not be sent
        // in its turn.
        if (z.tp.queued >= ZT_QUEUE)
            return Z_LATER;
        slot.length = static_cast<BYTE>(length);
        slot.acknowledged = ack;
        slot.timeSignal = timeSignal;
        slot.peer = destination;
        std::memcpy(slot.data, data, length);
        ZG_TraceFrame(z, 8, 1, data, length, s < 2 ? destination : k.peer);
        k.ttl = kTtlSeconds;
        z.tp.queue[z.tp.queued++] = s;
        return Z_OK;
    }
    return Z_LATER;
}

// Refuses for good (Z_ERROR) what cannot be sent as asked, and leaves shortage of room to
// QueueMessage's Z_LATER. On a shared connection the server end alone may send, and only
// unacknowledged. With the default maxLen of 8, a 9-byte message is refused until
// ZT_SetSocketOptions raises the limit.
BYTE SendChecked(ZentaNode& z, BYTE s, BYTE destination, const BYTE* data, int length, bool ack)
{
    const ZSocket& k = z.tp.socket[s];
    // An empty message cannot become a frame: the data link would refuse it in every field.
    if (k.state != ZSocketState::Open || length <= 0 || length > k.maxLen || length > ZT_MAX_MSG ||
        (k.shared && !k.server) || (k.shared && ack))
        return Z_ERROR;
    return QueueMessage(z, s, destination, data, length, ack, false);
}

// Z_ERROR means the socket is closed or was closed by this call, Z_LATER that nothing is there
// yet. The caller's buffer must hold maxLen bytes.
BYTE ReceiveInternal(ZentaNode& z, BYTE s, BYTE* buffer, int* length, BYTE* source)
{
    ZSocket& k = z.tp.socket[s];
    if (k.state == ZSocketState::Closing || k.state == ZSocketState::Free)
        return Z_ERROR;
    if (k.delivering || k.state != ZSocketState::Open || !k.rx[0].length)
        return Z_LATER;
    // ZT_Demux stores up to ZT_MAX_MSG bytes in a user socket whatever its maxLen, so the limit is
    // enforced here. A 20-byte message in a socket with maxLen 8 is accepted from the link and
    // then aborts the socket when it is read.
    if (k.rx[0].length > k.maxLen) {
        ZG_Print(z, 1, "ZT_ReceiveInternal framelen %d of message in socket %d too big (MaxMsg Len %d) ! \n",
                 k.rx[0].length, s, k.maxLen);
        if (s < 2) {
            PopSlot(k.rx); // the arbiter sockets stay open whatever arrives
            return Z_LATER;
        }
        Abort(z, s);
        return Z_ERROR;
    }
    *length = k.rx[0].length;
    std::memcpy(buffer, k.rx[0].data, k.rx[0].length);
    // For sockets 0 and 1 this is the connection number the frame came with, as stored by
    // ZT_Demux.
    if (source)
        *source = k.rx[0].peer;
    PopSlot(k.rx);
    k.ttl = kTtlSeconds;
    return Z_OK;
}

// Aborts a user socket whose messages have not moved for kTtlSeconds steps. An idle socket may
// stand at 0 without harm; it ends only if it also holds a message in either direction.
void TimeToLive(ZentaNode& z)
{
    // Counts calls, so ZT_Main must run once per field; running it twice would age the sockets
    // twice as fast.
    if (++z.tp.ttlFields < ZD_VLineTime(z, 7))
        return;
    z.tp.ttlFields = 0;
    for (BYTE s = 2; s < ZT_SOCKETS; ++s) {
        ZSocket& k = z.tp.socket[s];
        if (!InUse(k))
            continue;
        if (k.ttl)
            --k.ttl;
        // Server id 0xFFF is exempt from the abort, however long its messages wait.
        if (k.ttl || k.serverId == 0xFFF)
            continue;
        bool holds = false;
        for (const ZSlot& slot : k.rx)
            holds = holds || slot.length;
        for (const ZSlot& slot : k.tx)
            holds = holds || slot.length;
        if (holds) {
            ZG_Print(z, 2, "Socket %d TTL > 1 minute \n", s);
            Abort(z, s);
        }
    }
}

} // namespace

void ZT_ResetDlcPeers(ZentaNode& z)
{
    for (ZDlcPeer& e : z.tp.dlc)
        e = ZDlcPeer{};
    // Channel 0 is the arbiter line. With 15 as default at both ends, ZT_SendFrame leaves the port
    // byte off frames for connection 15, and ZT_DeliverFrame puts the number back on receipt.
    ZDlcPeer& arb = z.tp.dlc[0];
    arb.peer = 15;
    arb.peerDefault = 15;
    arb.ownDefault = 15;
    arb.lineCount = 1;
    arb.state = ZDlcState::Requesting;
}

// Empties the queue and all slots, reopens the two arbiter sockets and ends the user sockets.
// After a plain reset the user sockets are closing until the program closes them; with fromInit
// they are free at once.
void ZT_Reset(ZentaNode& z, bool fromInit)
{
    std::fill(std::begin(z.tp.queue), std::end(z.tp.queue), kNoSocket);
    z.tp.queued = 0;
    z.tp.defaultArbiterDestination = 15;
    z.tp.pendingPoll = -1;
    z.tp.sentThisField = 0;
    // Must precede the emptying below, after which there would be nothing left to report.
    for (BYTE s = 2; s < ZT_SOCKETS; ++s)
        DropHeld(z, s);
    for (ZSocket& k : z.tp.socket)
        EmptySlots(k);
    for (BYTE s = 0; s < 2; ++s) {
        ZSocket& k = z.tp.socket[s];
        SetDefaults(k);
        // Set after SetDefaults, which would have left the socket closing, and so is maxLen, which
        // it puts at 8: arbiter messages may have 9 bytes.
        k.state = ZSocketState::Open;
        k.connection = 15;
        k.peer = 15;
        k.sendEnabled = true;
        k.maxLen = 9;
    }
    for (BYTE s = 2; s < ZT_SOCKETS; ++s) {
        // Freeing first makes the Abort below return at once, so at start-up no arbiter call and
        // no notification goes out for the old socket contents.
        if (fromInit)
            Free(z.tp.socket[s]);
        Abort(z, s);
        if (fromInit)
            Free(z.tp.socket[s]);
    }
}

BYTE ZT_RxField(ZentaNode& z)
{
    // Advances even when the read fails, so the field number keeps counting fields, not successful
    // reads.
    ++z.gen.field;
    if (ZI_Read(z) != Z_OK)
        return Z_ERROR;
    return ZD_DataRx(z);
}

BYTE ZT_Main(ZentaNode& z)
{
    ZI_FieldHook(z);
    ZD_FieldStep(z);
    ZAC_DlcTimers(z);
    TimeToLive(z);
    ZAC_Main(z);
    ZAS_Main(z);
    return Z_OK;
}

// Goes through the queue in order and sends at most one message per socket. A message that cannot
// go now keeps its place without holding up other sockets. With queue {2, 2, 5} and all accepted,
// the first 2 and the 5 go, and {2} is left for the next field.
BYTE ZT_TxField(ZentaNode& z)
{
    z.tp.sentThisField = 0;
    // The index moves on only past entries that stay; a removal brings the next entry to the same
    // index.
    for (int i = 0; i < z.tp.queued;) {
        const BYTE s = z.tp.queue[i];
        if (s >= ZT_SOCKETS) {
            RemoveQueueEntry(z, i);
            continue;
        }
        if (z.tp.sentThisField & (1u << s)) {
            ++i;
            continue;
        }
        ZSocket& k = z.tp.socket[s];
        ZSlot& slot = k.tx[0];
        if (!slot.length) { // emptied by an abort or reset
            RemoveQueueEntry(z, i);
            continue;
        }
        // Messages of a socket that is no longer open leave the queue unsent. A server socket with
        // sendEnabled still false keeps its messages queued until the client's opening signal
        // arrives.
        bool done = k.state != ZSocketState::Open;
        bool sent = false;
        if (!done && k.sendEnabled) {
            ZTFrame f;
            // Arbiter sockets address each message separately through the slot; a user socket has
            // one fixed peer.
            f.destination = s < 2 ? slot.peer : k.peer;
            // Arbiter connection numbers are node numbers below 16. The server's messages from
            // socket 0 bear the receiver's number, so one to node 3 goes on connection 3. The
            // client's from socket 1 go on 15 to the server, or on the sender's own number to
            // another node.
            if (s == 0)
                f.connection = slot.peer;
            else if (s == 1)
                f.connection = slot.peer == 15 ? 15 : ZA_Own(z);
            else
                f.connection = k.connection;
            f.timeSignal = slot.timeSignal;
            f.acknowledged = slot.acknowledged;
            f.source = s;
            f.data = slot.data;
            f.length = slot.length;
            sent = ZT_SendFrame(z, f) == Z_OK;
            done = sent || k.state != ZSocketState::Open;
        }
        if (done) {
            if (!sent && s >= 2)
                Dropped(z, s, slot.data, slot.length);
            // Slot and queue entry go together; otherwise the number of entries and the number of
            // waiting messages of this socket would drift apart.
            PopSlot(k.tx);
            RemoveQueueEntry(z, i);
            z.tp.sentThisField |= static_cast<WORD>(1u << s);
            k.ttl = kTtlSeconds;
        } else {
            ++i;
        }
    }
    // Runs after the loop so that frames just placed in the channel buffers are there for this
    // field's lines.
    ZD_DataTx(z);
    return Z_OK;
}

// Hands one message to sockets of this node, to the wire, or to both: destination 15 goes both
// ways, this node's own number stays inside. Anything but Z_OK leaves the message with ZT_TxField,
// which offers it again in a later field.
BYTE ZT_SendFrame(ZentaNode& z, const ZTFrame& f)
{
    const BYTE own = ZA_Own(z);
    const bool local = f.destination == own || f.destination == 15;
    if (local) {
        // A trial run that stores nothing. Were a full local socket found only after the wire had
        // taken the frame, the retry would send it to the peer a second time.
        BYTE r = ZT_Demux(z, f, false);
        if (r != Z_OK)
            return r;
    }
    if (f.destination != own) {
        int ch = 0;
        // Connections below 16 are arbiter traffic and stay on channel 0; numbers from 16 up may
        // use a channel of their own to the peer.
        if (f.connection >= 16) {
            int chosen = -1;
            // Takes the first active channel to this peer that has lines assigned and is not being
            // released.
            for (int i = 1; i < ZD_CHANNELS && chosen < 0; ++i) {
                const ZDlcPeer& e = z.tp.dlc[i];
                if (e.peer == f.destination && e.state == ZDlcState::Requesting && e.lineCount &&
                    z.dl.channel[i].active)
                    chosen = i;
            }
            if (chosen > 0) {
                // Frames to one peer keep their order: wait while one still rides the arbiter line.
                if (z.tp.lastChannel0Destination == f.destination && z.dl.tx[0].frameLines)
                    return Z_ERROR;
                ch = chosen;
            } else {
                // Without a usable channel the frame falls back to channel 0, unless a channel to
                // this peer that has lost its lines still holds a frame: the new one would
                // overtake it.
                for (int i = 1; i < ZD_CHANNELS; ++i)
                    if (z.tp.dlc[i].peer == f.destination && !z.tp.dlc[i].lineCount &&
                        z.dl.tx[i].frameLines)
                        return Z_ERROR;
            }
        }
        // Connection number in the upper seven bits, time-signal flag in bit 0: connection 16
        // gives 0x20, and 0x21 as a time signal.
        const BYTE port = static_cast<BYTE>((f.connection << 1) | (f.timeSignal ? 1 : 0));
        ZDFrameRequest r;
        r.channel = static_cast<BYTE>(ch);
        // The port byte is saved when the connection is the channel's default. A time signal needs
        // it even then, because its flag travels nowhere else.
        r.hasPort = !(z.tp.dlc[ch].ownDefault == f.connection && !f.timeSignal);
        r.port = port;
        r.payload = f.data;
        r.length = static_cast<BYTE>(f.length);
        r.destination = f.destination;
        r.numbered = f.acknowledged;
        if (ZD_PutTxFrameInBuffer(z, r) != Z_OK)
            return Z_ERROR;
        // Remembered for the order test above, which holds back a dedicated channel while a frame
        // to the same peer sits in channel 0.
        if (ch == 0)
            z.tp.lastChannel0Destination = f.destination;
        ZG_TraceFrame(z, 4, 1, f.data, f.length, port);
    }
    if (local) {
        ZG_TraceFrame(z, 4, 2, f.data, f.length, static_cast<unsigned>((f.connection << 1) | (f.timeSignal ? 1 : 0)));
        // Local delivery waits until the link has accepted the frame, so a refusal there leaves
        // the local sockets untouched and the retry makes no double.
        return ZT_Demux(z, f, true);
    }
    return Z_OK;
}

// The receiving counterpart of ZT_SendFrame: recovers the connection number and flag from the port
// byte or the channel's default, then offers the message to the sockets.
BYTE ZT_DeliverFrame(ZentaNode& z, bool hasPort, int length, const BYTE* payload, BYTE channel)
{
    ZTFrame f;
    f.source = ZT_WIRE;
    if (hasPort) {
        // A frame said to have a port byte must contain it; reading payload[0] of an empty one
        // would run past its data.
        if (length < 1)
            return Z_ERROR;
        f.connection = payload[0] >> 1;
        f.timeSignal = payload[0] & 1;
        ++payload;
        --length;
    } else {
        f.connection = z.tp.dlc[channel & 7].peerDefault;
    }
    f.data = payload;
    f.length = length;
    ZG_TraceFrame(z, 4, 2, payload, length, static_cast<unsigned>((f.connection << 1) | (f.timeSignal ? 1 : 0)));
    // The trial run finds a full socket before any other has stored the frame. After a Z_LATER the
    // same frame can therefore be offered again without some sockets getting it twice.
    BYTE r = ZT_Demux(z, f, false);
    if (r != Z_OK)
        return r;
    return ZT_Demux(z, f, true);
}

void ZT_TakeBackFrame(ZentaNode& z, BYTE channel)
{
    // A numbered frame stays in its channel's buffer until the peer acknowledges it; one not
    // numbered until its last line went out. The socket gave the message up when the link took
    // it, and its sender was told it was sent: when the arbiter takes the channel away before
    // then (a reallocation of the lines, which the peer may carry out fields before this node
    // hears of it), the message would be lost with the buffer. It goes again, ahead of what its
    // socket sent since, over whatever leads to the peer now, unless the program's hook keeps it
    // back (a frame that did arrive, its acknowledgement still under way, then arrives twice); a
    // message that does not go again is told dropped.
    const ZDTransmitBuffer& b = z.dl.tx[channel & 7];
    // Nothing to rescue from a free buffer or from a frame that carries no message.
    if (!b.frameLines || !b.payloadLength)
        return;
    const BYTE connection = b.port >> 1;
    // Bits 1 and 2 of the frame's first byte tell whether it was numbered: 0x02 gives 1 and counts
    // as numbered, 0x01 gives 0. The message goes again in the same mode.
    const bool numbered = ((b.data[0] >> 1) & 3) != 0;
    if (connection < 16 || b.payloadLength > ZT_MAX_MSG)
        return; // arbiter messages ride channel 0, which closes only with a reset of the link
    for (BYTE s = 2; s < ZT_SOCKETS; ++s) {
        ZSocket& k = z.tp.socket[s];
        if (k.state == ZSocketState::Free || k.connection != connection)
            continue;
        // ReleaseConnection marks a socket closing while its connection number still stands, so a
        // channel that closes at that moment still finds its socket here.
        if (k.state != ZSocketState::Open) {
            Dropped(z, s, b.payload, b.payloadLength); // the socket is closing: its messages go with it
            return;
        }
        if (z.tp.takeBack && !z.tp.takeBack(s, b.payload, b.payloadLength)) {
            Dropped(z, s, b.payload, b.payloadLength);
            return;
        }
        constexpr int kLast = ZT_SLOTS;
        // Senders fill slots 0 to 2 and ZT_QUEUE entries, so slot 3 and the ZT_SOCKETS cells
        // beyond are the reserve for this case. A second message taken back before the first has
        // left may find slot 3 occupied.
        if (k.tx[kLast].length || z.tp.queued >= int(std::size(z.tp.queue))) {
            ZG_Print(z, 1, "ZT_TakeBackFrame no room in socket %d: message lost\n", s);
            Dropped(z, s, b.payload, b.payloadLength);
            return;
        }
        // Runs from the back, since going forward would copy slot 0 over all the others.
        for (int i = kLast; i > 0; --i)
            k.tx[i] = k.tx[i - 1];
        ZSlot& slot = k.tx[0];
        slot.length = b.payloadLength;
        slot.acknowledged = numbered;
        slot.timeSignal = (b.port & 1) != 0;
        slot.peer = k.peer;
        std::memcpy(slot.data, b.payload, b.payloadLength);
        // Appending at the end still sends this message first, because an entry stands for the
        // socket's slot 0, not for a given message. If socket 4 held B with queue {4}, it now
        // holds {A, B} with {4, 4}: the earlier entry sends A, the later one B.
        z.tp.queue[z.tp.queued++] = s;
        ZG_Print(z, 2, "ZT_TakeBackFrame channel %d closed: message of socket %d goes again\n", channel & 7, s);
        return;
    }
    Dropped(z, ZT_SOCKETS, b.payload, b.payloadLength);
}

// Offers a frame to all open sockets it matches; several may take it, as connection 15 reaches
// sockets 0 and 1. With deliver false it stores nothing and reports whether delivery would
// succeed; callers run it that way first.
BYTE ZT_Demux(ZentaNode& z, const ZTFrame& f, bool deliver)
{
    bool taken = false;
    for (BYTE s = 0; s < ZT_SOCKETS; ++s) {
        ZSocket& k = z.tp.socket[s];
        if (k.state != ZSocketState::Open)
            continue;
        // The sending socket is left out, so a message delivered within the node does not return
        // to its sender.
        bool match = k.connection == f.connection && s != f.source;
        // Socket 0 hears arbiter frames for all node numbers, not just its own connection 15.
        if (s == 0 && f.connection < 16 && f.source != 0)
            match = true;
        if (s == 1 && f.connection == 15 && f.source != 1)
            match = true;
        if (!match)
            continue;
        if (f.timeSignal) {
            // The opening signal of a connection: a time-signal frame whose first byte's low
            // nibble is 0, taken by the server end. One without a byte says nothing.
            if (k.server && f.length >= 1 && !(f.data[0] & 0x0F)) {
                if (deliver)
                    k.sendEnabled = true;
                taken = true;
            }
            continue;
        }
        // A poll goes to a single cell instead of a slot, so it gets through even when the receive
        // slots of socket 1 are full. A newer poll replaces one not yet read;
        // ZT_ReceiveArbiterClient hands it out.
        if (s == 1 && f.length == 2 && f.data[0] == 0x10) {
            if (deliver)
                z.tp.pendingPoll = f.data[1];
            taken = true;
            continue;
        }
        if (s < 2 && f.length > k.maxLen) {
            // No arbiter message is that long: the arbiter sockets stay open and pass it by.
            ZG_Print(z, 2, "ZT_Demux incoming framelen %d for socket %d too big (MaxMsg Len %d) ! \n",
                     f.length, s, k.maxLen);
            continue;
        }
        if (f.length <= 0)
            continue; // nothing to deliver
        // Would overrun the slot's data array. The socket is aborted even in a trial run.
        if (f.length > ZT_MAX_MSG) {
            ZG_Print(z, 1, "ZT_Demux incoming framelen %d for socket %d too big (MaxMsg Len %d) ! \n",
                     f.length, s, k.maxLen);
            Abort(z, s);
            return Z_ERROR;
        }
        ZSlot* slot = nullptr;
        for (ZSlot& candidate : k.rx)
            if (!candidate.length) {
                slot = &candidate;
                break;
            }
        // One full socket holds up the frame for all of its receivers.
        if (!slot)
            return Z_LATER;
        if (!deliver)
            continue;
        slot->length = static_cast<BYTE>(f.length);
        slot->timeSignal = false;
        // Sockets 0 and 1 later return this number as the message's source.
        slot->peer = f.connection;
        std::memcpy(slot->data, f.data, f.length);
        ZG_TraceFrame(z, 8, 2, f.data, f.length, s < 2 ? f.connection : k.peer);
        k.ttl = kTtlSeconds;
        taken = true;
    }
    // A frame from the wire that found no receiver is reported to the caller. Time signals are
    // exempt, as are frames from this node's own sockets.
    if (deliver && f.source == ZT_WIRE && !f.timeSignal && !taken)
        return Z_ERROR;
    return Z_OK;
}

// Success is Z_LATER, not Z_OK: the socket is only reserved, and the notification later tells
// whether it opened (0) or failed (1). Z_ERROR means no notification, no free socket or a refused
// registration.
BYTE ZT_OpenClient(ZentaNode& z, WORD serverId, BYTE connectionId, BYTE* socket, ZOpenNotify notify)
{
    *socket = kNoSocket;
    if (!notify)
        return Z_ERROR;
    for (BYTE s = 2; s < ZT_SOCKETS; ++s) {
        ZSocket& k = z.tp.socket[s];
        if (k.state != ZSocketState::Free)
            continue;
        // Registered before the socket is touched, so a refusal leaves it free.
        if (ZAC_RegisterConnect(z, static_cast<WORD>(((serverId & 0xFFF) << 4) | (connectionId & 15))) != Z_OK)
            return Z_ERROR;
        SetDefaults(k);
        k.state = ZSocketState::Opening;
        k.serverId = serverId & 0xFFF;
        k.connectionId = connectionId & 15;
        k.server = false;
        k.notify = std::move(notify);
        *socket = s;
        return Z_LATER;
    }
    return Z_ERROR;
}

BYTE ZT_OpenServer(ZentaNode& z, WORD serverId, bool shared, BYTE* socket, ZOpenNotify notify)
{
    *socket = kNoSocket;
    serverId &= 0xFFF;
    // A node may have one shared server socket per server id; unshared ones may repeat.
    if (shared)
        for (BYTE s = 2; s < ZT_SOCKETS; ++s) {
            const ZSocket& k = z.tp.socket[s];
            if (InUse(k) && k.server && k.shared && k.serverId == serverId)
                return Z_ERROR;
        }
    // Without a notification the call is a mere query: Z_OK says the test above found no conflict,
    // and no socket is taken.
    if (!notify)
        return Z_OK;
    for (BYTE s = 2; s < ZT_SOCKETS; ++s) {
        ZSocket& k = z.tp.socket[s];
        if (k.state != ZSocketState::Free)
            continue;
        if (ZAC_RegisterServer(z, static_cast<WORD>((serverId << 4) | ZA_Own(z)), shared) != Z_OK)
            return Z_ERROR;
        SetDefaults(k);
        k.state = ZSocketState::Listening;
        k.notify = std::move(notify);
        k.serverId = serverId;
        // A server's address carries its own node number as connection id: server id 0x012 on node
        // 2 registers as 0x122.
        k.connectionId = ZA_Own(z);
        k.server = true;
        k.shared = shared;
        k.ackMode = !shared;
        *socket = s;
        return Z_LATER;
    }
    return Z_ERROR;
}

void ZT_Conn_Open_Client(ZentaNode& z, WORD address, BYTE connection, BYTE peer, bool shared)
{
    const WORD serverId = address >> 4;
    const BYTE connectionId = address & 15;
    for (BYTE s = 2; s < ZT_SOCKETS; ++s) {
        ZSocket& k = z.tp.socket[s];
        if (k.state != ZSocketState::Opening || k.server || k.serverId != serverId)
            continue;
        // A socket opened with connection id 0 or 15 accepts whatever id the connection was given;
        // any other id must match exactly.
        if (k.connectionId != connectionId && k.connectionId != 0 && k.connectionId != 15)
            continue;
        k.state = ZSocketState::Open;
        k.connection = connection & 0x3F;
        k.peer = peer & 15;
        k.shared = shared;
        k.sendEnabled = true;
        // Queues the opening signal, a time-signal frame with the single byte 0, which lets the
        // server end start sending. It goes directly to QueueMessage because SendChecked would
        // refuse it on a shared connection.
        if (!k.tx[0].length) {
            const BYTE signal = 0x00;
            QueueMessage(z, s, k.peer, &signal, 1, false, true);
        }
        // Moved out before the call so that it fires once, and a later Abort has no notification
        // left to repeat.
        ZOpenNotify notify = std::move(k.notify);
        k.notify = nullptr;
        if (notify)
            notify(serverId, s, 0);
        if (!shared)
            ZAC_PeerDemand(z, k.peer);
        return;
    }
    ZG_Print(z, 1, "Socket info not found in ZT_Conn_Open_Client ServerID (dec) %d, ConnId(dec) %d \n",
             serverId, connectionId);
}

// The server's side of an opening. Z_ERROR tells the caller that no socket here listens for this
// server id.
BYTE ZT_ConfirmServer(ZentaNode& z, WORD address, BYTE connection, BYTE peer, bool shared)
{
    const WORD serverId = address >> 4;
    for (BYTE s = 2; s < ZT_SOCKETS; ++s) {
        ZSocket& k = z.tp.socket[s];
        if (k.state != ZSocketState::Listening || k.serverId != serverId)
            continue;
        k.peer = shared ? 15 : (peer & 15);
        k.shared = shared;
        k.state = ZSocketState::Open;
        k.connection = connection & 0x3F;
        // Sending waits for the client's opening signal, which ZT_Demux turns into sendEnabled;
        // until then messages may be queued but stay in their slots.
        k.sendEnabled = false;
        ZOpenNotify notify = std::move(k.notify);
        k.notify = nullptr;
        if (notify)
            notify(serverId, s, 0);
        ZAC_PeerDemand(z, k.peer);
        return Z_OK;
    }
    return Z_ERROR;
}

void ZT_RefuseOpen(ZentaNode& z, WORD address, bool serverSide)
{
    for (BYTE s = 2; s < ZT_SOCKETS; ++s) {
        ZSocket& k = z.tp.socket[s];
        // Open sockets are passed over: a refusal concerns one still waiting, and Abort then
        // notifies it with code 1.
        if (InUse(k) && k.state != ZSocketState::Open && k.serverId == (address >> 4) &&
            k.server == serverSide) {
            Abort(z, s);
            return;
        }
    }
}

void ZT_PeerClosed(ZentaNode& z, WORD address, BYTE connection, bool serverSide)
{
    for (BYTE s = 2; s < ZT_SOCKETS; ++s) {
        ZSocket& k = z.tp.socket[s];
        // Connection number and side must match too, since one node may hold both ends of a
        // connection, or several connections of one server id.
        if (InUse(k) && k.serverId == (address >> 4) && k.connection == connection &&
            k.server == serverSide)
            Abort(z, s);
    }
}

void ZT_CloseSocketsOfPeer(ZentaNode& z, BYTE peer)
{
    for (BYTE s = 2; s < ZT_SOCKETS; ++s)
        if (InUse(z.tp.socket[s]) && z.tp.socket[s].peer == peer)
            Abort(z, s);
}

BYTE ZT_PortFree(ZentaNode& z, BYTE connection)
{
    for (BYTE s = 2; s < ZT_SOCKETS; ++s)
        if (InUse(z.tp.socket[s]) && z.tp.socket[s].connection == connection)
            return 0;
    return 1;
}

BYTE ZT_HasSharedTo(ZentaNode& z, BYTE peer)
{
    for (BYTE s = 2; s < ZT_SOCKETS; ++s) {
        const ZSocket& k = z.tp.socket[s];
        // Client ends only: this node's own shared server sockets do not keep a channel to a peer
        // alive.
        if (k.state == ZSocketState::Open && !k.server && k.shared && k.peer == peer)
            return 1;
    }
    return 0;
}

namespace {

// The result follows the Z_OK convention: 0 when a socket in use lies in the range, 1 when none
// does. Both bounds are included.
BYTE AnyInRange(ZentaNode& z, bool server, WORD lowest, WORD highest)
{
    for (BYTE s = 2; s < ZT_SOCKETS; ++s) {
        const ZSocket& k = z.tp.socket[s];
        const WORD a = AddressOf(k);
        if (InUse(k) && k.server == server && a >= lowest && a <= highest)
            return 0;
    }
    return 1;
}

} // namespace

BYTE ZT_ServerRegistered(ZentaNode& z, WORD lowest, WORD highest)
{
    return AnyInRange(z, true, lowest, highest);
}

BYTE ZT_ClientConnected(ZentaNode& z, WORD lowest, WORD highest)
{
    return AnyInRange(z, false, lowest, highest);
}

// Tells whether an entry the arbiter holds for this address matches a socket still waiting here:
// listening for a registration, opening for a client's request. A socket of that server id in
// another state makes the answer false at once.
bool ZT_CheckRegistration(ZentaNode& z, WORD address, bool registration, bool shared)
{
    const ZSocketState expected = registration ? ZSocketState::Listening : ZSocketState::Opening;
    bool found = false;
    for (BYTE s = 2; s < ZT_SOCKETS; ++s) {
        const ZSocket& k = z.tp.socket[s];
        if (k.state == ZSocketState::Free || k.serverId != (address >> 4))
            continue;
        if (k.state != expected)
            return false;
        // A waiting socket has neither connection number nor peer yet; sharing is compared for
        // servers only, since a client learns it when the connection opens.
        if (k.connection == 0 && k.peer == 0 && (!k.server || k.shared == shared))
            found = true;
    }
    return found;
}

bool ZT_CheckConnection(ZentaNode& z, WORD address, BYTE connection, BYTE peer, bool shared)
{
    const WORD serverId = address >> 4;
    int serverSockets = 0, matching = 0;
    for (BYTE s = 2; s < ZT_SOCKETS; ++s) {
        const ZSocket& k = z.tp.socket[s];
        if (k.state == ZSocketState::Free || !k.server)
            continue;
        if (k.serverId != serverId) {
            // The same connection number under another server id is a conflict, because incoming
            // frames are matched by that number alone.
            if (k.connection == connection)
                return false;
            continue;
        }
        ++serverSockets;
        if (k.state == ZSocketState::Open && k.connection == connection && k.peer == peer &&
            k.shared == shared)
            ++matching;
    }
    if (matching > 1)
        return false;
    // Also true when this node has no server socket for the id, as then nothing here contradicts
    // the connection. Server sockets without a match make it false.
    return matching == 1 || serverSockets == 0;
}

// Sums up what the open sockets need from the lines to one peer. Speeds 10 and 40 give a sum of 50
// and the connection of the second; on equal speeds the first socket wins. With no socket the
// results are 1000, 0, 0 and 0.
void ZT_PeerDemand(ZentaNode& z, BYTE peer, WORD* timeout, unsigned* speedSum,
                   BYTE* fastestConnection, BYTE* largestMaxLen)
{
    *timeout = 1000;
    *speedSum = 0;
    *fastestConnection = 0;
    *largestMaxLen = 0;
    WORD fastest = 0;
    for (BYTE s = 2; s < ZT_SOCKETS; ++s) {
        const ZSocket& k = z.tp.socket[s];
        // The client end of a shared connection only receives, so it adds no demand.
        if (k.state != ZSocketState::Open || k.peer != peer || (!k.server && k.shared))
            continue;
        *timeout = std::min(*timeout, k.timeout);
        *speedSum += k.speed;
        if (k.speed > fastest) {
            fastest = k.speed;
            *fastestConnection = k.connection;
        }
        *largestMaxLen = std::max(*largestMaxLen, k.maxLen);
    }
}

BYTE ZT_SetSocketOptions(ZentaNode& z, const ZTSocketOptions& o)
{
    if (!IsUser(o.socket))
        return Z_ERROR;
    ZSocket& k = z.tp.socket[o.socket];
    if (k.state == ZSocketState::Free || k.state == ZSocketState::Closing)
        return Z_ERROR;
    if (k.state != ZSocketState::Open)
        return Z_LATER;
    // Checked before anything is changed, so a Z_LATER leaves all options as they were. A lower
    // limit would otherwise abort the socket when a longer message already received is read.
    if (o.maxMsgLen) {
        for (const ZSlot& s : k.rx)
            if (s.length > o.maxMsgLen) {
                ZG_Print(z, 2, "Cann't change the MaxMsgLen (wait until conflicting message(s) are read)\n");
                return Z_LATER;
            }
        for (const ZSlot& s : k.tx)
            if (s.length > o.maxMsgLen) {
                ZG_Print(z, 2, "Cann't change the MaxMsgLen (wait until conflicting Tx message(s) are send)\n");
                return Z_LATER;
            }
    }
    // From here a value of 0 leaves its option alone, and the options are judged one by one: a
    // value out of range gives Z_ERROR, but valid ones beside it are still taken.
    BYTE result = Z_OK;
    if (o.speed) {
        if (o.speed <= 3200)
            k.speed = o.speed;
        else
            result = Z_ERROR;
    }
    if (o.timeout) {
        if (o.timeout >= 50 && o.timeout <= 1000)
            k.timeout = o.timeout;
        else
            result = Z_ERROR;
    }
    if (o.maxMsgLen) {
        if (o.maxMsgLen <= ZT_MAX_MSG)
            k.maxLen = o.maxMsgLen;
        else
            result = Z_ERROR;
    }
    // Unlike the numbers, the flag has no "unchanged" value: on an unshared socket a call without
    // bit 0 turns ackMode off.
    if (o.flags & 1) {
        if (k.shared)
            result = Z_ERROR;
        else
            k.ackMode = true;
    } else if (!k.shared) {
        k.ackMode = false;
    }
    if (result == Z_OK)
        ZAC_PeerDemand(z, k.peer);
    return result;
}

BYTE ZT_CloseSocket(ZentaNode& z, BYTE s)
{
    if (!IsUser(s))
        return Z_ERROR;
    ZSocket& k = z.tp.socket[s];
    if (k.state == ZSocketState::Free)
        return Z_ERROR;
    // An aborted socket has released its connection already; this call then just makes it
    // available again.
    if (k.state != ZSocketState::Closing)
        ReleaseConnection(z, k);
    // Must come before Free, which empties the slots.
    DropHeld(z, s);
    Free(k);
    return Z_OK;
}

BYTE ZT_Send(ZentaNode& z, BYTE s, const BYTE* data, int length)
{
    if (!IsUser(s))
        return Z_ERROR;
    return SendChecked(z, s, z.tp.socket[s].peer, data, length, true);
}

BYTE ZT_Receive(ZentaNode& z, BYTE s, BYTE* buffer, int* length)
{
    if (!IsUser(s))
        return Z_ERROR;
    return ReceiveInternal(z, s, buffer, length, nullptr);
}

BYTE ZT_SendArbiterServerTo(ZentaNode& z, BYTE s, BYTE destination, const BYTE* data, bool ack,
                            int length)
{
    // Arbiter sockets only, and a 9-byte message cannot be sent acknowledged.
    if (s > 1 || (ack && length == 9))
        return Z_ERROR;
    return SendChecked(z, s, destination & 15, data, length, ack);
}

BYTE ZT_SendArbiterServer(ZentaNode& z, BYTE s, const BYTE* data, bool ack, int length)
{
    return ZT_SendArbiterServerTo(z, s, z.tp.defaultArbiterDestination, data, ack, length);
}

BYTE ZT_ReceiveArbiterServer(ZentaNode& z, BYTE* buffer, int* length, BYTE* source)
{
    return ReceiveInternal(z, 0, buffer, length, source);
}

BYTE ZT_ReceiveArbiterClient(ZentaNode& z, BYTE* buffer, int* length, BYTE* source, bool skip)
{
    // A waiting poll comes before queued messages and is rebuilt as the two bytes it arrived with;
    // the poll byte doubles as the source. With skip set, the queued messages stay where they are.
    if (z.tp.pendingPoll >= 0) {
        buffer[0] = 0x10;
        buffer[1] = static_cast<BYTE>(z.tp.pendingPoll);
        *length = 2;
        if (source)
            *source = static_cast<BYTE>(z.tp.pendingPoll);
        z.tp.pendingPoll = -1;
        return Z_OK;
    }
    if (skip)
        return Z_LATER;
    return ReceiveInternal(z, 1, buffer, length, source);
}
