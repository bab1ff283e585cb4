// The base of the device-family adapters: the blocking register reads and writes over the message
// queue with their waits, the matching of a reply to its request, the device's error code
// (LastDeviceError) and the count of consecutive reads without a matching reply
// (ReadFailureCount), both kept in the application object; the boot-loader registers; and the
// virtual operations through which the event dispatch and the firmware upload drive any family.
//
// Every operation blocks its caller's thread for its waits.
//
// The queue's pairing (device-link/ReplyPairing.h) tells which request each reply answers: a read
// or a write asks for its own request's reply and gets it, or learns that it cannot be told. It
// waits for it up to the link's reply limit (kReplyLimitMs) and ends the moment it is known, or
// the link is lost. What a reply carries never makes it a request's own (an earlier read's late
// answer may carry the value a write sends, while the device, changed meanwhile by someone else,
// refuses the write). A plain write whose own reply does not come within the limit, or cannot be
// told, is settled by reading the register back with a read whose own answer can be told: the
// write's own reply, where it comes, decides; else what the device holds. A device answers in
// order, so a write answered late holds its read-back's answer back too: while the link is up, a
// read-back that nothing answers is sent again, kLateReplyReadBacks times at most, and a write is
// so never waited for longer than 2 + kLateReplyReadBacks limits. A read whose reply cannot be
// told is sent again once the device has answered a request that orders everything before it
// (a read that moves the device on, the next tour record, is never sent again).
//
// Requests sent without waiting (commands, data, firmware blocks) have their place in the pairing
// too: the device may answer them, late, or not at all. Before a request whose reply is taken goes
// out while such a request of its register is still out, the line is settled first (SettleSilent):
// a read whose answer orders it. A device whose write replies have carried the value written and
// now carry another has not given that write's success: what it holds decides.
#pragma once

#include "adapters/RegisterMessage.h"
#include "core/Services.h"
#include "device-link/MessageQueue.h"
#include "platform/CString.h"
#include "platform/Types.h"

#include <atomic>
#include <functional>

// How the last request operation of the calling thread ended, so a status line can say which of
// "not sent", "no answer", "garbled" and "refused by the device" it was.
enum class RequestOutcome {
    Ok,
    NotQueued,    // the queue refused the request or the transport did not take it
    NoReply,      // no reply of this request within the reply limit, or the link was lost meanwhile
    Garbled,      // the request's reply was too short for its value
    DeviceError,  // the device answered with an error status; the code is in LastDeviceError
};

// Takes the error replies that answer an earlier request of the adapters it is given: the
// configuration image of the device side, which remembers the writes that had stopped waiting.
class ILateErrorSink
{
public:
    virtual ~ILateErrorSink() = default;
    // Called on the thread of the request that found the reply.
    virtual void OnLateError(int group, int reg, int errorCode) = 0;
};

class CAppAdapter
{
public:
    // The longest a read or a write waits for its own reply: the link's reply limit (600 polls of
    // 10 ms). A slow link (one video line each way, a busy RS-485 bus, a slow device) may take
    // far longer than a tenth of a second to answer; a fast one ends the wait at once.
    static constexpr DWORD kReplyLimitMs = DWORD(CMessageQueue::kReceivePolls) * CMessageQueue::kPollMs;
    // How many times more a write's read-back is sent while the device answers nothing of the
    // register (the link still up). A device works through its requests in order, so a read-back
    // is answered only after the write's own late reply: the read-backs find a write the device
    // answers up to 1 + kLateReplyReadBacks limits after it was sent (even when an earlier
    // request's late reply ended the write's own wait at once). Two cover a reply a couple of
    // limits late, as a device busy with something else gives (one answering 13 s late is found
    // written); a device that never answers still ends in "no answer", after
    // 2 + kLateReplyReadBacks limits (the write's, the first read-back's and these).
    static constexpr int kLateReplyReadBacks = 2;
    // Fixed waits of the protocol.
    static constexpr DWORD kLoaderPollPauseMs = 1000;
    static constexpr int kLoaderReadyPolls = 60;
    static constexpr int kLoaderReadyShortPolls = 10;
    static constexpr int kVerifyPolls = 3;
    static constexpr DWORD kVerifySettleMs = 2000;
    static constexpr DWORD kLoaderLeaveMs = 500;
    static constexpr DWORD kUploadLoadAddress = 4096;
    static constexpr int kDefaultBlockSize = 32;
    static constexpr int kLogEntrySize = 16;

