// The fixed-camera family on the page engine: its setting descriptor, its policy and the base of
// its pages. A row names one setting of the family (a row of VIMCO_CAMERA_SETTINGS); the binding
// (CCameraFamilySteps) finds its field and Select flag in the page's view and moves it, through
// the camera steps or, on device type 8, its Calyx side. A per-mode setting is taken at the page's
// mode. A re-read sets the camera's mode selector once and reads without selecting again; a
// refused write keeps the stored value and re-reads the page.
//
// A row names its setting with:
//     .at = CAMERA_SETTING(ALCLevel)
#pragma once

#include "binding/fixed/CameraFamilySteps.h"
#include "pages/engine/SettingsPage.h"
#include "session/blocks/CameraSettings.h"

#include <cstdint>
#include <initializer_list>
#include <string>

struct CameraSetting : PageSetting
{
    camera::Key key{};
};

namespace camsetting {
template <camera::Key K>
inline const CameraSetting kSetting = [] {
    CameraSetting s;
    s.key = K;
    return s;
}();
} // namespace camsetting

#define CAMERA_SETTING(Name) (&camsetting::kSetting<camera::Key::Name>)

class CFixedCameraPage;

// Written first, the stored value kept when the camera refuses; every showing re-reads.
class CFixedCameraPolicy : public CFamilyPolicy<CameraSetting>
{
public:
    constexpr CFixedCameraPolicy() : CFamilyPolicy({.rule = WriteRule::WriteThenStore, .rereadsOnShow = true}) {}
    static const CFixedCameraPolicy& Instance();

    // "Current Mode" gives 0; otherwise the number after a first word of at most 11 characters
    // ("Mode 2 (AGC)" gives 2); a name without one gives 0. Kept within the mode records.
    int IndexOfName(const std::string& name) const override;
    void BeginReread(CSettingsPage& page) const override;
    void EndReread(CSettingsPage& page) const override;

protected:
    std::int32_t* FieldOf(CSettingsPage& page, const CameraSetting& setting) const override;
    BYTE* SelectFlagOf(CSettingsPage& page, const CameraSetting& setting) const override;
    bool UploadOf(CSettingsPage& page, const CameraSetting& setting, int value) const override;
    bool DownloadOf(CSettingsPage& page, const CameraSetting& setting, int& value) const override;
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

    // Reads settings of the page's mode (or common ones) from the camera into their fields, in the
    // order given, each whatever the others answer; true when every one answered.
    bool ReadSettings(std::initializer_list<camera::Key> keys);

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

private:
    bool m_bRereadSelectsMode = false;
    int m_nReportMode = -1;
};

// The bases of the pages without a class of their own (REGISTER_TABLE_PAGE) whose mode is not simply
// their name's: a page whose re-read selects its own mode on the camera, and a page of the first
// series (mode record 0 online and 1 offline, the report printing mode record 1).
class CFixedOwnModePage : public CFixedCameraPage
{
public:
    CFixedOwnModePage(CWnd* parent, const std::string& name, int resourceId)
        : CFixedCameraPage(parent, name, resourceId)
    {
        SelectOwnModeOnReread();
    }
};

class CFirstSeriesPage : public CFixedCameraPage
{
public:
    CFirstSeriesPage(CWnd* parent, const std::string& name, int resourceId) : CFixedCameraPage(parent, name, resourceId)
    {
        UseFirstSeriesModes();
    }
};
