// The arbiter server's connection broker: the registry of server registrations and connect
// requests, the pairing of the two, the connection slots (connection numbers 16..62) that steer a
// new connection through its server end and then its client end, the closes, the removal of what
// a logged-off node held, and the slow informs that let every client check itself.
#include "Zenta.h"
#include "ZentaArbiterMessages.h"

namespace {

constexpr BYTE kCloseHoldOffFields = 50;
constexpr WORD kConnInformFields = 3600;
constexpr WORD kNoregInformFields = 3333;
// ConnInform walks the slots and the registry as one ring: items 0 to ZAS_SLOTS - 1 are connection
// slots, the rest are registry entries.
constexpr int kInformItems = ZAS_SLOTS + ZAS_REGISTRY;

// An address holds the server id in its upper 12 bits and a connection id in its lower 4: 0x0125
// is server id 0x012 with connection id 5.
WORD ServerId(WORD address) { return static_cast<WORD>(address >> 4); }

// Connection numbers start at 16, so 16 gives slot 0. Number 0, which a request or registration
// without a connection carries, gives -1, and the callers use that to tell that there is no slot
// to touch.
int SlotOf(BYTE connection)
{
    return connection >= 16 && connection < 16 + ZAS_SLOTS ? connection - 16 : -1;
}

// Leaves out CloseWanted and CloseSent as well as Free. Close depends on this: the first close
// finds the slot in use and starts the closing, and the answer to a close request finds it no
// longer in use and frees it.
bool InUseNotClosing(const ZConnectionSlot& s)
{
    return s.state == ZSlotState::ToServer || s.state == ZSlotState::ToClient || s.state == ZSlotState::Open;
}

bool IsRequest(const ZRegistryEntry& e) { return e.kind == ZAS_REQUEST; }
bool IsRegistration(const ZRegistryEntry& e) { return e.kind == ZAS_REGISTRATION; }

// Builds the five-byte form shared by the connection messages: code, address high byte first,
// server node and client node in one byte's high and low nibble, and a last byte with the number
// shifted left by two, 2 for shared and 1 for the server end.
void Send(ZentaNode& z, BYTE destination, BYTE code, WORD address, BYTE nodes, BYTE last)
{
    const BYTE m[5] = {code, static_cast<BYTE>(address >> 8), static_cast<BYTE>(address & 0xFF), nodes, last};
    ZAS_SetPending(z, destination, m, 5);
}

// A kind of zero marks a free entry. HandleOpen answers a null result, a full registry, with
// CMD_CONN_OPEN_ERROR.
ZRegistryEntry* FreeEntry(ZBrokerState& b)
{
    for (ZRegistryEntry& e : b.registry)
        if (!e.kind)
            return &e;
    return nullptr;
}

// Compares the server id only, not the connection id. HandleOpen looks here before it makes an
// entry, so a node has one entry for a server id and repeated registrations raise its count.
ZRegistryEntry* RegistrationOf(ZBrokerState& b, BYTE node, WORD serverId)
{
    for (ZRegistryEntry& e : b.registry)
        if (IsRegistration(e) && e.node == node && ServerId(e.address) == serverId)
            return &e;
    return nullptr;
}

// Takes one registration off the entry: a count of 3 becomes 2, a count of 1 clears the whole
// entry, its open counter included.
void LoseRegistration(ZRegistryEntry& r)
{
    if (r.count <= 1)
        r = ZRegistryEntry{};
    else
        --r.count;
}

// Close asks this before it frees a slot: with a shared server, several requests can hold the same
// connection number.
bool AnyRequestHolds(const ZBrokerState& b, BYTE connection)
{
    for (const ZRegistryEntry& e : b.registry)
        if (IsRequest(e) && e.connection == connection)
            return true;
    return false;
}

// Whether the requester has a connection of the server id, with the given server node (any node
// for 0xFF).
bool HasConnection(const ZBrokerState& b, BYTE requester, WORD serverId, BYTE serverNode)
{
    for (const ZRegistryEntry& e : b.registry) {
        if (!IsRequest(e) || e.node != requester || ServerId(e.address) != serverId)
            continue;
        const int k = SlotOf(e.connection);
        // Any state but Free counts, so a connection that is still opening or closing also keeps a
        // request for node 15 away from that server node.
        if (k >= 0 && b.connections[k].state != ZSlotState::Free &&
            (serverNode == 0xFF || b.connections[k].serverNode == serverNode))
            return true;
    }
    return false;
}

// Whether a registration's node serves the request's connection id: 0 any node, 15 a node the
// requester is not yet connected with (a shared server: the requester has no connection of it),
// else that very node.
bool Serves(const ZBrokerState& b, const ZRegistryEntry& request, const ZRegistryEntry& registration)
{
    const BYTE wanted = request.address & 15;
    const WORD id = ServerId(request.address);
    if (wanted == 0)
        return true;
    if (wanted == 15)
        return !HasConnection(b, request.node, id, registration.shared ? 0xFF : registration.node);
    return wanted == registration.node;
}

// Pairs a connect request with a registration of the server id and offers the connection. A
// request triggered it (requestIndex) or a registration, an accept or a close (triggerNode: the
// node in the connection id of the address that triggered it).
void Match(ZentaNode& z, WORD serverId, int requestIndex, BYTE triggerNode)
{
    if (z.server.pendingType)
        return; // one message at a time: the request waits for the next trigger
    ZBrokerState& b = z.broker;
    // With no index given, the first waiting request in registry order is taken whose connection
    // id suits the node that triggered the match. A connection other than 0 means the request has
    // already been offered one.
    ZRegistryEntry* request = requestIndex >= 0 ? &b.registry[requestIndex] : nullptr;
    if (!request) {
        for (ZRegistryEntry& e : b.registry) {
            if (!IsRequest(e) || ServerId(e.address) != serverId || e.connection)
                continue;
            const BYTE wanted = e.address & 15;
            if (wanted == 0 || wanted == triggerNode ||
                (wanted == 15 && !HasConnection(b, e.node, serverId, triggerNode))) {
                request = &e;
                break;
            }
        }
    }
    if (!request)
        return;
    ZRegistryEntry* registration = nullptr;
    for (ZRegistryEntry& e : b.registry) {
        // An exclusive registration needs a spare place (open below count); a shared one takes
        // further clients whatever its counters say.
        if (IsRegistration(e) && ServerId(e.address) == serverId && (e.open < e.count || e.shared) &&
            Serves(b, *request, e)) {
            registration = &e;
            break;
        }
    }
    if (!registration)
        return;
    if (registration->shared && requestIndex >= 0)
        for (const ZConnectionSlot& s : b.connections)
            if (s.address == registration->address && InUseNotClosing(s) && s.state != ZSlotState::Open)
                return; // the shared connection is still being opened: join it once it is open
    int slot = -1;
    // A first connection, or one more of a node that registered several times, needs a slot of its
    // own. A shared registration that is already open reuses its open slot, so all its clients get
    // the same connection number.
    if (registration->open == 0 || registration->count > 1) {
        for (int i = 0; i < ZAS_SLOTS; ++i) {
            // The search starts at the cursor and wraps around, and the cursor then moves past the
            // slot taken. With 47 slots, taking slot 46 puts the cursor back to 0, so a number
            // used a moment ago is not the first to be given out again.
            const int k = (b.cursor + i) % ZAS_SLOTS;
            if (b.connections[k].state == ZSlotState::Free) {
                slot = k;
                b.cursor = (k + 1) % ZAS_SLOTS;
                break;
            }
        }
    } else if (registration->shared) {
        for (int k = 0; k < ZAS_SLOTS && slot < 0; ++k)
            if (b.connections[k].address == registration->address && b.connections[k].state == ZSlotState::Open)
                slot = k;
    }
    // No slot to be had: the request keeps connection 0 and stays in the registry, where a later
    // trigger finds it.
    if (slot < 0)
        return;
    ZConnectionSlot& s = b.connections[slot];
    // A client joining an open shared slot must leave it as it is. A new slot starts with the
    // server end, and client node 15 marks it as shared for HandleAccept and ConnInform.
    if (s.state != ZSlotState::Open) {
        s.address = registration->address;
        s.serverNode = registration->node;
        s.clientNode = registration->shared ? 15 : request->node;
        s.state = ZSlotState::ToServer;
    }
    const BYTE number = static_cast<BYTE>(slot + 16);
    // Set with the offer, not with the accept, so that the next match passes over this request.
    request->connection = number;
    // The server end is asked first; only a client joining a shared connection that is already
    // open is asked directly.
    const bool toServer = registration->open == 0 || !registration->shared;
    // The offer carries the request's connection id, not the registration's. For slot 0 of a
    // shared server on node 3 and a client on node 5, the node byte is 0x35 and the last byte is
    // 16 * 4 + 2 + 1 = 67.
    const WORD address = static_cast<WORD>((serverId << 4) | (request->address & 15));
    Send(z, toServer ? registration->node : request->node, CONN_OPEN_R, address,
         static_cast<BYTE>((registration->node << 4) | request->node),
         static_cast<BYTE>((number << 2) | (registration->shared ? 2 : 0) | (toServer ? 1 : 0)));
}

// Serves both a reported close and ZAS_RemoveNode. A close in use only becomes CloseWanted here,
// and ZAS_CloseStep then asks the other end; that end's own CONN_CLOSE comes back through this
// function and frees the slot.
void Close(ZentaNode& z, bool serverEnd, BYTE number, WORD address, BYTE serverNode, BYTE clientNode)
{
    ZBrokerState& b = z.broker;
    // Ends a running hold-off, so that the next ZAS_CloseStep may act on the slot at once.
    b.closeHoldOff = 0;
    const WORD id = ServerId(address);
    const int k = SlotOf(number);
    if (serverEnd) {
        if (!number) { // a registration withdrawn
            ZRegistryEntry* r = RegistrationOf(b, serverNode, id);
            // Only a registration without a connection can be withdrawn with number 0; when open
            // has reached count, nothing is taken away.
            if (r && r->open < r->count)
                LoseRegistration(*r);
            return;
        }
        WORD slotAddress = address;
        bool wasActive = false;
        if (k >= 0 && InUseNotClosing(b.connections[k])) {
            b.connections[k].state = ZSlotState::CloseWanted;
            // The message can carry the client's connection id, as Match sent it, while the slot
            // keeps the address as registered. The search below compares whole addresses, so
            // 0x0125 from the message would miss a registration of 0x0120.
            slotAddress = b.connections[k].address;
            wasActive = true;
        }
        for (ZRegistryEntry& e : b.registry)
            if (IsRegistration(e) && e.node == serverNode && e.address == slotAddress) {
                LoseRegistration(e);
                break;
            }
        // The slot was not in use any more, so this is the last word on it and the number becomes
        // free.
        if (k >= 0 && !wasActive)
            b.connections[k] = ZConnectionSlot{};
        return;
    }
    ZRegistryEntry* registration = nullptr;
    // The server node comes from the slot, not from the message. The test of open keeps the
    // counter from running below zero.
    if (k >= 0 && b.connections[k].state != ZSlotState::Free) {
        registration = RegistrationOf(b, b.connections[k].serverNode, id);
        if (registration && registration->open)
            --registration->open;
    }
    for (int i = 0; i < ZAS_REGISTRY; ++i) {
        ZRegistryEntry& e = b.registry[i];
        // A request that was never offered a connection is found with number 0. It is simply
        // removed, and the function ends below because there is no slot.
        if (IsRequest(e) && e.node == clientNode && ServerId(e.address) == id && e.connection == number) {
            e = ZRegistryEntry{};
            // Moves the cursor off the number just given up, so that the next match does not hand
            // it out first.
            if (k >= 0 && b.cursor == k)
                b.cursor = (k + 1) % ZAS_SLOTS;
            break;
        }
    }
    if (k < 0)
        return;
    // A shared connection stays open while other clients use it: with open falling from 2 to 1 the
    // slot keeps its state, and from 1 to 0 it becomes CloseWanted so that the server end is
    // closed too. An exclusive one always goes that way.
    if (InUseNotClosing(b.connections[k]) && registration && (!registration->shared || !registration->open))
        b.connections[k].state = ZSlotState::CloseWanted;
    else if (!AnyRequestHolds(b, number))
        b.connections[k] = ZConnectionSlot{};
}

// The client end always gets a new entry and one attempt to match it. The server end either raises
// the count of its entry or makes a new one, and then offers itself to a waiting request.
void HandleOpen(ZentaNode& z, const BYTE* m, WORD address, BYTE x, BYTE y, bool shared, bool serverEnd)
{
    ZBrokerState& b = z.broker;
    const WORD id = ServerId(address);
    if (!serverEnd) {
        ZRegistryEntry* e = FreeEntry(b);
        if (!e) {
            Send(z, y, CMD_CONN_OPEN_ERROR, address, m[3], static_cast<BYTE>(shared ? 2 : 0));
            return;
        }
        *e = ZRegistryEntry{};
        e->node = y;
        e->kind = ZAS_REQUEST;
        e->address = address;
        // The index ties the match to this very request, even if older ones of the same server id
        // are waiting.
        Match(z, id, static_cast<int>(e - b.registry), 0);
        return;
    }
    const BYTE refused = static_cast<BYTE>((shared ? 2 : 0) | 1);
    // All registrations of a server id must agree on being shared or not, whichever node made
    // them, because Match decides by that flag how slots are used.
    for (const ZRegistryEntry& e : b.registry)
        if (IsRegistration(e) && ServerId(e.address) == id && e.shared != shared) {
            Send(z, x, CMD_CONN_OPEN_ERROR, address, m[3], refused);
            return;
        }
    if (ZRegistryEntry* r = RegistrationOf(b, x, id)) {
        // The count stops at 15; a further registration is accepted without raising it.
        if (r->count < 15)
            ++r->count;
    } else {
        ZRegistryEntry* e = FreeEntry(b);
        if (!e) {
            Send(z, x, CMD_CONN_OPEN_ERROR, address, m[3], refused);
            return;
        }
        *e = ZRegistryEntry{};
        e->node = x;
        e->kind = ZAS_REGISTRATION;
        e->address = address;
        e->shared = shared;
        e->count = 1;
    }
    Match(z, id, -1, address & 15);
}

// An opening takes two accepts. The server end's moves the slot from ToServer to ToClient and
// passes the offer on to the client; the client's makes it Open and counts it in the registration.
void HandleAccept(ZentaNode& z, const BYTE* m, WORD address, BYTE x, BYTE y, BYTE number, bool serverEnd)
{
    ZBrokerState& b = z.broker;
    const WORD id = ServerId(address);
    const int k = SlotOf(number);
    if (k < 0)
        return;
    ZConnectionSlot& s = b.connections[k];
    if (serverEnd) {
        // State, server id and node must all fit, so a late or repeated accept does not send the
        // client a second offer.
        if (s.state == ZSlotState::ToServer && ServerId(s.address) == id && s.serverNode == x) {
            s.state = ZSlotState::ToClient;
            // Clears the server-end bit and keeps number and shared bit: 67 becomes 66.
            Send(z, y, CONN_OPEN_R, address, m[3], static_cast<BYTE>(m[4] & ~1));
        }
        return;
    }
    // A shared slot is already Open when a further client joins, so its accept is let through in
    // that state as well.
    if (ServerId(s.address) != id ||
        !(s.state == ZSlotState::ToClient || (s.state == ZSlotState::Open && s.clientNode == 15)))
        return;
    s.state = ZSlotState::Open;
    ZRegistryEntry* request = nullptr;
    for (ZRegistryEntry& e : b.registry)
        if (IsRequest(e) && e.node == y && e.connection == number)
            request = &e;
    if (request)
        request->join = 0;
    ZRegistryEntry* registration = RegistrationOf(b, x, id);
    if (!registration)
        return;
    if (registration->open < 15)
        ++registration->open;
    // The server node is noted so that ZAS_CloseStep has its one-way lines announced again. The
    // match that follows lets the next waiting client join; while the slot was still opening,
    // Match held new requests back.
    if (registration->shared) {
        if (request)
            request->join = x;
        Match(z, id, -1, x);
    }
}

// An open error clears the registrations of the server id on all nodes, the requests holding the
// connection number, and the slots with that number or that address.
void HandleError(ZentaNode& z, const BYTE* m, WORD address, BYTE number, bool serverEnd)
{
    ZBrokerState& b = z.broker;
    ZG_Message(z, 1, "Arbiter server received CMD_CONN_OPEN_ERROR \n");
    const WORD id = ServerId(address);
    for (ZRegistryEntry& e : b.registry) {
        if (IsRegistration(e) && ServerId(e.address) == id)
            e = ZRegistryEntry{};
        else if (IsRequest(e) && number && e.connection == number)
            e = ZRegistryEntry{};
    }
    const int k = SlotOf(number);
    for (int i = 0; i < ZAS_SLOTS; ++i)
        if (i == k || (b.connections[i].state != ZSlotState::Free && b.connections[i].address == address))
            b.connections[i] = ZConnectionSlot{};
    // The server end refused, so the error goes on to node number 15 with the server-end bit
    // cleared, which makes it an error for the client end.
    if (serverEnd)
        Send(z, 15, CMD_CONN_OPEN_ERROR, address, m[3], static_cast<BYTE>(m[4] & ~1));
}

// Sends at most one item per period. The position is kept in connInformItem, so successive periods
// go through all slots and registry entries in turn.
void ConnInform(ZentaNode& z)
{
    ZArbiterServerState& s = z.server;
    if (s.connInformCountdown || s.pendingType)
        return;
    s.connInformCountdown = kConnInformFields;
    const ZBrokerState& b = z.broker;
    for (int n = 0; n < kInformItems; ++n) {
        const int item = s.connInformItem;
        // Advanced before the item is looked at, so the next period starts behind it whether it is
        // reported or passed over.
        s.connInformItem = (item + 1) % kInformItems;
        if (item < ZAS_SLOTS) {
            const ZConnectionSlot& c = b.connections[item];
            const BYTE number = static_cast<BYTE>((item + 16) << 2);
            if (c.state == ZSlotState::Open) {
                Send(z, 15, CONN_INFORM, c.address, static_cast<BYTE>((c.serverNode << 4) | c.clientNode),
                     static_cast<BYTE>(number | (c.clientNode == 15 ? 2 : 0)));
                return;
            }
            // Address 0 and node byte 0 tell the receiver that this connection number is unused;
            // the client checks that its port is free.
            if (c.state == ZSlotState::Free) {
                Send(z, 15, CONN_INFORM, 0, 0, number);
                return;
            }
            // A slot that is opening or closing is passed over: its two ends need not have the
            // same state yet, and an inform that fails a client's check makes that client log off.
            continue;
        }
        const ZRegistryEntry& e = b.registry[item - ZAS_SLOTS];
        // An idle registration goes out with number 0 and the server node only. The waiting
        // request below has number 0 and the client node only, and the receiver tells the two
        // apart by that.
        if (IsRegistration(e) && !e.open) {
            Send(z, 15, CONN_INFORM, e.address, static_cast<BYTE>(e.node << 4), e.shared ? 2 : 0);
            return;
        }
        if (IsRequest(e) && !e.connection) {
            Send(z, 15, CONN_INFORM, e.address, e.node, 0);
            return;
        }
    }
}

// Tells one node, range by range, which addresses it holds no registration (or request) for. If
// its only registration is 0x0120, the first message covers 0x0000 to 0x011F and the second 0x0121
// to 0xFFFF.
void NoregInform(ZentaNode& z)
{
    ZArbiterServerState& s = z.server;
    if (s.noregCountdown || s.pendingType)
        return;
    s.noregCountdown = kNoregInformFields;
    long first = 0;
    // A last address of 0xFFFF means the round is complete. Registrations and requests alternate,
    // and the node changes only when registrations begin again, so each node gets both rounds.
    // After 14 comes 14 % 14 + 1 = 1.
    if (s.noregLast == 0xFFFF) {
        s.noregRegistrations = !s.noregRegistrations;
        if (s.noregRegistrations)
            s.noregNode = static_cast<BYTE>(s.noregNode % 14 + 1);
    } else {
        first = s.noregLast + 1;
    }
    const BYTE kind = s.noregRegistrations ? ZAS_REGISTRATION : ZAS_REQUEST;
    const BYTE node = s.noregNode;
    auto registered = [&](long address) {
        for (const ZRegistryEntry& e : z.broker.registry)
            if (e.kind == kind && e.node == node && e.address == address)
                return true;
        return false;
    };
    // Addresses the node does hold are stepped over. The type is wider than a WORD so that the
    // search can pass 0xFFFF without wrapping to 0.
    while (first <= 0xFFFF && registered(first))
        ++first;
    if (first > 0xFFFF) {
        s.noregLast = 0xFFFF;
        return; // the node's addresses run to the end: nothing to report in this round
    }
    // One past the highest address: if no further entry is found, the range ends at 0xFFFF.
    long next = 0x10000;
    for (const ZRegistryEntry& e : z.broker.registry)
        if (e.kind == kind && e.node == node && e.address > first && e.address < next)
            next = e.address;
    s.noregFirst = static_cast<WORD>(first);
    s.noregLast = static_cast<WORD>(next - 1);
    // The node stands in the high nibble for registrations and in the low nibble for requests, the
    // same places as in the connection messages.
    const BYTE m[6] = {NOREG_INFORM, static_cast<BYTE>(s.noregRegistrations ? node << 4 : node),
                       static_cast<BYTE>(first >> 8), static_cast<BYTE>(first & 0xFF),
                       static_cast<BYTE>(s.noregLast >> 8), static_cast<BYTE>(s.noregLast & 0xFF)};
    ZAS_SetPending(z, node, m, 6);
}

} // namespace

