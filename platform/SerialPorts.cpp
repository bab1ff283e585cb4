/*
 * Lists the serial ports that Qt reports and words the result of a port probe for the user. The
 * two functions share no state: one copies Qt's records into SerialPortEntry values, the other
 * turns a PortProbe and a path into a sentence.
 */
#include "SerialPorts.h"

#include <QSerialPortInfo>

#include <algorithm>

namespace platform {

std::vector<SerialPortEntry> ListSerialPorts()
{
    std::vector<SerialPortEntry> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        SerialPortEntry e;
        e.path = CString(info.systemLocation());
        e.name = CString(info.portName());
        e.description = CString(info.description());
        e.serialNumber = CString(info.serialNumber());
        ports.push_back(e);
    }
    // Qt's order is not relied on. The comparison is by character, not by number, so /dev/ttyUSB10
    // comes before /dev/ttyUSB2.
    std::sort(ports.begin(), ports.end(), [](const SerialPortEntry& a, const SerialPortEntry& b) {
        return std::string(a.path.c_str()) < std::string(b.path.c_str());
    });
    return ports;
}

CString DescribePortProbe(PortProbe result, const CString& path)
{
    CString text;
    switch (result) {
    case PortProbe::Ok: break;
    case PortProbe::Missing: text.Format("%s does not exist (is the adapter plugged in?).", path.c_str()); break;
    case PortProbe::Permission:
        text.Format("You may not use %s: add your user to the group \"dialout\" (sudo adduser $USER dialout) "
                    "and log in again.",
                    path.c_str());
        break;
    case PortProbe::Busy:
        text.Format("%s is in use by another program (for example a modem manager); close that program or "
                    "choose another port.",
                    path.c_str());
        break;
    case PortProbe::NotSerial: text.Format("%s is not a serial port.", path.c_str()); break;
    case PortProbe::Failed: text.Format("%s cannot be opened.", path.c_str()); break;
    }
    // With an empty path the sentences above would name nothing, so any failure is replaced by
    // this text. Ok keeps its empty result.
    if (path.IsEmpty() && result != PortProbe::Ok)
        text = "No port is chosen.";
    return text;
}

} // namespace platform
