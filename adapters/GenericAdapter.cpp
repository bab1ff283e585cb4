/*
 * Identifies a connected device by reading its registers and turning the raw numbers into a device
 * type, model name, version, serial number, MAC address and capability list. The hardware code is
 * the key: its high byte selects the type and its low bits the variant, while Tarn devices need
 * the product code as well. The version and serial number formats depend on the online device type
 * held by the session, so that type must be set before they are read. Results go back through
 * reference parameters, and the object stores only the session pointer.
 */
#include "GenericAdapter.h"

#include "device-link/AppServices.h"
#include "adapters/SessionLink.h"

#include <cstdio>

namespace {

// Codes are stored even, because the lookup clears bit 0 before comparing; a row with an odd code
// would never match.
struct CodeName
{
    int code;
    const char* name;
};

// Model codes by hardware code with the lowest bit cleared.
constexpr CodeName kModelNames[] = {
    {0x0010, "KRM093X"}, {0x0020, "KRM093X"},
    {0x0012, "KRM092X"}, {0x0024, "KRM092X"}, {0x0034, "KRM092X"},
    {0x0014, "KRM082X"}, {0x0026, "KRM082X"}, {0x0036, "KRM082X"},
    {0x0016, "SQBX"}, {0x0028, "SQBX"}, {0x0038, "SQBX"},
    {0x001E, "KRM072X"}, {0x002A, "KRM072X"}, {0x003A, "KRM072X"},
    {0x0030, "KRM094X"},
    {0x0032, "KRM095X"},
    {0x0110, "KRM0385"}, {0x0112, "KRM0485"}, {0x0114, "KRM0510"}, {0x0116, "KRM0610"}, {0x0118, "KRM0495"},
    {0x011A, "KRM0620"},
    {0x0210, "KRM0335"}, {0x0212, "KRM0355"}, {0x0214, "KRM0356"}, {0x0216, "KRM0435"}, {0x0218, "KRM0440"},
    {0x021A, "KRM0455"}, {0x021C, "KRM0465"},
    {0x0510, "KRM134X"}, {0x0512, "KRM135X"}, {0x0514, "KRM144X"}, {0x0516, "KRM145X"}, {0x0518, "KRM147X"},
    {0x051A, "KRM148X"},
    {0x051C, "ORVIN_QJ"}, {0x051E, "ORVIN_DN"}, {0x0520, "KDQ-480"},
    {0x0610, "KPX-R26H"}, {0x0612, "KPX-R26HW"},
    {0x0620, "KPX-2D10"}, {0x0622, "KPX-2D10W"}, {0x0624, "KPX-2D15"}, {0x0626, "KPX-2D15W"},
    {0x0628, "KPX-3D10"}, {0x062A, "KPX-3D10W"}, {0x062C, "KPX-3D15"}, {0x062E, "KPX-3D15W"},
    {0x0630, "Vantor WDR KRM0498"}, {0x0632, "Vantor WDR KRM0498"}, {0x0910, "Vantor WDR KRM0498"},
    {0x0634, "Vantor QJ+ KRM 630"}, {0x0636, "Vantor QJ+ KRM 630"}, {0x0A10, "Vantor QJ+ KRM 630"},
    {0x0810, "Calyx WDR KHS 498"},
    {0x0920, "KWE-30 gen2"},
    {0x0930, "KWR-L2/D2"}, {0x0932, "KWR-D2 - Overview"},
    {0x0A4E, "RUX-5085"}, {0x1D10, "RUX-5085"},
    {0x1C10, "KHS-5085"},
    {0x1E10, "KJN-9095"},
};

// Product codes (lowest bit cleared) of the Tarn hardware codes 0x311 and 0x312 and their names:
// with group 0x80, without it, and on 0x312.
struct TarnRow
{
    int product;
    const char* withMotion;
    const char* withoutMotion;
    const char* bSeries;
};
constexpr TarnRow kTarnRows[] = {
    {0x330, "DeZ_26DN", "Tn_26DN", "TnB_26DN"},
    {0x334, "DeZ_18DN", "Tn_18DN", "TnB_18DN"},
    {0x338, "DeZ_18COLOR", "Tn_18COLOR", "TnB_18COLOR"},
    {0x344, "DeZ_36DN", "Tn_36DN", "TnB_36DN"},
    {0x51C, "Tn_500_FIXED_COLOR", "Tn_300_FIXED_COLOR", "Tn_200_FIXED_COLOR"},
    {0x51E, "Tn_500_FIXED_DN", "Tn_300_FIXED_DN", "Tn_200_FIXED_DN"},
};

// Takes a device type, not a hardware code. These types get their video type from the product code
// and report a four-part firmware version.
bool IsTarnDeviceType(int type)
{
    return type == 3 || type == 13 || type == 17 || type == 22 || type == 23 || type == 27;
}

} // namespace

