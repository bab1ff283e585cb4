// The simulated interface box of the video-line link and the coax cable it sits on. A box keeps
// the registers the program writes over USB, sends each written send slot once in the next field
// on the line its send mask gives that slot, and reports per field what arrived on its receive
// lines (status and data packets). The cable carries every box's lines to every box, the sender
// included (a line in both masks loops back), loses the six lowest lines in NTSC, garbles lines
// sent by two boxes at once, and lets a test corrupt, drop or inject lines.
#pragma once

#include "platform/UsbBulkDevice.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sim {

class FieldClock;
class InterfaceBox;

class VideoCable
{
public:
    // Auto: a box's status read runs the field (one box, or boxes driven from one box's field).
    // Manual: the test runs every field with RunField, after every box flushed its registers.
    enum class Mode { Auto, Manual };

    explicit VideoCable(Mode mode = Mode::Auto) : mode_(mode) {}
    void SetMode(Mode mode) { mode_ = mode; }
    Mode GetMode() const { return mode_; }
    // The video system of the camera's signal; a box set to the other one hears and sends nothing.
    void SetPal(bool pal) { pal_ = pal; }
    bool IsPal() const { return pal_; }

    // Runs after every field the cable carried: a node without a thread of its own (a simulated
    // camera) takes the field in and answers in step with the box that runs the fields.
    void SetAfterField(std::function<void()> hook) { afterField_ = std::move(hook); }

    void Attach(InterfaceBox* box);
    void Detach(InterfaceBox* box);
    void RunField();
    // Fields carried so far; any thread.
    int Fields() const { return fields_.load(); }

    // Faults: the next count lines sent on line have one byte changed; the next count are lost.
    void CorruptNext(WORD line, int count = 1) { corrupt_[line] += count; }
    void DropNext(WORD line, int count = 1) { drop_[line] += count; }
    // A line sent by a node without a box of its own, in the next field.
    void Inject(WORD line, const BYTE* bytes);

    // Every line that went over the cable, per field: (field, line, 4 bytes).
    struct Sent
    {
        int field;
        WORD line;
        BYTE bytes[4];
    };
    const std::vector<Sent>& History() const { return history_; }
    void ClearHistory() { history_.clear(); }

private:
    Mode mode_;
    bool pal_ = true;
    std::atomic<int> fields_{0};
    std::vector<InterfaceBox*> boxes_;
    std::map<WORD, int> corrupt_;
    std::map<WORD, int> drop_;
    std::vector<std::pair<WORD, std::vector<BYTE>>> injected_;
    std::vector<Sent> history_;
    std::function<void()> afterField_;
};

class InterfaceBox
{
public:
    explicit InterfaceBox(VideoCable* cable = nullptr);
    ~InterfaceBox();
    InterfaceBox(const InterfaceBox&) = delete;
    InterfaceBox& operator=(const InterfaceBox&) = delete;

    // A USB handle to this box, for the node's box factory or platform::SetUsbDeviceFactory.
    std::unique_ptr<platform::UsbBulkDevice> MakeDevice();
    platform::UsbDeviceFactory Factory();

    // Faults and set-up; a test changes them while the transport thread uses the box.
    std::atomic<bool> present{true};       // false: opening finds no box
    std::atomic<bool> accessDenied{false}; // true: opening is refused as without the udev rule
    std::atomic<int> failWrites{0};        // the next n register packets fail
    std::atomic<int> failStatusReads{0};   // the next n status reads fail
    std::atomic<int> failDataReads{0};     // the next n data reads fail
    // A box that only listens to the cable: its status read never runs a field (another box's
    // does), whatever the cable's mode.
    bool passive = false;
    // A status read that runs the field first waits this long on the program's clock, as the real
    // box blocks until the next field (0: no wait).
    DWORD fieldPeriodMs = 0;
    // Set: a status read that runs the field moves this clock on by one field instead (the clock
    // is the program's; fieldPeriodMs is not used then).
    FieldClock* fieldClock = nullptr;

    // What the program wrote: every register packet as it came, and the box's registers.
    std::vector<std::vector<BYTE>> packets;
    BYTE Register(int r) const { return regs_[r]; }
    WORD SendMask() const { return static_cast<WORD>(regs_[4] | (regs_[5] << 8)); }
    WORD ReceiveMask() const { return static_cast<WORD>(regs_[6] | (regs_[7] << 8)); }
    bool IsPal() const { return regs_[0] & 1; }
    bool IsOpen() const { return open_; }
    int Opens() const { return opens_; }

    // The cable's side.
    void TransmitInto(std::map<WORD, std::vector<std::vector<BYTE>>>& wire, bool cablePal);
    void ReceiveFrom(const std::map<WORD, std::vector<BYTE>>& lines, bool cablePal);

private:
    friend class SimUsbDevice;
    bool Write(const BYTE* data, int length);
    bool ReadStatus(BYTE* data, int length, int* done);
    bool ReadData(BYTE* data, int length, int* done);

    VideoCable* cable_;
    BYTE regs_[85] = {};
    bool armed_[8] = {};
    BYTE status_[8] = {};
    BYTE data_[32] = {};
    bool open_ = false;
    int opens_ = 0;
};

} // namespace sim
