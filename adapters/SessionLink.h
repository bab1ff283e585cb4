// What the adapters ask of the device session that owns them: the identity of the connected
// device and of the current view, the register groups the device serves, the boot-loader state and
// the camera menu's page value. The session implements it; the adapters never include the session.
#pragma once

class IDeviceSessionLink
{
public:
    virtual ~IDeviceSessionLink() = default;
    // Device type of the connected device (0 when none).
    virtual int GetOnlineDeviceType() const = 0;
    // Device type of the identity the pages show (the connected device or the offline one).
    virtual int GetCurrentViewDeviceType() const = 0;
    // Whether the connected device (firstList) or the offline model offers a register group.
    virtual bool IsServerAvailable(int group, bool firstList) const = 0;
    // The device answered in boot-loader mode at identification.
    virtual bool IsBootloaderMode() const = 0;
    // The device closed its menu: the camera menu pages start counting again.
    virtual void ResetCameraPageValue() = 0;
    // A device is connected (its connection state is "online").
    virtual bool IsDeviceOnline() const { return GetOnlineDeviceType() != 0; }
    // The user confirmed the firmware or service pack to upload (the service-pack flow's flag).
    virtual bool IsFirmwareSelectionConfirmed() const { return false; }
    virtual void SetFirmwareSelectionConfirmed(bool /*on*/) {}
};
