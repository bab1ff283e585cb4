/*
 * Plays one addressed device on a half-duplex serial bus. A worker thread takes bytes off the
 * line, decodes SLIP frames and answers those that match its address. A request is executed and
 * acknowledged with a short answer, and its reply waits in a queue from which a later poll takes
 * the front message. Named faults bend single steps of this path. Test threads and the worker
 * share registers, queue, faults and records under one mutex that is not recursive, so a callback
 * run under it must not call a method that locks.
 */
#include "SimMultipointDevice.h"

#include "PrivatePort.h"
#include "RequestFaults.h"

#include "platform/Clock.h"

#include <algorithm>
#include <chrono>

namespace sim {

namespace {

struct FaultInfo
{
    const char* name;
    const char* meaning;
};

// HandleFrame, SendData and Answer look these faults up by the same literal strings, so a renamed
// entry would still be accepted by InjectFault and then do nothing. Faults that run out are
// counted down or erased where they take effect; the others last until ClearFaults.
const FaultInfo kFaults[] = {
    {"withhold-replies", "requests get their short answer and are executed, but the reply is never sent"},
    {"silence-after", "after <value> more requests the device answers nothing at all, polls included"},
    {"wrong-address", "the next <value> data frames the device sends carry another bus address"},
    {"corrupt-frames", "the next <value> frames the device sends carry a wrong CRC"},
    {"ignore-polls", "polls get no answer (requests still get theirs)"},
    {"xoff-before-answer", "the next short answer to a request goes out behind an XOFF; the XON follows <value> ms later"},
    {"ignore-request", "the first data frame naming register <value> gets no answer and is not executed"},
    {"delay-replies", "a reply is ready for a poll only <value> ms after its request (a slow device)"},
};

} // namespace

MultipointDevice::MultipointDevice(BYTE address) : m_address(address) {}

MultipointDevice::~MultipointDevice() { Stop(); }

std::vector<std::string> MultipointDevice::FaultNames()
{
    std::vector<std::string> names;
    for (const FaultInfo& f : kFaults)
        names.push_back(f.name);
    for (int i = 0; i < kRequestFaultCount; ++i)
        names.push_back(kRequestFaults[i].name);
    return names;
}

bool MultipointDevice::Start(const std::string& family, std::string* error)
{
    Stop();
    if (!m_registers.LoadFamily(family, error))
        return false;
    // A port of the device's own, not the terminal's reusable number (PrivatePort.h).
    m_line = OpenPrivatePort(m_portName, error);
    if (!m_line)
        return false;
    m_running = true;
    m_thread = std::thread([this] { Run(); });
    return true;
}

void MultipointDevice::Stop()
{
    // Joining comes before m_line is reset because the worker waits on the line outside the lock.
    m_running = false;
    if (m_thread.joinable())
        m_thread.join();
    // The link first: nothing may find the terminal by it once the device is gone.
    RemovePrivatePort(m_portName);
    m_line.reset();
}

// Changes made in one call of fn reach the worker all at once, between two batches of input.
void MultipointDevice::WithRegisters(const std::function<void(RegisterTable&)>& fn)
{
    std::lock_guard lock(m_mutex);
    fn(m_registers);
}

int MultipointDevice::RegisterWord(int group, int reg)
{
    std::lock_guard lock(m_mutex);
    return m_registers.Word(group, reg);
}

// The responder is called later, on the worker thread with the lock held. When it returns true its
// reply stands, even an empty one, and the register table is not asked.
void MultipointDevice::SetResponder(Responder responder)
{
    std::lock_guard lock(m_mutex);
    m_responder = std::move(responder);
}

bool MultipointDevice::InjectFault(const std::string& name, int value)
{
    for (const std::string& known : FaultNames()) {
        if (name == known) {
            std::lock_guard lock(m_mutex);
            m_faults[name] = value;
            if (name == "silence-after")
                m_requestsSeen = 0;
            return true;
        }
    }
    return false;
}

// Silence is lifted along with the faults, but messages already queued and an XON still owed are
// left to go out.
void MultipointDevice::ClearFaults()
{
    std::lock_guard lock(m_mutex);
    m_faults.clear();
    m_silent = false;
}

int MultipointDevice::FaultValue(const std::string& name) const
{
    auto it = m_faults.find(name);
    return it == m_faults.end() ? 0 : it->second;
}

void MultipointDevice::SendEvent(int group, const std::vector<BYTE>& message)
{
    std::lock_guard lock(m_mutex);
    m_kept.push_back(Kept{group, message, GetTickCount()});
}

std::vector<MultipointDevice::FrameRecord> MultipointDevice::Received() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

std::vector<MultipointDevice::FrameRecord> MultipointDevice::Sent() const
{
    std::lock_guard lock(m_mutex);
    return m_sent;
}

std::vector<MultipointDevice::Request> MultipointDevice::Executed() const
{
    std::lock_guard lock(m_mutex);
    return m_executed;
}

int MultipointDevice::ExecutedCount(int group, int reg) const
{
    std::lock_guard lock(m_mutex);
    int n = 0;
    for (const Request& r : m_executed)
        if (r.group == group && r.message.size() >= 2 && ((r.message[0] << 8) | r.message[1]) == reg)
            ++n;
    return n;
}

// Counted from the records, which HandleFrame writes before it looks at any fault, so polls left
// unanswered by silence-after or ignore-polls count as well.
int MultipointDevice::PollsReceived() const
{
    std::lock_guard lock(m_mutex);
    int n = 0;
    for (const FrameRecord& r : m_received)
        if (r.valid && r.frame.shortAnswer && r.frame.hasAddress && MultipointAddressMatches(r.frame.address, m_address))
            ++n;
    return n;
}

void MultipointDevice::ClearRecords()
{
    std::lock_guard lock(m_mutex);
    m_received.clear();
    m_sent.clear();
    m_executed.clear();
}

// pred runs without the lock, so it may call Received, Idle and the other locking methods. It is
// tried before the deadline is checked, so a timeout of 0 still gives one look.
bool MultipointDevice::WaitUntil(const std::function<bool()>& pred, int timeoutMs) const
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (pred())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::unique_lock lock(m_mutex);
        // The wait is bounded because a notification may fall between the failed pred and this
        // line, and because pred may depend on something the worker does not signal.
        m_changed.wait_for(lock, std::chrono::milliseconds(5));
    }
}

