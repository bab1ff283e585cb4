#include "pages/fixed/FixedCameraPage.h"

#include "core/Services.h"
#include "session/ConfigImage.h"

#include <cstdio>

const CFixedCameraPolicy& CFixedCameraPolicy::Instance()
{
    static const CFixedCameraPolicy policy;
    return policy;
}

int CFixedCameraPolicy::IndexOfName(const std::string& name) const { return CFixedCameraPage::ModeIndexOfName(name); }

bool CFixedCameraPolicy::UsesCalyx(const CSettingsPage& page, const CameraSetting& s)
{
    return (s.plexaMode || s.plexaCommon) && page.DeviceType() == 8;
}

std::int32_t* CFixedCameraPolicy::Field(CSettingsPage& page, const PageSetting& setting) const
{
    const auto& s = static_cast<const CameraSetting&>(setting);
    CONFIG_SETTINGS_AREA* area = page.SettingsArea();
    if (!area)
        return nullptr;
    if (UsesCalyx(page, s)) {
        PLEXA_SETTINGS_STRUCT& plexa = area->CalyxFamily.Plexa;
        if (s.plexaMode)
            return &(plexa.Mode[page.Index() % kPlexaModeRecords].*s.plexaMode);
        return &(plexa.Common.*s.plexaCommon);
    }
    if (s.mode)
        return &(area->Camera.Mode[page.Index()].*s.mode);
    if (s.common)
        return &(area->Camera.*s.common);
    return nullptr;
}

BYTE* CFixedCameraPolicy::SelectFlag(CSettingsPage& page, const PageSetting& setting) const
{
    const auto& s = static_cast<const CameraSetting&>(setting);
    BYTE* flags = page.SelectFlags();
    if (!flags)
        return nullptr;
    int index = -1;
    if (UsesCalyx(page, s))
        index = s.plexaMode ? PlexaSelect::ModeFlag(page.Index() % kPlexaModeRecords, s.plexaSelect) : s.plexaSelect;
    else if (s.select >= 0)
        index = s.modeSelect ? CameraSelect::ModeFlag(page.Index(), s.select) : s.select;
    return (index >= 0 && index < kConfigSelectFlagCount) ? &flags[index] : nullptr;
}

bool CFixedCameraPolicy::Upload(CSettingsPage& page, const PageSetting& setting, int value) const
{
    const auto& s = static_cast<const CameraSetting&>(setting);
    if (!page.View())
        return false;
    // The steps follow the device's binding of the page's view.
    if ((s.plexaMode || s.plexaCommon) && page.Caps().quarnCalyx) {
        CCalyxSteps steps(page.Image());
        if (s.calyxModeUp)
            return (steps.*s.calyxModeUp)(value, page.Index());
        return s.calyxCommonUp ? (steps.*s.calyxCommonUp)(value) : true;
    }
    CCameraSteps steps(page.Image());
    if (s.modeUp)
        return (steps.*s.modeUp)(page.Index(), value);
    return s.commonUp ? (steps.*s.commonUp)(value) : true;
}

bool CFixedCameraPolicy::Download(CSettingsPage& page, const PageSetting& setting, int& value) const
{
    const auto& s = static_cast<const CameraSetting&>(setting);
    if (!page.View())
        return false;
    if ((s.plexaMode || s.plexaCommon) && page.Caps().quarnCalyx) {
        CCalyxSteps steps(page.Image());
        if (s.calyxModeDown)
            return (steps.*s.calyxModeDown)(&value, page.Index());
        return s.calyxCommonDown ? (steps.*s.calyxCommonDown)(&value) : true;
    }
    CCameraSteps steps(page.Image());
    if (s.modeDown)
        return (steps.*s.modeDown)(page.Index(), value);
    return s.commonDown ? (steps.*s.commonDown)(value) : true;
}

void CFixedCameraPolicy::BeginReread(CSettingsPage& page) const
{
    CPagePolicy::BeginReread(page);
    if (!page.View())
        return;
    // The camera's mode selector is set once; the reads that follow do not select a mode again.
    CCameraSteps steps(page.Image());
    steps.SetCameraAutoModeSelect(false);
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
    const ModelCapabilities caps = online == page.Online() ? page.Caps() : page.View()->Capabilities(online);
    return page.DeviceType() == 5 ? caps.kpx2D10Family : caps.platformCamera;
}

int CFixedCameraPage::VideoStandard() const
{
    if (!View())
        return 1;
    return Online() ? View()->GetOnlineVideoType() : View()->GetOfflineVideoType();
}

int CFixedCameraPage::StoredPollPeriod(const IPageSession* view, const char* key, int defaultMs, int minimumMs)
{
    const int period = view ? view->Services().SettingInt(key, defaultMs) : defaultMs;
    return period < minimumMs ? minimumMs : period;
}

BOOL CFixedCameraPage::OnInitDialog()
{
    const BOOL result = CSettingsPage::OnInitDialog();
    if (m_livePoll.key) {
        m_nPollPeriod = StoredPollPeriod(View(), m_livePoll.key, m_livePoll.defaultMs, m_livePoll.minimumMs);
        if (Online() && m_hWnd)
            SetTimer(kPageLiveTimer, UINT(m_nPollPeriod));
    }
    return result;
}

void CFixedCameraPage::OnOtherTimer(UINT_PTR timerId)
{
    if (timerId != kPageLiveTimer || !m_livePoll.key)
        return;
    if (View() && !View()->IsWorkerBusy())
        PollLive();
    // The next poll a whole period after this one ends.
    if (m_hWnd) {
        KillTimer(kPageLiveTimer);
        SetTimer(kPageLiveTimer, UINT(m_nPollPeriod));
    }
}

CAMERA_SETTINGS_STRUCT* CFixedCameraPage::Settings() const { return SettingsArea() ? &SettingsArea()->Camera : nullptr; }

CCameraSteps CFixedCameraPage::Camera() const { return CCameraSteps(Image()); }

int CFixedCameraPage::ModeIndexOfName(const std::string& name)
{
    if (name == "Current Mode")
        return 0;
    char word[12] = {};
    int mode = 0;
    if (std::sscanf(name.c_str(), "%11s %d", word, &mode) != 2)
        return 0;
    // The mode indexes a record of the settings block: a name never reaches past the seven.
    return (mode >= 0 && mode < kCameraModeRecords) ? mode : 0;
}
