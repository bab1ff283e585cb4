/*
 * Puts switchable faults between a simulated serial device and the requests it executes. A request
 * is sorted by its type byte into write, read or command, and the matching faults then replace,
 * suppress, alter or delay the reply that execute gives. The order of the steps decides which
 * faults a request uses up and whether the device carries it out. The fault map belongs to the
 * caller and also holds the loader's busy deadline between requests.
 */
#include "RequestFaults.h"

#include "platform/Clock.h"

namespace sim {

// The faults are looked up by these strings, so a name changed here must change in
// ExecuteWithRequestFaults too, or the fault never acts.
const RequestFaultInfo kRequestFaults[] = {
    {"delay-next-write", "the reply to the next write (a refusal too) goes out <value> ms late (the write is executed at once)"},
    {"delay-next-read", "the reply to the next read goes out <value> ms late"},
    {"drop-next-write", "the next write is executed but never answered (any <value> but 0)"},
    {"refuse-next-write", "the next write is refused with error code <value> (not 0) and not executed"},
    {"text-writes-answer-zero", "a write of a text register is answered with the value 0, not with its text"},
    {"delay-next-command", "the reply to the next command (type 0x80 and up, but status reads) goes out <value> ms late"},
    {"silent-commands", "commands are executed but never answered (any <value> but 0)"},
    {"silent-command-type", "commands of type <value> are executed but never answered"},
    {"status-one", "success replies carry the status 1 instead of the request's type (any <value> but 0)"},
    {"busy-loader-after-erase", "after an erase command the loader status reads busy (1) for <value> ms, then ready (0)"},
};
const int kRequestFaultCount = int(sizeof kRequestFaults / sizeof kRequestFaults[0]);

namespace {

// Takes a one-request fault off: true (with its value) when it was on, with a value other than 0.
bool takeFault(std::map<std::string, int>& faults, const char* name, int& value)
{
    const auto it = faults.find(name);
    if (it == faults.end())
        return false;
    value = it->second;
    // An entry with the value 0 is removed as well, though it counts as off.
    faults.erase(it);
    return value != 0;
}

// The delay a responder asked for while its request is being executed on this thread.
thread_local DWORD t_answerDelayMs = 0;

bool faultOn(const std::map<std::string, int>& faults, const char* name)
{
    const auto it = faults.find(name);
    return it != faults.end() && it->second != 0;
}

} // namespace

std::vector<BYTE> ExecuteWithRequestFaults(std::map<std::string, int>& faults, const RegisterTable& registers,
                                           int group, const BYTE* message, int length,
                                           const std::function<std::vector<BYTE>()>& execute, DWORD& extraDelayMs)
{
    // Too short to hold a register and a type, so it uses up no fault.
    if (!message || length < 3)
        return execute();
    const int reg = (message[0] << 8) | message[1];
    const bool write = message[2] == 0x02;
    // Leaving out the link's status register keeps its polls from using up a delay meant for the
    // next real read.
    const bool read = (message[2] == 0x01 || message[2] == 0x0B) && !(group == 0x20 && reg == 0x0002);
    const bool command = message[2] >= 0x80 && message[2] != 0x82;
    int value = 0;
    // The boot loader's erase, and its status while it erases.
    constexpr int kLoader = 0x180;
    const bool loader = group == 0x20 && reg == kLoader && faultOn(faults, "busy-loader-after-erase");
    if (loader) {
        // The deadline shares the fault map under a key of its own. An erase at tick 10000 with
        // the value 2000 stores 12000: a status read at 11999 answers 1, at 12000 it answers 0.
        if (message[2] == 0x81)
            faults["loader busy until"] = int(GetTickCount() + DWORD(faults["busy-loader-after-erase"]));
        // Answered here without execute; the early return also skips the delays and silent faults
        // below, so status-one is applied by hand.
        if (message[2] == 0x82) {
            const bool busy = LONG(GetTickCount() - DWORD(faults["loader busy until"])) < 0;
            std::vector<BYTE> status = {message[0], message[1], message[2], 0x00, BYTE(busy ? 1 : 0)};
            if (faultOn(faults, "status-one"))
                status[2] = 1;
            return status;
        }
    }
    if (write && takeFault(faults, "refuse-next-write", value)) {
        // Built before the delay is taken, because takeFault overwrites value. Returning here
        // leaves drop-next-write on for a later write.
        const std::vector<BYTE> refusal = {message[0], message[1], RegisterTable::kErrorStatus, BYTE(value >> 8),
                                           BYTE(value)};
        if (takeFault(faults, "delay-next-write", value))
            extraDelayMs += DWORD(value);
        return refusal;
    }
    RegisterValue before;
    // The kind is looked up before execute, which may change the register.
    const bool text = write && registers.Get(group, reg, before) && before.kind == RegisterValue::Text;
    // Discards a delay asked for outside a request, so only calls made during execute count.
    t_answerDelayMs = 0;
    // With the busy fault on, the erase is acknowledged here and never reaches the device.
    std::vector<BYTE> reply = loader && message[2] == 0x81 ? std::vector<BYTE>{message[0], message[1], message[2], 0, 0}
                                                           : execute();
    extraDelayMs += t_answerDelayMs;
    t_answerDelayMs = 0;
    if (text && faultOn(faults, "text-writes-answer-zero") && reply.size() >= 3 &&
        reply[2] != RegisterTable::kErrorStatus)
        reply = {reply[0], reply[1], reply[2], 0x00, 0x00};
    // Comes after execute, so the write takes effect although its reply is lost; delay-next-write
    // stays on.
    if (write && takeFault(faults, "drop-next-write", value))
        return {};
    if (command && (faultOn(faults, "silent-commands") ||
                    (faultOn(faults, "silent-command-type") && faults["silent-command-type"] == message[2])))
        return {};
    // The three kinds exclude each other, so one request takes at most one of these delays, on top
    // of what the device asked for.
    if ((write && takeFault(faults, "delay-next-write", value)) || (read && takeFault(faults, "delay-next-read", value)) ||
        (command && takeFault(faults, "delay-next-command", value)))
        extraDelayMs += DWORD(value);
    if (faultOn(faults, "status-one") && reply.size() >= 3 && reply[2] != RegisterTable::kErrorStatus)
        reply[2] = 1;
    return reply;
}

// Calls add up, and the sum is kept per thread: it must be called on the thread that runs execute.
void DelayThisReply(DWORD ms) { t_answerDelayMs += ms; }

} // namespace sim
