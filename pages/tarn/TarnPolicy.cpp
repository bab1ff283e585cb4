/*
 * Connects the rows of a Tarn page to the settings block, the Select flags and the transfers to
 * and from the dome. A setting is either a record of the register map, which takes precedence, or
 * an element of a per-option array chosen by the page's index. Lookups answer null when there is
 * nothing to point at, while transfers with nothing to do answer success. The page base adds the
 * model and video lookups and decides which rows are read again.
 */
#include "pages/tarn/TarnPolicy.h"

#include "session/ConfigImage.h"

const CTarnPolicy& CTarnPolicy::Instance()
{
    static const CTarnPolicy policy;
    return policy;
}

const CTarnPolicy& CTarnPolicy::Options()
{
    static const CTarnPolicy policy(tarn::kAlarmInputs);
    return policy;
}

namespace {
// Guards each use of the page's index below, both as an array subscript and as a transfer
// argument.
bool indexInRange(const CSettingsPage& page) { return page.Index() >= 0 && page.Index() < tarn::kAlarmInputs; }
} // namespace

std::string CTarnPolicy::EntryName(const CSettingsPage& page, const PageRow& row) const
{
    if (row.setting || !row.at || !Of(*row.at).record)
        return CPagePolicy::EntryName(page, row);
    const char* key = Of(*row.at).record->key;
    // A record may have no key; building a std::string from a null pointer is undefined, so an
    // empty name is returned.
    return key ? key : std::string();
}

std::int32_t* CTarnPolicy::FieldOf(CSettingsPage& page, const TarnSetting& s) const
{
    CONFIG_SETTINGS_AREA* area = page.SettingsArea();
    if (!area)
        return nullptr;
    if (s.record)
        return s.record->field ? s.record->field(area->Tarn, -1) : nullptr;
    if (s.indexed && indexInRange(page))
        return &(area->Tarn.*s.indexed)[page.Index()];
    return nullptr;
}

BYTE* CTarnPolicy::SelectFlagOf(CSettingsPage& page, const TarnSetting& s) const
{
    // A negative select means the record has no Select flag.
    if (s.record)
        return page.SelectFlags() && s.record->select >= 0 ? page.SelectFlags() + s.record->SelectAt(-1) : nullptr;
    // flagPerIndex covers a setting that has a flag for each option but no value array.
    const bool perIndex = s.indexed || s.flagPerIndex;
    if (!page.SelectFlags() || s.flag < 0 || (perIndex && !indexInRange(page)))
        return nullptr;
    // On the page with index 2, a per-option setting uses the byte at flag + 2; any other setting
    // uses flag itself.
    return page.SelectFlags() + s.flag + (perIndex ? page.Index() : 0);
}

// Offline: nothing, and success.
bool CTarnPolicy::UploadOf(CSettingsPage& page, const TarnSetting& s, int value) const
{
    if (!page.View())
        return true;
    CTarnTransfers steps(page.Image());
    if (s.record)
        return steps.Upload(*s.record, -1, value);
    if (s.indexedUp && indexInRange(page))
        return (steps.*s.indexedUp)(page.Index(), value);
    // A setting without an upload step counts as written. Under the policy's restoring write rule,
    // false would take the stored change back.
    return true;
}

bool CTarnPolicy::DownloadOf(CSettingsPage& page, const TarnSetting& s, int& value) const
{
    if (!page.View())
        return true;
    CTarnTransfers steps(page.Image());
    // The transfer fills a local copy, so a failed read leaves the caller's value as it was.
    int read = value;
    bool ok = true;
    if (s.record)
        ok = steps.Download(*s.record, -1, read);
    else if (s.indexedDown && indexInRange(page))
        ok = (steps.*s.indexedDown)(page.Index(), &read);
    if (ok)
        value = read;
    return ok;
}

// ---- The pages' base ------------------------------------------------------------------------------

bool CTarnPage::FixedCamera() const { return Caps().tarnFixedCamera; }

int CTarnPage::VideoRow() const
{
    if (!View())
        return 0;
    // Every type other than 0 becomes 1, so the result can select one of two rows.
    return (Online() ? View()->GetOnlineVideoType() : View()->GetOfflineVideoType()) == 0 ? 0 : 1;
}

bool CTarnPage::Available(const char* setting) const
{
    if (!setting || !View())
        return true;
    ConfigEntry entry;
    return !View()->GetConfigEntry(setting, entry) || entry.State != 0;
}

UINT CTarnPage::CaptionTextOf(const PageRow& row) const
{
    if (row.caption.text || !row.at || !CTarnPolicy::Of(*row.at).record)
        return row.caption.text;
    return UINT(CTarnPolicy::Of(*row.at).record->caption);
}

BYTE* CTarnPage::SelectByteOf(const PageRow& row)
{
    const PageSetting* s = SettingOf(row);
    return s && SelectFlags() ? Policy().SelectFlag(*this, *s) : nullptr;
}

void CTarnPage::ReadFromDevice()
{
    for (const PageRow& row : Rows()) {
        const bool controls = row.kind != PageControl::None || row.select || !row.extras.empty();
        // Both tests must hold before the dome is asked; a Lumo, for example, is not asked for the
        // custom tour period.
        if (controls && RowApplies(row) && RuleHolds(row.shownWhen))
            DownloadRow(row);
    }
}

void CTarnPage::OnLookup(const PageRow& row)
{
    // Found comes first, as a row without an entry has no state to judge. Only the box on the page
    // is ticked; the stored flag keeps its value.
    if (Found(row) && State(row) == 0)
        if (CCheckboxWrapper* box = SelectBox(row.select))
            box->SetCheck(TRUE);
}
