// The port a simulated device gives out: the path of a link, in a folder made for that device
// alone, to the pseudo-terminal it plays behind.
//
// Pseudo-terminal numbers are handed out again as soon as a terminal closes. A program or a
// transport that still retries the port of a device that has gone (a test that ended beside this
// one, a transport not yet stopped) would open /dev/pts/N of the next device that gets the number:
// it would synchronise with that device, identify it, write to it and flush its line, under
// another test. The link goes with its device and its name is never made again, so nothing that
// knew an earlier device can reach this one.
#pragma once

#include "platform/CString.h"

#include <memory>
#include <string>

namespace platform {
class SerialDevice;
}

namespace sim {

// Opens a pseudo-terminal and makes the link to it: the device's side of the terminal, and in
// path the port to open; none when either failed (the reason in error).
std::unique_ptr<platform::SerialDevice> OpenPrivatePort(CString& path, std::string* error);
// Takes a link that OpenPrivatePort made, and its folder, away; path is emptied.
void RemovePrivatePort(CString& path);

} // namespace sim
