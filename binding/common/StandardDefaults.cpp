/*
 * Resolves a default through the caller's lookup, choosing the row name by video standard for the
 * listed settings and passing other names straight through.
 */
#include "binding/common/StandardDefaults.h"

#include <cstring>
#include <string>

namespace {
const char* const kStandardDependent[] = {"Shutter", "AutoSlowShutterMin"};
} // namespace

bool IsStandardDependentDefault(const char* name)
{
    if (!name)
        return false;
    for (const char* s : kStandardDependent)
        if (std::strcmp(s, name) == 0)
            return true;
    return false;
}

bool LookupDefaultForStandard(const char* name, int videoType, const DatabaseDefaultLookup& lookup, int& value)
{
    if (!lookup || !name)
        return false;
    if (!IsStandardDependentDefault(name))
        return lookup(name, value);
    if (videoType != 0 && videoType != 1)
        return false;
    const std::string own = std::string(name) + (videoType == 1 ? "_PAL" : "_NTSC");
    if (lookup(own.c_str(), value))
        return true;
    // With videoType 0, Shutter tries Shutter_NTSC and then Shutter; with 1, a missing Shutter_PAL
    // ends in false.
    return videoType == 0 && lookup(name, value);
}
