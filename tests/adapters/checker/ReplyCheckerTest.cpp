// A randomized checker of the rule that a reply is taken only by the request that caused it.
//
// The program's own request patterns (page writes and reads, a command then a request of its
// register, the erase then the loader status, a tour's begin command then its records, data and
// its answer, stops, reconnections, restarts of the video line) run through the real queue, pairing
// and adapter against a model device behind a model of each link, in one thread on an event clock:
// the device answers in order (per group's connection on the video line), late, or not at all; it
// loses requests and replies, has its lines moved as it takes a frame, refuses writes, echoes the type or answers with
// status 0 or 1, answers commands or leaves them unanswered, and another program changes its values
// meanwhile. Every outcome is checked against the device's own history:
// - a write reported written was applied by the device, and not refused;
// - a refusal reported is one the device gave to a write of that value;
// - a value read or stored was held by the device between the request's sending and its return
//   (a tour record: the record the device gave at that place of the tour);
// - no operation waits past its limit.
// A failure prints the seed and the operation that broke the rule. VIMCO_CHECKER_SEED replays one
// seed; VIMCO_CHECKER_STEPS sets the requests per link for a long run (at least a million).
#include "adapters/AppAdapter.h"

#include "device-link/MessageQueue.h"
#include "platform/Clock.h"
#include "tests/support/TestServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <queue>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

enum class Link { Rs232, Rs485, VideoLine };
enum class Status { Echo, Zero, One };

// One kind of device behind one kind of link.
struct Behaviour
{
    const char* name;
    Link link;
    Status status;
    bool answersCommands;
    bool writeReplyCarriesValue;
    double late;          // a reply held back (the device works on; later replies wait behind it)
    double loseRequest;   // the device never sees the request
    double loseReply;     // its reply never arrives
    double twice;         // video line: the lines move as the camera takes the frame: arrival unknown
    double refuse;        // a write refused
    double otherWriter;   // another program changes a value, per operation
};

const Behaviour kBehaviours[] = {
    {"RS-232, echoing device, answers commands", Link::Rs232, Status::Echo, true, true, 0.05, 0.02, 0.02, 0, 0.15, 0.2},
    {"RS-232, status-1 device, silent commands", Link::Rs232, Status::One, false, true, 0.05, 0.02, 0.02, 0, 0.15, 0.2},
    {"RS-232, status-0 device, answers commands", Link::Rs232, Status::Zero, true, false, 0.08, 0.03, 0.03, 0, 0.2, 0.2},
    {"RS-485, status-1 device, answers commands", Link::Rs485, Status::One, true, false, 0.08, 0.03, 0.03, 0, 0.2, 0.2},
    {"RS-485, echoing device, silent commands", Link::Rs485, Status::Echo, false, true, 0.05, 0.03, 0.03, 0, 0.15, 0.2},
    {"video line, status-1 camera, answers commands", Link::VideoLine, Status::One, true, true, 0.04, 0.01, 0.01, 0.08, 0.15, 0.2},
    {"video line, echoing camera, silent commands", Link::VideoLine, Status::Echo, false, false, 0.04, 0.01, 0.01, 0.08, 0.15, 0.2},
    {"video line, status-0 camera, answers commands", Link::VideoLine, Status::Zero, true, true, 0.04, 0.02, 0.02, 0.1, 0.2, 0.2},
};

constexpr int kSystem = 0x20;
constexpr int kCamera = 0x40;
constexpr int kPtz = 0x60;
constexpr int kRegHardware = 0x100;
constexpr int kRegFirmware = 0x110;
constexpr int kRegLoader = 0x180;
constexpr int kRegModule = 0x1C0;
constexpr int kRegMode = 0x200;
constexpr int kRegLevel = 0x310;
constexpr int kRegTour = 0x160;
constexpr int kRegTourSize = 0x161;
constexpr int kRegPtzSpeed = 0x1A0;
constexpr int kRefusedCode = 0x21;
constexpr int kTourRecords = 6;
constexpr int kRecordSize = 16;

using Key = std::pair<int, int>;

