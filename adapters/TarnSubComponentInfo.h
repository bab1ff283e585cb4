// The record of one sub-component image of a Tarn service pack: which sub-components the image
// fits, its version and where it loads. The package reader of the Tarn adapter fills one per image
// file; the configuration image keeps one per sub-component slot and sorts them by their order.
#pragma once

#include "platform/CString.h"

#include <cstdint>

class CTarnSubComponentInfo
{
public:
    static constexpr int kCodes = 9;
    static constexpr int kVersionSize = 20;

    // An empty path, all numbers 0 and an empty version.
    CTarnSubComponentInfo();
    CTarnSubComponentInfo(const CTarnSubComponentInfo& other);
    // Copies every member; the path by value.
    CTarnSubComponentInfo& operator=(const CTarnSubComponentInfo& other);

    CString Path;                                 // full path of the image file
    std::int32_t Codes[kCodes];                   // the image's own hardware code, then eight it also fits
    char Version[kVersionSize];                   // "%02d.%02d.%02d.%02d"
    std::int32_t Order;                           // sort key of the package table
    std::int32_t LoadAddress;
    std::int32_t FirstSector;
    std::int32_t LastSector;
    std::int32_t HeaderSize;
};
