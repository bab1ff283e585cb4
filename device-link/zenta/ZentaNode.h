// The whole state of one node of the Zenta video-line library. Every function of the library takes
// the node it works on, so two nodes (the PC and a simulated camera) can run in one process over
// the simulated cable. One node runs on one thread only; nothing in it is locked.
#pragma once

#include "platform/Types.h"
#include "platform/UsbBulkDevice.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

// Results of the library's entry points.
constexpr BYTE Z_OK = 0;
constexpr BYTE Z_ERROR = 1;
constexpr BYTE Z_LATER = 2;

constexpr int ZI_REGISTER_COUNT = 85;
constexpr int ZD_CHANNELS = 8;
constexpr int ZD_MAX_LINES = 13;
constexpr int ZT_SOCKETS = 15;
constexpr int ZT_SLOTS = 3;
constexpr int ZT_MAX_MSG = 48;
constexpr int ZT_QUEUE = 47;
constexpr int ZAC_CONNECTIONS = 15;

// Box access over USB: the register image and the per-field snapshots.
struct ZBoxState
{
    BYTE image[ZI_REGISTER_COUNT] = {};
    bool dirty[ZI_REGISTER_COUNT] = {};
    BYTE lastConfig[7] = {};
    BYTE status[8] = {};
    BYTE data[32] = {};
    bool open = false;
    std::unique_ptr<platform::UsbBulkDevice> device;
    // Opens this node's box; empty: the program's factory (libusb unless a test installed one).
    platform::UsbDeviceFactory factory;
    std::string openError; // why the last ZI_OpenBox failed
};

// Interface layer: which video lines the box sends and receives.
struct ZInterfaceState
{
    WORD sendMask = 0x8000;
    WORD receiveMask = 0x8000;
    WORD echoMask = 0;
    BYTE lastError = 0;
    BYTE wakeAddress = 0;
    BYTE wakePattern[4] = {0xE9, 0, 0x11, 0};
    std::function<void(BYTE address, BYTE status)> wakeNotify;
    BYTE optionA = 0;
    BYTE optionB = 0;
};

enum class ZWindow : BYTE { Open, Closing, Closed };

constexpr BYTE ZD_TYPE_UNACK = 0;
constexpr BYTE ZD_TYPE_HD = 1;
constexpr BYTE ZD_TYPE_FD = 2;
constexpr BYTE ZD_TYPE_MA = 3;
constexpr BYTE ZD_TYPE_CLOSED = 4;

struct ZDChannel
{
    WORD sendLines = 0;
    WORD receiveLines = 0;
    BYTE type = ZD_TYPE_CLOSED;
    bool active = false;
    bool master = false;
    BYTE keepAlive = 0;
    ZWindow window = ZWindow::Closed;
    BYTE windowTimer = 0;
    BYTE history[7] = {}; // frame events, newest first: 1 received, 0 built for sending
    bool frameReceived = false;
    BYTE slotTimer = 0;
    BYTE pollLine[4] = {};
};

struct ZDReceiveBuffer
{
    BYTE data[ZD_MAX_LINES * 4] = {};
    int lines = -1; // -1 idle, else lines stored of the frame being received
    BYTE gap = 0;
    BYTE expected = 1;
    BYTE sync = 0;
};

struct ZDTransmitBuffer
{
    BYTE data[ZD_MAX_LINES * 4] = {};
    int frameLines = 0; // 0 free
    int sent = 0;
    bool endOfWindow = false;
    BYTE idleOwed = 0;
    bool ackPending = false;
    BYTE ackSeq = 0;
    BYTE txSeq = 1;
    BYTE ackTimer = 0;
    bool refused = false;
    // The frame's message as the transport gave it (its port byte and payload), so that a frame
    // whose channel closes before it is known to have arrived can go again another way.
    BYTE port = 0;
    BYTE payloadLength = 0;
    BYTE payload[ZD_MAX_LINES * 4] = {};
};

struct ZDataLinkState
{
    ZDChannel channel[ZD_CHANNELS];
    ZDReceiveBuffer rx[ZD_CHANNELS];
    ZDTransmitBuffer tx[ZD_CHANNELS];
    BYTE maTxSeq[16] = {};
    BYTE maRxSeq[16] = {};
    BYTE ackAddress[5] = {};
    BYTE ackNumber[5] = {};
    int ackCount = 0;
    BYTE pollLatest = 0;
    BYTE pollCompletion = 0;
    // Frames that passed the link's checks but that the transport could not deliver (dropped).
    unsigned undeliverable = 0;
};

// General and application layers.
struct ZGeneralState
{
    BYTE debugLevel = 3;
    BYTE traceThreshold = 1;
    BYTE traceMask = 3;
    std::string logName = "C:\\SOFTWARE\\DATA\\AutoLog.txt";
    std::FILE* log = nullptr;
    std::string logPath; // where the log lies (open, or to be made by its first line)
    // The log is made by the first line written to it: a run that traces nothing leaves no file.
    bool logPending = false;
    bool logAppend = false; // the pending log keeps what the file holds
    WORD field = 0;
    // Where printed diagnostics go (standard output unless a test or the program sets it).
    std::function<void(const char*)> print;