    // Boot-loader registers of group 0x20.
    static constexpr int kRegLoaderErase = 0x180;      // erase (0x81), sector erase (0x80), status (0x82), data
    static constexpr int kRegLoadAddress = 0x181;
    static constexpr int kRegBlockSize = 0x182;
    static constexpr int kRegBlockCount = 0x183;
    static constexpr int kRegLoaderAddress = 0x184;
    static constexpr int kRegBootRequest = 0x185;
    static constexpr int kRegChecksum = 0x186;         // checksum (2), verify (0x81), verify status (0x82)
    static constexpr int kRegCableComp = 0x1A1;
    static constexpr int kRegLogEntry = 0x222;
    static constexpr int kRegTourSlot = 0x185;         // of group 0x60

    // Binds the adapter to the session's message queue; it does not own it.
    explicit CAppAdapter(CMessageQueue* queue);
    virtual ~CAppAdapter();

    CMessageQueue* GetQueue() const { return m_pQueue; }
    // The services the session gave the queue (none without a queue).
    const CServices& Services() const;
    // How the last request operation of the calling thread ended.
    static RequestOutcome LastOutcome();

    // --- Requests that await no reply -------------------------------------------------------
    // They have their place in the pairing all the same, so that an answer the device gives them
    // is never taken by a later request.
    bool SendCommand(int reg, int group, int type);
    // LastDeviceError is left alone.
    bool SendData(int reg, int group, const BYTE* bytes, int count, int type);
    // Data whose answer ReceiveData takes afterwards (a query): a silent request of the register
    // still out is ordered first, as before an awaited request, so the answer can be told.
    bool SendQuery(int reg, int group, const BYTE* bytes, int count, int type);

    // --- Writes: queue, then wait for the reply of this request --------------------------------
    bool WriteRegister(int reg, int group, int value, int type = RequestType::Write);
    bool WriteValue(int reg, int group, int value);
    bool WriteLong(int reg, int group, DWORD value);
    bool WriteRegisterSlow(int reg, int group, int value, int type = RequestType::Write);
    // text: a device text, Windows-1252 bytes up to a zero.
    bool WriteText(int reg, int group, const char* text);
    bool WriteData(int reg, int group, const BYTE* bytes, int count, bool awaitReply, int type = RequestType::Write);
    bool SendCommandWait(int reg, int group, int type);
    bool WriteHexText(int group, int reg, int type, const char* hex, int textLength);

    // --- Exchanges of raw data ----------------------------------------------------------------
    // Queues bytes and waits (up to the reply limit, ending when it comes) for the reply of reg in
    // group; hands over its data bytes (at most outSize). An error reply stores the device error.
    bool ExchangeData(int reg, int group, const BYTE* bytes, int count, BYTE* out, int outSize, int* outLength,
                      int type = RequestType::RawExchange);
    // Waits in the same way for the reply to the data sent last of reg in group (SendData: its
    // place in the pairing is kept for this); copies at most count data bytes.
    bool ReceiveData(int reg, int group, BYTE* buffer, int count);

    // --- Reads: flush stale replies, queue, wait for the reply of this request ----------------
    bool ReadRegister(int reg, int group, int* out, int type = RequestType::Read);
    bool ReadSigned(int reg, int group, int* out, int type = RequestType::Read);
    bool ReadLong(int reg, int group, DWORD* out, int type = RequestType::Read);
    // Device texts are Windows-1252 bytes (platform/DeviceText.h). On success the buffer is
    // cleared and receives at most size - 1 bytes, always terminated; a failed read leaves it as
    // it was.
    bool ReadText(int reg, int group, char* buffer, int size, int type = RequestType::Read);
    bool ReadText(int reg, int group, std::string& out, int type = RequestType::Read);
    // Copies at most size data bytes; count (when given) receives the number copied.
    bool ReadData(int reg, int group, BYTE* buffer, int size, int type = RequestType::Read, int* count = nullptr);
    // The same for a register that moves on with each read (the next tour record): never asked
    // again when its answer cannot be told, which would skip a record.
    bool ReadNextData(int reg, int group, BYTE* buffer, int size, int type = RequestType::Read, int* count = nullptr);
    bool ReadIndexed(int reg, int group, int* out, int argument, int type = RequestType::Read);
    // Register 0x1A1 of group 0x20 with the link's device address; false without counting a
    // failure while the device has no result yet.
    bool ReadCableCompResult(int address, int* out);
    // A log entry: indexed read of register 0x222 of group 0x20, at most size data bytes.
    bool ReadIndexedData(BYTE* buffer, int index, int size = kLogEntrySize);
    // A custom tour slot: indexed read of register 0x185 of group 0x60 that replaces *value.
    bool ReadTourSlot(int* value);