void MultipointDevice::Run()
{
    BYTE buffer[256];
    while (m_running) {
        // Real-time wait on the line outside the lock; the bytes are taken off the line under it,
        // so a test never sees them neither waiting on the line nor handled.
        m_line->WaitInput(2);
        {
            std::lock_guard lock(m_mutex);
            const int n = m_line->Read(buffer, int(sizeof buffer), 0);
            if (n > 0 && m_lineRate > 0) {
                // The bus carries one direction at a time: the host's bytes hold it as long as
                // they take at the line's rate, and no answer starts before they are through.
                PaceLine(n);
            }
            for (int i = 0; i < n; ++i)
                if (m_decoder.Feed(buffer[i]) == SlipDecoder::Event::Frame)
                    HandleFrame(m_decoder.Data(), m_decoder.Length());
            if (n > 0)
                m_bytesReceived += n;
            // The signed difference keeps the comparison right when the tick counter wraps: due at
            // 0xFFFFFFF0 and now at 0x10 gives 32, which counts as due.
            if (m_xonPending && LONG(GetTickCount() - m_xonDue) >= 0) {
                const BYTE xon = vexol::kXon;
                m_line->Write(&xon, 1, 1000);
                ++m_bytesSent;
                m_xonPending = false;
            }
        }
        m_changed.notify_all();
    }
}

void MultipointDevice::HandleFrame(const BYTE* bytes, int length)
{
    FrameRecord record;
    record.tick = GetTickCount();
    record.bytes.assign(bytes, bytes + length);
    record.valid = DecodeMultipointFrame(bytes, length, record.frame) == MultipointFrameError::None;
    m_received.push_back(record);
    const MultipointFrame& frame = record.frame;
    // Another device's frame, or a garbled one: the bus stays quiet for it.
    if (!record.valid || !frame.hasAddress || !MultipointAddressMatches(frame.address, m_address) || m_silent)
        return;
    if (frame.shortAnswer) {
        if (FaultValue("ignore-polls"))
            return;
        // Only the front of the queue is looked at, which keeps messages in order: while a delayed
        // reply is at the front, polls get a short answer even if a later message is ready.
        if (!m_kept.empty() && LONG(GetTickCount() - m_kept.front().due) >= 0) {
            // Copied out because pop_front destroys the entry. The message is gone from then on,
            // even if a fault spoils the frame that carries it.
            const Kept out = m_kept.front();
            m_kept.pop_front();
            SendData(out.group, out.message);
        } else {
            SendShortAnswer();
        }
        return;
    }
    // Testing for presence tells a fault set to 0 from one not set, so 0 silences the very next
    // request. With 2, two requests are served and the third, met with m_requestsSeen at 2, is
    // neither answered nor executed; after that the m_silent check above drops polls too.
    if (m_faults.count("silence-after") && m_requestsSeen >= FaultValue("silence-after")) {
        m_silent = true;
        return;
    }
    // Erased on the first match, so a repeat of the request is served normally. The dropped one
    // does not add to m_requestsSeen.
    if (m_faults.count("ignore-request") && frame.payloadLength >= 2 &&
        ((frame.payload[0] << 8) | frame.payload[1]) == FaultValue("ignore-request")) {
        m_faults.erase("ignore-request");
        return;
    }
    ++m_requestsSeen;
    Request request;
    request.group = frame.group;
    request.message.assign(frame.payload, frame.payload + frame.payloadLength);
    DWORD delay = DWORD(FaultValue("delay-replies"));
    request.reply = ExecuteWithRequestFaults(m_faults, m_registers, frame.group, frame.payload, frame.payloadLength, [&] {
        std::vector<BYTE> reply;
        if (!m_responder || !m_responder(frame.group, frame.payload, frame.payloadLength, reply))
            reply = m_registers.Execute(frame.group, frame.payload, frame.payloadLength);
        return reply;
    }, delay);
    m_executed.push_back(request);
    if (const int hold = FaultValue("xoff-before-answer"); hold > 0) {
        m_faults.erase("xoff-before-answer");
        const BYTE xoff = vexol::kXoff;
        m_line->Write(&xoff, 1, 1000);
        ++m_bytesSent;
        m_xonDue = GetTickCount() + DWORD(hold);
        m_xonPending = true;
    }
    SendShortAnswer();
    if (!request.reply.empty() && !FaultValue("withhold-replies"))
        m_kept.push_back(Kept{frame.group, request.reply, GetTickCount() + delay});
}

