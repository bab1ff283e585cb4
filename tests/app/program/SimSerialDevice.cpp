// vimco_sim_serial FAMILY: plays a device of that identity family (tests/sim) on a pseudo-terminal,
// prints the path to open as the serial port, and runs until its standard input closes. For trying
// the program by hand:  vimco_sim_serial vantor &  then choose that path in the protocol dialog.
#include "tests/sim/SimIdentity.h"
#include "tests/sim/SimVexolDevice.h"

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    const std::string family = argc > 1 ? argv[1] : "vantor";
    sim::VexolDevice device;
    sim::SetIdentity(device, sim::ProfileOf(family));
    std::string error;
    if (!device.Start("vantor", &error)) {
        std::fprintf(stderr, "vimco_sim_serial: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", device.PortName().c_str());
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    device.Stop();
    return 0;
}
