// The Tarn dome as the simulated device plays it: the register table of the Tarn adapter in the
// main controller, sub-components selected through register 0x187 (every later request of any
// group reaches the selected one), each with its identity and logs; titles, positions, tour
// records, two-part mask records, the custom tour, and the alarm-rule and factory-reset events.
#pragma once

#include "tests/sim/RegisterResponder.h"

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>

namespace sim {

class TarnDevice : public RegisterResponder
{
public:
    static constexpr int kErrorUnknownRegister = 0x0102;
    static constexpr int kErrorNoSuchComponent = 0x0103;
    static constexpr int kErrorSequence = 0x0104;  // a mask's second part without its first

    struct SubComponent
    {
        int hardwareCode = 0;
        std::uint32_t firmware = 0;
        std::string name;
        int parameter = 0;
        std::vector<std::array<std::uint8_t, 16>> log;
        std::vector<int> counters;
        std::set<int> refused;  // registers this sub-component answers with an error
    };

    TarnDevice();

    bool Handle(int group, const std::uint8_t* request, int length, Bytes& reply) override;

    // Sub-components by id; 0 is the main controller and holds the settings. The selection
    // register (0x187 of group 0x20) reads back the number selected.
    void AddSubComponent(int id, const SubComponent& component);
    int SelectedComponent() const;

    // Everything the main controller keeps, one entry per register (values, texts, data records,
    // tour records, custom tour slots), for comparing the dome before and after a transfer. A
    // register that holds zero or nothing is left out: it reads the same as one never written.
    using Dump = std::map<std::string, std::string>;
    virtual Dump DumpRegisters() const;

    // Values of the main controller.
    int Value(int group, int reg) const;
    void SetValue(int group, int reg, int value);
    std::string Text(int group, int reg) const;
    void SetText(int group, int reg, const std::string& text);
    Bytes Data(int group, int reg) const;
    void SetData(int group, int reg, const Bytes& data);
    void RefuseRegister(int group, int reg);

    // Tour records of tour 0 (A, register 0x160) and 1 (B, 0x170).
    std::vector<Bytes> Tour(int tour) const;
    void SetTour(int tour, const std::vector<Bytes>& records);
    // Custom tour scenes by slot (register 0x185): a write of slot x 256 + scene stores the scene,
    // a read carrying slot x 256 answers slot x 256 + its scene (0 for an empty slot).
    void SetCustomTourSlots(const std::vector<int>& slots);
    std::vector<int> CustomTourSlots() const;
    int CustomTourResets() const;
    // A fault of one read, taken off when it fired: answered late (value: milliseconds; on the
    // serial devices, sim::DelayThisReply), its request lost (the dome never executes it: a tour
    // stays at its record), its answer lost (executed: the tour moves on to the next record) or
    // refused with the error code value.
    enum class ReadFault { LateAnswer, LostRequest, LostAnswer, Refused };
    // Of record 1.. of a tour's read (the n-th read after the begin-read command).
    void FaultTourRecordRead(int tour, int record, ReadFault fault, int value = 0);
    // Of log entry 0.. of the selected sub-component.
    void FaultLogEntryRead(int entry, ReadFault fault, int value = 0);
    // The answer to the analytics exchange (register 0x18A, type 3).
    void SetVCAAnswer(const Bytes& data);

    // Commands seen without an answer (register, type, payload).
    struct Command { int group; int reg; int type; Bytes payload; };
    std::vector<Command> Commands() const;
    // The analytics exchanges received (register 0x18A), payload as sent.
    std::vector<Command> VCARequests() const;

    // Unsolicited messages: an alarm rule (0 to 11) changed state; the dome restored its
    // factory defaults.
    void ReportAlarmRule(int rule, bool on);
    void ReportFactoryReset() { QueueEvent(0x20, 0x170, 0); }

private:
    using Key = std::tuple<int, int, int>;  // component, group, register
    struct Fault
    {
        ReadFault kind;
        int value;
    };
    bool Answer(int group, const std::uint8_t* request, int length, Bytes& reply);
    // The fault set for this request, taken off (nullopt: none).
    std::optional<Fault> TakeReadFault(int group, const std::uint8_t* request, int length);
    bool HandleComponent(int reg, int type, const std::uint8_t* payload, int count, Bytes& reply);
    bool HandleTour(int group, int reg, int type, const std::uint8_t* payload, int count, Bytes& reply);
    bool HandleMask(int group, int reg, int type, const std::uint8_t* payload, int count, Bytes& reply);
    static int MaskSize(int group, int reg);
    bool IsWordRegister(int group, int reg, bool* isLong) const;

    mutable std::mutex m_mutex;
    std::map<int, SubComponent> m_components;
    int m_selected = 0;
    std::map<Key, int> m_values;
    std::map<Key, std::string> m_texts;
    std::map<Key, Bytes> m_data;
    std::map<Key, Bytes> m_pendingMask;
    std::set<std::pair<int, int>> m_refused;
    std::vector<Bytes> m_tours[2];
    std::size_t m_tourCursor[2] = {0, 0};
    bool m_tourWriting[2] = {false, false};
    std::vector<int> m_customSlots;
    int m_customResets = 0;
    Bytes m_vcaAnswer;
    std::vector<Command> m_vcaRequests;
    std::vector<Command> m_commands;
    std::map<std::pair<int, int>, Fault> m_tourFaults;  // (tour, record from 1)
    std::map<int, Fault> m_logFaults;                   // entry from 0
};

} // namespace sim
