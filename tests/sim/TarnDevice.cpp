/*
 * Answers register requests the way the Tarn dome does, from state held in memory that tests set
 * up and inspect through the public accessors. A request is a big-endian register number, a type
 * byte and a payload. Handle is the way in: it takes off a planned read fault if one fits, lets
 * Answer do the work, then drops, replaces or delays the reply. Answer tries its handlers in a
 * fixed order, from the refused registers down to plain values looked up in kTarnRegisters. One
 * non-recursive mutex guards the state; HandleComponent, HandleTour and HandleMask run with it
 * already held and must not lock it.
 */
#include "tests/sim/TarnDevice.h"

#include "adapters/TarnAdapter.h"
#include "tests/sim/IdentityRegisters.h"
#include "tests/sim/RequestFaults.h"

#include <cstdio>

namespace sim {

namespace {

constexpr int kSystem = 0x20;
constexpr int kPtz = 0x60;
constexpr int kAlarm = 0xA0;
constexpr int kMaxIndex = 99;  // the most elements of an indexed list: the 99 prepositions

// The elements of a list lie 16 registers apart, so element n sits at base + 16 * n. With 99
// elements the last one is at base + 0x620; base + 0x630 is outside, and base + 0x08 fails because
// its low four bits differ from the base's.
bool IsIndexed(int reg, int base) { return reg >= base && reg < base + 16 * kMaxIndex && ((reg - base) & 0x0F) == 0; }

// Whether a row of the register map serves a register of a group.
bool RowServes(const RegisterInfo& row, int group, int reg)
{
    // A row that is not indexed serves exactly one register; an indexed row serves the first
    // register of each element.
    return row.group == group && (row.isIndexed ? IsIndexed(reg, row.reg) : row.reg == reg);
}

bool IsTextRegister(int group, int reg)
{
    for (const RegisterInfo& row : kTarnRegisters)
        if (row.isText && RowServes(row, group, reg))
            return true;
    return false;
}

// The byte-record row that serves a register of a group (a position, a tour record, a mask's
// shape), or null.
const RegisterInfo* DataRow(int group, int reg)
{
    for (const RegisterInfo& row : kTarnRegisters)
        if (row.dataSize > 0 && RowServes(row, group, reg))
            return &row;
    return nullptr;
}

// Pointers into the register table, in the order of m_tours: index 0 is tour A, index 1 is tour B.
// WholeDataRow compares them by address with what DataRow finds, so TarnRow has to return
// references to the table's own rows, not to copies.
constexpr const RegisterInfo* kTourRows[2] = {&TarnRow(TarnReg::TourARecord), &TarnRow(TarnReg::TourBRecord)};
constexpr const RegisterInfo& kPeriodRow = TarnRow(TarnReg::AlarmRuleOutputPeriod);

// A record of one piece, read and written whole (the tours' records go through the tour walk).
const RegisterInfo* WholeDataRow(int group, int reg)
{
    const RegisterInfo* row = DataRow(group, reg);
    return row && !row->isIndexed && row != kTourRows[0] && row != kTourRows[1] ? row : nullptr;
}

} // namespace

// Component 0, the main controller, has to exist from the start because m_selected begins at 0.
// Its 13 counters set the range of the counter register: indexes 0 to 12 are answered, 13 and up
// get an error.
TarnDevice::TarnDevice()
{
    SubComponent main;
    main.hardwareCode = 0x0311;
    main.firmware = 0x01020304;
    main.name = "System";
    main.counters.assign(13, 0);
    m_components[0] = main;
}

// An id already present is replaced as a whole, log and counters included; id 0 replaces the main
// controller's identity but leaves its register values alone.
void TarnDevice::AddSubComponent(int id, const SubComponent& component)
{
    std::lock_guard lock(m_mutex);
    m_components[id] = component;
}

int TarnDevice::SelectedComponent() const
{
    std::lock_guard lock(m_mutex);
    return m_selected;
}

namespace {

// Gives keys such as "value 20:0187". The fixed-width hex makes the dump's map sort by register
// within one kind and group.
std::string keyOf(const char* kind, int group, int reg)
{
    char key[32];
    std::snprintf(key, sizeof key, "%s %02X:%04X", kind, group, reg);
    return key;
}

std::string hexOf(const Bytes& bytes)
{
    std::string out;
    char byte[4];
    for (std::uint8_t b : bytes) {
        std::snprintf(byte, sizeof byte, "%02X", b);
        out += byte;
    }
    return out;
}

// True for an empty record as well, so the dump treats a record without bytes like one full of
// zeros.
bool allZero(const Bytes& bytes)
{
    for (std::uint8_t b : bytes)
        if (b != 0)
            return false;
    return true;
}

} // namespace

// Builds the snapshot under one lock, so that no request can change the state halfway through.
TarnDevice::Dump TarnDevice::DumpRegisters() const
{
    std::lock_guard lock(m_mutex);
    Dump dump;
    for (const auto& [key, value] : m_values)
        if (std::get<0>(key) == 0 && value != 0)
            dump[keyOf("value", std::get<1>(key), std::get<2>(key))] = std::to_string(value);
    for (const auto& [key, text] : m_texts)
        if (std::get<0>(key) == 0 && !text.empty())
            dump[keyOf("text", std::get<1>(key), std::get<2>(key))] = text;
    for (const auto& [key, data] : m_data)
        if (std::get<0>(key) == 0 && !allZero(data))
            dump[keyOf("data", std::get<1>(key), std::get<2>(key))] = hexOf(data);
    // Tour records are listed even when they are all zero, because their number is part of the
    // tour. The last part of the key is the record's index here, not a register: the second record
    // of tour A is "tourA 60:0001".
    for (int t = 0; t < 2; ++t)
        for (std::size_t i = 0; i < m_tours[t].size(); ++i)
            dump[keyOf(t == 0 ? "tourA" : "tourB", kPtz, int(i))] = hexOf(m_tours[t][i]);
    for (std::size_t i = 0; i < m_customSlots.size(); ++i)
        if (m_customSlots[i] != 0)
            dump[keyOf("slot", kPtz, int(i))] = std::to_string(m_customSlots[i]);
    return dump;
}

// Looks the register up without creating it; one never written reads as 0.
int TarnDevice::Value(int group, int reg) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_values.find({0, group, reg});
    return it == m_values.end() ? 0 : it->second;
}

