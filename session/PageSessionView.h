// What the settings pages see of a device session: the configuration image and the view they
// show, the model's configuration table and capabilities, the worker, the status log and the few
// device commands and services a page uses. CDeviceSession implements it; a page gets it from
// its engine (CSettingsPage::View(), nullptr without a session) and the model's capabilities as
// data (CSettingsPage::Caps()), so that a page needs no session header beyond this one.
// Application thread only.
#pragma once

#include "platform/CString.h"
#include "platform/Types.h"

class CConfigImage;
class CDeviceControl;
class CDeviceSession;
class CDomeAdapter;
class CServices;
class CTarnAdapter;
class IMainDialogLink;

// The default, state (0 = the setting does not exist for the model) and limits of one setting.
struct ConfigEntry
{
    LONG DefaultValue = 0;
    LONG State = 0;
    LONG MaximumValue = 0;
    LONG MinimumValue = 0;
};

// What a model is, as the pages ask it: one flag per model predicate of the session, taken once
// for a view (the connected device or the offline configuration). The flags marked "connected"
// are always of the connected device, those marked "current view" of the view the pages show
// (for a page, its own), as the session's predicates answer them.
struct ModelCapabilities
{
    bool rux = false;                      // the Rux 5085 family
    bool quarnCalyx = false;               // a Quarn camera on the Calyx binding
    bool quarnVantor = false;              // a Quarn camera on the Vantor binding
    bool platformCamera = false;           // a camera-platform camera
    bool platformCameraNoEncoder = false;  // ... without an encoder
    bool newGeneration = false;            // a new-generation fixed camera
    bool kpx2D10Family = false;
    bool krm0465 = false;
    bool kjn9095 = false;
    bool khs5085 = false;
    bool kweEncoder = false;
    bool kwrRecorder = false;
    bool calyxWdr = false;          // a Calyx wide-dynamic-range model
    bool calyxFirstSeries = false;
    bool tarnFixedCamera = false;
    bool holmZ17 = false;
    bool holmZ41 = false;
    int holmZ17ThermalKind = 2;     // 1: a Holm Z17 with the 320 thermal sensor, 2: any other
    bool holmZ41Tessel = false;     // current view (device type 27)
    bool tarnLumo = false;          // current view
    bool tarnColor18x = false;      // current view
    bool tarnISeries = false;       // connected
    bool tarnMidSeries = false;     // connected
    bool tarnBSeries = false;       // connected
    bool fenn = false;              // connected
};

class IPageSession
{
public:
    // ---- The configuration and the view ------------------------------------------------------
    virtual CConfigImage& Image() = 0;
    // The pages show the connected device (else the offline configuration).
    virtual bool IsCurrentViewOnline() const = 0;
    // A device is connected.
    virtual bool IsOnline() const = 0;
    virtual int GetOnlineDeviceType() const = 0;
    virtual int GetOfflineDeviceType() const = 0;
    virtual int GetOnlineVideoType() const = 0;
    virtual int GetOfflineVideoType() const = 0;
    virtual CString GetOnlineModel() const = 0;
    virtual CString GetOnlineFirmware() const = 0;
    virtual CString GetOnlineMacAddress() const = 0;
    virtual CString GetBootloaderVersion() const = 0;
    virtual int GetTarnBoardKind() const = 0;
    // The connected device is the offline configuration's type and model, in its video standard.
    virtual bool OnlineMatchesOffline() const = 0;
    // Whether the connected device (firstList) or the offline model offers a register group.
    virtual bool IsServerAvailable(int group, bool firstList) const = 0;
    virtual CString GetModelDisplayName(const CString& model, bool online) const = 0;
    virtual bool GetVideoStandardText(CString& out, bool online) const = 0;
    virtual void SetOfflineModified(bool modified) = 0;
    // A baud-rate change written to the device is expected to drop the link.
    virtual void SetBaudChangeReconnect(bool on) = 0;

    // ---- The model -----------------------------------------------------------------------------
    // Binds the configuration table of the view's model; GetConfigEntry then answers its rows
    // (false: no table, no row, or the database failed: the setting counts as present).
    virtual void FindModel(bool online) = 0;
    virtual bool GetConfigEntry(const char* settingName, ConfigEntry& out) = 0;
    virtual ModelCapabilities Capabilities(bool online) const = 0;
    // Whether the view's camera has an alarm contact (online: it answered the contact register).
    virtual bool HasAlarmContact(bool online) = 0;
    // The image's binding flags, after a page changed what they follow.
    virtual void UpdateCameraModelFlags() = 0;
    virtual void UpdateCalyxModelFlags() = 0;
    virtual void UpdateTravModelFlags() = 0;

    // ---- The worker and the status log ---------------------------------------------------------
    virtual bool IsWorkerBusy() const = 0;
    virtual bool RequestWorkerOperation(int operation, int argument) = 0;
    virtual void BeginDownload() = 0;
    virtual void PostStatusLine(const CString& line, bool timeStamp) = 0;

    // ---- The camera's menu count of the key pads -----------------------------------------------
    virtual int CameraPageValue() const = 0;
    virtual void SetCameraPageValue(int value) = 0;
    virtual void StepCameraPageValue() = 0;

    // ---- The auxiliary-command keypad: at most one open per session ------------------------------
    virtual bool IsAuxKeypadOpen() const = 0;
    virtual void SetAuxKeypadOpen(bool open) = 0;

    // ---- Device commands and services ------------------------------------------------------------
    virtual CDeviceControl& Control() = 0;
    virtual const CServices& Services() const = 0;
    virtual IMainDialogLink* MainDialogLink() const = 0;
    virtual CDomeAdapter* GetDomeAdapter() const = 0;
    virtual CTarnAdapter* GetTarnAdapter() const = 0;

protected:
    ~IPageSession() = default;
};

// The view of a session (nullptr for none); for code that holds the session itself.
IPageSession* PageViewOf(CDeviceSession* session);
