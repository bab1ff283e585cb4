// A simulated device on the Vexol serial link, behind a pseudo-terminal pair: the program under
// test opens PortName() as its serial port. The device side of the link follows the host's rules
// from the other end: it acknowledges every numbered frame at once (in its reply when the reply is
// ready, else in an acknowledgement-only frame), acknowledges a duplicate again without executing
// it twice, numbers its own frames 1, 2, 3, 1 ... and repeats them every 250 ms until they are
// acknowledged (at most 10 times). Register requests are answered from a RegisterTable.
//
// Faults are switched on by name (InjectFault): see kFaults in SimVexolDevice.cpp. Time is read
// from the program's clock (platform::GetTickCount), so a test with a TestClock drives the
// device's timers too; the device waits on the line in real time and never sleeps on the clock.
#pragma once

#include "SimRegisterTable.h"

#include "tests/support/WaitFor.h"

#include "device-link/VexolFrame.h"
#include "platform/CString.h"
#include "platform/SerialDevice.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sim {

class VexolDevice
{
public:
    static constexpr DWORD kRetransmitMs = 250;
    static constexpr int kMaxRetransmissions = 10;

    // A frame as the device saw or sent it.
    struct FrameRecord
    {
        DWORD tick = 0;
        std::vector<BYTE> bytes; // unescaped, CRC included
        bool valid = false;      // decoded without error
        VexolFrame frame;
    };
    // A request the device executed, with the reply it gave.
    struct Request
    {
        int group = 0;
        std::vector<BYTE> message;
        std::vector<BYTE> reply;
    };

    VexolDevice();
    ~VexolDevice();
    VexolDevice(const VexolDevice&) = delete;
    VexolDevice& operator=(const VexolDevice&) = delete;

    // Loads the family's register table, opens the pseudo-terminal and starts answering.
    bool Start(const std::string& family, std::string* error = nullptr);
    void Stop();
    // The name the program opens as its serial port.
    CString PortName() const { return m_portName; }

    // The register table, under the device's lock.
    void WithRegisters(const std::function<void(RegisterTable&)>& fn);
    int RegisterWord(int group, int reg);

    // Faults by name; value is the fault's parameter (a count or milliseconds). False for a name
    // the device does not know.
    bool InjectFault(const std::string& name, int value = 1);
    void ClearFaults();
    static std::vector<std::string> FaultNames();

    // Answers requests before the register table (for example the identification registers of a
    // family, tests/sim/IdentityRegisters.h); false leaves the request to the table. Runs on the
    // device's thread under its lock.
    using Responder = std::function<bool(int group, const BYTE* message, int length, std::vector<BYTE>& reply)>;
    void SetResponder(Responder responder);

    // For the responder only (it runs under the device's lock): once the reply in hand has gone
    // out and been acknowledged, the device restarts as a device that reboots does: silent (no
    // acknowledgement, no answer) for silentMs of the program's clock, then answering again with
    // a fresh link (sequence numbers from the start).
    void RestartAfterReply(DWORD silentMs);
    // For the responder only: the line goes dead with the request in hand, as a pulled cable: that
    // request is neither acknowledged nor answered, and nothing after it is, until RestoreLine.
    void CutLine();
    // The cable is back: the device takes frames again where the cut left its link.
    void RestoreLine();
    // The line is cut (CutLine), and when the last frame of the host reached the device's end of
    // it, on the program's clock (0: none yet).
    bool LineCut() const;
    DWORD LastFrameTick() const;
    // Restarts begun so far, and whether one is going on now.
    int Restarts() const;
    bool Restarting() const;

    // Sends an unsolicited message (an event: type byte 0x70..0x7F) in a numbered frame.
    void SendEvent(int group, const std::vector<BYTE>& message);
    // Writes bytes to the line as they are (flow-control characters, garbage).
    void SendRaw(const std::vector<BYTE>& bytes);

    // Paces the pseudo-terminal as a serial line at this rate (10 bit times a byte) would go; 0,
    // the default, lets it run as fast as it can. Each direction has its own line: a frame reaches
    // the host when its last byte would have, bytes from the host are handled when they would
    // have arrived.
    void SetLineRate(int baud);
    // Bytes on the line in each direction since the start (framing, escapes and flow control
    // included).
    long long BytesSent() const;
    long long BytesReceived() const;
    // Runs fn while the device writes nothing to the line, and gives the bytes it had sent by
    // then (what a host opening the line inside fn finds, or loses to the opening's purge).
    long long SentWhile(const std::function<void()>& fn);

