// USB host controllers and hubs from sysfs: every controller shows as a root hub ("usbN"), and
// every hub, root or not, has device class 9.
#include "../SystemInfo.h"

#include <dirent.h>

#include <cerrno>
#include <fstream>
#include <string>

namespace platform {

BOOL UsbHostControllerPresent(const char* sysfsRoot, DWORD* error)
{
    if (error)
        *error = ERROR_SUCCESS;
    const std::string list = std::string(sysfsRoot ? sysfsRoot : "/sys") + "/bus/usb/devices";
    DIR* dir = opendir(list.c_str());
    if (!dir) {
        if (error)
            *error = DWORD(errno);
        return 0;
    }
    BOOL found = 0;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream in(list + "/" + entry->d_name + "/bDeviceClass");
        std::string cls;
        if (in >> cls && (cls == "09" || cls == "9")) {
            found = 1;
            break;
        }
    }
    closedir(dir);
    if (!found && error)
        *error = ERROR_NO_MORE_ITEMS;
    return found;
}

} // namespace platform
