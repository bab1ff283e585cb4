/*
 * Plays the device behind the message queue: a thread takes requests off the request list, records
 * them, works out a reply from the register tables and puts it on the reply or event list. One
 * mutex guards the tables and the request log, a second one the wake flag and the waits, while
 * switches such as the mode are atomics that a test may change while the thread runs. The thread
 * runs between Start and Stop, and the destructor stops it before it takes the link probe back.
 * The clock at the end builds on the idle state, so virtual time waits for the device.
 */
#include "FakeTransport.h"

#include "device-link/MessageQueue.h"

#include <chrono>

namespace {

constexpr BYTE kStatusOk = 0x00;
constexpr BYTE kStatusError = 0x6F;

// These types are answered with the register's contents. All other types are handled as writes or
// commands, whose payload is echoed.
bool IsReadType(int type) { return type == 0x01 || type == 0x0B || type == 0x82; }

// The register goes out high byte first, then the status: register 0x1234 with status 0 gives 12
// 34 00.
std::vector<BYTE> Header(int reg, BYTE status) { return {BYTE(reg >> 8), BYTE(reg), status}; }

} // namespace

CFakeTransport::CFakeTransport(CMessageQueue& queue) : m_queue(queue)
{
    m_queue.SetLinkProbe([this] { return m_connected.load(); });
}

CFakeTransport::~CFakeTransport()
{
    Stop();
    // The probe holds a pointer to this object, so the queue must let go of it before the object
    // is gone.
    m_queue.SetLinkProbe(nullptr);
}

void CFakeTransport::Start()
{
    // A second Start must not reach the assignment below, because assigning to a std::thread that
    // is still running ends the program.
    if (m_running)
        return;
    m_stop = false;
    // Set before the thread exists, so that IsIdle looks at the queue from now on and does not
    // report a stopped device.
    m_running = true;
    m_thread = std::thread([this] { Run(); });
}

void CFakeTransport::Stop()
{
    if (!m_running)
        return;
    // The flag comes before the wake-up, so the woken thread sees it. Requests already being
    // worked through are finished first, since the inner loop of Run ends only when the list is
    // empty.
    m_stop = true;
    Wake();
    m_thread.join();
    m_running = false;
    // A stopped device counts as idle, so anyone in WaitIdle has to look again.
    m_idleCv.notify_all();
}

void CFakeTransport::SetRegister(int group, int reg, int value)
{
    std::lock_guard lock(m_tableMutex);
    m_words[{group, reg}] = value & 0xFFFF;
    // Bytes win over the word when a read is answered, so old bytes would hide the new value.
    m_bytes.erase({group, reg});
}

int CFakeTransport::GetRegister(int group, int reg) const
{
    std::lock_guard lock(m_tableMutex);
    auto it = m_words.find({group, reg});
    return it == m_words.end() ? 0 : it->second;
}

void CFakeTransport::SetRegisterBytes(int group, int reg, std::vector<BYTE> data)
{
    std::lock_guard lock(m_tableMutex);
    // The word of the same register stays as it was, so GetRegister does not reflect these bytes.
    m_bytes[{group, reg}] = std::move(data);
}

void CFakeTransport::SetRegisterText(int group, int reg, const CString& text)
{
    SetRegisterBytes(group, reg, text.ToUtf16BE());
}

std::vector<BYTE> CFakeTransport::GetRegisterBytes(int group, int reg) const
{
    std::lock_guard lock(m_tableMutex);
    auto it = m_bytes.find({group, reg});
    return it == m_bytes.end() ? std::vector<BYTE>() : it->second;
}

void CFakeTransport::SetError(int group, int reg, int code)
{
    std::lock_guard lock(m_tableMutex);
    m_errors[{group, reg}] = code;
}

void CFakeTransport::ClearErrors()
{
    std::lock_guard lock(m_tableMutex);
    m_errors.clear();
}

void CFakeTransport::SetPaused(bool on)
{
    // A pause takes effect between rounds: a round in progress still empties the list. IsIdle
    // reports true at once, which is why waiters are notified.
    m_paused = on;
    Wake();
    m_idleCv.notify_all();
}

