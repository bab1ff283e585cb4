// The serial port of the Vexol link: opens and configures the line, reads one SLIP frame at a time
// while it acts on in-band XON/XOFF, writes one frame with framing and escapes. Used only by the
// active serial transport thread.
#pragma once

#include "platform/CString.h"
#include "platform/SerialDevice.h"
#include "platform/Types.h"

#include <atomic>
#include <functional>
#include <memory>

// Flow-control state that belongs to the link; the port sets it while it reads.
struct ComPortFlow
{
    bool xoffReceived = false;
    DWORD xoffTime = 0;
};

class CComPort
{
public:
    // Time-outs of the line: a one-byte read waits the interval plus the constant; a write waits
    // per byte (20000 / baud + 1 ms) plus a constant that is longer with hardware flow control.
    static constexpr DWORD kReadTotalMultiplierMs = 1000;
    static constexpr DWORD kReadTotalConstantMs = 1000;
    static constexpr DWORD kWriteConstantMs = 4000;
    static constexpr DWORD kWriteConstantCtsMs = 8000;
    static constexpr int kInputQueueSize = 256;

    CComPort();
    explicit CComPort(std::unique_ptr<platform::SerialDevice> device);
    ~CComPort();
    CComPort(const CComPort&) = delete;
    CComPort& operator=(const CComPort&) = delete;

    // The link's flow state and its log; both may be left unset.
    void SetFlowState(ComPortFlow* flow) { m_flow = flow; }
    void SetLogger(std::function<void(const char*)> log) { m_log = std::move(log); }

    bool Open(const char* name, int baudRate, bool cts);
    void Close();
    bool IsOpen() const;
    // Reads one frame's unescaped bytes; count is 0 when no complete frame was read (time-out,
    // a frame longer than maximum, or a closed port).
    void Read(BYTE* buffer, int& count, int maximum);
    // Writes one frame: END, the escaped bytes, END.
    bool Write(const BYTE* bytes, int length);
    // Bytes are waiting to be read.
    bool HasInput();
    // Waits at most timeoutMs (real time) for input, less when Wake() is called; the transport's
    // idle wait.
    bool WaitInput(DWORD timeoutMs);
    // Ends a WaitInput early; callable from any thread.
    void Wake();
    // Why the last Open failed.
    CString LastError() const;

    // Bytes this port has handed to the line since it was built (framing included); readable from
    // any thread.
    long long BytesWritten() const { return m_bytesWritten.load(); }

private:
    // Next byte of the line, waiting at most the one-byte read time-out.
    bool ReadByte(BYTE& byte);
    void Log(const char* text);

    std::unique_ptr<platform::SerialDevice> m_device;
    ComPortFlow* m_flow = nullptr;
    std::function<void(const char*)> m_log;
    int m_baudRate = 0;
    bool m_cts = false;
    BYTE m_rx[kInputQueueSize] = {};
    int m_rxHead = 0;
    int m_rxCount = 0;
    std::atomic<long long> m_bytesWritten{0};
};
