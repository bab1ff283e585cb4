// The serial ports of this computer, and a check that a port can be opened before a transport
// takes it.
#pragma once

#include "CString.h"

#include <vector>

namespace platform {

struct SerialPortEntry
{
    CString path;        // what the port is opened by (/dev/ttyUSB0)
    CString name;        // short name (ttyUSB0)
    CString description; // the driver's or the adapter's description, may be empty
    CString serialNumber;
};

// The ports the system reports, sorted by path.
std::vector<SerialPortEntry> ListSerialPorts();

enum class PortProbe
{
    Ok,
    Missing,    // no such device
    Permission, // the user may not open it (not in the port's group)
    Busy,       // another program holds it
    NotSerial,  // opens, but is no terminal
    Failed,     // any other error
};

// Opens path for reading and writing, for exclusive use, and closes it again at once. detail
// gets the system's text of a failure.
PortProbe ProbeSerialPort(const CString& path, CString* detail = nullptr);

// A sentence that tells the user what a failed probe means and how to fix it (empty for Ok).
CString DescribePortProbe(PortProbe result, const CString& path);

} // namespace platform
