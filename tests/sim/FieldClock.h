// Virtual time that runs as a video line does: one field period per field the simulated interface
// box runs (20 ms PAL, 16.683 ms NTSC), so that what a test sees in fields and milliseconds is
// what a real link does. The box's status read calls Field() (InterfaceBox::fieldClock); the
// thread that runs the fields (the video-line transport) moves the time on by its own pauses too,
// as the fields go on meanwhile on a real line. Every other thread's sleep or wait only waits for
// that time to come (in real time, as long as the fields take), ending early on Notify() where a
// wait may: a reply wait lasts its length in fields, however fast or slow the machine. After a
// field that changed something (a Notify: a reply arrived, a request was taken), the next field
// first lets the threads that were waiting get back to waiting, as the program reacts within a
// field on a real line.
//
// A field never runs past a wait that has come to its end before that thread has woken: on a
// loaded machine a woken thread can take milliseconds to run, while the fields take microseconds,
// and it would see fields a real line would not have run by then.
//
// When the fields stand still (the transport stopped, or has not run its first field), a waiting
// thread moves the time on itself after kStallRealMs of real time without a field, to the nearest
// end of any wait (never past another thread's), so nothing waits for fields that will never come.
#pragma once

#include "platform/Clock.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace sim {

class FieldClock : public platform::Clock
{
public:
    static constexpr unsigned kPalFieldMicros = 20000;
    static constexpr unsigned kNtscFieldMicros = 16683;  // 1001 / 60000 s
    static constexpr int kStallRealMs = 500;
    // How long (real time) a field waits at most for the threads a change of the last field woke.
    static constexpr int kReactRealMs = 20;

    explicit FieldClock(bool pal = true, DWORD start = 1000);

    void SetPal(bool pal) { m_periodMicros = pal ? kPalFieldMicros : kNtscFieldMicros; }
    unsigned FieldMicros() const { return m_periodMicros.load(); }
    // One field passed; the calling thread runs the fields from now on.
    void Field();
    // A condition the fields wait for (in real time) before each one, and the fields' thread
    // before each of its own pauses: a test holds the time still with it until it has looked.
    // None: the fields run freely.
    void PaceBy(std::function<bool()> ready);
    unsigned long long Fields() const { return m_fields.load(); }

    DWORD TickCount() override;
    void SleepFor(DWORD ms) override;
    void WaitNotified(DWORD ms) override;
    void Notify() override;
    unsigned long long Notifications() override;
    void WaitNotifiedSince(unsigned long long seen, DWORD ms) override;

private:
    void waitReady();
    // Until ms of field time have passed, or (seen given) a Notify() after the generation *seen.
    void wait(DWORD ms, const unsigned long long* seen);
    void advance(unsigned long long micros);

    const DWORD m_start;
    std::atomic<unsigned> m_periodMicros;
    std::atomic<unsigned long long> m_micros{0};
    std::atomic<unsigned long long> m_fields{0};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    unsigned long long m_generation = 0;
    unsigned long long m_generationAtField = 0;
    // Threads waiting for the time now, and at the last field.
    int m_waiting = 0;
    int m_waitingAtField = 0;
    // Where the waits in progress end (field time).
    std::multiset<unsigned long long> m_deadlines;
    // Waits begun so far, and when the last Notify came.
    unsigned long long m_entries = 0;
    unsigned long long m_entriesAtNotify = 0;
    std::thread::id m_driver;
    std::mutex m_readyMutex;
    std::shared_ptr<std::function<bool()>> m_ready;
};

} // namespace sim