// Returns true when the message belonged to the broker, even if its handler then ignored it, so
// the caller need not look at it further.
bool ZAS_Broker(ZentaNode& z, const BYTE* m, int length)
{
    if (length != 5 || m[0] < CONN_OPEN || m[0] > CONN_CLOSE)
        return false;
    const WORD address = static_cast<WORD>((m[1] << 8) | m[2]);
    const BYTE x = m[3] >> 4, y = m[3] & 15;
    const BYTE number = m[4] >> 2;
    const bool shared = (m[4] & 2) != 0, serverEnd = (m[4] & 1) != 0;
    switch (m[0]) {
    case CONN_OPEN:
        HandleOpen(z, m, address, x, y, shared, serverEnd);
        return true;
    case CONN_OPEN_ACK:
        HandleAccept(z, m, address, x, y, number, serverEnd);
        return true;
    case CMD_CONN_OPEN_ERROR:
        HandleError(z, m, address, number, serverEnd);
        return true;
    case CONN_CLOSE:
        Close(z, serverEnd, number, address, x, y);
        // The close may have freed a slot or a place in a registration, so a request that had to
        // wait gets another chance.
        Match(z, ServerId(address), -1, address & 15);
        return true;
    default:
        return false; // the server's own messages, heard back: not the broker's
    }
}