// Stores the number as given, whereas a write that arrives as a request is first cut to a signed
// 16-bit value.
void TarnDevice::SetValue(int group, int reg, int value)
{
    std::lock_guard lock(m_mutex);
    m_values[{0, group, reg}] = value;
}

std::string TarnDevice::Text(int group, int reg) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_texts.find({0, group, reg});
    return it == m_texts.end() ? std::string() : it->second;
}

void TarnDevice::SetText(int group, int reg, const std::string& text)
{
    std::lock_guard lock(m_mutex);
    m_texts[{0, group, reg}] = text;
}

Bytes TarnDevice::Data(int group, int reg) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_data.find({0, group, reg});
    return it == m_data.end() ? Bytes() : it->second;
}

void TarnDevice::SetData(int group, int reg, const Bytes& data)
{
    std::lock_guard lock(m_mutex);
    m_data[{0, group, reg}] = data;
}

// Answer checks this set before anything else, so the register is refused for every request type
// and whichever sub-component is selected. Nothing in this class takes an entry out again.
void TarnDevice::RefuseRegister(int group, int reg)
{
    std::lock_guard lock(m_mutex);
    m_refused.insert({group, reg});
}

// The lowest bit picks the tour, which keeps the index inside the two-element array.
std::vector<Bytes> TarnDevice::Tour(int tour) const
{
    std::lock_guard lock(m_mutex);
    return m_tours[tour & 1];
}

// Leaves the read cursor where it is; a begin-read command (0x85) puts it back to the first
// record.
void TarnDevice::SetTour(int tour, const std::vector<Bytes>& records)
{
    std::lock_guard lock(m_mutex);
    m_tours[tour & 1] = records;
}

void TarnDevice::SetCustomTourSlots(const std::vector<int>& slots)
{
    std::lock_guard lock(m_mutex);
    m_customSlots = slots;
}

std::vector<int> TarnDevice::CustomTourSlots() const
{
    std::lock_guard lock(m_mutex);
    return m_customSlots;
}

int TarnDevice::CustomTourResets() const
{
    std::lock_guard lock(m_mutex);
    return m_customResets;
}

