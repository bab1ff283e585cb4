/*
 * Binds the fixed-camera pages to the camera steps through one shared policy object that holds no
 * page state. Each policy call builds a short-lived steps object from the page's image, view and
 * device type, then addresses the setting by its key and the page's index. BeginReread and
 * EndReread bracket a re-read and must stay paired, since the first turns automatic mode selection
 * off and the second turns it on again.
 */
#include "pages/fixed/FixedCameraPage.h"

#include "session/ConfigImage.h"

#include <cstdio>

const CFixedCameraPolicy& CFixedCameraPolicy::Instance()
{
    static const CFixedCameraPolicy policy;
    return policy;
}

int CFixedCameraPolicy::IndexOfName(const std::string& name) const { return CFixedCameraPage::ModeIndexOfName(name); }

namespace {
// The binding's view of the page's settings: the page's image, view and device type.
CCameraFamilySteps stepsOf(CSettingsPage& page) { return CCameraFamilySteps(page.Image(), page.Online(), page.DeviceType()); }
} // namespace

std::int32_t* CFixedCameraPolicy::FieldOf(CSettingsPage& page, const CameraSetting& setting) const
{
    return page.SettingsArea() ? stepsOf(page).Field(setting.key, page.Index()) : nullptr;
}

BYTE* CFixedCameraPolicy::SelectFlagOf(CSettingsPage& page, const CameraSetting& setting) const
{
    BYTE* flags = page.SelectFlags();
    // Both missing flags and an index outside the flag array end as a null pointer, so no address
    // beyond the array is formed.
    const int index = flags ? stepsOf(page).SelectFlag(setting.key, page.Index()) : -1;
    return (index >= 0 && index < kConfigSelectFlagCount) ? &flags[index] : nullptr;
}

bool CFixedCameraPolicy::UploadOf(CSettingsPage& page, const CameraSetting& setting, int value) const
{
    // Without a session this reports failure and nothing is sent.
    return page.View() && stepsOf(page).Upload(setting.key, page.Index(), value);
}

bool CFixedCameraPolicy::DownloadOf(CSettingsPage& page, const CameraSetting& setting, int& value) const
{
    return page.View() && stepsOf(page).Download(setting.key, page.Index(), value);
}

void CFixedCameraPolicy::BeginReread(CSettingsPage& page) const
{
    CPagePolicy::BeginReread(page);
    if (!page.View())
        return;
    // The camera's mode selector is set once; the reads that follow do not select a mode again.
    CCameraSteps steps(page.Image());
    steps.SetCameraAutoModeSelect(false);
    // The cast is unchecked, so this policy may serve only pages derived from CFixedCameraPage.
    steps.SelectCameraMode(static_cast<CFixedCameraPage&>(page).ReloadModeSelect());
}

void CFixedCameraPolicy::EndReread(CSettingsPage& page) const
{
    if (page.View())
        CCameraSteps(page.Image()).SetCameraAutoModeSelect(true);
    CPagePolicy::EndReread(page);
}

// ---- The page base ------------------------------------------------------------------------------

CFixedCameraPage::CFixedCameraPage(CWnd* parent, const std::string& name, int resourceId)
    : CSettingsPage(parent, name, resourceId, CFixedCameraPolicy::Instance())
{
    // The model flags of the configuration image that the binding steps read.
    if (IPageSession* s = View()) {
        if (DeviceType() == 5)
            s->UpdateTravModelFlags();
        else
            s->UpdateCameraModelFlags();
    }
}

bool CFixedCameraPage::PlatformModel(const CSettingsPage& page, bool online)
{
    if (!page.View())
        return false;
    // The page's own capabilities serve when the asked view is its current one; an offline page
    // asked about online goes to the session instead.
    const ModelCapabilities caps = online == page.Online() ? page.Caps() : page.View()->Capabilities(online);
    return page.DeviceType() == 5 ? caps.kpx2D10Family : caps.platformCamera;
}

bool CFixedCameraPage::ReadSettings(std::initializer_list<camera::Key> keys)
{
    if (!View() || !SettingsArea())
        return false;
    CCameraFamilySteps steps(Image(), Online(), DeviceType());
    bool answered = true;
    for (camera::Key key : keys)
        if (std::int32_t* field = steps.Field(key, Index()))
            answered = steps.Download(key, Index(), *field) && answered;
    return answered;
}

// Null without a settings area. Mode() dereferences this result unchecked, so callers test
// Settings() first.
CAMERA_SETTINGS_STRUCT* CFixedCameraPage::Settings() const { return SettingsArea() ? &SettingsArea()->Camera : nullptr; }

CCameraSteps CFixedCameraPage::Camera() const { return CCameraSteps(Image()); }

int CFixedCameraPage::ModeIndexOfName(const std::string& name)
{
    if (name == "Current Mode")
        return 0;
    // Room for the 11 characters that %11s may store, plus the terminator.
    char word[12] = {};
    int mode = 0;
    // "Mode 2 (AGC)" fills both fields and gives 2; a name with no number after its first word
    // fills only one and gives 0.
    if (std::sscanf(name.c_str(), "%11s %d", word, &mode) != 2)
        return 0;
    // The mode indexes a record of the settings block: a name never reaches past the seven.
    return (mode >= 0 && mode < kCameraModeRecords) ? mode : 0;
}
