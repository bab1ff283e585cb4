/*
 * Plays the device end of a serial link, so a program can be tested without hardware. One
 * background thread loops in Run: bytes read from the line go through the SLIP decoder to
 * HandleFrame, which sorts out acknowledgements and sequence numbers, and Execute queues the reply
 * in m_outgoing. TxStep, run on each pass, sends from that queue and drives the timers for
 * repetition, XON and restart. The test's threads share this state under m_mutex, which is not
 * recursive; private helpers such as Execute, TxStep and WriteLine expect the caller to hold it.
 */
#include "SimVexolDevice.h"

#include "PrivatePort.h"
#include "RequestFaults.h"

#include "platform/Clock.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace sim {

namespace {

struct FaultInfo
{
    const char* name;
    const char* meaning;
};

// The faults a test can switch on by name.
const FaultInfo kFaults[] = {
    {"withhold-acks", "acknowledge nothing: no acknowledgement frames, none carried in replies"},
    {"corrupt-frames", "the next <value> frames the device sends carry a wrong CRC"},
    {"silence-after", "after <value> more requests the device answers nothing at all"},
    {"delay-replies", "replies go out <value> ms after the request (acknowledged at once)"},
    {"xoff-in-frame", "the next <value> frames carry an XOFF and an XON in their middle"},
    {"xoff-before-reply", "the next numbered reply goes out behind an XOFF (and is repeated while the host, held, "
                          "cannot acknowledge it); the XON follows <value> ms later"},
};

// Compares by signed difference, so the tick counter may wrap between the two: now = 5 and when =
// 0xFFFFFFFB differ by 10, which is due. It holds while the times are less than 2^31 ms apart.
bool due(DWORD now, DWORD when) { return LONG(now - when) >= 0; }

} // namespace

VexolDevice::VexolDevice() = default;

// Destroying a std::thread that is still joinable would terminate the program, so the thread is
// joined here first.
VexolDevice::~VexolDevice() { Stop(); }

// Joins the device's own faults with the shared request faults; InjectFault accepts exactly the
// names in this list.
std::vector<std::string> VexolDevice::FaultNames()
{
    std::vector<std::string> names;
    for (const FaultInfo& f : kFaults)
        names.push_back(f.name);
    for (int i = 0; i < kRequestFaultCount; ++i)
        names.push_back(kRequestFaults[i].name);
    return names;
}

bool VexolDevice::Start(const std::string& family, std::string* error)
{
    Stop();
    if (!m_registers.LoadFamily(family, error))
        return false;
    // A port of the device's own, not the terminal's reusable number (PrivatePort.h).
    m_line = OpenPrivatePort(m_portName, error);
    if (!m_line)
        return false;
    // Set before the thread exists: Run tests the flag first and would return at once if it were
    // still false.
    m_running = true;
    m_thread = std::thread([this] { Run(); });
    return true;
}

// The thread is joined before the line is released, because Run uses m_line without a null check.
// Must not be called on the device's own thread, for example from a responder, as a thread cannot
// join itself.
void VexolDevice::Stop()
{
    m_running = false;
    if (m_thread.joinable())
        m_thread.join();
    // The link first: nothing may find the terminal by it once the device is gone.
    RemovePrivatePort(m_portName);
    m_line.reset();
}

// fn runs with the lock held, so it must work on the table it is given; calling RegisterWord or
// another locking method from inside it would deadlock.
void VexolDevice::WithRegisters(const std::function<void(RegisterTable&)>& fn)
{
    std::lock_guard lock(m_mutex);
    fn(m_registers);
}

int VexolDevice::RegisterWord(int group, int reg)
{
    std::lock_guard lock(m_mutex);
    return m_registers.Word(group, reg);
}

bool VexolDevice::InjectFault(const std::string& name, int value)
{
    for (const std::string& known : FaultNames()) {
        if (name == known) {
            std::lock_guard lock(m_mutex);
            m_faults[name] = value;
            // The count starts at the injection, so requests handled earlier do not use up the
            // allowance.
            if (name == "silence-after")
                m_requestsSeen = 0;
            return true;
        }
    }
    return false;
}

void VexolDevice::ClearFaults()
{
    std::lock_guard lock(m_mutex);
    m_faults.clear();
    // The silence outlives the map entry that caused it, so emptying the map alone would leave the
    // device mute.
    m_silent = false;
}