    // --- Boot loader (group 0x20) -----------------------------------------------------------
    bool SetBootRequest(int value);
    bool SetLoaderAddress(int value);
    bool SendEraseCommand();
    bool SetLoadAddress(DWORD address);
    bool SetUploadBlockSize(int size);
    bool SetUploadBlockCount(int count);
    bool SetUploadChecksum(int word);
    bool SendDataBlock(const BYTE* bytes, int count);
    bool SendVerifyCommand();
    bool IsVerifyDone(bool* failed);
    bool WaitVerifyDone();

    // Called (on the thread of the request that found it) with an error reply that answers an
    // earlier request: the write it answers had already given up waiting for it, so the one who
    // wrote can name the device's refusal late. Those the adapter finds go to its sink (nullptr:
    // they are just dropped); the device session gives every adapter it builds its image's memory
    // of writes.
    void SetLateErrorSink(ILateErrorSink* sink) { m_pLateErrorSink.store(sink); }

    // The link's device address (setting "ZTAddress", default 4).
    int DeviceAddress() const;
    // Whether firmware and service-pack files are checked before an upload (setting
    // "CheckFirmware", default 1: checked).
    bool FirmwareChecksEnabled() const;

    // Every reply wait calls the thread's wait hook (platform::WaitHook) after each of its polls:
    // the window that asked for the request keeps painting meanwhile.
    // A pause of this thread (a device that restarts, a loader that settles) that keeps the
    // window of a pending wait painting: the thread's wait hook is called after each slice of the
    // pause. Without a hook, a plain sleep.
    static void PauseKeepingAlive(DWORD ms);

    // --- Operations the families override -----------------------------------------------------
    // An unsolicited message of the connected device, handed over by the session's event dispatch.
    virtual bool OnDeviceMessage(const BYTE* data, int group, int length);
    virtual bool FinishPagedUpload(int checksum);
    virtual bool IsLoaderReady(bool* failed);
    virtual bool IsValidFirmwareFile(const CString& path);
    virtual bool IsFirmwareForDevice(const CString& path);
    virtual bool MatchesFirmwareType(const CString& path);
    virtual bool MatchesFirmwareModel(const CString& path);
    // True means: the file is not older than the device's firmware.
    virtual bool CheckFirmwareVersion(const CString& path);
    // Bytes at the start of the image file that are not sent.
    virtual int GetImageHeaderSize(const CString& path);
    virtual bool EnterBootMode();
    virtual bool PrepareUpload(int blockSize, int blockCount, int component);
    virtual bool SelectComponent(int blockSize, int blockCount, int component);
    virtual bool PreparePagedUpload(int blockSize, int blockCount, int component);
    virtual bool FinishUpload(int checksum);
    virtual bool SendBlock(int index, const BYTE* data, int length);
    virtual int GetBlockSize();
    virtual bool WaitLoaderReady(int component);
    virtual bool WaitLoaderReadyShort(int component);
    virtual bool EraseSector(int sector);
    virtual bool AdjustInternalSetting();
    virtual bool HasFirmwareFiles(const CString& folder);

protected:
    CMessageQueue* m_pQueue;
    std::atomic<ILateErrorSink*> m_pLateErrorSink{nullptr};
    // Clears LastDeviceError, queues and waits for the reply of reg/group: true only when it came
    // with a success status (NoReply, Garbled or DeviceError otherwise). A plain write whose reply
    // cannot be told from an earlier request's, or does not come within the limit (the link still
    // up), is settled by reading the register back: true when
    // the device holds what was sent. For the families' own request shapes (the Tarn text
    // request) as well as the writes below.
    bool WriteAndWait(int reg, int group, const BYTE* request, int length);

private:
    using Ticket = CReplyPairing::Ticket;
    // Queues a built request; false (NotQueued) without a queue or when it refuses.
    bool Queue(int group, const BYTE* request, int length);
    // Queues a built request whose reply is awaited: its ticket, 0 when it was refused. A request
    // the transport did not take in time (taken false) keeps its ticket: it may still go out.
    Ticket QueueAwaited(int group, const BYTE* request, int length, bool* taken = nullptr,
                        CReplyPairing::Sending sending = CReplyPairing::Sending::Awaited);
    // Before a request of reg whose reply will be taken: when a request of the register that the
    // device may leave unanswered is still out, sends a read whose answer orders it first, so the
    // new request's reply can be told from the silent one's.
    void SettleSilent(int reg, int group);
    bool sendKept(int reg, int group, const BYTE* bytes, int count, int type, bool settle);
    // A write's success reply that carries another value than the one written, from a device whose
    // write replies carry the value: not taken as the write's own success.
    bool DoubtedSuccess(const std::vector<BYTE>& reply, int reg, int group, const BYTE* written, int writtenLength);