    ZGeneralState() = default;
    ZGeneralState(const ZGeneralState&) = delete;
    ZGeneralState& operator=(const ZGeneralState&) = delete;
    ~ZGeneralState()
    {
        if (log)
            std::fclose(log);
    }
};

constexpr BYTE ZA_NTSC = 0;
constexpr BYTE ZA_PAL = 1;
constexpr BYTE ZA_UNKNOWN = 2;

struct ZAppState
{
    BYTE config = 0x12; // address 2, PAL, not the device role
    BYTE videoSystem = ZA_UNKNOWN;
    BYTE toggleCountdown = 255;
    WORD wantedLines = 0xFFFF;
};

enum class ZSocketState : BYTE { Free, Listening, Opening, Open, Closing };

struct ZSlot
{
    BYTE length = 0; // 0 empty
    bool timeSignal = false;
    bool acknowledged = false;
    BYTE peer = 0; // sockets 0 and 1: source on receive, destination on transmit
    BYTE data[ZT_MAX_MSG] = {};
};

// The open notification: (server id, socket, 0 opened / 1 failed or aborted before opening).
using ZOpenNotify = std::function<void(WORD serverId, BYTE socket, BYTE code)>;

struct ZSocket
{
    WORD serverId = 0;
    BYTE connectionId = 0;
    ZSocketState state = ZSocketState::Free;
    BYTE connection = 0;
    BYTE peer = 0;
    bool server = false;
    bool shared = false;
    bool sendEnabled = false;
    bool ackMode = true;
    bool delivering = false;
    WORD speed = 10;
    BYTE maxLen = 8;
    WORD timeout = 1000;
    BYTE ttl = 0;
    ZOpenNotify notify;
    ZSlot rx[ZT_SLOTS];
    // A sender fills the first ZT_SLOTS; the one beyond is kept for a message taken back from a
    // data-link channel that closed before the message was known to have arrived.
    ZSlot tx[ZT_SLOTS + 1];
};

// Beside each data-link channel: who is at the other end and which connection frames without a
// port byte belong to.
enum class ZDlcState : BYTE { Idle, Requesting, Releasing };
struct ZDlcPeer
{
    BYTE peer = 0;
    BYTE peerDefault = 0;
    BYTE ownDefault = 0;
    BYTE nextOwnDefault = 0;
    WORD nextCountdown = 0;
    BYTE lineCount = 0;
    ZDlcState state = ZDlcState::Idle;
    bool reRequest = false;
};

struct ZTransportState
{
    ZSocket socket[ZT_SOCKETS];
    BYTE queue[ZT_QUEUE + ZT_SOCKETS] = {}; // senders fill ZT_QUEUE; the rest for taken-back messages
    int queued = 0;
    BYTE defaultArbiterDestination = 15;
    WORD sentThisField = 0;
    int pendingPoll = -1; // poll byte for arbiter socket 1, -1 none
    BYTE lastChannel0Destination = 0xFF;
    WORD ttlFields = 0;
    ZDlcPeer dlc[ZD_CHANNELS];
    // What the program learns of the messages of its sockets (2 and up) that the library gave up
    // before they were known to have arrived; their senders were told they were sent.
    // takeBack: a data-link channel closed holding the socket's message: true, the message goes
    // again ahead of what the socket sent since (one that did arrive then arrives twice); false, it
    // is dropped. Empty: every such message goes again.
    // dropped: a message is dropped unsent, or without knowing whether it arrived (its socket
    // closed, was aborted or reset, or its channel closed and it did not go again); the socket is
    // ZT_SOCKETS when the socket it came from has gone.
    std::function<bool(BYTE socket, const BYTE* data, int length)> takeBack;
    std::function<void(BYTE socket, const BYTE* data, int length)> dropped;
};

// The arbiter client's connection table and logon state.
struct ZClientConnection
{
    WORD address = 0; // server id * 16 + connection id; 0 free
    WORD state = 0;
};

// A line request waiting to go to the arbiter; own node 0 = free entry.
struct ZDlcRequest
{
    BYTE own = 0;
    BYTE peer = 0;
    BYTE mode = 0;
    bool sent = false;
    BYTE lineCount = 0;
    BYTE defaultConnection = 0;
};
constexpr int ZAC_REQUESTS = 8;

struct ZArbiterClientState
{
    bool loggedOn = false;
    bool linesAfterLogon = false; // the next poll answer is followed by the usable lines
    bool logonSent = false;
    BYTE serverAddress = 15;
    WORD watchdog = 0;
    WORD holdOff = 0;
    ZClientConnection table[ZAC_CONNECTIONS];
    BYTE pendingType = 0;
    BYTE pendingDestination = 0;
    BYTE pendingData[9] = {};
    BYTE pendingLength = 0;
    ZDlcRequest requests[ZAC_REQUESTS];
    BYTE requestCountdown = 0;
};

