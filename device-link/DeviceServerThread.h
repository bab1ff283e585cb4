// The device server: on the video line the program can itself be asked questions. Requests that
// arrive on the video-line transport's own server socket land on the queue's server-request list;
// this thread answers them as a small device with a fixed identity in register group 0x20 and
// puts the replies on the server-reply list, which the video-line transport sends back.
#pragma once

#include "platform/Thread.h"
#include "platform/Types.h"

#include <atomic>
#include <vector>

class CMessageQueue;

class CDeviceServerThread : public CWinThread
{
public:
    // The server-request list is looked at this often at the latest; an arrival wakes it at once.
    static constexpr DWORD kPollMs = 100;
    // Request buffer of one server request.
    static constexpr int kBufferSize = 4100;

    // Error codes of the fixed identity's error replies.
    static constexpr int kErrorUnknownRegister = 1;
    static constexpr int kErrorNotARead = 3;
    static constexpr int kErrorBadArgument = 16;

    // deviceAddress: the address this node has on the video line (the value of register 0x0002).
    // queue: the message queue of the device side.
    CDeviceServerThread(int deviceAddress, CMessageQueue* queue);

    BOOL InitInstance() override;
    int Run() override;

    // Answers one request by the identity table, queuing the reply on the server-reply list.
    // Requests of other groups, and messages too short to be a request, get no answer.
    void Dispatch(int group, const BYTE* request, int length);
    // The reply to one request of group 0x20 (empty: no answer); pure, for the table's tests.
    static std::vector<BYTE> Answer(int deviceAddress, const BYTE* request, int length);

    std::atomic<bool> m_bStop{false};

private:
    int m_nDeviceAddress;
    CMessageQueue* m_pQueue;
};