// The caller holds the lock. An absent fault and one set to 0 both give 0, so where 0 is a
// meaningful value the map has to be asked with count instead.
int VexolDevice::FaultValue(const std::string& name) const
{
    auto it = m_faults.find(name);
    return it == m_faults.end() ? 0 : it->second;
}

// Only queues the message: the device's thread sends it from TxStep, after whatever is already
// queued and once no numbered frame awaits its acknowledgement. The delay-replies fault does not
// apply to it.
void VexolDevice::SendEvent(int group, const std::vector<BYTE>& message)
{
    std::lock_guard lock(m_mutex);
    m_outgoing.push_back(Outgoing{group, message, true, GetTickCount()});
}

// Writes at once on the caller's thread; the lock keeps the bytes from landing inside a frame.
// They count in BytesSent but leave no record in Sent.
void VexolDevice::SendRaw(const std::vector<BYTE>& bytes)
{
    std::lock_guard lock(m_mutex);
    if (m_line)
        WriteLine(bytes.data(), int(bytes.size()));
}

std::vector<VexolDevice::FrameRecord> VexolDevice::Received() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

std::vector<VexolDevice::FrameRecord> VexolDevice::Sent() const
{
    std::lock_guard lock(m_mutex);
    return m_sent;
}

std::vector<BYTE> VexolDevice::RawReceived() const
{
    std::lock_guard lock(m_mutex);
    return m_rawReceived;
}

std::vector<VexolDevice::Request> VexolDevice::Executed() const
{
    std::lock_guard lock(m_mutex);
    return m_executed;
}

int VexolDevice::ExecutedCount(int group, int reg) const
{
    std::lock_guard lock(m_mutex);
    int n = 0;
    // The register number is the first two bytes of the message, high byte first: 0x01 0x10 is
    // register 0x0110. Shorter messages name no register and are passed over.
    for (const Request& r : m_executed)
        if (r.group == group && r.message.size() >= 2 && ((r.message[0] << 8) | r.message[1]) == reg)
            ++n;
    return n;
}

int VexolDevice::DataFramesReceived() const
{
    std::lock_guard lock(m_mutex);
    int n = 0;
    for (const FrameRecord& r : m_received)
        if (r.valid && !r.frame.ackOnly && r.frame.seq != 0)
            ++n;
    return n;
}

bool VexolDevice::AllAcknowledged() const
{
    std::lock_guard lock(m_mutex);
    return !m_hasOutstanding && m_outgoing.empty();
}

bool VexolDevice::Idle() const
{
    std::lock_guard lock(m_mutex);
    if (!m_line || !m_running)
        return true;
    // An acknowledgement still owed goes out on the thread's next TxStep without the clock moving,
    // so the device is not idle yet.
    if (m_line->InputWaiting() > 0 || m_ackOwed)
        return false;
    // On a paced line, bytes count as travelling until their computed arrival time, although they
    // have already been read or are about to be written.
    if (m_lineRate > 0 && std::chrono::steady_clock::now() < std::max(m_rxReadyAt, m_txLineFree))
        return false;
    // A device that is silent, or holds the host with an XOFF, waits for the clock.
    if (m_silent || m_xonPending)
        return true;
    // The host can still acknowledge this frame now. A corrupt or lost one has to wait for the
    // repetition timer, which only the program's clock moves.
    if (m_hasOutstanding && !m_outstandingCorrupt && !m_outstandingLost)
        return false;
    return m_hasOutstanding || m_outgoing.empty() || !due(GetTickCount(), m_outgoing.front().due);
}

bool VexolDevice::AcceptedLastFrame() const
{
    std::lock_guard lock(m_mutex);
    return m_acceptedLast && !m_silent && FaultValue("withhold-acks") == 0;
}

// Empties the four record lists alone: byte totals, faults and the state of the link carry on,
// while LastFrameTick returns 0 until another frame comes.
void VexolDevice::ClearRecords()
{
    std::lock_guard lock(m_mutex);
    m_received.clear();
    m_sent.clear();
    m_rawReceived.clear();
    m_executed.clear();
}

bool VexolDevice::WaitUntil(const std::function<bool()>& pred, int timeoutMs) const
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // pred is called without the lock, since the accessors it may use take it themselves. It
        // is tried before the time is checked, so it runs at least once even with a timeout of 0.
        if (pred())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::unique_lock lock(m_mutex);
        // The short limit covers a notification sent between the test of pred and this wait: it
        // costs at most about 5 ms instead of hanging.
        m_changed.wait_for(lock, std::chrono::milliseconds(5));
    }
}

