// The packet log: every register message a transport sends or receives, decoded into eight text
// lines for the packet-log window. Each connection has one (CConnection::PacketLog); the transports
// it starts trace into it, and the lines go to the sink the application installs there while its
// logging thread runs (none: tracing does nothing).
#pragma once

#include "platform/CString.h"
#include "platform/Types.h"

#include <atomic>
#include <mutex>
#include <vector>

struct QueueEntry;

constexpr int kTraceReceived = 0;
constexpr int kTraceSent = 1;

// What the packet log needs of the logging thread above the device link.
class CPacketLogSink
{
public:
    virtual ~CPacketLogSink() = default;
    // Whether the data blocks of a firmware upload are traced too (profile "LoggingData").
    virtual bool TracesFirmwareBlocks() const = 0;
    // Takes a heap text line (ownership passes on true); false when it could not be posted.
    virtual bool PostLine(CString* line, int direction) = 0;
};

// The eight lines of one message, each ending in "\r\n" (the raw-data line holds two line ends).
// Bytes of a secret register (the dome password) show as "**".
std::vector<CString> FormatPacket(int packetNumber, DWORD tick, int group, const BYTE* bytes, int length, int direction);

// The packet log of one connection: its sink and its packet numbers. Any thread.
class CPacketLog
{
public:
    // Installs or (null) removes the sink; returns once no trace is using the previous one.
    void SetSink(CPacketLogSink* sink);
    // Traces one message when a sink is installed; the packet number counts every message this
    // log traced, both directions, from 1.
    void Trace(const QueueEntry& entry, int direction);
    void Trace(int group, const BYTE* bytes, int length, int direction);

private:
    std::mutex m_mutex;
    CPacketLogSink* m_pSink = nullptr;
    std::atomic<int> m_nextPacket{1};
};
