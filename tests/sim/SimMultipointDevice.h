// A simulated device on an RS-485 multipoint bus, behind a pseudo-terminal pair: the program under
// test opens PortName() as its serial port. The device listens to frames of its own bus address
// only and speaks only when addressed: a data frame (a register request) gets a short answer at
// once and the reply is kept until the next poll; a poll gets the oldest kept message (a reply or
// an event) as a data frame, else a short answer. Register requests are answered from a
// RegisterTable (and a Responder before it), as in VexolDevice.
//
// Faults are switched on by name (InjectFault, see kFaults in SimMultipointDevice.cpp). Times are
// read from the program's clock; the device waits on the line in real time.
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
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sim {

class MultipointDevice
{
public:
    // A frame as the device saw or sent it (unescaped, CRC included).
    struct FrameRecord
    {
        DWORD tick = 0;
        std::vector<BYTE> bytes;
        bool valid = false;
        MultipointFrame frame;
    };
    struct Request
    {
        int group = 0;
        std::vector<BYTE> message;
        std::vector<BYTE> reply;
    };
    using Responder = std::function<bool(int group, const BYTE* message, int length, std::vector<BYTE>& reply)>;

    explicit MultipointDevice(BYTE address);
    ~MultipointDevice();
    MultipointDevice(const MultipointDevice&) = delete;
    MultipointDevice& operator=(const MultipointDevice&) = delete;

    bool Start(const std::string& family, std::string* error = nullptr);
    void Stop();
    CString PortName() const { return m_portName; }
    BYTE Address() const { return m_address; }

    void WithRegisters(const std::function<void(RegisterTable&)>& fn);
    int RegisterWord(int group, int reg);
    void SetResponder(Responder responder);

    bool InjectFault(const std::string& name, int value = 1);
    void ClearFaults();
    static std::vector<std::string> FaultNames();

    // Paces the line like an RS-485 bus at baud (half duplex: the host's bytes and the device's
    // share it); 0: unpaced.
    void SetLineRate(int baud);

    // Keeps an unsolicited message (type byte 0x70..0x7F) for the next poll.
    void SendEvent(int group, const std::vector<BYTE>& message);

    std::vector<FrameRecord> Received() const;
    std::vector<FrameRecord> Sent() const;
    std::vector<Request> Executed() const;
    int ExecutedCount(int group, int reg) const;
    // Bytes on the line in each direction since the start: those from the host counted once they
    // are handled (answered, where the device answers), those to the host (XOFF and XON included)
    // once written.
    long long BytesSent() const;
    long long BytesReceived() const;
    // Runs fn while the device writes nothing to the line, and gives the bytes it had sent by
    // then (what a host opening the line inside fn finds, or loses to the opening's purge).
    long long SentWhile(const std::function<void()>& fn);
    // Nothing the device would do now without the program's clock moving on: no XON it owes is
    // due (it goes out on the device's next look at the line).
    bool Idle() const;
    // Poll frames (2 bytes) of our address received so far.
    int PollsReceived() const;
    void ClearRecords();

    // Real-time wait (at most timeoutMs) until pred holds.
    bool WaitUntil(const std::function<bool()>& pred, int timeoutMs = testsupport::kThreadWaitMs) const;

private:
    void Run();
    void HandleFrame(const BYTE* bytes, int length);
    void Answer(const std::vector<BYTE>& frame);
    // Holds the line for bytes from now (or from when it is free); returns when they are through.
    std::chrono::steady_clock::time_point PaceLine(int bytes);
    void SendShortAnswer();
    void SendData(int group, const std::vector<BYTE>& message);
    int FaultValue(const std::string& name) const;

    const BYTE m_address;
    std::unique_ptr<platform::SerialDevice> m_line;
    CString m_portName;
    std::thread m_thread;
    std::atomic<bool> m_running{false};

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    RegisterTable m_registers;
    Responder m_responder;
    SlipDecoder m_decoder;
    bool m_xonPending = false;
    DWORD m_xonDue = 0;
    std::map<std::string, int> m_faults;
    int m_requestsSeen = 0;
    bool m_silent = false;
    int m_lineRate = 0;
    std::chrono::steady_clock::time_point m_lineFree{};
    struct Kept
    {
        int group = 0;
        std::vector<BYTE> message;
        DWORD due = 0;  // the first tick a poll may take it
    };
    std::deque<Kept> m_kept;
    long long m_bytesSent = 0;
    long long m_bytesReceived = 0;

    std::vector<FrameRecord> m_received;
    std::vector<FrameRecord> m_sent;
    std::vector<Request> m_executed;
};

} // namespace sim
