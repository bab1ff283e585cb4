#include "FieldClock.h"

#include "tests/support/WaitFor.h"

#include <algorithm>
#include <chrono>

namespace sim {

FieldClock::FieldClock(bool pal, DWORD start)
    : m_start(start), m_periodMicros(pal ? kPalFieldMicros : kNtscFieldMicros)
{
}

DWORD FieldClock::TickCount() { return DWORD(m_start + m_micros.load() / 1000); }

void FieldClock::advance(unsigned long long micros)
{
    {
        std::lock_guard lock(m_mutex);
        m_micros += micros;
    }
    m_changed.notify_all();
}

void FieldClock::PaceBy(std::function<bool()> ready)
{
    std::lock_guard lock(m_readyMutex);
    m_ready = ready ? std::make_shared<std::function<bool()>>(std::move(ready)) : nullptr;
}

void FieldClock::waitReady()
{
    std::shared_ptr<std::function<bool()>> ready;
    {
        std::lock_guard lock(m_readyMutex);
        ready = m_ready;
    }
    if (ready)
        testsupport::WaitFor(*ready);
}

void FieldClock::Field()
{
    waitReady();
    {
        std::lock_guard lock(m_mutex);
        m_driver = std::this_thread::get_id();
        m_micros += m_periodMicros.load();
        ++m_fields;
    }
    m_changed.notify_all();
    // A brief real moment, so the fields do not take a processor the waiting threads need.
    std::this_thread::sleep_for(std::chrono::microseconds(100));
}

void FieldClock::SleepFor(DWORD ms) { wait(ms, false); }

void FieldClock::WaitNotified(DWORD ms) { wait(ms, true); }

void FieldClock::wait(DWORD ms, bool endOnNotify)
{
    using namespace std::chrono;
    std::unique_lock lock(m_mutex);
    if (m_driver == std::this_thread::get_id() || m_driver == std::thread::id()) {
        // The fields' own thread pauses (the fields go on meanwhile), or no fields run yet.
        lock.unlock();
        waitReady();
        std::this_thread::yield();
        advance((unsigned long long)ms * 1000);
        return;
    }
    const unsigned long long deadline = m_micros + (unsigned long long)ms * 1000;
    const unsigned long long generation = m_generation;
    unsigned long long fieldsSeen = m_fields;
    auto lastField = steady_clock::now();
    while (m_micros < deadline && !(endOnNotify && m_generation != generation)) {
        m_changed.wait_for(lock, milliseconds(10));
        if (m_fields != fieldsSeen) {
            fieldsSeen = m_fields;
            lastField = steady_clock::now();
        } else if (steady_clock::now() - lastField >= milliseconds(kStallRealMs)) {
            // The fields stand still: this wait moves the time on itself.
            m_micros.store(std::max(m_micros.load(), deadline));
            lock.unlock();
            m_changed.notify_all();
            return;
        }
    }
}

void FieldClock::Notify()
{
    {
        std::lock_guard lock(m_mutex);
        ++m_generation;
    }
    m_changed.notify_all();
    platform::NotifyListeners();
}

} // namespace sim