void CFakeTransport::InjectDeviceMessage(int group, const std::vector<BYTE>& bytes)
{
    Deliver(group, bytes);
}

std::vector<CFakeTransport::Request> CFakeTransport::Requests() const
{
    std::lock_guard lock(m_tableMutex);
    return m_requests;
}

void CFakeTransport::ClearRequests()
{
    std::lock_guard lock(m_tableMutex);
    m_requests.clear();
}

bool CFakeTransport::IsIdle() const
{
    if (!m_running || m_paused)
        return true;
    // Emptiness first: the fake marks itself busy before it takes a request.
    const bool empty = m_queue.IsEmpty(CMessageQueue::KindRequest);
    return empty && !m_busy;
}

bool CFakeTransport::WaitIdle(int realTimeoutMs) const
{
    std::unique_lock lock(m_wakeMutex);
    // Waits in real time and returns false when the time runs out with work left.
    return m_idleCv.wait_for(lock, std::chrono::milliseconds(realTimeoutMs), [this] { return IsIdle(); });
}

void CFakeTransport::Wake()
{
    {
        // Setting the flag under the mutex keeps a wake-up from falling between the thread's check
        // and its wait.
        std::lock_guard lock(m_wakeMutex);
        m_wake = true;
    }
    m_wakeCv.notify_all();
}

void CFakeTransport::Run()
{
    while (!m_stop) {
        {
            std::unique_lock lock(m_wakeMutex);
            // The result is ignored on purpose of the loop: after 2 ms the list is looked at even
            // if nobody called Wake.
            m_wakeCv.wait_for(lock, std::chrono::milliseconds(2), [this] { return m_wake || m_stop; });
            m_wake = false;
        }
        if (m_paused || m_stop)
            continue;
        m_busy = true;
        for (;;) {
            QueueEntry* entry = nullptr;
            if (m_peekMode) {
                // The last argument leaves the entry on the list. Its bytes are copied, compared
                // three times while it is held, and the real Take must then return the same entry.
                if (!m_queue.Take(entry, CMessageQueue::KindRequest, true))
                    break;
                // Read the held request a few times, as a transport framing it would.
                const std::vector<BYTE> first(entry->bytes, entry->bytes + entry->length);
                const int group = entry->group;
                for (int pass = 0; pass < 3; ++pass) {
                    std::this_thread::yield();
                    if (entry->group != group || std::vector<BYTE>(entry->bytes, entry->bytes + entry->length) != first)
                        ++m_damagedPeeks;
                }
                QueueEntry* taken = nullptr;
                if (!m_queue.Take(taken, CMessageQueue::KindRequest) || taken != entry)
                    ++m_damagedPeeks;
                Serve(first.data(), int(first.size()), group);
                CMessageQueue::FreeEntry(taken);
            } else {
                if (!m_queue.Take(entry, CMessageQueue::KindRequest))
                    break;
                Serve(entry->bytes, entry->length, entry->group);
                CMessageQueue::FreeEntry(entry);
            }
        }
        m_busy = false;
        {
            // The empty block matters: a waiter that saw the device busy holds this mutex until it
            // really waits, so the notification below cannot slip past it.
            std::lock_guard lock(m_wakeMutex);
        }
        m_idleCv.notify_all();
    }
}

