/*
 * Simulates an interface box on USB and the video cable that joins several boxes. Register writes
 * from the host arm four-byte line slots; when the cable runs a field, it collects the armed lines
 * of its boxes, adds injected ones, applies drops and corruption, and hands the result back to
 * each box. In automatic mode a status read is what runs the field, so a host that polls the
 * status also drives the time on the cable. The data read then returns what the latest fields left
 * in the slots.
 */
#include "SimInterfaceBox.h"

#include "FieldClock.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstring>

namespace sim {

namespace {

// Lines in these bits are carried only while the cable is in PAL.
constexpr WORD kNtscMissing = 0x003F;

// Lines of mask from bit 15 down; slot = position in that order.
template <typename F>
void ForSlots(WORD mask, F f)
{
    // Mask 0x8005 gives bit 15 slot 0, bit 2 slot 1 and bit 0 slot 2; set bits beyond the eighth
    // are ignored.
    int slot = 0;
    for (int bit = 15; bit >= 0 && slot < 8; --bit)
        if (mask & (1u << bit))
            f(static_cast<WORD>(1u << bit), slot++);
}

} // namespace

// The host's handle on a box. It holds only its own open state and a plain pointer, so the box
// must outlive it.
class SimUsbDevice final : public platform::UsbBulkDevice
{
public:
    explicit SimUsbDevice(InterfaceBox* box) : box_(box) {}
    ~SimUsbDevice() override { Close(); }