// Does one step per call. For a slot in CloseWanted the client end is asked while a request still
// holds the number, and otherwise the server end.
void ZAS_CloseStep(ZentaNode& z)
{
    ZBrokerState& b = z.broker;
    if (b.closeHoldOff)
        --b.closeHoldOff;
    if (b.closeHoldOff || z.server.pendingType)
        return;
    // A node that joined a shared connection listens on the server node's one-way lines: they are
    // announced again so that it confirms (and takes) them.
    for (ZRegistryEntry& e : b.registry)
        if (IsRequest(e) && e.join) {
            // The mark stays when the announcement was not taken, and the next call tries again.
            // Only the first marked entry is handled in a call.
            if (ZAS_ReannounceOneWay(z, e.join))
                e.join = 0;
            break;
        }
    for (const ZConnectionSlot& s : b.connections)
        if (s.state == ZSlotState::CloseSent)
            return; // one close at a time
    for (int k = 0; k < ZAS_SLOTS; ++k) {
        ZConnectionSlot& s = b.connections[k];
        if (s.state != ZSlotState::CloseWanted)
            continue;
        const BYTE number = static_cast<BYTE>(k + 16);
        for (const ZRegistryEntry& e : b.registry)
            if (IsRequest(e) && e.connection == number) {
                s.state = ZSlotState::CloseSent;
                Send(z, e.node, CONN_CLOSE_REQ, s.address, e.node, static_cast<BYTE>(number << 2));
                return;
            }
        for (const ZRegistryEntry& e : b.registry)
            if (IsRegistration(e) && e.address == s.address) {
                s.state = ZSlotState::CloseSent;
                Send(z, e.node, CONN_CLOSE_REQ, s.address, static_cast<BYTE>(e.node << 4),
                     static_cast<BYTE>((number << 2) | 1));
                return;
            }
        // Neither end is left in the registry, so there is nobody to ask and the slot is freed
        // directly.
        s = ZConnectionSlot{};
    }
}