void TarnDevice::SetVCAAnswer(const Bytes& data)
{
    std::lock_guard lock(m_mutex);
    m_vcaAnswer = data;
}

std::vector<TarnDevice::Command> TarnDevice::VCARequests() const
{
    std::lock_guard lock(m_mutex);
    return m_vcaRequests;
}

std::vector<TarnDevice::Command> TarnDevice::Commands() const
{
    std::lock_guard lock(m_mutex);
    return m_commands;
}

// Rule states lie 16 registers apart: rule 3 is at kRegAlarmRuleState + 0x30. The value is stored
// before the event is queued, so a client that reads the register on receiving the event finds the
// new state. The inner block ends the lock before QueueEvent is called.
void TarnDevice::ReportAlarmRule(int rule, bool on)
{
    const int reg = CTarnAdapter::kRegAlarmRuleState + 16 * rule;
    {
        std::lock_guard lock(m_mutex);
        m_values[{0, kAlarm, reg}] = on ? 1 : 0;
    }
    QueueEvent(kAlarm, reg, on ? 1 : 0);
}

int TarnDevice::MaskSize(int group, int reg)
{
    // The shapes of the masks and regions: the indexed byte records, moved in two chunks.
    const RegisterInfo* row = DataRow(group, reg);
    return row && row->isIndexed ? row->dataSize : 0;
}

// Tells whether a register holds a plain number, and through isLong whether it is read as a long.
// isLong must not be null. Table rows come first; after them come two lists checked by hand, the
// rule states and the output periods.
bool TarnDevice::IsWordRegister(int group, int reg, bool* isLong) const
{
    *isLong = false;
    for (const RegisterInfo& row : kTarnRegisters) {
        if (!row.isText && row.dataSize == 0 && RowServes(row, group, reg)) {
            *isLong = row.isLong;
            return true;
        }
    }
    // A period takes four registers in a row at the start of its block of 16: offsets 0x10 to 0x13
    // belong to the second element, 0x14 does not.
    return (group == kAlarm && IsIndexed(reg, CTarnAdapter::kRegAlarmRuleState)) ||
           (group == kPeriodRow.group && reg >= kPeriodRow.reg && reg < kPeriodRow.reg + 16 * kMaxIndex &&
            ((reg - kPeriodRow.reg) & 0x0F) < 4);
}

// Answers the identity and log registers from the selected component. False means not handled:
// Answer then goes on to the main controller's registers, or refuses the request if a
// sub-component is selected.
bool TarnDevice::HandleComponent(int reg, int type, const std::uint8_t* payload, int count, Bytes& reply)
{
    SubComponent& c = m_components[m_selected];
    // The index of a log entry or counter, high byte first; a request without one asks for index
    // 0.
    const int arg = count >= 2 ? (payload[0] << 8) | payload[1] : 0;
    if (c.refused.count(reg)) {
        reply = ErrorReply(reg, kErrorUnknownRegister);
        return true;
    }
    switch (reg) {
    case TarnRow("HardwareCode").reg:
    case TarnRow("AlternateHardwareCode").reg:
        if (type != 0x01)
            return false;
        reply = WordReply(reg, c.hardwareCode);
        return true;
    case CTarnAdapter::kRegFirmwareVersion:
        if (type != 0x01)
            return false;
        reply = LongReply(reg, c.firmware);
        return true;
    case TarnRow("ComponentParameter").reg:
        if (type != 0x01)
            return false;
        reply = WordReply(reg, c.parameter);
        return true;
    case CTarnAdapter::kRegComponentName:
        if (type != 0x01)
            return false;
        reply = DataReply(reg, Utf16Text(c.name));
        return true;
    // Type 0x80 empties the log; type 0x81 zeroes the counters but keeps their number, so the same
    // indexes stay readable.
    case CTarnAdapter::kRegLogs:
        if (type == 0x80)
            c.log.clear();
        else if (type == 0x81)
            c.counters.assign(c.counters.size(), 0);
        else
            return false;
        reply = WordReply(reg, 0);
        return true;
    case TarnRow("LogLength").reg:
        reply = WordReply(reg, int(c.log.size()));
        return true;
    case 0x222:
        if (arg < 0 || std::size_t(arg) >= c.log.size())
            reply = ErrorReply(reg, kErrorUnknownRegister);
        else
            reply = DataReply(reg, Bytes(c.log[std::size_t(arg)].begin(), c.log[std::size_t(arg)].end()));
        return true;
    case CTarnAdapter::kRegLogCounter:
        if (arg < 0 || std::size_t(arg) >= c.counters.size())
            reply = ErrorReply(reg, kErrorUnknownRegister);
        else
            reply = WordReply(reg, c.counters[std::size_t(arg)]);
        return true;
    default:
        return false;
    }
}

