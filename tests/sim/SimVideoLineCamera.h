// A device on the coax cable: a node of the video-line library behind its own simulated interface
// box that plays a family's register table. It holds the arbiter role from its start (a test
// set-up: a real camera is handed the role), registers one server per register group it serves and
// answers every register message that reaches one of them. It has no thread: the cable runs its
// field after every field it carries (the PC's box drives the fields).
#pragma once

#include "SimInterfaceBox.h"
#include "SimRegisterTable.h"

#include "device-link/zenta/ZentaNode.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace sim {

class VideoLineCamera
{
public:
    static constexpr int kGroups[5] = {0x20, 0x40, 0x60, 0x80, 0xA0};

    explicit VideoLineCamera(VideoCable& cable);
    ~VideoLineCamera();
    VideoLineCamera(const VideoLineCamera&) = delete;
    VideoLineCamera& operator=(const VideoLineCamera&) = delete;

    // Loads the family's register table and starts the node; the cable then runs it.
    bool Start(const std::string& family, std::string* error = nullptr);
    // Takes the node off the cable's field hook (before the cable or the camera goes).
    void Stop();

    // The groups whose servers it registers (all five unless a test says otherwise); set before
    // Start.
    std::vector<int> servedGroups{0x20, 0x40, 0x60, 0x80, 0xA0};
    // The lines its arbiter may give out (set before Start): all but the arbiter line and the six
    // lowest, which NTSC does not carry. Two lines give the pair one line each way.
    WORD permittedLines = 0x7FC0;
    // Set: the node stops taking part (it sends and answers nothing, as a camera that was unplugged).
    std::atomic<bool> silent{false};

    // Set before Start. responder: answers a register message instead of the table (true: reply
    // taken as it is); afterServe: runs in every field after the servers (a test's own sockets).
    using Responder = std::function<bool(int group, const BYTE* message, int length, std::vector<BYTE>& reply)>;
    Responder responder;
    std::function<void(ZentaNode&)> afterServe;
    // The next read is answered this many milliseconds late (program time); what its group is
    // asked after it waits behind it, as a device that works through its requests in order.
    std::atomic<int> delayNextReadMs{0};
    // The same for the next command (type 0x80 and up, but status reads).
    std::atomic<int> delayNextCommandMs{0};
    // Success replies carry the status 1 instead of the request's type.
    std::atomic<bool> statusOne{false};

    // The arbiter takes the lines of the camera's channels to the PC away now, as a reallocation
    // does: the camera's end closes at once (a frame it has just taken is never acknowledged), the
    // PC's when the adjustment reaches it, fields later; the allocation then gives the pair lines
    // again. Only on the cable's thread: from the responder or afterServe.
    void TakeLinesAwayNow();
    // Times TakeLinesAwayNow found a channel to take away.
    int LinesTakenAway() const { return linesTakenAway_.load(); }

    void WithRegisters(const std::function<void(RegisterTable&)>& fn);
    // Register messages it answered, per group and register.
    int ExecutedCount(int group, int reg) const;
    int Executed() const;
    // The node, for looking at it while the cable stands still.
    ZentaNode& Node() { return z_; }
    InterfaceBox& Box() { return box_; }

private:
    struct Server
    {
        int group = 0;
        BYTE socket = 0x3F;
        std::vector<BYTE> reply; // waiting for the socket to take it
        bool optioned = false;
        DWORD due = 0;           // a held reply goes out from this time on
        bool held = false;
    };
    void Field();
    void Serve(Server& s);

    VideoCable& cable_;
    InterfaceBox box_;
    ZentaNode z_;
    std::vector<Server> servers_;
    mutable std::mutex mutex_;
    RegisterTable table_;
    std::vector<std::pair<int, int>> executed_;
    bool started_ = false;
    std::atomic<int> linesTakenAway_{0};
};

} // namespace sim