CGenericAdapter::CGenericAdapter(CMessageQueue* queue, IDeviceSessionLink* session) : CAppAdapter(queue), m_pSession(session) {}

// May be null; callers check it and then fall back to type 0 or to no motion group.
IDeviceSessionLink* CGenericAdapter::Session() const
{
    return m_pSession;
}

// Expects the high byte of the hardware code. Several values can share one type, as 28 to 30 do
// with 9, and an unlisted value gives 0.
int CGenericAdapter::DeviceTypeOfHardware(int hardwareType)
{
    switch (hardwareType) {
    case 0: return 1;
    case 1:
    case 2: return 2;
    case 3: return 3;
    case 5: return 4;
    case 6: return 5;
    case 8: return 8;
    case 9:
    case 28:
    case 29:
    case 30: return 9;
    case 10: return 10;
    case 13: return 13;
    case 17: return 17;
    case 22: return 22;
    case 23: return 23;
    case 27: return 27;
    default: return 0;
    }
}

// Fails only when the hardware code cannot be read. Hardware 0x0311 gives type 3, and a product
// code of 0x331 then gives video type 1.
bool CGenericAdapter::IdentifyDeviceType(int& type, int& videoType, bool& bootLoader)
{
    int hardware = 0;
    if (!ReadRegister(kRegHardwareCode, RegisterGroup::System, &hardware))
        return false;
    hardware &= 0xFFFF;
    type = DeviceTypeOfHardware(hardware >> 8);
    if (IsTarnDeviceType(type)) {
        int product = 0;
        // A failed product read is tolerated: the type is already known, and the video type
        // becomes 0.
        if (!ReadRegister(kRegProductCode, RegisterGroup::Camera, &product))
            product = 0;
        videoType = product & 1;
    } else {
        videoType = hardware & 1;
    }
    // A zero low byte marks a device running its boot loader, as in 0x0300. The output flag is
    // only ever raised here, so the caller must clear it first, whereas the posted message carries
    // both states.
    const bool loader = (hardware & 0xFF) == 0;
    if (loader)
        bootLoader = true;
    if (IAppThread* appThread = Services().AppThread())
        appThread->PostAppMessage(WM_APP_BOOTLOADER, loader ? 1 : 0, 0);
    return true;
}

bool CGenericAdapter::GetModelCode(CString& text)
{
    int hardware = 0;
    if (!ReadRegister(kRegHardwareCode, RegisterGroup::System, &hardware))
        return false;
    hardware &= 0xFFFF;
    const int high = hardware >> 8;
    const int family = high & 0x0F;
    switch (hardware) {
    // These codes must be caught before the family test: 0x1D has the low nibble 13 and would
    // otherwise be looked up as a Tarn device.
    case 0x1C10:
    case 0x1C11:
    case 0x1D10:
    case 0x1D11:
    case 0x1E10:
    case 0x1E11:
        GetModelName(hardware, text);
        return true;
    default:
        break;
    }
    // Only the low nibble is tested for families 3 and 13, so high bytes such as 0x03 and 0x0D
    // both lead to the product code lookup.
    if (family == 3 || family == 13 || high == 0x11 || high == 0x16 || high == 0x17 || high == 0x1B) {
        int product = 0;
        if (!ReadRegister(kRegProductCode, RegisterGroup::Camera, &product))
            product = 0;
        GetTarnModelName(hardware, product & 0xFFFF, text);
    } else {
        GetModelName(hardware, text);
    }
    return true;
}

