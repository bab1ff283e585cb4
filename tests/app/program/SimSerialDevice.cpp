// vimco_sim_serial [options] FAMILY: plays a device of that identity family (tests/sim) on a
// pseudo-terminal, prints the path to open as the serial port, and runs until its standard input
// closes. For trying the program by hand:  vimco_sim_serial vantor &  then choose that path in the
// protocol dialog. For the tests labelled `device`:  VIMCO_TEST_SERIAL_DEVICE=<that path>.
//
// Options:
//   --table NAME   the register table (tests/sim/data/NAME.regs) behind the identity; default
//                  "vantor" (identification only), "fixedcam" for a camera with all its settings
//   --name TEXT    the camera's name (register 0x150 of group 0x20)
//   --hardware-code N  the hardware code the device identifies with, in place of the family's
//                  (0x0119: a KRM0495 platform camera, PAL)
//   --modes N      the camera has modes 0 to N only: selecting a higher mode is refused
//   --reply-delay MS  a slow device: every reply goes out MS milliseconds after its request
//   --line-rate BAUD  the line is paced as a serial line at BAUD would go
//   --silent G:R   takes the requests to register R of group G (both hexadecimal, 20:0190) and
//                  never answers them, as a device that is busy or hung; may be given more than once
//   --boot-loader  the device restarts as a real one for a firmware upload: after the boot
//                  request (20:0185, then the loader address 20:0184) its link goes silent for
//                  3 s and it comes back in its boot loader (hardware code with a low byte of 0),
//                  where it takes an image (erase, load address, block size and count, blocks,
//                  checksum, all through 20:0180 to 20:0186); loader address 0 restarts it into
//                  its firmware. A Tarn family (one with a product code) plays a dome whose
//                  service pack goes to two sub-components, each through its own loader selected
//                  with 20:0187: 1 "Board" (hardware code 0x0320) and 2 "Camera" (0x0340), both
//                  at version 01.00.00.00
//   --cut-after-blocks N  with --boot-loader: after N more data blocks the link goes dead, as a
//                  cable pulled mid-image (nothing is acknowledged or answered any more); the line
//                  "restore" on standard input brings it back, the device still in its loader
//   --report FILE  at the end, writes whether the device holds what it held at the start and,
//                  if not, every register that differs, and how many writes it took; with
//                  --boot-loader also every image the loader took, whether it arrived whole (its
//                  checksum matched every byte sent since its erase) and whether the device left
//                  its boot loader (also printed on standard error). Exit status 3 when a register
//                  differs, else 4 when an upload did not end installed, else 0
#include "device-link/Crc8.h"
#include "tests/sim/RebootingDevice.h"
#include "tests/sim/SimIdentity.h"
#include "tests/sim/SimRegisterTable.h"
#include "tests/sim/SimVexolDevice.h"
#include "tests/sim/TarnDevice.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// What the device holds: every value of its register table, by group, mode and register.
using Holdings = std::map<std::tuple<int, int, int>, std::vector<BYTE>>;

Holdings Snapshot(sim::VexolDevice& device)
{
    Holdings held;
    device.WithRegisters([&](sim::RegisterTable& t) {
        t.ForEachValue([&](int group, int mode, int reg, const sim::RegisterValue& v) {
            held[{group, mode, reg}] =
                v.kind == sim::RegisterValue::Error ? std::vector<BYTE>{0xEE, BYTE(v.errorCode >> 8), BYTE(v.errorCode)} : v.data;
        });
    });
    return held;
}

std::string Hex(const std::vector<BYTE>& bytes)
{
    std::string out;
    char b[4];
    for (BYTE c : bytes) {
        std::snprintf(b, sizeof b, "%02X", c);
        out += b;
    }
    return out.empty() ? "-" : out;
}

