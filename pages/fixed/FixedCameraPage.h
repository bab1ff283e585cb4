// The fixed-camera family on the page engine: its setting descriptor, its policy and the base of
// its pages. A setting is a field of the edited camera mode record (Select flag mode × 65 + k) or
// of the common part (its own Select flag), with the camera steps of the same name. On the
// platform cameras of device type 8 a setting that has a Calyx binding uses the Plexa block and the
// Calyx steps instead (value first, Select flag 54 × m + k), chosen at each call by the view's
// device type. A re-read sets the camera's mode selector once and reads without selecting again;
// a refused write keeps the stored value and re-reads the page.
//
// A row names its setting with one of the macros below:
//     .at = CAMERA_MODE(ALCLevel)           a field of the mode record, camera steps
//     .at = CAMERA_MODE_OR_CALYX(ALCLevel)  the same, or the Plexa mode record on device type 8
//     .at = CAMERA_COMMON(SyncIn)           a field of the common part, camera steps
//     .at = CAMERA_COMMON_OR_CALYX(...)     the same, or the Plexa common part on device type 8
#pragma once

#include "binding/calyx/CalyxSteps.h"
#include "binding/fixed/CameraSteps.h"
#include "pages/engine/SettingsPage.h"
#include "session/blocks/CalyxSettings.h"
#include "session/blocks/CameraSettings.h"

#include <cstdint>
#include <string>

struct CameraSetting : PageSetting
{
    // The camera binding: a field of the mode record or of the common part, its Select flag (per
    // mode: its index among a mode's 65; common: the flag itself), its steps.
    std::int32_t CAMERA_MODE_STRUCT::*mode = nullptr;
    std::int32_t CAMERA_SETTINGS_STRUCT::*common = nullptr;
    int select = -1;
    bool modeSelect = false;  // the Select flag is per mode (mode × 65 + select)
    bool (CCameraSteps::*modeUp)(int, int) = nullptr;
    bool (CCameraSteps::*modeDown)(int, int&) = nullptr;
    bool (CCameraSteps::*commonUp)(int) = nullptr;
    bool (CCameraSteps::*commonDown)(int&) = nullptr;
    // The Calyx binding of device type 8 (none when both fields are null).
    std::int32_t PlexaModeRecord::*plexaMode = nullptr;
    std::int32_t PlexaCommon::*plexaCommon = nullptr;
    int plexaSelect = -1;
    bool (CCalyxSteps::*calyxModeUp)(int, int) = nullptr;
    bool (CCalyxSteps::*calyxModeDown)(int*, int) = nullptr;
    bool (CCalyxSteps::*calyxCommonUp)(int) = nullptr;
    bool (CCalyxSteps::*calyxCommonDown)(int*) = nullptr;
};

namespace camsetting {
template <auto Field, int Select, auto Up, auto Down>
inline const CameraSetting kMode = [] {
    CameraSetting s;
    s.mode = Field;
    s.select = Select;
    s.modeSelect = true;
    s.modeUp = Up;
    s.modeDown = Down;
    return s;
}();
template <auto Field, int Select, auto Up, auto Down>
inline const CameraSetting kCommon = [] {
    CameraSetting s;
    s.common = Field;
    s.select = Select;
    s.commonUp = Up;
    s.commonDown = Down;
    return s;
}();
template <auto CField, int CSelect, auto CUp, auto CDown, auto Field, int Select, auto Up, auto Down>
inline const CameraSetting kModeOrCalyx = [] {
    CameraSetting s = kMode<CField, CSelect, CUp, CDown>;
    s.plexaMode = Field;
    s.plexaSelect = Select;
    s.calyxModeUp = Up;
    s.calyxModeDown = Down;
    return s;
}();
template <auto CField, int CSelect, auto CUp, auto CDown, auto Field, int Select, auto Up, auto Down>
inline const CameraSetting kCommonOrCalyx = [] {
    CameraSetting s = kCommon<CField, CSelect, CUp, CDown>;
    s.plexaCommon = Field;
    s.plexaSelect = Select;
    s.calyxCommonUp = Up;
    s.calyxCommonDown = Down;
    return s;
}();
} // namespace camsetting

