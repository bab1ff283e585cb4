// The identity of one configuration: what the connected device reported at identification (the
// online identity) or what a configuration file or device template says (the offline one).
#pragma once

#include "platform/CString.h"

#include <cstdint>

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

// A view of one identity as the configuration image stores it (the image keeps the identities
// once; the session reads and writes them through this view). Numbers read and assign like ints,
// texts like CString; an assigned text is cut to the field's length without splitting a character.
class CIdentityNumber
{
public:
    explicit CIdentityNumber(std::int32_t& value) : m_value(value) {}
    CIdentityNumber& operator=(int value)
    {
        m_value = value;
        return *this;
    }
    CIdentityNumber& operator=(const CIdentityNumber& other)
    {
        m_value = other.m_value;
        return *this;
    }
    operator int() const { return m_value; }

private:
    std::int32_t& m_value;
};

class CIdentityText
{
public:
    CIdentityText(char* field, int maxChars) : m_field(field), m_max(maxChars) {}
    CIdentityText& operator=(const CString& text);
    CIdentityText& operator=(const char* text) { return *this = CString(text ? text : ""); }
    CIdentityText& operator=(const CIdentityText& other) { return *this = CString(other); }
    operator CString() const { return CString(m_field); }
    bool operator==(const char* text) const;
    bool IsEmpty() const { return m_field[0] == '\0'; }

private:
    char* m_field;
    int m_max;
};

struct CDeviceIdentity
{
    CIdentityNumber deviceType;
    CIdentityNumber videoType;       // 0 NTSC, 1 PAL
    CIdentityNumber connectionState; // 1 online, 2 no device (the offline identity has none)
    CIdentityText model;
    CIdentityText serial;
    CIdentityText firmware;
    CIdentityText macAddress;
};

// Cuts a text (Windows-1252 bytes, as the device holds it) to at most maxChars bytes.
CString CutIdentityText(const CString& text, int maxChars);

} // namespace session