// Closes the node's requests and registrations through Close, as if the node had reported each
// close itself, so that the counters and the other ends are treated alike.
void ZAS_RemoveNode(ZentaNode& z, BYTE node)
{
    ZBrokerState& b = z.broker;
    for (int i = 0; i < ZAS_REGISTRY; ++i) {
        // A copy, because Close can clear the entry and the address is still needed for the
        // comparisons after it.
        const ZRegistryEntry e = b.registry[i];
        if (!e.kind || e.node != node)
            continue;
        if (IsRequest(e)) {
            Close(z, false, e.connection, e.address, 0, node);
            // If Close did not find the request, for instance because its state did not fit, the
            // entry is still removed here.
            ZRegistryEntry& left = b.registry[i];
            if (IsRequest(left) && left.node == node && left.address == e.address)
                left = ZRegistryEntry{};
            continue;
        }
        // Withdraw idle registrations first, then close the open connections; a registration
        // whose connections are all closing already ends here.
        for (int guard = 0; guard < 32; ++guard) {
            ZRegistryEntry& r = b.registry[i];
            if (!IsRegistration(r) || r.node != node || r.address != e.address)
                break;
            if (r.open < r.count) {
                Close(z, true, 0, r.address, node, 0);
                continue;
            }
            int open = -1;
            for (int k = 0; k < ZAS_SLOTS && open < 0; ++k)
                if (b.connections[k].address == r.address && InUseNotClosing(b.connections[k]))
                    open = k;
            if (open < 0) {
                r = ZRegistryEntry{};
                break;
            }
            Close(z, true, static_cast<BYTE>(open + 16), r.address, node, 0);
        }
        ZRegistryEntry& r = b.registry[i];
        if (IsRegistration(r) && r.node == node && r.address == e.address)
            r = ZRegistryEntry{};
    }
    // Catches slots that still name the node as an end. Their requests go back to connection 0,
    // which makes them waiting requests again that a later match can serve; slots already in
    // CloseWanted are left to ZAS_CloseStep.
    for (int k = 0; k < ZAS_SLOTS; ++k) {
        ZConnectionSlot& s = b.connections[k];
        if ((s.clientNode == node || s.serverNode == node) && InUseNotClosing(s)) {
            s = ZConnectionSlot{};
            for (ZRegistryEntry& e : b.registry)
                if (IsRequest(e) && e.connection == k + 16)
                    e.connection = 0;
        }
    }
}

void ZAS_ResetRegistry(ZentaNode& z) { z.broker = ZBrokerState{}; }

// If ConnInform leaves a message pending, NoregInform returns with its countdown still at zero and
// tries again on the next call, so no inform is lost.
void ZAS_Informs(ZentaNode& z)
{
    ConnInform(z);
    ZAS_DlcInform(z);
    NoregInform(z);
}

// The countdowns stop at zero and stay there, which marks the inform as due until its sender
// reloads the value.
void ZAS_InformCountdowns(ZentaNode& z)
{
    ZArbiterServerState& s = z.server;
    if (s.connInformCountdown)
        --s.connInformCountdown;
    if (s.noregCountdown)
        --s.noregCountdown;
    if (s.dlcInformCountdown)
        --s.dlcInformCountdown;
}
