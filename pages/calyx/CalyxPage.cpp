#include "pages/calyx/CalyxPage.h"

#include "session/ConfigImage.h"

#include <algorithm>

// ---- The policy -----------------------------------------------------------------------------------

const CCalyxPolicy& CCalyxPolicy::Instance()
{
    static const CCalyxPolicy policy;
    return policy;
}

int CCalyxPolicy::AreaOf(const CSettingsPage& page) { return std::clamp(page.Index(), 0, kCalyxMotionAreas - 1); }

std::int32_t* CCalyxPolicy::FieldOf(CSettingsPage& page, const CalyxSetting& s) const
{
    CONFIG_SETTINGS_AREA* area = page.SettingsArea();
    if (!area)
        return nullptr;
    CALYX_SETTINGS_STRUCT& block = area->CalyxFamily.Calyx;
    if (s.record)
        return s.record->field ? s.record->field(block, kLiveMode) : nullptr;
    return s.areas ? &(block.*s.areas)[AreaOf(page)] : nullptr;
}

BYTE* CCalyxPolicy::SelectFlagOf(CSettingsPage& page, const CalyxSetting& s) const
{
    BYTE* flags = page.SelectFlags();
    const int area = s.areas || s.perArea ? AreaOf(page) : 0;
    const int index = s.record ? s.record->select : s.select < 0 ? -1 : s.select + area;
    return flags && index >= 0 && index <= CalyxSelect::Last ? &flags[index] : nullptr;
}

// Per-mode steps take the live mode, area steps the page's area. Without a session there is no
// step: false. A download writes the value only when its read succeeded.
bool CCalyxPolicy::UploadOf(CSettingsPage& page, const CalyxSetting& s, int value) const
{
    if (!page.View())
        return false;
    CCalyxSteps steps(page.Image());
    if (s.record)
        return steps.Upload(*s.record, kLiveMode, value);
    return s.areaUp && (steps.*s.areaUp)(AreaOf(page), value, kLiveMode);
}

bool CCalyxPolicy::DownloadOf(CSettingsPage& page, const CalyxSetting& s, int& value) const
{
    if (!page.View())
        return false;
    CCalyxSteps steps(page.Image());
    if (s.record)
        return steps.Download(*s.record, kLiveMode, value);
    return s.areaDown && (steps.*s.areaDown)(AreaOf(page), &value, kLiveMode);
}

// ---- The page base --------------------------------------------------------------------------------

CCalyxPage::CCalyxPage(CWnd* parent, const std::string& name, int resourceId)
    : CSettingsPage(parent, name, resourceId, CCalyxPolicy::Instance())
{
    // The Calyx steps skip the settings a first-series model lacks and the day/night settings of a
    // model without a wide dynamic range by two flags of the image; every page sets them for its
    // view, so a flag left by another model's pages never turns a write into a silent success.
    // They are facts of the model, not settings: the configuration stays as it is.
    if (View())
        View()->UpdateCalyxModelFlags();
}

CALYX_SETTINGS_STRUCT* CCalyxPage::Calyx() const { return SettingsArea() ? &SettingsArea()->CalyxFamily.Calyx : nullptr; }

void CCalyxPage::OnLookup(const PageRow& row)
{
    if (!SwitchedOff(row))
        return;
    // The engine disabled the controls; the box shows a dimmed tick whatever the flag holds.
    if (CCheckboxWrapper* box = SelectBox(row.select))
        box->SetCheck(TRUE);
}

// An optional setting is there unless its lookup of the window now showing or last shown found it
// switched off.
bool CCalyxPage::RowApplies(const PageRow& row) const
{
    return row.appliesWhen.test != ModelHasIt || !SwitchedOff(row);
}