// What the boot loader was given, and whether the device ended installed: every sub-component
// erased holds an image whose checksum matched, and the device left its loader.
std::pair<std::string, bool> LoaderReport(sim::RebootingDevice& device, const sim::TarnDevice* dome)
{
    const sim::BootLoaderDevice::State state = device.loader.Snapshot();
    if (state.bootRequests == 0)
        return {"the device was never sent to its boot loader\n", false};
    std::string text;
    bool whole = true;
    char line[160];
    for (int component : state.erasedComponents) {
        const std::string name = dome ? "sub-component " + std::to_string(component) : std::string("the image");
        const auto it = state.verified.find(component);
        if (it == state.verified.end()) {
            whole = false;
            std::snprintf(line, sizeof line, "%s: erased, no whole image arrived%s\n", name.c_str(),
                          component == state.selectedComponent
                              ? (" (" + std::to_string(state.data.size()) + " bytes taken, unchecked)").c_str()
                              : "");
        } else {
            std::snprintf(line, sizeof line, "%s: %zu bytes arrived whole, checksum 0x%02X matched\n", name.c_str(),
                          it->second.size(), ComputeCrc8(it->second.data(), int(it->second.size()), 0));
        }
        text += line;
    }
    if (state.erasedComponents.empty()) {
        whole = false;
        text += "nothing was erased: no image arrived\n";
    }
    if (state.refusedBlocks > 0)
        text += std::to_string(state.refusedBlocks) + " data blocks were refused\n";
    text += state.leftLoader ? "the device left its boot loader\n" : "the device is still in its boot loader\n";
    return {text, whole && state.leftLoader};
}