// Plays the walk through a tour: 0x85 starts a read and each 0x01 then fetches the next record;
// 0x84 starts a write, each 0x02 appends a record and 0x86 ends it. The commands leave the reply
// empty, which Answer turns into "no answer", so the reply has to be empty on entry.
bool TarnDevice::HandleTour(int group, int reg, int type, const std::uint8_t* payload, int count, Bytes& reply)
{
    int t = 0;
    while (t < 2 && !(group == kTourRows[t]->group && reg == kTourRows[t]->reg))
        ++t;
    if (t == 2)
        return false;
    switch (type) {
    case 0x85:
        m_tourCursor[t] = 0;
        m_tourWriting[t] = false;
        return true;  // no answer
    case 0x84:
        // The old records go as soon as a write begins, so a write broken off leaves just the
        // records that arrived.
        m_tours[t].clear();
        m_tourWriting[t] = true;
        return true;
    case 0x86:
        m_tourWriting[t] = false;
        return true;
    case 0x01:
        // Records one after the other; the end of the tour is an error reply.
        if (m_tourCursor[t] < m_tours[t].size())
            reply = DataReply(reg, m_tours[t][m_tourCursor[t]++]);
        else
            reply = ErrorReply(reg, kErrorUnknownRegister);
        return true;
    case 0x02:
        // A record is accepted only between 0x84 and 0x86; a begin-read command also closes the
        // write.
        if (!m_tourWriting[t]) {
            reply = ErrorReply(reg, kErrorSequence);
            return true;
        }
        m_tours[t].emplace_back(payload, payload + count);
        reply = WordReply(reg, 0);
        return true;
    default:
        return false;
    }
}

// A mask is moved in two chunks: 0x81 and 0x83 write the first and second, 0x80 and 0x82 read
// them. The first chunk holds kMaskFirstChunk bytes and the second the rest of the row's dataSize.
bool TarnDevice::HandleMask(int group, int reg, int type, const std::uint8_t* payload, int count, Bytes& reply)
{
    const int size = MaskSize(group, reg);
    if (size == 0)
        return false;
    const Key key{0, group, reg};
    Bytes& record = m_data[key];
    // Brings the record to its full size, padded with zeros, before it is split. The chunk reads
    // below step to offset first, which would run past the end of an empty record.
    record.resize(std::size_t(size), 0);
    const int first = CTarnAdapter::kMaskFirstChunk;
    switch (type) {
    case 0x81:
        // The first chunk waits apart from the record, so reads return the old mask until the
        // second chunk completes the new one. Sending a first chunk again replaces the waiting
        // one.
        m_pendingMask[key] = Bytes(payload, payload + count);
        reply = WordReply(reg, 0);
        return true;
    case 0x83: {
        auto it = m_pendingMask.find(key);
        // Both lengths are checked here, not when the first chunk arrives. If a record had 40
        // bytes and a first chunk 30, the second would need exactly 10. After a mismatch the
        // waiting chunk is kept, so a correct second chunk can still follow.
        if (it == m_pendingMask.end() || int(it->second.size()) != first || count != size - first) {
            reply = ErrorReply(reg, kErrorSequence);
            return true;
        }
        Bytes whole = it->second;
        whole.insert(whole.end(), payload, payload + count);
        record = whole;
        m_pendingMask.erase(it);
        reply = WordReply(reg, 0);
        return true;
    }
    case 0x80:
        reply = DataReply(reg, Bytes(record.begin(), record.begin() + first));
        return true;
    case 0x82:
        reply = DataReply(reg, Bytes(record.begin() + first, record.end()));
        return true;
    default:
        return false;
    }
}

// Records count from 1. Setting a fault for a record that already has one replaces it.
void TarnDevice::FaultTourRecordRead(int tour, int record, ReadFault fault, int value)
{
    std::lock_guard lock(m_mutex);
    m_tourFaults[{tour & 1, record}] = Fault{fault, value};
}

