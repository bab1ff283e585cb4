// The Zenta video-line library: the interface box over USB (ZI_ box access and interface layer),
// the data link (ZD_), the general and application layers (ZG_, ZA_), the transport (ZT_) and the
// arbiter client (ZAC_). Results are bytes: 0 success, 1 error, 2 try again later.
#pragma once

#include "ZentaNode.h"

// ---- Box access over USB --------------------------------------------------------------------
constexpr BYTE ZI_EP_DATA_IN = 0x81;
constexpr BYTE ZI_EP_STATUS_IN = 0x83;
constexpr BYTE ZI_EP_REGISTERS_OUT = 0x02;
constexpr DWORD ZI_USB_TIMEOUT_MS = 1000;
constexpr BYTE ZI_INTERFACE_ID = 0x7E;

BYTE ZI_OpenBox(ZentaNode& z);
void ZI_CloseBox(ZentaNode& z);
void ZI_ShutdownBox(ZentaNode& z);
// Writes and reads refuse a range that leaves the register block it starts in.
BYTE ZI_WriteRegisters(ZentaNode& z, BYTE id, BYTE first, const BYTE* bytes, int count);
BYTE ZI_ReadRegisters(ZentaNode& z, BYTE id, BYTE first, BYTE* destination, int count);
void ZI_ResetBoxRegisters(ZentaNode& z);
bool ZI_FlushRegisters(ZentaNode& z);
BYTE ZI_PollField(ZentaNode& z, BYTE* newData);
BYTE ZI_FieldPending(ZentaNode& z, BYTE* flag);

// ---- Interface layer ------------------------------------------------------------------------
BYTE ZI_Init(ZentaNode& z);
void ZI_FieldHook(ZentaNode& z);
BYTE SetSendLines(ZentaNode& z, WORD mask);
BYTE SetReceiveLines(ZentaNode& z, WORD mask);
void ZI_UpdateLines(ZentaNode& z, WORD receiveUnion, WORD sendUnion, bool deviceRole);
void ZI_SetWantedLines(ZentaNode& z, WORD wanted);
void ZI_Calculate_TxRxLines(ZentaNode& z, WORD wanted);
WORD ZI_GetUsedLines(ZentaNode& z);
WORD ZI_GetSendLines(ZentaNode& z);
WORD ZI_GetReceiveLines(ZentaNode& z);
BYTE ZI_Write(ZentaNode& z, WORD line, const BYTE* bytes);
BYTE ZI_Read(ZentaNode& z);
void ZI_SetVideoMode(ZentaNode& z, bool pal, bool deviceRole);
void ZI_WriteControl1(ZentaNode& z);
void ZI_SetControl1Fields(ZentaNode& z, BYTE optionA, BYTE optionB);
void ZI_SetWakeupWatch(ZentaNode& z, BYTE address, std::function<void(BYTE, BYTE)> notify);

// ---- Data link ------------------------------------------------------------------------------
struct ZDFrameRequest
{
    BYTE channel = 0;
    BYTE port = 0;
    const BYTE* payload = nullptr;
    BYTE length = 0;
    BYTE destination = 15;
    bool numbered = false;
    bool hasPort = false;
};

struct ZDChannelConfig
{
    WORD sendLines = 0;
    WORD receiveLines = 0;
    BYTE config = 0; // bits 2..0 type, bit 3 master
};

void ZD_PutZentaFrameInRxBuffer(ZentaNode& z, WORD line, const BYTE* bytes);
BYTE ZD_DataRx(ZentaNode& z);
void ZD_FieldStep(ZentaNode& z);
void ZD_DataTx(ZentaNode& z);
BYTE ZD_PutTxFrameInBuffer(ZentaNode& z, const ZDFrameRequest& request);
void ZD_TxAck(ZentaNode& z, BYTE channel, BYTE address, BYTE number);
void ZD_RxAck(ZentaNode& z, BYTE channel, const BYTE* line);
BYTE ZD_OpenChannel(ZentaNode& z, const ZDChannelConfig& config, BYTE channel);
BYTE ZD_AdjustChannel(ZentaNode& z, BYTE channel, const ZDChannelConfig& config);
BYTE ZD_CloseChannel(ZentaNode& z, BYTE channel);
void ZD_ResetChannels(ZentaNode& z, int mode);
BYTE ZD_SetMaPoll(ZentaNode& z, BYTE units, BYTE channel, const BYTE* pollLine, BYTE pollId);
void ZD_DiscardArbiterChannelFrames(ZentaNode& z, BYTE address);
bool ZD_RxSyncReady(ZentaNode& z, BYTE channel);
WORD ZD_TxLines(ZentaNode& z);
WORD ZD_RxLines(ZentaNode& z);
WORD ZD_VLineTime(ZentaNode& z, int k);
BYTE ZD_Crc8(const BYTE* bytes, int count);
void ZD_UpdateLines(ZentaNode& z);
// Lays a frame out as it goes on the wire (pure); returns its line count, 0 when it cannot be a
// frame (empty, over 13 lines, over 12 bytes on a multiple-access channel).
int ZD_LayOutFrame(const ZDFrameRequest& request, bool multipleAccess, BYTE sequence,
                   BYTE ownAddress, BYTE* out);