// The event clock: every wait of the program moves the model's time on to the next thing that
// happens on the link or at the device, in this one thread.
class EventClock : public platform::Clock
{
public:
    std::function<void(DWORD target, bool early)> run;
    DWORD now = 1000;

    DWORD TickCount() override { return now; }
    void SleepFor(DWORD ms) override { run(now + ms, false); }
    void WaitNotified(DWORD ms) override { run(now + ms, true); }
    void Notify() override {}
};

class World
{
public:
    World(const Behaviour& b, unsigned seed) : m_b(b), m_rng(seed), m_adapter(&m_queue)
    {
        m_trace = std::getenv("VIMCO_CHECKER_TRACE") != nullptr;
        m_queue.SetLinkProbe([] { return true; });
        m_queue.Pairing().SetOrderedPerGroup(b.link == Link::VideoLine);
        m_clock.run = [this](DWORD target, bool early) { Run(target, early); };
        Set({kCamera, kRegMode}, 1);
        Set({kCamera, kRegLevel}, 40);
        Set({kPtz, kRegPtzSpeed}, 10);
        Set({kSystem, kRegLoader}, 0);
        for (int t = 0; t < kTourRecords; ++t) {
            Bytes record(kRecordSize);
            for (int i = 0; i < kRecordSize; ++i)
                record[std::size_t(i)] = BYTE(1 + t * 17 + i);
            m_tour.push_back(record);
        }
    }
    ~World() { m_queue.SetLinkProbe(nullptr); }