void VexolDevice::Run()
{
    BYTE buffer[256];
    while (m_running) {
        // Real-time wait on the line: the device never advances the program's clock. The bytes
        // are taken off the line under the lock, so Idle() never sees them neither waiting nor
        // handled.
        m_line->WaitInput(2);
        {
            std::lock_guard lock(m_mutex);
            const int n = m_line->Read(buffer, int(sizeof buffer), 0);
            if (n > 0 && m_lineRate > 0) {
                // The bytes are all there when the last of them would have come over the line:
                // no answer to them can start before that (WriteLine waits for it).
                m_rxReadyAt = Paced(m_rxLineFree, n);
            }
            if (n > 0) {
                m_rawReceived.insert(m_rawReceived.end(), buffer, buffer + n);
                m_bytesReceived += n;
                HandleBytes(buffer, n);
            }
            // Runs even when nothing was read, because repetitions, delayed replies, the XON and
            // restarts fall due without any input.
            TxStep();
        }
        m_changed.notify_all();
    }
}

void VexolDevice::HandleBytes(const BYTE* bytes, int count)
{
    for (int i = 0; i < count; ++i) {
        if (m_decoder.Feed(bytes[i]) == SlipDecoder::Event::Frame)
            HandleFrame(m_decoder.Data(), m_decoder.Length());
    }
}

void VexolDevice::HandleFrame(const BYTE* bytes, int length)
{
    FrameRecord record;
    record.tick = GetTickCount();
    record.bytes.assign(bytes, bytes + length);
    record.valid = DecodeVexolFrame(bytes, length, record.frame) == VexolFrameError::None;
    // Recorded before any check, so garbled frames and those that reach a silent device show up in
    // Received and LastFrameTick too.
    m_received.push_back(record);
    if (!record.valid || m_silent) {
        m_acceptedLast = false;
        return; // a garbled frame is ignored: the host repeats it
    }
    const VexolFrame& frame = record.frame;
    // An acknowledgement may ride on a data frame as well as come alone, so this runs before the
    // ackOnly test. Only the number now outstanding counts; a stale one changes nothing.
    if (frame.ackSeq != 0 && m_hasOutstanding && frame.ackSeq == m_outstandingSeq)
        m_hasOutstanding = false;
    if (frame.ackOnly)
        return;
    // The low four bits of the address are not part of the group: 0x0123 belongs to group 0x0120,
    // and WriteDataFrame answers from 0x0121.
    const int group = frame.address & 0xFFF0;
    if (frame.seq == 0) {
        // An unnumbered frame is executed each time it comes, is not acknowledged, and gets an
        // unnumbered reply that is never repeated.
        Execute(group, frame.payload, frame.payloadLength, false);
    } else if (m_rxLast == 0 || frame.seq == VexolNextSeq(m_rxLast)) {
        // With m_rxLast at 0 the link is new and any number is accepted. These fields are set
        // before Execute, which may take the acknowledgement back when the device falls silent or
        // the line is cut.
        m_rxLast = frame.seq;
        m_ackOwed = true;
        m_acceptedLast = true;
        Execute(group, frame.payload, frame.payloadLength, true);
    } else {
        m_ackOwed = true; // a repetition (or out of order): acknowledge the last accepted again
    }
}

void VexolDevice::SetResponder(Responder responder)
{
    std::lock_guard lock(m_mutex);
    m_responder = std::move(responder);
}

void VexolDevice::Execute(int group, const BYTE* message, int length, bool numbered)
{
    if (length <= 0)
        return;
    // With a value of 2, two requests are executed and the third finds m_requestsSeen at 2 and
    // silences the device, itself unacknowledged. count is tested because a value of 0 means
    // silence from the very next request.
    if (m_faults.count("silence-after") && m_requestsSeen >= FaultValue("silence-after")) {
        m_silent = true;
        m_ackOwed = false;
        return;
    }
    ++m_requestsSeen;
    Request request;
    request.group = group;
    request.message.assign(message, message + length);
    DWORD delay = DWORD(FaultValue("delay-replies"));
    request.reply = ExecuteWithRequestFaults(m_faults, m_registers, group, message, length, [&] {
        std::vector<BYTE> reply;
        // The responder gets the request first; the table answers when there is none or it returns
        // false. It runs under the device's lock.
        if (!m_responder || !m_responder(group, message, length, reply))
            reply = m_registers.Execute(group, message, length);
        return reply;
    }, delay);
    if (m_lineCut) {
        // The cable was pulled with this request on it: it never arrived, nothing answers.
        m_silent = true;
        m_ackOwed = false;
        m_acceptedLast = false;
        return;
    }
    m_executed.push_back(request);
    if (!request.reply.empty())
        m_outgoing.push_back(Outgoing{group, request.reply, numbered, GetTickCount() + delay});
}

