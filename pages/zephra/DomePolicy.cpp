/*
 * Ties a settings page's rows to the dome's records: for one setting it finds the field in the
 * settings block, the Select byte and the steps that carry the value to and from the dome. Field,
 * byte and steps take their index from one helper, so plain and indexed settings share a path.
 * DomeRows fills in a page's table from the same records.
 */
#include "pages/zephra/DomePolicy.h"


const CDomePolicy& CDomePolicy::Instance()
{
    static const CDomePolicy policy;
    return policy;
}

const CDomePolicy& CDomePolicy::AlarmInputs()
{
    static const CDomePolicy policy(dome::kAlarmInputs);
    return policy;
}

std::string CDomePolicy::EntryName(const CSettingsPage& page, const PageRow& row) const
{
    std::string name = CPagePolicy::EntryName(page, row);
    // The page index counts from zero and the entry number from one, so index 3 adds "4". An empty
    // base name stays empty instead of becoming a bare number.
    if (!name.empty() && row.at && Of(*row.at).record->numberedKey)
        name += std::to_string(page.Index() + 1);
    return name;
}

namespace {
// The setting's index on the page: the page's for an indexed setting, none for a plain one.
int indexOn(const CSettingsPage& page, const ZephraRecord& r) { return r.Indexed() ? page.Index() : -1; }
} // namespace

std::int32_t* CDomePolicy::FieldOf(CSettingsPage& page, const DomeSetting& setting) const
{
    CONFIG_SETTINGS_AREA* area = page.SettingsArea();
    const ZephraRecord& r = *setting.record;
    // The index is checked before the accessor runs; nullptr tells the caller there is no field to
    // use.
    if (!area || !r.field || !r.ValidIndex(indexOn(page, r)))
        return nullptr;
    return r.field(area->Dome, indexOn(page, r));
}

BYTE* CDomePolicy::SelectFlagOf(CSettingsPage& page, const DomeSetting& setting) const
{
    const ZephraRecord& r = *setting.record;
    // A negative select position marks a record without a Select byte.
    if (!page.SelectFlags() || r.select < 0)
        return nullptr;
    return page.SelectFlags() + r.SelectAt(indexOn(page, r));
}

// Offline: nothing, and success.
bool CDomePolicy::UploadOf(CSettingsPage& page, const DomeSetting& setting, int value) const
{
    const ZephraRecord& r = *setting.record;
    return !page.View() || CDomeSteps(page.Image()).Upload(r, indexOn(page, r), value);
}

bool CDomePolicy::DownloadOf(CSettingsPage& page, const DomeSetting& setting, int& value) const
{
    const ZephraRecord& r = *setting.record;
    // Without a view the test stops here, leaving value as the caller passed it.
    return !page.View() || CDomeSteps(page.Image()).Download(r, indexOn(page, r), value);
}

std::vector<PageRow> DomeRows(const std::initializer_list<PageRow>& rows)
{
    std::vector<PageRow> out(rows);
    for (PageRow& row : out) {
        const ZephraRecord* r = row.at ? CDomePolicy::Of(*row.at).record : nullptr;
        if (!r)
            continue;
        // Only gaps are filled, so whatever a row states itself wins over the record.
        if (!row.setting)
            row.setting = r->key;
        if (row.caption.control && !row.caption.text)
            row.caption.text = UINT(r->caption);
        if (row.kind == PageControl::Pair && row.choices.empty())
            row.choices = {{1, kOnTextId}, {0, kOffTextId}};
    }
    return out;
}
