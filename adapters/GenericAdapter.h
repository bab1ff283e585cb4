// CGenericAdapter: the adapter bound to no family, which asks a connected device what it is. From
// the hardware code (register 0x100 of group 0x20) it derives the device type and, with the Tarn
// product code (register 0x220 of group 0x40), the model code the model database knows; it reads
// and formats the firmware version, serial number, MAC address and the register groups served.
#pragma once

#include "adapters/AppAdapter.h"

class IDeviceSessionLink;

class CGenericAdapter : public CAppAdapter
{
public:
    static constexpr int kRegCapabilities = 0x004;
    static constexpr int kRegHardwareCode = 0x100;
    static constexpr int kRegFirmwareVersion = 0x110;
    static constexpr int kRegSerialNumber = 0x130;
    static constexpr int kRegMacAddress = 0x140;
    static constexpr int kRegProductCode = 0x220; // of group 0x40
    static constexpr int kRegModelSuffix = 0x2E1;
    static constexpr int kMaxCapabilities = 5;
    // Model code and version texts hold at most this many characters.
    static constexpr int kTextMax = 99;

    // The session answers which groups the device serves and the online device type; without one
    // the application object's session is asked.
    explicit CGenericAdapter(CMessageQueue* queue, IDeviceSessionLink* session = nullptr);

    // Reads the hardware code and derives the device type and video standard (0 NTSC, 1 PAL); posts
    // the boot-loader report (WM_APP_BOOTLOADER, wParam 1 when the device runs its boot loader) and
    // sets bootLoader then (it is left alone otherwise). False only when the hardware code cannot
    // be read.
    bool IdentifyDeviceType(int& type, int& videoType, bool& bootLoader);
    // The model code of the connected device; false only when the hardware code cannot be read.
    bool GetModelCode(CString& text);
    // The model code of a hardware code ("Unknown" for codes not known); the lowest bit is ignored.
    static void GetModelName(int hardwareCode, CString& text);
    // The model code of Tarn hardware by hardware and product code. May leave text unchanged (see
    // the family tables); asks the session whether the device serves group 0x80 for 0x311, reads
    // the model suffix of 0x1711 from the device.
    void GetTarnModelName(int hardwareCode, int productCode, CString& text);
    bool GetFirmwareVersion(CString& text);
    bool GetSerialNumber(CString& text);
    // Always true; an empty text when the read fails.
    bool GetMacAddress(CString& text);
    // The register groups the device serves (at most five); always true.
    bool GetCapabilityList(int* values, int& count);

    // The device type code of a hardware type (the high byte of the hardware code); 0 when unknown.
    static int DeviceTypeOfHardware(int hardwareType);

private:
    IDeviceSessionLink* Session() const;
    IDeviceSessionLink* m_pSession;
};
