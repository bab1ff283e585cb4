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
        std::unique_lock lock(m_mutex);
        m_driver = std::this_thread::get_id();
        if (m_generation != m_generationAtField) {
            // The last field changed something a waiting thread looks at (a reply came, a request
            // was taken): on a real line that thread answers long before the next field, so the
            // next one waits until every thread that waited then waits again (a little real time
            // at most, for a thread that went on to do something else).
            m_changed.wait_for(lock, std::chrono::milliseconds(kReactRealMs),
                               [&] { return m_entries > m_entriesAtNotify && m_waiting >= m_waitingAtField; });
        }
        // A wait the last field ended has its thread leave it before time goes on (bounded, as
        // the stall is: a thread that cannot run at all must not stop the fields).
        m_changed.wait_for(lock, std::chrono::milliseconds(kStallRealMs),
                           [&] { return m_deadlines.empty() || *m_deadlines.begin() > m_micros; });
        m_generationAtField = m_generation;
        m_waitingAtField = m_waiting;
        m_micros += m_periodMicros.load();
        ++m_fields;
    }
    m_changed.notify_all();
    // A brief real moment, so the fields do not take a processor the waiting threads need.
    std::this_thread::sleep_for(std::chrono::microseconds(100));
}

void FieldClock::SleepFor(DWORD ms) { wait(ms, nullptr); }

void FieldClock::WaitNotified(DWORD ms) { WaitNotifiedSince(Notifications(), ms); }

unsigned long long FieldClock::Notifications()
{
    std::lock_guard lock(m_mutex);
    return m_generation;
}

void FieldClock::WaitNotifiedSince(unsigned long long seen, DWORD ms) { wait(ms, &seen); }

void FieldClock::wait(DWORD ms, const unsigned long long* seen)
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
    unsigned long long fieldsSeen = m_fields;
    ++m_waiting;
    ++m_entries;
    m_changed.notify_all();
    const auto own = m_deadlines.insert(deadline);
    struct Leave
    {
        FieldClock& clock;
        std::multiset<unsigned long long>::iterator own;
        ~Leave()
        {
            --clock.m_waiting;
            clock.m_deadlines.erase(own);
            clock.m_changed.notify_all();
        }
    } leave{*this, own};
    auto lastField = steady_clock::now();
    while (m_micros < deadline && !(seen && m_generation != *seen)) {
        m_changed.wait_for(lock, milliseconds(10));
        if (m_fields != fieldsSeen) {
            fieldsSeen = m_fields;
            lastField = steady_clock::now();
        } else if (steady_clock::now() - lastField >= milliseconds(kStallRealMs)) {
            // The fields stand still: this wait moves the time on itself, as far as the nearest
            // end of a wait (its own at the latest), so no other wait ends late.
            m_micros.store(std::max(m_micros.load(), *m_deadlines.begin()));
            m_changed.notify_all();
        }
    }
}

void FieldClock::Notify()
{
    {
        std::lock_guard lock(m_mutex);
        ++m_generation;
        m_entriesAtNotify = m_entries;
    }
    m_changed.notify_all();
    platform::NotifyListeners();
}

} // namespace sim