void MultipointDevice::SendShortAnswer()
{
    BYTE frame[2];
    BuildMultipointPollFrame(BYTE(m_address & 0x7F), frame);
    Answer(std::vector<BYTE>(frame, frame + 2));
}

void MultipointDevice::SendData(int group, const std::vector<BYTE>& message)
{
    BYTE address = m_address;
    if (int& n = m_faults["wrong-address"]; n > 0) {
        address = BYTE(m_address + 1);
        --n;
    }
    BYTE frame[vexol::kMaxFrame];
    const int length = BuildMultipointDataFrame(address, WORD(group), message.data(), int(message.size()), frame);
    if (length > 0)
        Answer(std::vector<BYTE>(frame, frame + length));
}

void MultipointDevice::Answer(const std::vector<BYTE>& frameIn)
{
    std::vector<BYTE> frame = frameIn;
    if (int& n = m_faults["corrupt-frames"]; n > 0) {
        frame.back() ^= 0xFF;
        --n;
    }
    FrameRecord record;
    record.tick = GetTickCount();
    record.bytes = frame;
    record.valid = DecodeMultipointFrame(frame.data(), int(frame.size()), record.frame) == MultipointFrameError::None;
    m_sent.push_back(record);
    std::vector<BYTE> wire;
    SlipEncode(frame.data(), int(frame.size()), wire);
    // The worker sleeps with the lock held until the last byte would be through and then writes
    // the whole frame at once, so other calls that need the lock wait that long too.
    if (m_lineRate > 0)
        std::this_thread::sleep_until(PaceLine(int(wire.size())));
    m_line->Write(wire.data(), int(wire.size()), 1000);
    m_bytesSent += static_cast<long long>(wire.size());
}

long long MultipointDevice::BytesSent() const
{
    std::lock_guard lock(m_mutex);
    return m_bytesSent;
}

// Writes to the line happen under this lock, so none can slip in between fn and the count.
long long MultipointDevice::SentWhile(const std::function<void()>& fn)
{
    std::lock_guard lock(m_mutex);
    fn();
    return m_bytesSent;
}

bool MultipointDevice::Idle() const
{
    std::lock_guard lock(m_mutex);
    return !m_xonPending || LONG(GetTickCount() - m_xonDue) < 0;
}

long long MultipointDevice::BytesReceived() const
{
    std::lock_guard lock(m_mutex);
    return m_bytesReceived;
}

// Ten bit times are taken per byte: 24 bytes at 9600 baud hold the line for 25,000 microseconds.
// Starting at m_lineFree when that lies ahead puts transfers one after another, so an answer
// begins only after the host's bytes have had their time. The rate must be above 0, which both
// callers check first.
std::chrono::steady_clock::time_point MultipointDevice::PaceLine(int bytes)
{
    using namespace std::chrono;
    const auto start = std::max(steady_clock::now(), m_lineFree);
    m_lineFree = start + microseconds(10'000'000LL * bytes / m_lineRate);
    return m_lineFree;
}

void MultipointDevice::SetLineRate(int baud)
{
    std::lock_guard lock(m_mutex);
    m_lineRate = baud > 0 ? baud : 0;
}

} // namespace sim
