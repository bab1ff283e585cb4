// A stand-in transport for adapter tests: a thread that takes the queue's requests, hands them
// to a simulated device and puts its replies on the reply list, recording the wire traffic.
#pragma once

#include "device-link/MessageQueue.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

struct WireMessage
{
    int group;
    std::vector<BYTE> bytes;
};

class CQueuePump
{
public:
    using Device = std::function<bool(int group, const BYTE* bytes, int length, std::vector<BYTE>& reply)>;

    CQueuePump(CMessageQueue& queue, Device device);
    ~CQueuePump();

    std::vector<WireMessage> Sent() const;
    void ClearSent();
    // Between taking a request and putting its reply on the list: a virtual clock waits for this to
    // end before it moves on, so a loaded machine cannot make a reply late.
    bool Busy() const { return m_busy; }

private:
    void run();

    CMessageQueue& m_queue;
    Device m_device;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_busy{false};
    mutable std::mutex m_mutex;
    std::vector<WireMessage> m_sent;
    std::thread m_thread;
};