    bool Open(const platform::UsbId*, int, CString* error) override
    {
        if (!box_->present) {
            *error = "No interface box found (USB 12c6:0000 or 04b4:5500). Check that the box is plugged in.";
            return false;
        }
        if (box_->accessDenied) {
            *error = "The interface box was found but may not be opened (permission denied). "
                     "Install the udev rule that ships with the program (tools/udev/60-vimco-box.rules).";
            return false;
        }
        open_ = true;
        box_->open_ = true;
        ++box_->opens_;
        return true;
    }
    void Close() override
    {
        // Only a handle that was opened clears the box's flag, so destroying an unopened one
        // leaves another's connection alone.
        if (open_)
            box_->open_ = false;
        open_ = false;
    }
    bool IsOpen() const override { return open_; }
    bool BulkWrite(BYTE endpoint, const BYTE* data, int length, DWORD) override
    {
        return open_ && endpoint == 0x02 && box_->Write(data, length);
    }
    bool BulkRead(BYTE endpoint, BYTE* data, int length, DWORD, int* done) override
    {
        *done = 0;
        if (!open_)
            return false;
        if (endpoint == 0x83)
            return box_->ReadStatus(data, length, done);
        if (endpoint == 0x81)
            return box_->ReadData(data, length, done);
        return false;
    }

private:
    InterfaceBox* box_;
    bool open_ = false;
};

void VideoCable::Attach(InterfaceBox* box)
{
    // A box listed twice would receive each field twice.
    if (std::find(boxes_.begin(), boxes_.end(), box) == boxes_.end())
        boxes_.push_back(box);
}

void VideoCable::Detach(InterfaceBox* box)
{
    boxes_.erase(std::remove(boxes_.begin(), boxes_.end(), box), boxes_.end());
}

void VideoCable::Inject(WORD line, const BYTE* bytes)
{
    // Copies exactly four bytes, which wait for the next field and go out once.
    injected_.push_back({line, std::vector<BYTE>(bytes, bytes + 4)});
}

void VideoCable::RunField()
{
    ++fields_;
    std::map<WORD, std::vector<std::vector<BYTE>>> wire;
    // All boxes send before any receives, so the result does not depend on their order. A box also
    // hears its own line if its receive mask includes it.
    for (InterfaceBox* box : boxes_)
        box->TransmitInto(wire, pal_);
    for (auto& [line, bytes] : injected_)
        if (pal_ || !(line & kNtscMissing))
            wire[line].push_back(bytes);
    injected_.clear();
    std::map<WORD, std::vector<BYTE>> lines;
    for (auto& [line, senders] : wire) {
        std::vector<BYTE> bytes = senders[0];
        for (std::size_t i = 1; i < senders.size(); ++i) // two senders at once garble the line
            for (int b = 0; b < 4; ++b)
                bytes[b] |= senders[i][b];
        // A dropped line reaches neither the history nor a box. The counters fall only in fields
        // that carry the line, and drops are used up before corruptions.
        if (drop_[line] > 0) {
            --drop_[line];
            continue;
        }
        if (corrupt_[line] > 0) {
            --corrupt_[line];
            bytes[3] ^= 0x5A;
        }
        // Recorded after garbling and corruption, so the history shows what the boxes receive.
        Sent s{fields_.load(), line, {}};
        std::memcpy(s.bytes, bytes.data(), 4);
        history_.push_back(s);
        lines[line] = bytes;
    }
    for (InterfaceBox* box : boxes_)
        box->ReceiveFrom(lines, pal_);
    if (afterField_)
        afterField_();
}

InterfaceBox::InterfaceBox(VideoCable* cable) : cable_(cable)
{
    if (cable_)
        cable_->Attach(this);
}

InterfaceBox::~InterfaceBox()
{
    if (cable_)
        cable_->Detach(this);
}

std::unique_ptr<platform::UsbBulkDevice> InterfaceBox::MakeDevice()
{
    return std::make_unique<SimUsbDevice>(this);
}

platform::UsbDeviceFactory InterfaceBox::Factory()
{
    return [this] { return MakeDevice(); };
}

bool InterfaceBox::Write(const BYTE* data, int length)
{
    // Packets are recorded before the checks, so failed and refused ones are listed too.
    packets.emplace_back(data, data + length);
    if (failWrites > 0) {
        --failWrites;
        return false;
    }
    // n + 1, first register, n values; anything else the box would not take.
    if (length < 3 || data[0] != length - 1 || data[1] + (length - 2) > 85)
        return false;
    // The packet 05 08 and four values fills registers 8 to 11 and arms slot 0.
    const int first = data[1], count = length - 2;
    std::memcpy(regs_ + first, data + 2, count);
    for (int r = first; r < first + count; ++r)
        if (r >= 8 && r <= 39)
            armed_[(r - 8) / 4] = true;
    return true;
}

bool InterfaceBox::ReadStatus(BYTE* data, int length, int* done)
{
    if (failStatusReads > 0) {
        --failStatusReads;
        return false;
    }
    if (cable_ && cable_->GetMode() == VideoCable::Mode::Auto && !passive) {
        if (fieldClock)
            fieldClock->Field();
        else if (fieldPeriodMs)
            Sleep(fieldPeriodMs);
        // Refills this box's status before it is copied below. A passive box, or one on a cable in
        // another mode, reports the last field run elsewhere.
        cable_->RunField();
    } else if (!cable_)
        ReceiveFrom({}, IsPal());
    *done = std::min(length, 8);
    std::memcpy(data, status_, *done);
    return true;
}

bool InterfaceBox::ReadData(BYTE* data, int length, int* done)
{
    if (failDataReads > 0) {
        --failDataReads;
        return false;
    }
    *done = std::min(length, 32);
    // Runs no field, and slots that received nothing keep older bytes; the status tells which are
    // fresh.
    std::memcpy(data, data_, *done);
    return true;
}

void InterfaceBox::TransmitInto(std::map<WORD, std::vector<std::vector<BYTE>>>& wire, bool cablePal)
{
    const bool locked = IsPal() == cablePal;
    ForSlots(SendMask(), [&](WORD line, int slot) {
        if (!armed_[slot])
            return;
        // Disarmed before the checks, so a line that cannot go out in this field is lost, not held
        // back.
        armed_[slot] = false;
        if (!locked || (!cablePal && (line & kNtscMissing)))
            return;
        wire[line].emplace_back(regs_ + 8 + 4 * slot, regs_ + 12 + 4 * slot);
    });
}

void InterfaceBox::ReceiveFrom(const std::map<WORD, std::vector<BYTE>>& lines, bool cablePal)
{
    const bool locked = IsPal() == cablePal;
    BYTE full = 0, empty = 0xFF;
    ForSlots(ReceiveMask(), [&](WORD line, int slot) {
        auto it = lines.find(line);
        if (!locked || it == lines.end())
            return;
        std::memcpy(data_ + 4 * slot, it->second.data(), 4);
        // Slots 0 and 2 filled give full 0xA0 and empty 0x5F; a box set to the other standard than
        // the cable reports 0x00 and 0xFF.
        full |= static_cast<BYTE>(0x80 >> slot);
        empty &= static_cast<BYTE>(~(0x80 >> slot));
    });
    std::memset(status_, 0, sizeof status_);
    status_[3] = full;
    status_[4] = empty;
}

} // namespace sim
