/*
 * Gives the platform pages their shared policy: for one setting descriptor it finds the stored
 * field, the Select flag and the device steps in either the fixed-camera or the Calyx binding.
 * UsesCalyx makes that choice afresh in each lookup, so field, flag and steps agree while the view
 * stays the same. A null field or flag means that the setting has none there, while a missing
 * record lets an upload or download succeed without touching the device. BeginReread and EndReread
 * work as a pair around a re-read.
 */
#include "pages/camplatform/PlatformPage.h"

#include "session/ConfigImage.h"

#include <cstdlib>

const CPlatformPolicy& CPlatformPolicy::Instance()
{
    static const CPlatformPolicy policy;
    return policy;
}

int CPlatformPolicy::IndexOfName(const std::string& name) const
{
    if (name == "Current Mode")
        return 0;
    // The first word may have any length; the number follows it.
    const size_t space = name.find(' ');
    if (space == std::string::npos)
        return 0;
    const char* rest = name.c_str() + space + 1;
    char* end = nullptr;
    const long mode = std::strtol(rest, &end, 10);
    // strtol leaves end at rest when no number follows the space. "Mode 9" parses as 9, fails the
    // range test below and gives 0, the index of the current mode.
    if (end == rest)
        return 0;
    // The mode indexes a record of the settings block: a name never reaches past the seven.
    return (mode >= 0 && mode < kCameraModeRecords && mode < kPlexaModeRecords) ? int(mode) : 0;
}

bool CPlatformPolicy::CalyxBinding(const CSettingsPage& page)
{
    // A page without a view is not on the Calyx binding; a page with one is, unless its model has
    // quarnVantor.
    return page.View() && !page.Caps().quarnVantor;
}

namespace {
// The mode a Calyx step takes: the page's, none (-1) for a mode-independent setting.
int calyxMode(const CSettingsPage& page, const PlatformSetting& s) { return s.plexaPerMode ? page.Index() : -1; }
} // namespace

bool CPlatformPolicy::UsesCalyx(const CSettingsPage& page, const PlatformSetting& s)
{
    // A setting with a Plexa place (a record or only its Select flag) has a Calyx binding.
    return (s.calyxKey || s.plexaSelect >= 0) && CalyxBinding(page);
}

std::int32_t* CPlatformPolicy::FieldOf(CSettingsPage& page, const PlatformSetting& s) const
{
    CONFIG_SETTINGS_AREA* area = page.SettingsArea();
    if (!area)
        return nullptr;
    // A setting with only a Plexa flag gives null here and does not fall through to a fixed-camera
    // field.
    if (UsesCalyx(page, s))
        return s.calyxKey ? calyx::kPlexaFields[int(*s.calyxKey)](area->CalyxFamily.Plexa, page.Index()) : nullptr;
    // The copy is tested before the record because it has a field of its own, while UploadOf and
    // DownloadOf still take the record's steps through cameraKey.
    if (s.copy)
        return &(area->Camera.*s.copy);
    return s.cameraKey ? camera::Record(*s.cameraKey).field(area->Camera, page.Index()) : nullptr;
}

BYTE* CPlatformPolicy::SelectFlagOf(CSettingsPage& page, const PlatformSetting& s) const
{
    BYTE* flags = page.SelectFlags();
    if (!flags)
        return nullptr;
    int index = -1;
    if (UsesCalyx(page, s))
        index = s.plexaSelect < 0   ? -1
                : s.plexaPerMode ? PlexaSelect::ModeFlag(page.Index(), s.plexaSelect)
                                 : s.plexaSelect;
    else if (s.copySelect >= 0)
        index = s.copySelect;
    else if (s.cameraKey) {
        const CameraRecord& r = camera::Record(*s.cameraKey);
        index = r.select < 0 ? -1 : r.Indexed() ? CameraSelect::ModeFlag(page.Index(), r.select) : r.select;
    }
    // Both ends are tested: -1 stands for no flag, and an index computed from the mode must not
    // point past the flag array.
    return (index >= 0 && index < kConfigSelectFlagCount) ? &flags[index] : nullptr;
}

