// A fake transport for tests: a thread that takes register requests off the queue's request list
// and answers them from a register table, with failure modes a test switches on by name. It
// installs itself as the queue's link probe, so the queue accepts requests while the fake reports
// its link up.
//
// With CFakeDeviceClock the virtual time only moves on while the fake has nothing left to do, so
// a fixed wait of the protocol (the 100 ms after a write) always sees the answer the device gives
// at once, without real waiting and without races.
#pragma once

#include "platform/CString.h"
#include "platform/Clock.h"
#include "platform/Types.h"
#include "tests/support/WaitFor.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

class CMessageQueue;

class CFakeTransport
{
public:
    struct Request
    {
        int group = 0;
        std::vector<BYTE> bytes;
        int Register() const { return bytes.size() >= 2 ? (bytes[0] << 8) | bytes[1] : -1; }
        int Type() const { return bytes.size() >= 3 ? bytes[2] : -1; }
    };

    // Named failure modes.
    enum class Mode {
        Answer,         // answer every read; writes and commands as SetAnswerWrites says
        Silent,         // take requests, never answer
        WrongRegister,  // answer with the register number plus one
        StaleFirst,     // put a reply of another register before each real answer
        LateReplies,    // each answer comes only when the next request is taken
    };

    explicit CFakeTransport(CMessageQueue& queue);
    ~CFakeTransport();
    CFakeTransport(const CFakeTransport&) = delete;
    CFakeTransport& operator=(const CFakeTransport&) = delete;

    void Start();
    void Stop();

    // Register table. A read answers the bytes of (group, register) when set, else the 16-bit value.
    void SetRegister(int group, int reg, int value);
    int GetRegister(int group, int reg) const;
    void SetRegisterBytes(int group, int reg, std::vector<BYTE> data);
    void SetRegisterText(int group, int reg, const CString& text);
    std::vector<BYTE> GetRegisterBytes(int group, int reg) const;
    // Requests of (group, register) get an error reply with this code.
    void SetError(int group, int reg, int code);
    void ClearErrors();

    void SetMode(Mode mode) { m_mode = mode; }
    // Whether writes and commands get an acknowledgement (the register echoed, status 0, value).
    void SetAnswerWrites(bool on) { m_answerWrites = on; }
    // The link flag the queue's refusal rule reads.
    void SetConnected(bool on) { m_connected = on; }
    // While paused the fake takes nothing off the request list.
    void SetPaused(bool on);
    // Peek first, read the request while it stays on the list, then take it, as the video-line
    // transport does; the bytes are checked for damage while held.
    void SetPeekMode(bool on) { m_peekMode = on; }
    int DamagedPeeks() const { return m_damagedPeeks.load(); }

    // Puts a device message on the reply or event list as a transport does.
    void InjectDeviceMessage(int group, const std::vector<BYTE>& bytes);

    std::vector<Request> Requests() const;
    void ClearRequests();

    // True once the fake has taken every queued request and answered it (or is paused/stopped).
    bool IsIdle() const;
    bool WaitIdle(int realTimeoutMs = testsupport::kThreadWaitMs) const;
    // Wakes the fake's loop (the clock calls it when a list changes).
    void Wake();

private:
    void Run();
    void Serve(const BYTE* bytes, int length, int group);
    std::vector<BYTE> Answer(const Request& request);
    void Deliver(int group, const std::vector<BYTE>& reply);

    CMessageQueue& m_queue;
    mutable std::mutex m_tableMutex;
    std::map<std::pair<int, int>, int> m_words;
    std::map<std::pair<int, int>, std::vector<BYTE>> m_bytes;
    std::map<std::pair<int, int>, int> m_errors;
    std::vector<Request> m_requests;
    bool m_haveLate = false;
    Request m_lateFor;
    std::vector<BYTE> m_late;

    std::atomic<Mode> m_mode{Mode::Answer};
    std::atomic<bool> m_answerWrites{true};
    std::atomic<bool> m_connected{true};
    std::atomic<bool> m_paused{false};
    std::atomic<bool> m_peekMode{false};
    std::atomic<bool> m_busy{false};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_damagedPeeks{0};

    mutable std::mutex m_wakeMutex;
    mutable std::condition_variable m_wakeCv;
    bool m_wake = false;
    mutable std::condition_variable m_idleCv;
    std::thread m_thread;
};

// Virtual time that waits for the fake device to settle before it moves on.
class CFakeDeviceClock : public platform::TestClock
{
public:
    explicit CFakeDeviceClock(CFakeTransport* fake = nullptr) : platform::TestClock(1000, 1), m_fake(fake) {}
    void Attach(CFakeTransport* fake) { m_fake = fake; }
    void SleepFor(DWORD ms) override;
    // A poller woken by the device's activity returns without time passing, as it would under
    // the real clock; once the device is idle the wait takes its full step.
    void WaitNotified(DWORD ms) override;
    void Notify() override;

private:
    std::atomic<CFakeTransport*> m_fake;
};
