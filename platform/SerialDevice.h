// A serial device (a tty, a USB serial adapter or one side of a pseudo-terminal) in raw 8N1 mode.
// The serial link above it frames and unescapes; this layer only moves bytes, with time-outs.
// The per-system implementation lives in platform/posix/SerialPosix.cpp.
#pragma once

#include "CString.h"
#include "Types.h"

#include <memory>

namespace platform {

class SerialDevice
{
public:
    virtual ~SerialDevice() = default;

    // Opens path for exclusive use: raw mode, 8 data bits, no parity, one stop bit, no software
    // flow control, hardware (CTS) flow control only with ctsFlow, DTR and RTS dropped, pending
    // input and output discarded. False (device closed) when any step fails; LastError() says why.
    virtual bool Open(const char* path, int baudRate, bool ctsFlow) = 0;
    // Discards unread input and lets go of the line. Output is not discarded: every write has been
    // drained, and on a pseudo-terminal discarding it would take bytes the other side has not
    // read yet.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    // Discards unread input and unsent output and resumes output held by SuspendOutput.
    virtual bool Purge() = 0;
    // Bytes the driver holds for reading (0 when closed).
    virtual int InputWaiting() = 0;
    // Waits at most timeoutMs (real time) for input, less when Wake() is called meanwhile (from
    // any thread); true when input is waiting.
    virtual bool WaitInput(DWORD timeoutMs) = 0;
    virtual void Wake() = 0;
    // Reads up to max bytes, waiting at most timeoutMs for the first one. Returns the count,
    // 0 on time-out, -1 on an error (closed, device gone).
    virtual int Read(BYTE* buffer, int max, DWORD timeoutMs) = 0;
    // Writes the bytes, waiting at most timeoutMs in all while the driver cannot take them.
    // Returns the number written (fewer on time-out), -1 on an error.
    virtual int Write(const BYTE* bytes, int length, DWORD timeoutMs) = 0;
    // Waits at most timeoutMs until the driver has sent everything written; false on time-out.
    virtual bool Drain(DWORD timeoutMs) = 0;
    // Holds or resumes our own output, as a received XOFF or XON does.
    virtual void SuspendOutput(bool suspend) = 0;

    // Description of the last failure (empty when none).
    virtual CString LastError() const = 0;
};

// A closed device of this system.
std::unique_ptr<SerialDevice> CreateSerialDevice();

// A pseudo-terminal pair, for a program that plays a serial device: returns the controlling side,
// open and raw, and names in slavePath the side that a program opens as its serial port. The
// slave side stays open as long as the returned device, so the other program can close and reopen
// it. nullptr when the system has no pseudo-terminals to give.
std::unique_ptr<SerialDevice> OpenPseudoTerminal(CString& slavePath);

} // namespace platform