bool CPlatformPolicy::UploadOf(CSettingsPage& page, const PlatformSetting& s, int value) const
{
    if (!page.View())
        return false;
    // Without a record there is nothing to send, and true lets the caller go on as after a
    // successful write.
    if (UsesCalyx(page, s))
        return !s.calyxKey || CCalyxSteps(page.Image()).Upload(calyx::Record(*s.calyxKey), calyxMode(page, s), value);
    return !s.cameraKey || CCameraSteps(page.Image()).Upload(*s.cameraKey, page.Index(), value);
}

bool CPlatformPolicy::DownloadOf(CSettingsPage& page, const PlatformSetting& s, int& value) const
{
    if (!page.View())
        return false;
    if (UsesCalyx(page, s))
        return !s.calyxKey || CCalyxSteps(page.Image()).Download(calyx::Record(*s.calyxKey), calyxMode(page, s), value);
    return !s.cameraKey || CCameraSteps(page.Image()).Download(*s.cameraKey, page.Index(), value);
}

void CPlatformPolicy::BeginReread(CSettingsPage& page) const
{
    CPagePolicy::BeginReread(page);
    if (!page.View())
        return;
    // The camera's current mode is selected once; the reads that follow do not select again.
    CCameraSteps steps(page.Image());
    steps.SetCameraAutoModeSelect(false);
    steps.SelectCameraMode(0);
}

void CPlatformPolicy::EndReread(CSettingsPage& page) const
{
    // Undoes what BeginReread switched off; without it later steps would go on without selecting
    // their mode.
    if (page.View())
        CCameraSteps(page.Image()).SetCameraAutoModeSelect(true);
    CPagePolicy::EndReread(page);
}

// ---- The page base ------------------------------------------------------------------------------

CPlatformPage::CPlatformPage(CWnd* parent, const std::string& name, int resourceId)
    : CSettingsPage(parent, name, resourceId, CPlatformPolicy::Instance())
{
}

bool CPlatformPage::Rux() const { return Caps().rux; }

bool RuxModel(const CSettingsPage& page) { return page.Caps().rux; }
bool NotRuxModel(const CSettingsPage& page) { return !page.Caps().rux; }

CAMERA_SETTINGS_STRUCT* CPlatformPage::Camera() const { return SettingsArea() ? &SettingsArea()->Camera : nullptr; }
PLEXA_SETTINGS_STRUCT* CPlatformPage::Plexa() const { return SettingsArea() ? &SettingsArea()->CalyxFamily.Plexa : nullptr; }

int CPlatformPage::Stored(const PageSetting* setting) const
{
    // Field() takes a page it may change, hence the cast; the pointer it returns is only read
    // here.
    const std::int32_t* field = Policy().Field(const_cast<CPlatformPage&>(*this), *setting);
    return field ? *field : 0;
}

void CPlatformPage::DownloadSetting(const PageSetting* setting)
{
    // The result of Download is not looked at: value starts as the stored number, so a read that
    // leaves it alone stores the same number again.
    if (std::int32_t* field = Policy().Field(*this, *setting)) {
        int value = *field;
        Policy().Download(*this, *setting, value);
        *field = value;
    }
}

void CPlatformPage::OnLookup(const PageRow& row)
{
    // The model switches the setting off: a greyed tick, whatever its Select flag.
    if (Found(row) && State(row) == 0)
        if (CCheckboxWrapper* box = SelectBox(row.select))
            box->SetCheck(TRUE);
}

void CPlatformCommonPage::OnLookup(const PageRow& row)
{
    CPlatformPage::OnLookup(row);
    if (Found(row))
        EnableControl(row.caption.control, State(row) != 0);
}