    // What the device has seen and done so far.
    std::vector<FrameRecord> Received() const;
    std::vector<FrameRecord> Sent() const;
    std::vector<BYTE> RawReceived() const;
    std::vector<Request> Executed() const;
    // Executed requests of one register of a group.
    int ExecutedCount(int group, int reg) const;
    // Numbered data frames received (first sends and repetitions alike).
    int DataFramesReceived() const;
    // Every frame the device sent has been acknowledged and none waits to go out.
    bool AllAcknowledged() const;
    // Nothing the device could do now without the program's clock moving on: every byte from the
    // host is read and handled, no reply is due, and its last frame has been acknowledged (unless
    // it went out corrupted: the host dropped it and only the repetition timer brings it again).
    bool Idle() const;
    // The last numbered frame of the host was accepted and acknowledged, so the host may send its
    // next request at once (false while the device is silent or withholds acknowledgements).
    bool AcceptedLastFrame() const;
    void ClearRecords();

    // Waits (real time, at most timeoutMs) until pred holds; true when it held. pred may call the
    // device's accessors; it is checked again whenever the device has handled the line.
    bool WaitUntil(const std::function<bool()>& pred, int timeoutMs = testsupport::kThreadWaitMs) const;

private:
    struct Outgoing
    {
        int group = 0;
        std::vector<BYTE> message;
        bool numbered = true;
        DWORD due = 0;
    };

    void Run();
    void HandleBytes(const BYTE* bytes, int count);
    void HandleFrame(const BYTE* bytes, int length);
    void Execute(int group, const BYTE* message, int length, bool numbered);
    void TxStep();
    void WriteFrame(const BYTE* frame, int length);
    // Every write of the device goes through here (under the lock).
    void WriteLine(const BYTE* bytes, int length);
    // When the paced line, free at lineFree, has carried count more bytes.
    std::chrono::steady_clock::time_point Paced(std::chrono::steady_clock::time_point& lineFree, int count) const;
    void WriteDataFrame(const Outgoing& out, BYTE seq);
    int FaultValue(const std::string& name) const;

    std::unique_ptr<platform::SerialDevice> m_line;
    CString m_portName;
    std::thread m_thread;
    std::atomic<bool> m_running{false};

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    RegisterTable m_registers;
    Responder m_responder;
    SlipDecoder m_decoder;
    std::map<std::string, int> m_faults;
    bool m_silent = false;
    bool m_lineCut = false;       // asked for by the responder, takes effect after its request
    int m_requestsSeen = 0;
    long m_restartAfterMs = -1;   // a restart asked for by the responder, not yet begun
    bool m_restarting = false;
    DWORD m_restartEnd = 0;
    int m_restarts = 0;

    BYTE m_rxLast = 0;         // last accepted host sequence number, 0 = none yet
    bool m_ackOwed = false;
    BYTE m_txSeq = 0;          // last sequence number used for our own frames
    bool m_hasOutstanding = false;
    Outgoing m_outstanding;
    BYTE m_outstandingSeq = 0;
    DWORD m_outstandingSent = 0;
    int m_outstandingRetries = 0;
    bool m_outstandingCorrupt = false;
    bool m_outstandingLost = false; // sent before the host last opened the line
    bool m_acceptedLast = true;
    std::deque<Outgoing> m_outgoing;
    bool m_xonPending = false;
    DWORD m_xonDue = 0;

    std::vector<FrameRecord> m_received;
    std::vector<FrameRecord> m_sent;
    std::vector<BYTE> m_rawReceived;
    std::vector<Request> m_executed;

    std::atomic<int> m_lineRate{0};
    std::chrono::steady_clock::time_point m_rxLineFree;
    std::chrono::steady_clock::time_point m_txLineFree;
    std::chrono::steady_clock::time_point m_rxReadyAt; // the last bytes read are all in
    long long m_bytesSent = 0;
    long long m_bytesReceived = 0;
};

} // namespace sim