void CGenericAdapter::GetModelName(int hardwareCode, CString& text)
{
    // Both variants of a model share a row: 0x0611 becomes 0x0610 and finds "KPX-R26H".
    const int code = hardwareCode & 0xFFFE;
    for (const CodeName& entry : kModelNames) {
        if (entry.code == code) {
            text = entry.name;
            return;
        }
    }
    text = "Unknown";
}

// Compares the whole hardware code, bit 0 included. Branches that name a model only on a matching
// product leave the text as the caller passed it.
void CGenericAdapter::GetTarnModelName(int hardwareCode, int productCode, CString& text)
{
    // Bit 0 of the product counts here: with first 0x1650, product 0x1652 picks index 2,
    // "Fenn_600_28X_E". The count must equal the length of the names array.
    auto pick = [&](int product, int first, const char* const names[], int count) {
        // names[i] answers product first + i; returns false when the product is not among them.
        if (product < first || product >= first + count)
            return false;
        text = names[product - first];
        return true;
    };
    switch (hardwareCode) {
    case 0x311:
    case 0x312:
    case 0x313: {
        const int product = productCode & ~1;
        if (hardwareCode == 0x313) {
            text = product == 0x51C ? "TnORVIN_COLOR" : product == 0x51E ? "TnORVIN_DN" : "Unknown";
            return;
        }
        bool motion = false;
        // Only 0x311 has names that depend on the motion group, so the session is not asked for
        // the others; without a session the name without motion is used.
        if (hardwareCode == 0x311) {
            if (IDeviceSessionLink* session = Session())
                motion = session->IsServerAvailable(RegisterGroup::Motion, true);
        }
        for (const TarnRow& row : kTarnRows) {
            if (row.product == product) {
                text = hardwareCode == 0x312 ? row.bSeries : motion ? row.withMotion : row.withoutMotion;
                return;
            }
        }
        text = "Unknown";
        return;
    }
    case 0xD14:
    case 0xD15:
    case 0xD19:
    case 0xD1A:
        if ((productCode & ~1) == 0xD4C) {
            text = hardwareCode == 0xD14   ? "Tn_Lumo"
                : hardwareCode == 0xD15 ? "Tn_Lumo_IP"
                : hardwareCode == 0xD19 ? "Tn_Lumo_H8"
                                        : "Tn_Lumo_IP_H8";
        }
        return;
    case 0x1612: {
        static const char* const names[] = {"Fenn_600_36X_E", "Fenn_600_36X_EP", "Fenn_600_28X_E", "Fenn_600_28X_EP"};
        pick(productCode, 0x1650, names, 4);
        return;
    }
    case 0x1111: {
        static const char* const names[] = {"Holm_Z41_36X_E", "Holm_Z41_36X_E", "Holm_Z41_28X_E", "Holm_Z41_28X_E"};
        pick(productCode, 0x1150, names, 4);
        return;
    }
    case 0x1B11: {
        static const char* const names[] = {"Holm_Z41_Tessel_36X_E", "Holm_Z41_Tessel_36X_E", "Holm_Z41_Tessel_28X_E",
                                            "Holm_Z41_Tessel_28X_E"};
        pick(productCode, 0x1B50, names, 4);
        return;
    }
    case 0x1711: {
        static const char* const names[] = {"Holm_Z17_36X_E", "Holm_Z17_36X_E", "Holm_Z17_28X_E", "Holm_Z17_28X_E"};
        pick(productCode, 0x1750, names, 4);
        // The sensor variant follows as a suffix: data bytes 2 to 4 of register 0x2E1.
        BYTE data[32] = {};
        int count = 0;
        if (ReadData(kRegModelSuffix, RegisterGroup::System, data, sizeof data, RequestType::Read, &count)) {
            CString suffix = "_";
            // Stops at a zero byte or at the end of a short reply, so at most three characters
            // follow the underscore.
            for (int i = 2; i <= 4 && i < count && data[i] != 0; ++i)
                suffix += char(data[i]);
            text = (text + suffix).Left(kTextMax);
        }
        return;
    }
    default:
        text = "Unknown";
        return;
    }
}

