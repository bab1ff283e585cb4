// The identity of one configuration: what the connected device reported at identification (the
// online identity) or what a configuration file or device template says (the offline one).
#pragma once

#include "platform/CString.h"

namespace session {

// Device type codes (the family of a device).
enum DeviceType : int {
    kTypeNone = 0,
    kTypeZephraDome = 1,
    kTypeVantor = 2,
    kTypeTarn = 3,
    kTypeCalyx = 4,
    kTypeTrav = 5,
    kTypeCalyxPlexa = 8,
    kTypeQuarnVantor = 9,
    kTypeQuarnVantorAlt = 10,
    kTypeTarnLumo = 13,
    kTypeHolmZ41 = 17,
    kTypeFenn = 22,
    kTypeHolmZ17 = 23,
    kTypeHolmZ41Tessel = 27,
};

// True for the device types served by the Tarn adapter and binding.
inline bool IsTarnType(int type)
{
    return type == kTypeTarn || type == kTypeTarnLumo || type == kTypeHolmZ41 || type == kTypeFenn
        || type == kTypeHolmZ17 || type == kTypeHolmZ41Tessel;
}

// Identity texts hold at most 99 characters (the MAC address 19); longer texts are cut.
constexpr int kIdentityTextMax = 99;
constexpr int kMacAddressTextMax = 19;

struct CDeviceIdentity
{
    int deviceType = kTypeNone;
    int videoType = 0;       // 0 NTSC, 1 PAL
    int connectionState = 2; // 1 online, 2 no device
    CString model;
    CString serial;
    CString firmware;
    CString macAddress;
};

// Cuts a text to at most maxChars bytes without splitting a UTF-8 sequence.
CString CutIdentityText(const CString& text, int maxChars);

} // namespace session