// ---- General layer --------------------------------------------------------------------------
void ZG_SetDebugLevel(ZentaNode& z, BYTE level);
void ZG_SetTraceLevel(ZentaNode& z, BYTE threshold);
void ZG_SetTraceMask(ZentaNode& z, BYTE mask);
// The trace goes to the named file's name in the user's state folder; a name of 40 characters or
// more, or one that is no plain file name, is refused (result 1) and the old one stays.
BYTE ZG_SetLogFile(ZentaNode& z, const char* name);
// Starts the log anew: an existing file is emptied at once; a missing one is made by the first
// line written (ZG_WriteLog), so a run that traces nothing leaves no file.
void ZG_InitLog(ZentaNode& z);
void ZG_OpenLogAppend(ZentaNode& z);
void ZG_CloseLog(ZentaNode& z);
// Writes text to the log, making the file first when it is due; false when no log is open.
bool ZG_WriteLog(ZentaNode& z, const char* text);
// hideFrom: bytes from this index on show as "**" (a secret such as the dome password); -1 none.
void ZG_TraceFrame(ZentaNode& z, BYTE layer, BYTE direction, const BYTE* bytes, int length,
                   unsigned identifier, int hideFrom = -1);
// One trace line without its newline (pure).
std::string ZG_FormatTrace(WORD field, BYTE layer, BYTE direction, const BYTE* bytes, int length,
                           unsigned identifier, int hideFrom = -1);
// A diagnostic of level n: printed when the debug level is at least n.
void ZG_Print(ZentaNode& z, BYTE level, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));
// A message of the interface layer, the timing table or the arbiter's checks ("Zenta message").
void ZG_Message(ZentaNode& z, BYTE level, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));

// ---- Application layer ----------------------------------------------------------------------
BYTE ZA_Init(ZentaNode& z);
void ZA_SetDeviceAddress(ZentaNode& z, BYTE address);
BYTE ZA_GetDeviceAddress(ZentaNode& z);
void ZA_SetVideoSystem(ZentaNode& z, BYTE system);
void ZA_SetVideoSystemInRole(ZentaNode& z, BYTE system);
BYTE ZA_GetVideoSystem(ZentaNode& z);
void ZA_ToggleVideoSystem(ZentaNode& z);
void ZA_SetVideoLines(ZentaNode& z, WORD mask);
WORD ZA_GetVideoLines(ZentaNode& z);
void ZA_SetLineOptions(ZentaNode& z, BYTE optionA, BYTE optionB);
void ZA_WatchWakeup(ZentaNode& z, BYTE address, std::function<void(BYTE, BYTE)> notify);
void ZA_SetDeviceRole(ZentaNode& z, bool on);
WORD ZA_TimeUnits(ZentaNode& z, int n);
void ZA_ResetLink(ZentaNode& z);
BYTE ZA_QueueClientMessage(ZentaNode& z, const BYTE* message, int length);
void ZA_Close(ZentaNode& z);
inline bool ZA_IsPal(const ZentaNode& z) { return (z.app.config & 0x30) == 0x10; }
inline bool ZA_InDeviceRole(const ZentaNode& z) { return (z.app.config & 0x40) != 0; }
inline BYTE ZA_Own(const ZentaNode& z) { return z.app.config & 0x0F; }
// Stores an address 1..14 in the configuration word (the arbiter's link reset uses it).
void ZA_StoreDeviceAddress(ZentaNode& z, BYTE address);

// ---- Transport ------------------------------------------------------------------------------
constexpr BYTE ZT_WIRE = 0xFF; // frame source: the cable, no socket

struct ZTSocketOptions
{
    BYTE socket = 0;
    WORD speed = 0;
    BYTE maxMsgLen = 0;
    WORD timeout = 0;
    BYTE flags = 0; // bit 0 acknowledged mode
};

struct ZTFrame
{
    BYTE destination = 15;
    BYTE connection = 0;
    bool timeSignal = false;
    bool acknowledged = false;
    BYTE source = ZT_WIRE;
    const BYTE* data = nullptr;
    int length = 0;
};

BYTE ZT_RxField(ZentaNode& z);
BYTE ZT_Main(ZentaNode& z);
BYTE ZT_TxField(ZentaNode& z);
BYTE ZT_OpenClient(ZentaNode& z, WORD serverId, BYTE connectionId, BYTE* socket, ZOpenNotify notify);
BYTE ZT_OpenServer(ZentaNode& z, WORD serverId, bool shared, BYTE* socket, ZOpenNotify notify);
BYTE ZT_SetSocketOptions(ZentaNode& z, const ZTSocketOptions& options);
BYTE ZT_CloseSocket(ZentaNode& z, BYTE socket);
BYTE ZT_Send(ZentaNode& z, BYTE socket, const BYTE* data, int length);
BYTE ZT_Receive(ZentaNode& z, BYTE socket, BYTE* buffer, int* length);
BYTE ZT_SendArbiterServer(ZentaNode& z, BYTE socket, const BYTE* data, bool ack, int length);
BYTE ZT_SendArbiterServerTo(ZentaNode& z, BYTE socket, BYTE destination, const BYTE* data,
                            bool ack, int length);