void CFakeTransport::Serve(const BYTE* bytes, int length, int group)
{
    Request request{group, std::vector<BYTE>(bytes, bytes + length)};
    std::vector<BYTE> reply;
    {
        // Recorded before any reply goes out and in every mode, so a test that holds a reply also
        // finds its request in the log.
        std::lock_guard lock(m_tableMutex);
        m_requests.push_back(request);
    }
    // Runs before the mode is looked at, so a write changes the table even in Silent mode.
    reply = Answer(request);

    switch (m_mode.load()) {
    case Mode::Silent:
        return;
    case Mode::WrongRegister:
        if (reply.size() >= 2) {
            // Both bytes are rewritten because the addition can carry: 0x12FF becomes 0x1300.
            const int wrong = request.Register() + 1;
            reply[0] = BYTE(wrong >> 8);
            reply[1] = BYTE(wrong);
        }
        break;
    case Mode::StaleFirst:
        if (!reply.empty()) {
            // Flipping one bit gives a register that is sure to differ, such as 0x1A34 for 0x1234.
            std::vector<BYTE> stale = Header(request.Register() ^ 0x0800, kStatusError);
            stale.push_back(0x00);
            stale.push_back(0x99);
            Deliver(group, stale);
        }
        break;
    case Mode::LateReplies: {
        std::vector<BYTE> late;
        int lateGroup = 0;
        bool haveLate = false;
        {
            // Swaps the new reply for the held one. The first request gets nothing, the second
            // gets the first one's reply under the first one's group, and an empty reply leaves
            // nothing held for the next turn.
            std::lock_guard lock(m_tableMutex);
            haveLate = m_haveLate;
            late = m_late;
            lateGroup = m_lateFor.group;
            m_haveLate = !reply.empty();
            m_late = reply;
            m_lateFor = request;
        }
        if (haveLate)
            Deliver(lateGroup, late);
        return;
    }
    case Mode::Answer:
        break;
    }
    if (!reply.empty())
        Deliver(group, reply);
}

std::vector<BYTE> CFakeTransport::Answer(const Request& request)
{
    const int reg = request.Register();
    const int type = request.Type();
    // Fewer than three bytes get no reply. This also guarantees that the payload, which starts at
    // byte 3, can be cut out below.
    if (reg < 0 || type < 0)
        return {};
    std::lock_guard lock(m_tableMutex);
    const auto key = std::make_pair(request.group, reg);
    // An error entry comes first, so a write to such a register is answered with the error and
    // stores nothing.
    if (auto err = m_errors.find(key); err != m_errors.end()) {
        std::vector<BYTE> reply = Header(reg, kStatusError);
        reply.push_back(BYTE(err->second >> 8));
        reply.push_back(BYTE(err->second));
        return reply;
    }
    std::vector<BYTE> reply = Header(reg, kStatusOk);
    if (IsReadType(type)) {
        if (auto b = m_bytes.find(key); b != m_bytes.end()) {
            reply.insert(reply.end(), b->second.begin(), b->second.end());
        } else {
            const int value = m_words.count(key) ? m_words[key] : 0;
            reply.push_back(BYTE(value >> 8));
            reply.push_back(BYTE(value));
        }
        return reply;
    }
    const std::vector<BYTE> payload(request.bytes.begin() + 3, request.bytes.end());
    // Type 0x02 alone stores its payload. Two bytes become a word, 12 34 giving 0x1234, and any
    // other length is kept as bytes.
    if (type == 0x02) {
        if (payload.size() == 2) {
            m_words[key] = (payload[0] << 8) | payload[1];
            m_bytes.erase(key);
        } else {
            m_bytes[key] = payload;
        }
    }
    // Comes after the store: with acknowledgements off, a write still takes effect.
    if (!m_answerWrites)
        return {};
    reply.insert(reply.end(), payload.begin(), payload.end());
    return reply;
}

void CFakeTransport::Deliver(int group, const std::vector<BYTE>& reply)
{
    const int kind = CMessageQueue::IsEventMessage(reply.data(), int(reply.size())) ? CMessageQueue::KindEvent
                                                                                     : CMessageQueue::KindReply;
    m_queue.AppendMessage(kind, group, reply.data(), int(reply.size()));
}

void CFakeDeviceClock::SleepFor(DWORD ms)
{
    if (CFakeTransport* fake = m_fake.load())
        fake->WaitIdle();
    platform::TestClock::SleepFor(ms);
}

void CFakeDeviceClock::WaitNotified(DWORD ms)
{
    // While the device works, the wait costs real time and no virtual time, so the caller can
    // check its lists again first.
    if (CFakeTransport* fake = m_fake.load(); fake && !fake->IsIdle()) {
        fake->WaitIdle();
        return;
    }
    platform::TestClock::SleepFor(ms);
}

void CFakeDeviceClock::Notify()
{
    // Waking the fake here lets it take a new request at once instead of at its next 2 ms look.
    platform::TestClock::Notify();
    if (CFakeTransport* fake = m_fake.load())
        fake->Wake();
}