int Usage()
{
    std::fprintf(stderr, "usage: vimco_sim_serial [--table NAME] [--name TEXT] [--modes N] [--hardware-code N] "
                         "[--reply-delay MS] [--line-rate BAUD] [--silent G:R ...] [--boot-loader] [--cut-after-blocks N] "
                         "[--report FILE] [FAMILY]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string family = "vantor", table = "vantor", name, report;
    bool named = false;
    int modes = -1;
    long hardwareCode = -1;
    int replyDelay = 0, lineRate = 0, cutAfter = -1;
    bool bootLoader = false;
    std::vector<std::pair<int, int>> silent;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--table" && hasValue)
            table = argv[++i];
        else if (arg == "--name" && hasValue)
            name = argv[++i], named = true;
        else if (arg == "--modes" && hasValue)
            modes = std::atoi(argv[++i]);
        else if (arg == "--hardware-code" && hasValue)
            hardwareCode = std::strtol(argv[++i], nullptr, 0);
        else if (arg == "--reply-delay" && hasValue)
            replyDelay = std::atoi(argv[++i]);
        else if (arg == "--line-rate" && hasValue)
            lineRate = std::atoi(argv[++i]);
        else if (arg == "--silent" && hasValue) {
            const std::string where = argv[++i];
            const std::size_t colon = where.find(':');
            if (colon == std::string::npos)
                return Usage();
            silent.emplace_back(int(std::strtol(where.substr(0, colon).c_str(), nullptr, 16)),
                                int(std::strtol(where.substr(colon + 1).c_str(), nullptr, 16)));
        } else if (arg == "--boot-loader")
            bootLoader = true;
        else if (arg == "--cut-after-blocks" && hasValue)
            cutAfter = std::atoi(argv[++i]);
        else if (arg == "--report" && hasValue)
            report = argv[++i];
        else if (!arg.empty() && arg[0] != '-')
            family = arg;
        else
            return Usage();
    }

    sim::VexolDevice device;
    sim::IdentityProfile profile = sim::ProfileOf(family);
    if (hardwareCode >= 0)
        profile.hardwareCode = std::uint16_t(hardwareCode);
    const auto identity = std::make_shared<const sim::IdentityProfile>(profile);
    // The restarting device answers the identity itself (from its loader with the low byte 0).
    std::unique_ptr<sim::TarnDevice> dome;
    std::unique_ptr<sim::RebootingDevice> rebooting;
    if (bootLoader) {
        if (profile.hasProductCode) {
            dome = std::make_unique<sim::TarnDevice>();
            int id = 1;
            for (const auto& [code, componentName] : {std::pair{0x0320, "Board"}, std::pair{0x0340, "Camera"}}) {
                sim::TarnDevice::SubComponent c;
                c.hardwareCode = code;
                c.firmware = 0x01000000;
                c.name = componentName;
                dome->AddSubComponent(id++, c);
            }
        }
        rebooting = std::make_unique<sim::RebootingDevice>(device, profile, dome.get());
        if (cutAfter >= 0)
            rebooting->PullCableAfterBlocks(cutAfter);
    } else if (cutAfter >= 0) {
        return Usage();
    }
    sim::RebootingDevice* const restarting = rebooting.get();
    device.SetResponder([identity, modes, silent, restarting](int group, const BYTE* message, int length,
                                                              std::vector<BYTE>& reply) {
        if (!restarting && sim::AnswerIdentity(*identity, group, message, length, reply))
            return true;
        if (restarting && restarting->loader.IsCut())
            return restarting->Answer(group, message, length, reply);
        const int reg = length >= 2 ? (message[0] << 8) | message[1] : -1;
        for (const auto& [g, r] : silent) {
            if (g == group && r == reg) {
                reply.clear();  // taken, never answered
                return true;
            }
        }
        // A camera with fewer modes refuses the selection of one it does not have.
        if (modes >= 0 && (group == 0x40 || group == 0x80) && length >= 5 && message[0] == 0x00 &&
            message[1] == sim::RegisterTable::kModeRegister && message[2] == 0x02 &&
            ((message[3] << 8) | message[4]) > modes) {
            reply = sim::ErrorReply(sim::RegisterTable::kModeRegister, 0x0003);
            return true;
        }
        return restarting && restarting->Answer(group, message, length, reply);
    });
    std::string error;
    if (!device.Start(table, &error)) {
        std::fprintf(stderr, "vimco_sim_serial: %s\n", error.c_str());
        return 1;
    }
    if (replyDelay > 0)
        device.InjectFault("delay-replies", replyDelay);
    if (lineRate > 0)
        device.SetLineRate(lineRate);
    if (named)
        device.WithRegisters([&](sim::RegisterTable& t) { t.Set(0x20, 0x150, sim::RegisterValue::FromText(name)); });
    const Holdings before = Snapshot(device);
    std::printf("%s\n", device.PortName().c_str());
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (rebooting && line == "restore") {
            rebooting->Restore();
            std::fprintf(stderr, "vimco_sim_serial: the link works again\n");
        }
    }
    const Holdings after = Snapshot(device);
    int writes = 0;
    for (const auto& request : device.Executed())
        writes += request.message.size() >= 3 && request.message[2] == 0x02;
    device.Stop();

    std::string text;
    int differences = 0;
    for (const auto& [key, value] : before) {
        const auto it = after.find(key);
        const std::vector<BYTE> now = it == after.end() ? std::vector<BYTE>{} : it->second;
        if (now == value)
            continue;
        ++differences;
        char where[64];
        const auto [group, mode, reg] = key;
        std::snprintf(where, sizeof where, "group 0x%02X register 0x%04X mode %d: ", group, reg, mode);
        text += std::string(where) + Hex(value) + " -> " + Hex(now) + "\n";
    }
    for (const auto& [key, value] : after)
        if (!before.count(key)) {
            ++differences;
            text += "a register that was not there: " + Hex(value) + "\n";
        }
    text = (differences == 0 ? std::string("the device holds what it held at the start (")
                               + std::to_string(before.size()) + " registers)\n"
                             : std::to_string(differences) + " registers differ from the start:\n") + text;
    text += "it took " + std::to_string(writes) + " register writes\n";
    bool installed = true;
    if (rebooting) {
        auto [loaderText, ok] = LoaderReport(*rebooting, dome.get());
        text += loaderText;
        installed = ok;
    }
    std::fputs(text.c_str(), stderr);
    if (!report.empty())
        std::ofstream(report) << text;
    return differences != 0 ? 3 : installed ? 0 : 4;
}
