#include "pages/zephra/DomePolicy.h"

#include <utility>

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

namespace {
const DomeSetting& domeSetting(const PageSetting& setting) { return static_cast<const DomeSetting&>(setting); }
} // namespace

std::string CDomePolicy::EntryName(const CSettingsPage& page, const PageRow& row) const
{
    std::string name = CPagePolicy::EntryName(page, row);
    if (!name.empty() && row.at && domeSetting(*row.at).indexed)
        name += std::to_string(page.Index() + 1);
    return name;
}

std::int32_t* CDomePolicy::Field(CSettingsPage& page, const PageSetting& setting) const
{
    CONFIG_SETTINGS_AREA* area = page.SettingsArea();
    if (!area)
        return nullptr;
    const DomeSetting& s = domeSetting(setting);
    if (s.field)
        return &(area->Dome.*s.field);
    if (s.indexed && page.Index() >= 0 && page.Index() < dome::kAlarmInputs)
        return &(area->Dome.*s.indexed)[page.Index()];
    return nullptr;
}

BYTE* CDomePolicy::SelectFlag(CSettingsPage& page, const PageSetting& setting) const
{
    const DomeSetting& s = domeSetting(setting);
    if (!page.SelectFlags() || s.select < 0)
        return nullptr;
    return page.SelectFlags() + s.select + (s.indexed ? page.Index() : 0);
}

namespace {
// Runs the plain or the indexed step of a setting (offline: nothing, and success).
template <class Plain, class Indexed, class Value>
bool runStep(CSettingsPage& page, Plain plain, Indexed indexed, Value&& value)
{
    if (!page.Session())
        return true;
    CDomeSteps steps(page.Image());
    if (plain)
        return (steps.*plain)(std::forward<Value>(value));
    if (indexed)
        return (steps.*indexed)(page.Index(), std::forward<Value>(value));
    return true;
}
} // namespace

bool CDomePolicy::Upload(CSettingsPage& page, const PageSetting& setting, int value) const
{
    return runStep(page, domeSetting(setting).up, domeSetting(setting).indexedUp, value);
}

bool CDomePolicy::Download(CSettingsPage& page, const PageSetting& setting, int& value) const
{
    return runStep(page, domeSetting(setting).down, domeSetting(setting).indexedDown, value);
}
