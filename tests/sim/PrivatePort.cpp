/*
 * Opens a pseudo-terminal and gives it a name of its own through a symbolic link in a fresh
 * folder. The path is all that passes from OpenPrivatePort to RemovePrivatePort, which works out
 * the folder from it, so callers must keep it unchanged in between.
 */
#include "PrivatePort.h"

#include "platform/SerialDevice.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace sim {

namespace {

constexpr const char* kLinkName = "/ttyVexol";

} // namespace

std::unique_ptr<platform::SerialDevice> OpenPrivatePort(CString& path, std::string* error)
{
    path.Empty();
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return std::unique_ptr<platform::SerialDevice>();
    };
    CString terminal;
    auto line = platform::OpenPseudoTerminal(terminal);
    if (!line)
        return fail("no pseudo-terminal available");
    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp overwrites the six X in place, so the string must be writable.
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/vimco-port-XXXXXX";
    if (!::mkdtemp(folder.data()))
        return fail(std::string("no folder for the port: ") + std::strerror(errno));
    const std::string link = folder + kLinkName;
    if (::symlink(terminal.c_str(), link.c_str()) != 0) {
        // Saved first, because rmdir may change errno.
        const int e = errno;
        ::rmdir(folder.c_str());
        return fail(std::string("no link to the pseudo-terminal: ") + std::strerror(e));
    }
    path = link.c_str();
    return line;
}

void RemovePrivatePort(CString& path)
{
    const std::string link = path.c_str();
    path.Empty();
    // Wraps around for a link shorter than the name, so the size test must stay ahead of the
    // compare that uses it.
    const std::size_t cut = link.size() - std::strlen(kLinkName);
    if (link.size() <= std::strlen(kLinkName) || link.compare(cut, std::string::npos, kLinkName) != 0)
        return;
    ::unlink(link.c_str());
    ::rmdir(link.substr(0, cut).c_str());
}

} // namespace sim