void TarnDevice::FaultLogEntryRead(int entry, ReadFault fault, int value)
{
    std::lock_guard lock(m_mutex);
    m_logFaults[entry] = Fault{fault, value};
}

// Finds the fault planned for this read and removes it, so a repeated request gets through. It
// takes the lock itself and must therefore run before Answer, which also locks; it also has to see
// the tour cursor before Answer moves it.
std::optional<TarnDevice::Fault> TarnDevice::TakeReadFault(int group, const std::uint8_t* request, int length)
{
    std::lock_guard lock(m_mutex);
    const int reg = (request[0] << 8) | request[1];
    if (request[2] != 0x01)
        return std::nullopt;
    for (int t = 0; t < 2; ++t) {
        if (group != kTourRows[t]->group || reg != kTourRows[t]->reg)
            continue;
        // The cursor counts the records already read, so at cursor 2 the coming read is that of
        // record 3.
        const auto it = m_tourFaults.find({t, int(m_tourCursor[t]) + 1});
        if (it == m_tourFaults.end())
            return std::nullopt;
        const Fault fault = it->second;
        m_tourFaults.erase(it);
        return fault;
    }
    // Three header bytes and a two-byte entry number make the five bytes needed here.
    if (group == kSystem && reg == 0x222 && length >= 5) {
        const auto it = m_logFaults.find((request[3] << 8) | request[4]);
        if (it == m_logFaults.end())
            return std::nullopt;
        const Fault fault = it->second;
        m_logFaults.erase(it);
        return fault;
    }
    return std::nullopt;
}

// The fault is taken off before the request runs and applied around it. A lost request and a lost
// answer both end as true with an empty reply; they differ in whether Answer ran, and so in
// whether a tour moved on to its next record.
bool TarnDevice::Handle(int group, const std::uint8_t* request, int length, Bytes& reply)
{
    // Register number and type take three bytes, and the code below reads them without another
    // check.
    if (length < 3)
        return false;
    const std::optional<Fault> fault = TakeReadFault(group, request, length);
    if (fault && fault->kind == ReadFault::LostRequest) {
        reply.clear();
        return true;
    }
    const bool answered = Answer(group, request, length, reply);
    if (!fault)
        return answered;
    switch (fault->kind) {
    case ReadFault::LostAnswer: reply.clear(); return true;
    // Answer has already run, so a refused tour read still uses up its record; just the reply is
    // replaced.
    case ReadFault::Refused: reply = ErrorReply((request[0] << 8) | request[1], fault->value); return true;
    case ReadFault::LateAnswer: DelayThisReply(DWORD(fault->value)); break;
    case ReadFault::LostRequest: break;
    }
    return answered;
}