    // Runs operations until the program has sent steps requests; returns the first broken rule.
    std::optional<std::string> Go(long long steps)
    {
        const platform::ScopedClock scope(m_clock);
        while (m_sent < steps) {
            if (auto fault = Operation())
                return fault;
        }
        return std::nullopt;
    }
    long long Sent() const { return m_sent; }

private:
    struct Event
    {
        DWORD at;
        unsigned long long seq;
        std::function<void()> what;
        bool operator>(const Event& o) const { return at != o.at ? at > o.at : seq > o.seq; }
    };
    struct Arrival
    {
        int group;
        Bytes request;
    };

    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_rng) < p; }
    int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

    void At(DWORD at, std::function<void()> what) { m_events.push({at, ++m_seq, std::move(what)}); }

    // --- The link ---------------------------------------------------------------------------
    DWORD WireTime(std::size_t bytes) const
    {
        switch (m_b.link) {
        case Link::Rs232: return DWORD(2 + bytes);             // about a millisecond a byte at 9600
        case Link::Rs485: return DWORD(10 + bytes);            // the bus is polled
        case Link::VideoLine: return DWORD(20 * (1 + bytes / 8)); // a field carries a few bytes
        }
        return 1;
    }
    // The device's connection a group's requests travel on: one on a serial line.
    int Line(int group) const { return m_b.link == Link::VideoLine ? group : 0; }

    void Run(DWORD target, bool early)
    {
        for (;;) {
            TakeRequests();
            if (!m_events.empty() && m_events.top().at <= target) {
                Event e = m_events.top();
                m_events.pop();
                m_clock.now = std::max(m_clock.now, e.at);
                e.what();
                if (early)
                    return;
                continue;
            }
            m_clock.now = std::max(m_clock.now, target);
            return;
        }
    }

    void TakeRequests()
    {
        QueueEntry* entry = nullptr;
        while (m_queue.Take(entry, CMessageQueue::KindRequest)) {
            Arrival a{entry->group, Bytes(entry->bytes, entry->bytes + entry->length)};
            CMessageQueue::FreeEntry(entry);
            Trace("sent", a.group, a.request);
            ++m_sent;
            const int line = Line(a.group);
            DWORD& free = m_lineFree[line];
            free = std::max(free, m_clock.now) + WireTime(a.request.size());
            const unsigned epoch = m_epoch;
            if (Chance(m_b.loseRequest))
                continue;
            if (m_b.link == Link::VideoLine && Chance(m_b.twice)) {
                // The lines move as the camera takes the frame: its channel closes before the
                // acknowledgement, and the program's end drops it (arrival unknown) rather than send
                // it twice. The camera took it, or not.
                if (Chance(0.5))
                    continue;
            }
            At(free, [this, a, epoch] {
                if (epoch == m_epoch)
                    Deliver(a);
            });
        }
    }

    // The device takes a request; its reply leaves once it has answered everything before it on
    // the same connection.
    void Trace(const char* what, int group, const Bytes& bytes) const
    {
        if (!m_trace)
            return;
        std::printf("%8lu %-9s %02x:", static_cast<unsigned long>(m_clock.now), what, group);
        for (BYTE b : bytes)
            std::printf(" %02x", b);
        std::printf("\n");
    }

    void Deliver(const Arrival& a)
    {
        Trace("device <", a.group, a.request);
        Bytes reply = Answer(a);
        const int line = Line(a.group);
        DWORD& busy = m_deviceFree[line];
        busy = std::max(busy, m_clock.now) + DWORD(Between(2, 15));
        if (Chance(m_b.late))
            busy += DWORD(Between(500, 9000));
        if (reply.empty() || Chance(m_b.loseReply))
            return;
        const unsigned epoch = m_epoch;
        const int group = a.group;
        // The replies take the line back one after the other.
        DWORD& back = m_replyFree[line];
        back = std::max(back, busy) + WireTime(reply.size());
        At(back, [this, reply, group, epoch] {
            if (epoch == m_epoch) {
                Trace("reply >", group, reply);
                m_queue.AppendMessage(CMessageQueue::KindReply, group, reply.data(), int(reply.size()));
            }
        });
    }

    // --- The device ---------------------------------------------------------------------------
    BYTE SuccessStatus(int type) const
    {
        switch (m_b.status) {
        case Status::Echo: return BYTE(type);
        case Status::Zero: return 0;
        case Status::One: return 1;
        }
        return 1;
    }
    static Bytes Header(int reg, BYTE status) { return {BYTE(reg >> 8), BYTE(reg), status}; }
    Bytes Word(int reg, int type, int value) const
    {
        Bytes r = Header(reg, SuccessStatus(type));
        r.push_back(BYTE(value >> 8));
        r.push_back(BYTE(value));
        return r;
    }

    void Set(Key key, int value)
    {
        m_value[key] = value;
        m_history[key].push_back({m_clock.now, value});
    }
    // Whether the register held value at some time in [from, to].
    bool Held(Key key, int value, DWORD from, DWORD to) const
    {
        auto it = m_history.find(key);
        if (it == m_history.end())
            return false;
        const auto& h = it->second;
        for (std::size_t i = 0; i < h.size(); ++i) {
            const DWORD start = h[i].first;
            const DWORD end = i + 1 < h.size() ? h[i + 1].first : ~DWORD(0);
            if (h[i].second == value && start <= to && end >= from)
                return true;
        }
        return false;
    }
    int LoaderStatus() const { return m_clock.now < m_loaderBusyUntil ? 1 : 0; }

    Bytes Answer(const Arrival& a)
    {
        const Bytes& q = a.request;
        if (q.size() < 3)
            return {};
        const int reg = (q[0] << 8) | q[1];
        const int type = q[2];
        const Key key{a.group, reg};
        if (a.group == kSystem && (reg == kRegHardware || reg == kRegFirmware) && type == 0x01)
            return Word(reg, type, reg == kRegHardware ? 0x8001 : 0x0200);
        if (a.group == kSystem && reg == kRegLoader) {
            if (type == 0x81) {
                m_loaderBusyUntil = m_clock.now + DWORD(Between(300, 3500));
                Set(key, 1);
                const DWORD until = m_loaderBusyUntil;
                At(until, [this, key, until] {
                    if (m_loaderBusyUntil == until)
                        Set(key, 0);
                });
                return m_b.answersCommands ? Word(reg, type, 0) : Bytes{};
            }
            if (type == 0x82)
                return Word(reg, type, LoaderStatus());
            // A firmware block, sent without waiting.
            return m_b.answersCommands ? Word(reg, type, 0) : Bytes{};
        }
        if (a.group == kSystem && reg == kRegModule) {
            // Data whose answer is received afterwards: the opening message takes none, a query
            // answers with the camera's level.
            if (q.size() >= 6 && q[5] == 0x01) {
                Bytes r = Header(reg, SuccessStatus(type));
                const int level = m_value[{kCamera, kRegLevel}];
                r.insert(r.end(), {0x06, 0x07, 0x01, 0x00, 0x00, BYTE(level >> 8), BYTE(level)});
                return r;
            }
            return m_b.answersCommands ? Word(reg, type, 0) : Bytes{};
        }
        if (a.group == kPtz && reg == kRegTour) {
            if (type == 0x85 || type == 0x86) {
                if (type == 0x85)
                    m_tourAt = 0;
                return m_b.answersCommands ? Word(reg, type, 0) : Bytes{};
            }
            if (type == 0x01) {
                if (m_tourAt >= kTourRecords) {
                    Bytes r = Header(reg, 0x6F);
                    r.push_back(0);
                    r.push_back(0x10);
                    return r;
                }
                Bytes r = Header(reg, SuccessStatus(type));
                m_tourGiven.push_back({m_clock.now, m_tourAt});
                const Bytes& record = m_tour[std::size_t(m_tourAt++)];
                r.insert(r.end(), record.begin(), record.end());
                return r;
            }
        }
        if (a.group == kPtz && reg == kRegTourSize && type == 0x01)
            return Word(reg, type, kTourRecords);
        if (m_value.count(key)) {
            if (type == 0x01)
                return Word(reg, type, m_value[key]);
            if (type == 0x02 && q.size() >= 5) {
                const int value = (q[3] << 8) | q[4];
                if (Chance(m_b.refuse)) {
                    m_refused[key].insert(value);
                    Bytes r = Header(reg, 0x6F);
                    r.push_back(0);
                    r.push_back(kRefusedCode);
                    return r;
                }
                m_applied[key].insert(value);
                Set(key, value);
                return m_b.writeReplyCarriesValue ? Word(reg, type, value) : Header(reg, SuccessStatus(type));
            }
            if (type >= 0x80)
                return m_b.answersCommands ? Word(reg, type, 0) : Bytes{};
        }
        Bytes r = Header(reg, 0x6F);
        r.push_back(0);
        r.push_back(1);
        return r;
    }

    // --- What the program does ---------------------------------------------------------------
    int NewValue()
    {
        // Unique among every value written, so the device's history names each write.
        m_nextValue = m_nextValue % 60000 + 1;
        return 100 + m_nextValue;
    }

    std::string Where(const char* what, Key key) const
    {
        std::ostringstream out;
        out << what << " of " << std::hex << key.first << ":" << key.second << std::dec << " at " << m_clock.now
            << " ms, request " << m_sent << " (" << m_b.name << ")";
        return out.str();
    }

    std::optional<std::string> Limit(const char* what, Key key, DWORD start, DWORD limit)
    {
        if (m_clock.now - start > limit)
            return Where(what, key) + ": took " + std::to_string(m_clock.now - start) + " ms";
        return std::nullopt;
    }

    std::optional<std::string> CheckWrite(Key key)
    {
        const int value = NewValue();
        const DWORD start = m_clock.now;
        m_adapter.WriteRegister(key.second, key.first, value);
        const RequestOutcome outcome = CAppAdapter::LastOutcome();
        // (A write the video line delivered twice may have been taken once and refused once.)
        if (outcome == RequestOutcome::Ok && !m_applied[key].count(value))
            return Where("a write reported written that the device did not take", key);
        if (outcome == RequestOutcome::DeviceError && !m_refused[key].count(value))
            return Where("a refusal reported for a write the device did not refuse", key);
        if (outcome == RequestOutcome::Garbled)
            return Where("a write's reply reported garbled", key);
        return Limit("a write", key, start, kWriteLimitMs);
    }

    std::optional<std::string> CheckRead(Key key, int type = 0x01)
    {
        const DWORD start = m_clock.now;
        int value = -1;
        const bool ok = m_adapter.ReadRegister(key.second, key.first, &value, type);
        const RequestOutcome outcome = CAppAdapter::LastOutcome();
        if (ok && !Held(key, value, start, m_clock.now))
            return Where("a read showing a value the device did not hold", key) + ": " + std::to_string(value);
        if (outcome == RequestOutcome::DeviceError || outcome == RequestOutcome::Garbled)
            return Where("a read failing on a reply that was not its own", key);
        return Limit("a read", key, start, kReadLimitMs);
    }

    std::optional<std::string> CommandThen(Key key)
    {
        m_adapter.SendCommand(key.second, key.first, 0x81);
        return Chance(0.5) ? CheckRead(key) : CheckWrite(key);
    }

    std::optional<std::string> EraseThenLoader()
    {
        const Key key{kSystem, kRegLoader};
        m_adapter.SendEraseCommand();
        for (int poll = 0; poll < 8; ++poll) {
            const DWORD start = m_clock.now;
            int status = -1;
            const bool ok = m_adapter.ReadRegister(kRegLoader, kSystem, &status, 0x82);
            if (ok && !Held(key, status, start, m_clock.now))
                return Where("a loader status the loader did not have", key) + ": " + std::to_string(status);
            if (auto fault = Limit("a loader status read", key, start, kReadLimitMs))
                return fault;
            if (ok && status == 0)
                break;
            Sleep(1000);
        }
        // A few blocks sent without waiting; their answers are nobody's.
        const BYTE block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        for (int n = Between(0, 4); n > 0; --n)
            m_adapter.WriteData(kRegLoader, kSystem, block, sizeof block, false);
        return std::nullopt;
    }

    std::optional<std::string> Tour()
    {
        const Key key{kPtz, kRegTour};
        m_tourGiven.clear();
        m_adapter.SendCommand(kRegTour, kPtz, 0x85);
        int size = 0;
        if (!m_adapter.ReadRegister(kRegTourSize, kPtz, &size))
            return std::nullopt;
        if (size != kTourRecords)
            return Where("a tour size the dome did not give", {kPtz, kRegTourSize});
        for (int n = 0; n < size; ++n) {
            const DWORD start = m_clock.now;
            BYTE record[kRecordSize] = {};
            int count = 0;
            if (!m_adapter.ReadNextData(kRegTour, kPtz, record, kRecordSize, 0x01, &count))
                break;  // the download fails here, saying so
            // The dome hands out the next record with each read; a begin command lost on the way
            // leaves it where it was, which no program can see. What is checked: the record shown is
            // the one the dome gave this read.
            bool given = false;
            for (const auto& [at, index] : m_tourGiven)
                given = given || (at >= start && at <= m_clock.now && count == kRecordSize &&
                                  std::memcmp(record, m_tour[std::size_t(index)].data(), kRecordSize) == 0);
            if (!given)
                return Where("a tour record the dome did not give this read", key) + ": record " + std::to_string(n + 1);
            if (auto fault = Limit("a tour record read", key, start, kReadLimitMs))
                return fault;
        }
        m_adapter.SendCommand(kRegTour, kPtz, 0x86);
        return std::nullopt;
    }

    std::optional<std::string> DataExchange()
    {
        const Key key{kCamera, kRegLevel};
        static const BYTE kOpen[7] = {0x06, 0x07, 0x02, 0x28, 0x00, 0x5A, 0x5A};
        static const BYTE kQuery[7] = {0x06, 0x07, 0x01, 0x00, 0x00, 0x09, 0x00};
        const DWORD start = m_clock.now;
        if (!m_adapter.SendData(kRegModule, kSystem, kOpen, 7, 0x80) ||
            !m_adapter.SendData(kRegModule, kSystem, kQuery, 7, 0x80))
            return std::nullopt;
        BYTE answer[16] = {};
        if (!m_adapter.ReceiveData(kRegModule, kSystem, answer, sizeof answer))
            return std::nullopt;
        const int level = (answer[5] << 8) | answer[6];
        if (answer[2] != 0x01 || !Held(key, level, start, m_clock.now))
            return Where("data received that were not the answer to the query", {kSystem, kRegModule});
        return Limit("a data exchange", {kSystem, kRegModule}, start, kReadLimitMs * 2);
    }

    void OtherWriter()
    {
        static const Key kSettings[] = {{kCamera, kRegMode}, {kCamera, kRegLevel}, {kPtz, kRegPtzSpeed}};
        const Key key = kSettings[Between(0, 2)];
        const int value = NewValue();
        At(m_clock.now + DWORD(Between(0, 3000)), [this, key, value] { Set(key, value); });
    }

    std::optional<std::string> Operation()
    {
        static const Key kSettings[] = {{kCamera, kRegMode}, {kCamera, kRegLevel}, {kPtz, kRegPtzSpeed}};
        if (Chance(m_b.otherWriter))
            OtherWriter();
        const Key key = kSettings[Between(0, 2)];
        switch (Between(0, 11)) {
        case 0:
        case 1:
        case 2: return CheckWrite(key);
        case 3:
        case 4: return CheckRead(key);
        case 5:
        case 6: return CommandThen(key);
        case 7: return EraseThenLoader();
        case 8: return Tour();
        case 9: return DataExchange();
        case 10:
            // A stop, or a reconnection of a serial link: what never went out is dropped.
            m_queue.FlushAll();
            return std::nullopt;
        default:
            if (m_b.link == Link::VideoLine && Chance(0.3)) {
                // The video line restarts: its connections open anew, nothing in flight arrives.
                ++m_epoch;
                m_queue.FlushAll();
                m_queue.Pairing().LineRestarted();
                m_lineFree.clear();
                m_deviceFree.clear();
                m_replyFree.clear();
            }
            return CheckRead(key);
        }
    }

    // The longest an operation may take: the waits for its own reply and those that order the
    // line before it and after it, each at most the link's reply limit.
    static constexpr DWORD kReadLimitMs = 10 * CAppAdapter::kReplyLimitMs;
    static constexpr DWORD kWriteLimitMs = (6 + 2 * CAppAdapter::kLateReplyReadBacks) * CAppAdapter::kReplyLimitMs;

    const Behaviour& m_b;
    bool m_trace = false;
    std::mt19937 m_rng;
    EventClock m_clock;
    testsupport::CTestServices m_app;
    CMessageQueue m_queue{m_app.Services()};
    CAppAdapter m_adapter;
    std::priority_queue<Event, std::vector<Event>, std::greater<Event>> m_events;
    unsigned long long m_seq = 0;
    unsigned m_epoch = 0;
    long long m_sent = 0;
    std::map<int, DWORD> m_lineFree;
    std::map<int, DWORD> m_deviceFree;
    std::map<int, DWORD> m_replyFree;
    std::map<Key, int> m_value;
    std::map<Key, std::vector<std::pair<DWORD, int>>> m_history;
    std::map<Key, std::set<int>> m_applied;
    std::map<Key, std::set<int>> m_refused;
    DWORD m_loaderBusyUntil = 0;
    std::vector<Bytes> m_tour;
    int m_tourAt = 0;
    std::vector<std::pair<DWORD, int>> m_tourGiven;
    int m_nextValue = 0;
};

long long EnvNumber(const char* name, long long fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::atoll(text) : fallback;
}

} // namespace

// A few seeds of every device behaviour on every link, each a few thousand requests; a long run
// sets VIMCO_CHECKER_STEPS (and VIMCO_CHECKER_SEED to replay one seed).
TEST(ReplyChecker, EveryReplyIsTakenOnlyByTheRequestThatCausedIt)
{
    const long long steps = EnvNumber("VIMCO_CHECKER_STEPS", 3000);
    const long long only = EnvNumber("VIMCO_CHECKER_SEED", -1);
    std::vector<unsigned> seeds;
    if (only >= 0)
        seeds.push_back(unsigned(only));
    else
        seeds = {1, 2, 3};
    const long long behaviour = EnvNumber("VIMCO_CHECKER_BEHAVIOUR", -1);
    for (const Behaviour& b : kBehaviours) {
        if (behaviour >= 0 && &b != &kBehaviours[behaviour])
            continue;
        for (unsigned seed : seeds) {
            World world(b, seed);
            const std::optional<std::string> fault = world.Go(steps);
            EXPECT_FALSE(fault) << "seed " << seed << ": " << *fault;
        }
    }
}