    // How the wait for a request's own reply ended.
    enum class Await {
        Own,    // its own reply, beyond doubt
        Maybe,  // a reply that may be its own came, but it cannot be told from another request's
        None,   // nothing within the limit (or the link was lost): it may still be answered
        Gone,   // it will never be answered (a later request was answered first, or it never went out)
    };
    // Waits up to the reply limit for the reply of ticket, ending the moment it is known; drops the
    // replies nobody waits for on the way (refusals among them go to the sink). When a reply that
    // may be this one's was paired with an earlier request, and fence allows, asks the device
    // something whose answer orders every request before it: the wait then ends with that answer.
    // got receives what the pairing knows of the ticket. With settledBy, the wait also ends (None)
    // the moment that request's own reply is known beyond doubt.
    Await AwaitOwn(Ticket ticket, int reg, int group, bool fence, CReplyPairing::Reply& got, Ticket settledBy = 0);
    // Queues a read of a register every device answers, whose reply orders the requests of group
    // sent before it; 0 when no such request exists for group or the queue refused it.
    Ticket SendFence(int reg, int group);
    // Drops the replies on the reply list (they answer no waiting request) and takes the pairing's
    // late refusals, handing refusals to the sink.
    void DropUnawaitedReplies();
    // A write whose own reply did not come or cannot be told: reads the register back with a read
    // whose own answer can be told (kLateReplyReadBacks more times while nothing answers). The
    // write's own reply, where it comes (before the read-back's, the device answering in order),
    // decides; else Ok when the device holds what was written, DeviceError when a reply that may
    // be the write's refused it, else NoReply.
    RequestOutcome SettleByReadBack(int reg, int group, Ticket write, const BYTE* written, int writtenLength);
    // A read whose answer is its own: repeated (at most kConfirmingReads times, once when not
    // repeatable) while its reply cannot be told from another request's. Leaves LastDeviceError and ReadFailureCount alone.
    RequestOutcome ReadValue(int reg, int group, const BYTE* request, int length, int valueBytes, BYTE* reply,
                             int& replyLength, bool repeatable);
    static constexpr int kConfirmingReads = 3;
    // The read cycle; on a match copies the reply into reply/replyLength.
    bool ReadCycle(int reg, int group, const BYTE* request, int length, int valueBytes, BYTE* reply,
                   int& replyLength, bool repeatable = true);
    // The read cycle of a plain request, or of one that carries a word argument.
    // repeatable false: a read that moves the device on (ReadNextData). A read that names what it
    // asks for (a log entry by its index) is asked again safely.
    bool ReadPlain(int reg, int group, int type, int valueBytes, BYTE* reply, int& replyLength, bool repeatable = true);
    bool ReadWithArgument(int reg, int group, int type, int argument, int valueBytes, BYTE* reply,
                          int& replyLength, bool repeatable = true);
    bool readData(int reg, int group, BYTE* buffer, int size, int type, int* count, bool repeatable);
    bool WaitLoader(int polls);
    // The hand-over of ExchangeData's own reply.
    bool takeDataReply(Ticket ticket, int reg, int group, BYTE* out, int outSize, int* outLength);
};
