/*
 * Gives an image record its zeroed start state and its copying; the copy constructor first builds
 * an empty record and then assigns, so the copy rules stand in one place.
 */
#include "adapters/TarnSubComponentInfo.h"

#include <cstring>

CTarnSubComponentInfo::CTarnSubComponentInfo()
    : Codes{}, Version{}, Order(0), LoadAddress(0), FirstSector(0), LastSector(0), HeaderSize(0)
{
}

CTarnSubComponentInfo::CTarnSubComponentInfo(const CTarnSubComponentInfo& other) : CTarnSubComponentInfo()
{
    *this = other;
}

CTarnSubComponentInfo& CTarnSubComponentInfo::operator=(const CTarnSubComponentInfo& other)
{
    // Copying a record onto itself would hand memcpy overlapping ranges, which it does not allow.
    if (this == &other)
        return *this;
    Path = other.Path;
    std::memcpy(Codes, other.Codes, sizeof Codes);
    std::memcpy(Version, other.Version, sizeof Version);
    Version[kVersionSize - 1] = '\0';  // always a terminated text, whatever the source held
    Order = other.Order;
    LoadAddress = other.LoadAddress;
    FirstSector = other.FirstSector;
    LastSector = other.LastSector;
    HeaderSize = other.HeaderSize;
    return *this;
}