// Takes no lock because the responder calling it already runs under m_mutex. TxStep picks the
// request up later; -1 stands for none, so 0 ms is still a restart.
void VexolDevice::RestartAfterReply(DWORD silentMs) { m_restartAfterMs = long(silentMs); }

void VexolDevice::CutLine() { m_lineCut = true; }

// Sequence numbers, the queue and an unacknowledged frame are kept, so repetition resumes where it
// stopped. Without a cut it does nothing, leaving a silence of another cause in place.
void VexolDevice::RestoreLine()
{
    std::lock_guard lock(m_mutex);
    if (!m_lineCut)
        return;
    m_lineCut = false;
    m_silent = false;
}

bool VexolDevice::LineCut() const
{
    std::lock_guard lock(m_mutex);
    return m_lineCut;
}

DWORD VexolDevice::LastFrameTick() const
{
    std::lock_guard lock(m_mutex);
    return m_received.empty() ? 0 : m_received.back().tick;
}

int VexolDevice::Restarts() const
{
    std::lock_guard lock(m_mutex);
    return m_restarts;
}

bool VexolDevice::Restarting() const
{
    std::lock_guard lock(m_mutex);
    return m_restarting;
}

// Sends at most one data frame per pass, a repetition or the next in the queue, and holds the
// queue while a numbered frame is outstanding. Data goes before the acknowledgement, so a ready
// reply carries it and the separate frame is needed only when none did.
void VexolDevice::TxStep()
{
    if (m_restarting) {
        if (!due(GetTickCount(), m_restartEnd))
            return;
        // Up again: a link from the start, nothing of before owed or repeated.
        m_restarting = false;
        m_silent = false;
        m_rxLast = 0;
        m_ackOwed = false;
        m_txSeq = 0;
        m_hasOutstanding = false;
        m_outgoing.clear();
        m_acceptedLast = true;
        // The restart waits until the queue is empty and nothing is outstanding or owed, so the
        // reply that asked for it has left and is no longer awaiting acknowledgement.
        m_xonPending = false;
    } else if (m_restartAfterMs >= 0 && m_outgoing.empty() && !m_hasOutstanding && !m_ackOwed) {
        m_restarting = true;
        m_silent = true;
        m_restartEnd = GetTickCount() + DWORD(m_restartAfterMs);
        m_restartAfterMs = -1;
        ++m_restarts;
        return;
    }
    if (m_silent || !m_line)
        return;
    const DWORD now = GetTickCount();
    if (m_hasOutstanding) {
        // Unsigned subtraction stays right when the tick counter wraps. A frame goes out once and
        // is repeated up to 10 times, 11 sends in all, and is dropped when the interval after the
        // last one has passed.
        if (now - m_outstandingSent > kRetransmitMs) {
            if (m_outstandingRetries >= kMaxRetransmissions) {
                m_hasOutstanding = false; // given up
            } else {
                ++m_outstandingRetries;
                m_outstandingSent = now;
                // Noted before the write, because WriteFrame uses up one of the count; Idle needs
                // to know that the host cannot acknowledge this copy.
                m_outstandingCorrupt = m_faults.count("corrupt-frames") && m_faults["corrupt-frames"] > 0;
                m_outstandingLost = false;
                WriteDataFrame(m_outstanding, m_outstandingSeq);
            }
        }
    } else if (!m_outgoing.empty() && due(now, m_outgoing.front().due)) {
        // Copied, since pop_front would leave a reference to the front element dangling.
        const Outgoing out = m_outgoing.front();
        m_outgoing.pop_front();
        BYTE seq = 0;
        if (out.numbered) {
            seq = VexolNextSeq(m_txSeq);
            m_txSeq = seq;
            m_outstanding = out;
            m_outstandingSeq = seq;
            m_hasOutstanding = true;
            m_outstandingSent = now;
            m_outstandingRetries = 0;
            m_outstandingCorrupt = m_faults.count("corrupt-frames") && m_faults["corrupt-frames"] > 0;
            m_outstandingLost = false;
        }
        if (const int hold = FaultValue("xoff-before-reply"); hold > 0 && out.numbered) {
            // Removed on use, so one injection holds back a single reply.
            m_faults.erase("xoff-before-reply");
            const BYTE xoff = vexol::kXoff;
            WriteLine(&xoff, 1);
            m_xonDue = now + DWORD(hold);
            m_xonPending = true;
        }
        WriteDataFrame(out, seq);
    }
    if (m_xonPending && due(now, m_xonDue)) {
        const BYTE xon = vexol::kXon;
        WriteLine(&xon, 1);
        m_xonPending = false;
    }
    if (m_ackOwed && !FaultValue("withhold-acks")) {
        BYTE frame[2];
        WriteFrame(frame, BuildVexolAckFrame(m_rxLast, frame));
    }
    // Cleared even when withheld; otherwise Idle would stay false and a pending restart would
    // never begin.
    m_ackOwed = false;
}