#define CAMERA_MODE_AS(Field, Name)                                                                               \
    (&camsetting::kMode<&CAMERA_MODE_STRUCT::Field, CameraSelect::Field, &CCameraSteps::UploadCamera##Name,      \
                        &CCameraSteps::DownloadCamera##Name>)
#define CAMERA_MODE(Name) CAMERA_MODE_AS(Name, Name)
#define CAMERA_COMMON(Name)                                                                                       \
    (&camsetting::kCommon<&CAMERA_SETTINGS_STRUCT::Name, CameraSelect::Name, &CCameraSteps::UploadCamera##Name,  \
                          &CCameraSteps::DownloadCamera##Name>)
#define CAMERA_MODE_OR_CALYX(Name)                                                                                \
    (&camsetting::kModeOrCalyx<&CAMERA_MODE_STRUCT::Name, CameraSelect::Name, &CCameraSteps::UploadCamera##Name,  \
                               &CCameraSteps::DownloadCamera##Name, &PlexaModeRecord::Name, PlexaSelect::Name,                    \
                               &CCalyxSteps::UploadCalyx##Name, &CCalyxSteps::DownloadCalyx##Name>)
#define CAMERA_COMMON_OR_CALYX(Name)                                                                              \
    (&camsetting::kCommonOrCalyx<&CAMERA_SETTINGS_STRUCT::Name, CameraSelect::Name,                              \
                                 &CCameraSteps::UploadCamera##Name, &CCameraSteps::DownloadCamera##Name, &PlexaCommon::Name, PlexaSelect::Name,                    \
                                 &CCalyxSteps::UploadCalyx##Name, &CCalyxSteps::DownloadCalyx##Name>)

class CFixedCameraPage;

class CFixedCameraPolicy : public CPagePolicy
{
public:
    static const CFixedCameraPolicy& Instance();

    // "Current Mode" gives 0; otherwise the number after a first word of at most 11 characters
    // ("Mode 2 (AGC)" gives 2); a name without one gives 0. Kept within the mode records.
    int IndexOfName(const std::string& name) const override;
    std::int32_t* Field(CSettingsPage& page, const PageSetting& setting) const override;
    BYTE* SelectFlag(CSettingsPage& page, const PageSetting& setting) const override;
    bool Upload(CSettingsPage& page, const PageSetting& setting, int value) const override;
    bool Download(CSettingsPage& page, const PageSetting& setting, int& value) const override;
    WriteRule Rule() const override { return WriteRule::WriteThenStore; }
    bool RereadsOnShow() const override { return true; }
    void BeginReread(CSettingsPage& page) const override;
    void EndReread(CSettingsPage& page) const override;

    // Whether a setting goes through its Calyx binding on this page (device type 8).
    static bool UsesCalyx(const CSettingsPage& page, const CameraSetting& setting);
};

class CFixedCameraPage : public CSettingsPage
{
public:
    CFixedCameraPage(CWnd* parent, const std::string& name, int resourceId);

    int ModeIndex() const { return Index(); }
    int GetModeIndex() const { return ModeIndexOfName(GetName()); }
    static int ModeIndexOfName(const std::string& name);
    CAMERA_SETTINGS_STRUCT* Settings() const;
    CAMERA_MODE_STRUCT& Mode() const { return Settings()->Mode[ModeIndex()]; }
    CCameraSteps Camera() const;

    // The platform cameras' models and, on the Trav dome (device type 5), its KPX-2D10 family, by
    // the online or offline view: the further alarm choices, a day/night report section, a colour
    // gate by the day/night mode, no Lunex. False without a session.
    static bool PlatformModel(const CSettingsPage& page, bool online);

    // The video standard of the page's view (1 without a session).
    int VideoStandard() const;
    // A live poll's period in ms: the stored setting of that key (its default without one), at
    // least the minimum.
    static int StoredPollPeriod(const IPageSession* view, const char* key, int defaultMs, int minimumMs);
    // The period of the page's live poll (SetLivePoll), taken when the window opens.
    int PollPeriod() const { return m_nPollPeriod; }
    BOOL OnInitDialog() override;

    // The mode the re-read selects on the camera: the page's own, or 0.
    int ReloadModeSelect() const { return m_bRereadSelectsMode ? ModeIndex() : 0; }

protected:
    // Pages that fix their mode instead of reading it from their name (in their constructor).
    void SetModeIndex(int mode) { SetIndex((mode >= 0 && mode < kCameraModeRecords) ? mode : 0); }
    // The first series' pages (in their constructor): they edit mode record 0 online and 1
    // offline, whatever their name, and the report always prints mode record 1.
    void UseFirstSeriesModes()
    {
        SetModeIndex(Online() ? 0 : 1);
        m_nReportMode = 1;
    }
    // The re-read selects the page's own mode on the camera, not mode 0 (in the constructor).
    void SelectOwnModeOnReread() { m_bRereadSelectsMode = true; }
    // The mode record the report prints (by default the mode of the page's name).
    int ReportIndex() const override { return m_nReportMode >= 0 ? m_nReportMode : GetModeIndex(); }
    // Values the page shows live (in the constructor): online, every period (the stored setting of
    // key, at least minimumMs) PollLive runs, unless the worker transfers (it has the link).
    void SetLivePoll(const char* key, int defaultMs, int minimumMs) { m_livePoll = {key, defaultMs, minimumMs}; }
    virtual void PollLive() {}
    void OnOtherTimer(UINT_PTR timerId) override;

private:
    struct LivePoll
    {
        const char* key = nullptr;
        int defaultMs = 1000;
        int minimumMs = 0;
    } m_livePoll;
    int m_nPollPeriod = 1000;
    bool m_bRereadSelectsMode = false;
    int m_nReportMode = -1;
};