BYTE ZT_ReceiveArbiterServer(ZentaNode& z, BYTE* buffer, int* length, BYTE* source);
BYTE ZT_ReceiveArbiterClient(ZentaNode& z, BYTE* buffer, int* length, BYTE* source, bool skip);
void ZT_Conn_Open_Client(ZentaNode& z, WORD address, BYTE connection, BYTE peer, bool shared);
BYTE ZT_ConfirmServer(ZentaNode& z, WORD address, BYTE connection, BYTE peer, bool shared);
void ZT_RefuseOpen(ZentaNode& z, WORD address, bool serverSide);
void ZT_PeerClosed(ZentaNode& z, WORD address, BYTE connection, bool serverSide);
void ZT_CloseSocketsOfPeer(ZentaNode& z, BYTE peer);
BYTE ZT_PortFree(ZentaNode& z, BYTE connection);
BYTE ZT_HasSharedTo(ZentaNode& z, BYTE peer);
BYTE ZT_ServerRegistered(ZentaNode& z, WORD lowest, WORD highest);
BYTE ZT_ClientConnected(ZentaNode& z, WORD lowest, WORD highest);
bool ZT_CheckRegistration(ZentaNode& z, WORD address, bool registration, bool shared);
bool ZT_CheckConnection(ZentaNode& z, WORD address, BYTE connection, BYTE peer, bool shared);
void ZT_PeerDemand(ZentaNode& z, BYTE peer, WORD* timeout, unsigned* speedSum,
                   BYTE* fastestConnection, BYTE* largestMaxLen);
void ZT_Reset(ZentaNode& z, bool fromInit);
BYTE ZT_DeliverFrame(ZentaNode& z, bool hasPort, int length, const BYTE* payload, BYTE channel);
// The data link closes a channel: a message its transmit buffer still holds and that is not known
// to have arrived goes back to the front of its socket's messages, to go again another way, unless
// the program's takeBack hook keeps it back (then it is told dropped).
void ZT_TakeBackFrame(ZentaNode& z, BYTE channel);
BYTE ZT_SendFrame(ZentaNode& z, const ZTFrame& frame);
BYTE ZT_Demux(ZentaNode& z, const ZTFrame& frame, bool deliver);
void ZT_ResetDlcPeers(ZentaNode& z);

// ---- Arbiter client (what the layers below need of it) ----------------------------------------
BYTE ZAC_RegisterConnect(ZentaNode& z, WORD address);
BYTE ZAC_RegisterServer(ZentaNode& z, WORD address, bool shared);
BYTE ZAC_ConnClose(ZentaNode& z, WORD address, bool serverEnd, bool listening, bool opening,
                   BYTE connection);
void ZAC_Main(ZentaNode& z);
void ZAC_Logoff(ZentaNode& z);
void ZAC_LinkReset(ZentaNode& z, bool atStart);
void ZAC_PeerDemand(ZentaNode& z, BYTE peer);
BYTE ZAC_CloseDlc(ZentaNode& z, BYTE peer, BYTE mode);
void ZAC_DlcTimers(ZentaNode& z);
void ZAC_ReportLines(ZentaNode& z);
void ZAS_Main(ZentaNode& z);
void ZAS_Deactivate(ZentaNode& z);
void ZAS_SetPending(ZentaNode& z, BYTE destination, const BYTE* bytes, int length);
// The connection broker: a connection message (true when it was one), the close step, the
// removal of a logged-off node, the registry reset of the client's logoff, and the informs.
bool ZAS_Broker(ZentaNode& z, const BYTE* message, int length);
void ZAS_CloseStep(ZentaNode& z);
void ZAS_RemoveNode(ZentaNode& z, BYTE node);
void ZAS_ResetRegistry(ZentaNode& z);
void ZAS_Informs(ZentaNode& z);
void ZAS_InformCountdowns(ZentaNode& z);
// The line allocation: the DLC messages (true when it was one), the DLC step, the DLC_INFORM
// step, the line-set check of a common line mask, the re-announcement of a node's one-way DLC
// (false while another change is under way), the removal of a node's demands and the reset.
bool ZAS_DlcHandle(ZentaNode& z, const BYTE* message, int length);
void ZAS_DlcStep(ZentaNode& z);
void ZAS_DlcInform(ZentaNode& z);
bool ZAS_LineSetCheck(ZentaNode& z, WORD common);
bool ZAS_ReannounceOneWay(ZentaNode& z, BYTE node);
void ZAS_RemoveDemands(ZentaNode& z, BYTE node);
void ZAS_ResetLines(ZentaNode& z);
// The common line mask of the logged-on clients 1..14 (0xFFFF when none is).
WORD ZAS_CommonLines(const ZentaNode& z);