void VexolDevice::WriteDataFrame(const Outgoing& out, BYTE seq)
{
    const bool ack = m_ackOwed && !FaultValue("withhold-acks");
    BYTE frame[vexol::kMaxFrame];
    const int length = BuildVexolDataFrame(seq, ack ? m_rxLast : 0, WORD(out.group + 1), out.message.data(),
                                           int(out.message.size()), frame);
    // Returns before m_ackOwed is cleared, so the acknowledgement can still go out in a frame of
    // its own.
    if (length < 0)
        return;
    if (ack)
        m_ackOwed = false;
    WriteFrame(frame, length);
}

void VexolDevice::WriteFrame(const BYTE* frameIn, int length)
{
    std::vector<BYTE> frame(frameIn, frameIn + length);
    // The last byte is inverted before SLIP encoding, so the frame still arrives whole and fails
    // only its check. Acknowledgement frames use up the count too.
    if (int& n = m_faults["corrupt-frames"]; n > 0) {
        frame.back() ^= 0xFF;
        --n;
    }
    std::vector<BYTE> wire;
    SlipEncode(frame.data(), int(frame.size()), wire);
    // Inserted after encoding, so both travel as bare control characters: A B C D E becomes A B
    // XOFF C XON D E. The record in Sent does not show them.
    if (int& n = m_faults["xoff-in-frame"]; n > 0 && wire.size() > 4) {
        wire.insert(wire.begin() + 2, vexol::kXoff);
        wire.insert(wire.begin() + 4, vexol::kXon);
        --n;
    }
    FrameRecord record;
    record.tick = GetTickCount();
    record.bytes = frame;
    record.valid = DecodeVexolFrame(frame.data(), int(frame.size()), record.frame) == VexolFrameError::None;
    m_sent.push_back(record);
    WriteLine(wire.data(), int(wire.size()));
}

void VexolDevice::WriteLine(const BYTE* bytes, int length)
{
    m_bytesSent += length;
    if (m_lineRate > 0) {
        // A frame reaches the host when its last byte would have: one sleep covers the wait for
        // the request's own bytes and the answer's time on the line.
        m_txLineFree = std::max(m_txLineFree, m_rxReadyAt);
        // Sleeps with the lock held, so on a slow line the accessors block until the frame has
        // gone out.
        std::this_thread::sleep_until(Paced(m_txLineFree, length));
    }
    m_line->Write(bytes, length, 1000);
}

std::chrono::steady_clock::time_point VexolDevice::Paced(std::chrono::steady_clock::time_point& lineFree, int count) const
{
    using namespace std::chrono;
    const auto start = std::max(steady_clock::now(), lineFree);
    // Ten bit times a byte, in microseconds: 96 bytes at 9600 baud take 100,000 us. The LL
    // constant keeps the product from overflowing an int. lineFree moves on, so back-to-back calls
    // queue up behind each other.
    lineFree = start + microseconds(10'000'000LL * count / m_lineRate);
    return lineFree;
}

void VexolDevice::SetLineRate(int baud) { m_lineRate = baud > 0 ? baud : 0; }

long long VexolDevice::BytesSent() const
{
    std::lock_guard lock(m_mutex);
    return m_bytesSent;
}

// Holding the lock stops the device's thread from writing while fn runs, so fn must not call the
// device's locking methods.
long long VexolDevice::SentWhile(const std::function<void()>& fn)
{
    std::lock_guard lock(m_mutex);
    fn();
    // A frame the host has not acknowledged by its opening never will be: only its repetition,
    // due on the clock, can be.
    if (m_hasOutstanding)
        m_outstandingLost = true;
    return m_bytesSent;
}

long long VexolDevice::BytesReceived() const
{
    std::lock_guard lock(m_mutex);
    return m_bytesReceived;
}

} // namespace sim
