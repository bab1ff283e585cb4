#include "ComPort.h"

#include "VexolFrame.h"

#include "platform/Clock.h"

#include <vector>

CComPort::CComPort() : m_device(platform::CreateSerialDevice()) {}

CComPort::CComPort(std::unique_ptr<platform::SerialDevice> device) : m_device(std::move(device)) {}

CComPort::~CComPort() { Close(); }

bool CComPort::Open(const char* name, int baudRate, bool cts)
{
    Close();
    if (!m_device || !name || !*name)
        return false;
    m_baudRate = baudRate;
    m_cts = cts;
    m_rxHead = m_rxCount = 0;
    return m_device->Open(name, baudRate, cts);
}

void CComPort::Close()
{
    if (m_device && m_device->IsOpen())
        m_device->Close(); // discards unread input; our output was drained frame by frame
    m_rxHead = m_rxCount = 0;
}

bool CComPort::IsOpen() const { return m_device && m_device->IsOpen(); }

CString CComPort::LastError() const { return m_device ? m_device->LastError() : CString("no serial device"); }

bool CComPort::HasInput() { return IsOpen() && (m_rxCount > 0 || m_device->InputWaiting() > 0); }

bool CComPort::WaitInput(DWORD timeoutMs)
{
    if (!IsOpen())
        return false;
    return m_rxCount > 0 || m_device->WaitInput(timeoutMs);
}

void CComPort::Wake()
{
    if (m_device)
        m_device->Wake();
}

bool CComPort::ReadByte(BYTE& byte)
{
    if (m_rxCount == 0) {
        const int n = m_device->Read(m_rx, kInputQueueSize, kReadTotalMultiplierMs + kReadTotalConstantMs);
        if (n <= 0)
            return false;
        m_rxHead = 0;
        m_rxCount = n;
    }
    byte = m_rx[m_rxHead++];
    --m_rxCount;
    return true;
}

void CComPort::Log(const char* text)
{
    if (m_log)
        m_log(text);
}

void CComPort::Read(BYTE* buffer, int& count, int maximum)
{
    count = 0;
    // A hold lasts until its XON is read (or the link's time-out ends it), not merely until the
    // next read: a write into held output would block.
    if (!IsOpen() || !buffer || maximum <= 0)
        return;
    SlipDecoder decoder(maximum);
    for (;;) {
        BYTE byte;
        if (!ReadByte(byte)) {
            // Silence: a partial frame is dropped, except after an escape, where the bytes so far
            // are handed up for the CRC check to reject.
            count = decoder.InEscape() ? decoder.Length() : 0;
            break;
        }
        const SlipDecoder::Event event = decoder.Feed(byte);
        if (event == SlipDecoder::Event::Xon || event == SlipDecoder::Event::Xoff) {
            const bool hold = event == SlipDecoder::Event::Xoff;
            Log(hold ? "XOFF Character Received" : "XON Character Received");
            m_device->SuspendOutput(hold);
            if (m_flow) {
                m_flow->xoffReceived = hold;
                if (hold)
                    m_flow->xoffTime = GetTickCount();
            }
            // Between frames with nothing more waiting, the change of flow is news enough: the
            // caller acts on it at once instead of this read waiting for a frame that may not
            // come until the host answers (the device repeating a reply under a hold waits for
            // its acknowledgement).
            if (decoder.Length() == 0 && !decoder.InEscape() && m_rxCount == 0 && m_device->InputWaiting() == 0)
                return;
        } else if (event == SlipDecoder::Event::Frame) {
            count = decoder.Length();
            break;
        } else if (event == SlipDecoder::Event::Overflow) {
            count = 0;
            return;
        }
    }
    for (int i = 0; i < count; ++i)
        buffer[i] = decoder.Data()[i];
}

bool CComPort::Write(const BYTE* bytes, int length)
{
    if (!IsOpen() || length < 0 || (length > 0 && !bytes))
        return false;
    std::vector<BYTE> wire;
    wire.reserve(std::size_t(length) * 2 + 2);
    SlipEncode(bytes, length, wire);
    const DWORD perByte = DWORD(20000 / (m_baudRate > 0 ? m_baudRate : 9600) + 1);
    const DWORD timeout = DWORD(wire.size()) * perByte + (m_cts ? kWriteConstantCtsMs : kWriteConstantMs);
    // The frame goes to the driver in one write; a short write leaves the frame without its
    // closing END, which the receiver drops. Then wait until it is on the line, so closing the
    // port right after (the retransmission limit) cannot cut it short.
    if (m_device->Write(wire.data(), int(wire.size()), timeout) != int(wire.size()))
        return false;
    m_bytesWritten += static_cast<long long>(wire.size());
    m_device->Drain(timeout);
    return true;
}
