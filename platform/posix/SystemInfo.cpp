// errno texts and the /dev listing behind the device-name queries.
#include "../SystemInfo.h"

#include <dirent.h>
#include <string.h>

#include <cstring>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

namespace platform {

namespace {

const char kDeviceFolder[] = "/dev";

DWORD store(const std::string& list, char* buffer, DWORD size, DWORD* error)
{
    // list already holds each entry's NUL; one more ends the list.
    const std::size_t needed = list.size() + 1;
    if (!buffer || needed > size) {
        if (error)
            *error = ERROR_INSUFFICIENT_BUFFER;
        return 0;
    }
    std::copy(list.begin(), list.end(), buffer);
    buffer[list.size()] = '\0';
    if (error)
        *error = ERROR_SUCCESS;
    return DWORD(needed);
}

} // namespace

CString SystemMessageText(DWORD code)
{
    char buf[256];
    // GNU strerror_r: returns the text, which may or may not be in buf.
    const char* text = strerror_r(int(code), buf, sizeof buf);
    if (!text || !*text || std::strncmp(text, "Unknown error", 13) == 0)
        return CString();
    return CString(text);
}

DWORD QueryDosDevice(const char* deviceName, char* buffer, DWORD size, DWORD* error)
{
    std::string list;
    if (deviceName) {
        // Only a plain name inside the device folder: no separators, no walking upwards.
        const std::string name(deviceName);
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
            if (error)
                *error = ERROR_FILE_NOT_FOUND;
            return 0;
        }
        const std::string path = std::string(kDeviceFolder) + "/" + name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0) {
            if (error)
                *error = ERROR_FILE_NOT_FOUND;
            return 0;
        }
        list = path;
        list += '\0';
        return store(list, buffer, size, error);
    }
    DIR* dir = opendir(kDeviceFolder);
    if (!dir) {
        if (error)
            *error = ERROR_FILE_NOT_FOUND;
        return 0;
    }
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    for (const auto& n : names) {
        list += n;
        list += '\0';
    }
    return store(list, buffer, size, error);
}

} // namespace platform
