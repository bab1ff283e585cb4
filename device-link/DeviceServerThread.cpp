#include "DeviceServerThread.h"

#include "MessageQueue.h"

#include "platform/Clock.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

constexpr int kServerGroup = 0x20;
constexpr BYTE kStatusOk = 0x01;
constexpr BYTE kStatusError = 0x6F;
constexpr BYTE kRead = 0x01;
constexpr int kHeader = 3; // register word, type

std::vector<BYTE> wordReply(int reg, BYTE status, int value)
{
    return {BYTE(reg >> 8), BYTE(reg), status, BYTE(value >> 8), BYTE(value)};
}

std::vector<BYTE> errorReply(int reg, int code) { return wordReply(reg, kStatusError, code); }

} // namespace

CDeviceServerThread::CDeviceServerThread(int deviceAddress, CMessageQueue* queue)
    : m_nDeviceAddress(deviceAddress), m_pQueue(queue)
{
}

BOOL CDeviceServerThread::InitInstance() { return TRUE; }

int CDeviceServerThread::Run()
{
    // The idle wait is a real-time wait that every queue change (a clock Notify) ends: a sleep on
    // the injected clock would move a test clock on by itself while nothing happens.
    std::mutex mutex;
    std::condition_variable wake;
    bool signalled = false;
    const int listener = platform::AddNotifyListener([&] {
        {
            std::lock_guard lock(mutex);
            signalled = true;
        }
        wake.notify_all();
    });
    std::vector<BYTE> buffer(kBufferSize);
    while (!m_bStop) {
        if (m_pQueue && m_pQueue->HasEntries(CMessageQueue::KindServerRequest)) {
            int group = 0;
            int length = 0;
            if (m_pQueue->Receive(group, buffer.data(), kBufferSize, length, false, true, 0))
                Dispatch(group, buffer.data(), length);
            continue;
        }
        std::unique_lock lock(mutex);
        wake.wait_for(lock, std::chrono::milliseconds(kPollMs), [&] { return signalled; });
        signalled = false;
    }
    platform::RemoveNotifyListener(listener);
    return ExitInstance();
}

std::vector<BYTE> CDeviceServerThread::Answer(int deviceAddress, const BYTE* request, int length)
{
    // Too short to name a register and a type: nothing to answer.
    if (!request || length < kHeader)
        return {};
    const int reg = (request[0] << 8) | request[1];
    if (request[2] != kRead)
        return errorReply(reg, kErrorNotARead);
    // The argument of the index registers; a read without one cannot be answered.
    const bool hasArgument = length >= kHeader + 2;
    const int argument = hasArgument ? (request[3] << 8) | request[4] : -1;
    switch (reg) {
    case 0x0002:
        return wordReply(reg, kStatusOk, deviceAddress);
    case 0x0003:
        return wordReply(reg, kStatusOk, 0x0100);
    case 0x0004:
        return argument == 0 ? wordReply(reg, kStatusOk, 2) : errorReply(reg, kErrorBadArgument);
    case 0x0005:
        switch (argument) {
        case 0:
            return wordReply(reg, kStatusOk, 0x0100);
        case 1:
            return wordReply(reg, kStatusOk, 0x0110);
        case 2:
            return wordReply(reg, kStatusOk, 0x0140);
        default:
            return errorReply(reg, kErrorBadArgument);
        }
    case 0x0100: // hardware code
        return wordReply(reg, kStatusOk, 0x8001);
    case 0x0110: // firmware version
        return wordReply(reg, kStatusOk, 0x0200);
    case 0x0140: // MAC address
        return {BYTE(reg >> 8), BYTE(reg), kStatusOk, 0, 0, 0, 0, 0, 0};
    default:
        return errorReply(reg, kErrorUnknownRegister);
    }
}

void CDeviceServerThread::Dispatch(int group, const BYTE* request, int length)
{
    if (group != kServerGroup || !m_pQueue)
        return;
    const std::vector<BYTE> reply = Answer(m_nDeviceAddress, request, length);
    if (!reply.empty())
        m_pQueue->Send(kServerGroup, reply.data(), int(reply.size()), true);
}