// The arbiter server: the role, the poll cycle and the clients it keeps logged on.
struct ZServerClient
{
    WORD mask = 0xFFFF; // the node's last LINES_INFORM
    bool loggedOn = false;
    BYTE missed = 0; // polls in a row without answer
};

// The connection broker's registry and connection slots (kept across a step-down of the server;
// the client's logoff clears them).
constexpr int ZAS_REGISTRY = 120;
constexpr int ZAS_SLOTS = 47; // connection number = slot + 16
constexpr BYTE ZAS_REQUEST = 1;
constexpr BYTE ZAS_REGISTRATION = 2;
struct ZRegistryEntry
{
    BYTE node = 0;
    BYTE kind = 0; // 0 free, ZAS_REQUEST, ZAS_REGISTRATION
    WORD address = 0;
    BYTE join = 0;       // request: the server node of a shared connection just joined
    BYTE connection = 0; // request: the connection number assigned, 0 none
    bool shared = false; // registration
    BYTE open = 0;       // registration: open connections
    BYTE count = 0;      // registration: registrations 1..15
};

enum class ZSlotState : BYTE { Free = 0, ToServer = 2, ToClient = 3, Open = 4, CloseWanted = 5, CloseSent = 6 };
struct ZConnectionSlot
{
    WORD address = 0;
    ZSlotState state = ZSlotState::Free;
    BYTE clientNode = 0; // 15 for a shared connection
    BYTE serverNode = 0;
};

struct ZBrokerState
{
    ZRegistryEntry registry[ZAS_REGISTRY];
    ZConnectionSlot connections[ZAS_SLOTS];
    int cursor = 0;
    BYTE closeHoldOff = 0;
};

// The line allocation: the data-link connections between node pairs, the nodes' line demands and
// the one change under way.
constexpr int ZAS_DLCS = 16;
constexpr int ZAS_DEMANDS = 36;
struct ZDlcEntry
{
    BYTE a = 0, b = 0; // both 0: free
    BYTE mode = 4;     // 4 after a reset: unused
    bool failed = false;
    BYTE defaultA = 0, defaultB = 0;
    WORD maskAB = 0, maskBA = 0;
};
struct ZDemandHalf
{
    BYTE node = 0;
    BYTE count = 0;
    BYTE mode = 4;
    BYTE defaultConnection = 0;
};
struct ZDemand
{
    ZDemandHalf half[2]; // [0] the node whose DLC_REQUEST made the entry, [1] its peer
};
struct ZAdjustment
{
    BYTE a = 0, b = 0; // both set: open
    BYTE mode = 0;
    BYTE defaultA = 0, defaultB = 0;
    WORD maskAB = 0, maskBA = 0;
    bool revert = false; // turned back after a refusal, until committed
    WORD toConfirm = 0;  // bit n-1 for node n
};

struct ZArbiterServerState
{
    bool active = false;
    BYTE startup = 0; // announcements left before the server becomes active
    bool noSeek = false;
    BYTE pendingType = 0;
    BYTE pendingDestination = 15;
    BYTE pendingData[9] = {};
    BYTE pendingLength = 0;
    WORD waitTimer = 0;
    bool polling = true;
    BYTE pollIndex = 0;
    BYTE seekAddress = 15;
    BYTE candidate = 0;
    bool linesChanged = false;
    WORD permitted = 0x8000; // the arbiter line only, until a LINES_PERMIT
    ZServerClient clients[16];
    // Informs of the broker: a cycle over the slots and then the registry; NOREG_INFORM per node.
    int connInformItem = 0; // 0..46 slots, 47.. registry entries
    WORD connInformCountdown = 3600;
    BYTE noregNode = 1;
    bool noregRegistrations = true;
    WORD noregFirst = 0;
    WORD noregLast = 0xFFFF;
    WORD noregCountdown = 3333;
    ZDlcEntry dlc[ZAS_DLCS];
    ZDemand demands[ZAS_DEMANDS];
    ZAdjustment adjust;
    WORD cycleTimer = 0;
    WORD retryTimer = 0;
    BYTE informA = 1, informB = 2;
    WORD dlcInformCountdown = 1730;
};

struct ZentaNode
{
    ZBoxState box;
    ZInterfaceState iface;
    ZDataLinkState dl;
    ZGeneralState gen;
    ZAppState app;
    ZTransportState tp;
    ZArbiterClientState client;
    ZArbiterServerState server;
    ZBrokerState broker;
    // Called for every register access of the interface layer (the program's hook; it may stay
    // empty): first register, bytes, count, 1 write / 0 read.
    std::function<void(BYTE first, const BYTE* bytes, int count, int write)> registerAccessHook;
};