// The order of the checks matters: each one takes its registers out of the reach of those after
// it, and the general cases stand last.
bool TarnDevice::Answer(int group, const std::uint8_t* request, int length, Bytes& reply)
{
    // A unique_lock, because the factory-defaults branch has to let go before it queues its event.
    std::unique_lock lock(m_mutex);
    const int reg = (request[0] << 8) | request[1];
    const int type = request[2];
    const std::uint8_t* payload = request + 3;
    const int count = length - 3;
    const int word = count >= 2 ? (payload[0] << 8) | payload[1] : 0;

    if (m_refused.count({group, reg})) {
        reply = ErrorReply(reg, kErrorUnknownRegister);
        return true;
    }
    if (group == kSystem && reg == CTarnAdapter::kRegSubComponent && type == 0x01) {
        reply = WordReply(reg, m_selected);
        return true;
    }
    // The selection always reaches the dome; an unknown sub-component is refused.
    if (group == kSystem && reg == CTarnAdapter::kRegSubComponent && type == 0x02) {
        // A failed selection leaves the previous component selected.
        if (!m_components.count(word)) {
            reply = ErrorReply(reg, kErrorNoSuchComponent);
            return true;
        }
        m_selected = word;
        reply = WordReply(reg, word);
        return true;
    }
    // Comes before the test of m_selected, since these registers are the ones a sub-component
    // answers for itself.
    if (group == kSystem && HandleComponent(reg, type, payload, count, reply))
        return true;
    // The analytics exchange goes to whichever board is selected (the data dump selects it).
    if (type == 0x03 && group == kSystem && reg == CTarnAdapter::kRegVCAData) {
        m_vcaRequests.push_back({group, reg, type, Bytes(payload, payload + count)});
        reply = DataReply(reg, m_vcaAnswer);
        return true;
    }
    // Past this point the main controller is selected, which is why the keys below carry component
    // 0.
    if (m_selected != 0) {
        // A sub-component knows only its identity and logs.
        reply = ErrorReply(reg, kErrorUnknownRegister);
        return true;
    }
    if (HandleTour(group, reg, type, payload, count, reply))
        return !reply.empty();
    if (HandleMask(group, reg, type, payload, count, reply))
        return true;

    // Commands for tours, masks and logs were handled above and are not recorded here. Of those
    // recorded, the menu, the custom tour reset and the factory defaults get a reply; the others
    // return false.
    if (type >= 0x80) {
        m_commands.push_back({group, reg, type, Bytes(payload, payload + count)});
        if (group == kSystem && reg == CTarnAdapter::kRegMenu) {  // menu entry: answered like a write
            reply = WordReply(reg, word);
            return true;
        }
        if (group == kPtz && reg == CTarnAdapter::kRegCustomTourOrder) {  // custom tour order reset
            m_customSlots.clear();
            ++m_customResets;
            reply = WordReply(reg, 0);
            return true;
        }
        if (group == kSystem && reg == CTarnAdapter::kRegFactoryDefaults) {  // factory defaults: answered, then reported done
            m_values.clear();
            reply = WordReply(reg, 0);
            // The reply is ready and the values are cleared before the lock goes, so whoever
            // reacts to the event sees the state after the reset.
            lock.unlock();
            QueueEvent(kSystem, CTarnAdapter::kRegFactoryDefaults, 0);
            return true;
        }
        return false;
    }
    if (group == kPtz && reg == TarnRow("CustomTourSlot").reg) {
        // The slot travels in the high byte, the scene in the low byte; an empty slot holds 0.
        const std::size_t slot = std::size_t(word >> 8) & 0xFF;
        if (type == 0x01) {
            const int scene = slot < m_customSlots.size() ? m_customSlots[slot] : 0;
            reply = WordReply(reg, int(slot << 8) | (scene & 0xFF));
        } else {
            if (m_customSlots.size() <= slot)
                m_customSlots.resize(slot + 1, 0);
            m_customSlots[slot] = word & 0xFF;
            reply = WordReply(reg, word);
        }
        return true;
    }
    const Key key{0, group, reg};
    // Texts travel as UTF-16 and are kept as a std::string. Reading one never written creates an
    // empty entry, which DumpRegisters leaves out.
    if (IsTextRegister(group, reg)) {
        if (type == 0x02)
            m_texts[key] = TextOfUtf16(payload, count);
        reply = type == 0x02 ? WordReply(reg, 0) : DataReply(reg, Utf16Text(m_texts[key]));
        return true;
    }
    if (const RegisterInfo* row = WholeDataRow(group, reg)) {
        if (type == 0x02)
            m_data[key] = Bytes(payload, payload + count);
        Bytes data = m_data[key];
        // A record never written reads as dataSize zeros, so the client gets the full length it
        // expects.
        if (data.empty())
            data.assign(std::size_t(row->dataSize), 0);
        reply = type == 0x02 ? WordReply(reg, 0) : DataReply(reg, data);
        return true;
    }
    bool isLong = false;
    if (!IsWordRegister(group, reg, &isLong)) {
        reply = ErrorReply(reg, kErrorUnknownRegister);
        return true;
    }
    // The sizes come from the record lists themselves, so they cannot drift from what a tour read
    // returns. This has to stand before the general store below, which would answer from m_values
    // instead.
    if (group == kPtz && (reg == TarnRow("TourASize").reg || reg == TarnRow("TourBSize").reg)) {
        reply = LongReply(reg, std::uint32_t(m_tours[reg == TarnRow("TourASize").reg ? 0 : 1].size()));
        return true;
    }
    // The two bytes are kept as a signed number: FF FE is stored as -2, and Value returns it so.
    if (type == 0x02)
        m_values[key] = std::int16_t(word);
    reply = isLong ? LongReply(reg, std::uint32_t(m_values[key])) : WordReply(reg, m_values[key]);
    return true;
}

} // namespace sim