bool CGenericAdapter::GetFirmwareVersion(CString& text)
{
    IDeviceSessionLink* session = Session();
    const int type = session ? session->GetOnlineDeviceType() : 0;
    if (IsTarnDeviceType(type)) {
        DWORD value = 0;
        if (!ReadLong(kRegFirmwareVersion, RegisterGroup::System, &value))
            return false;
        text.Format("%d.%02d.%02d.%02d", int((value >> 24) & 0xFF), int((value >> 16) & 0xFF), int((value >> 8) & 0xFF),
                    int(value & 0xFF));
        return true;
    }
    int value = 0;
    if (!ReadRegister(kRegFirmwareVersion, RegisterGroup::System, &value))
        return false;
    text.Format("%d.%02d", (value >> 8) & 0xFF, value & 0xFF);
    return true;
}

bool CGenericAdapter::GetSerialNumber(CString& text)
{
    IDeviceSessionLink* session = Session();
    const int type = session ? session->GetOnlineDeviceType() : 0;
    // A narrower set than the Tarn types: these three have a nine-byte serial number, shown as 18
    // hex digits.
    if (type == 17 || type == 23 || type == 27) {
        BYTE data[9] = {};
        // An unreadable number counts as success with empty text here, while the 32-bit path below
        // reports failure.
        if (!ReadData(kRegSerialNumber, RegisterGroup::System, data, sizeof data)) {
            text.Empty();
            return true;
        }
        text.Format("%02X%02X%02X%02X%02X%02X%02X%02X%02X", data[0], data[1], data[2], data[3], data[4], data[5], data[6],
                    data[7], data[8]);
        return true;
    }
    DWORD value = 0;
    if (!ReadLong(kRegSerialNumber, RegisterGroup::System, &value))
        return false;
    // The cast keeps the sign the same whatever the width of long: 0xFFFFFFFF prints as -1.
    text.Format("%ld", long(std::int32_t(value)));
    return true;
}

// Returns true even when the read fails; empty text is the sign that no address was obtained.
bool CGenericAdapter::GetMacAddress(CString& text)
{
    BYTE data[6] = {};
    if (!ReadData(kRegMacAddress, RegisterGroup::System, data, sizeof data)) {
        text.Empty();
        return true;
    }
    text.Format("%02X-%02X-%02X-%02X-%02X-%02X", data[0], data[1], data[2], data[3], data[4], data[5]);
    return true;
}

// Pass null to get just the count; otherwise the array needs room for kMaxCapabilities values. A
// failure at the first index still returns true, with count 0.
bool CGenericAdapter::GetCapabilityList(int* values, int& count)
{
    count = 0;
    // The device lists its groups until a read fails; we keep (and ask for) at most five, so a
    // device that answers every index cannot keep the loop going.
    for (int index = 0; index < kMaxCapabilities; ++index) {
        int value = 0;
        if (!ReadIndexed(kRegCapabilities, RegisterGroup::System, &value, index))
            break;
        // The device reports the group number without its low nibble, so 0x8 is stored as 0x80.
        if (values)
            values[count] = (value << 4) & 0xFFFF;
        ++count;
    }
    return true;
}
