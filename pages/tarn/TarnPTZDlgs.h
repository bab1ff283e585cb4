// The Tarn dome's PTZ pages (dome tree only, when the dome serves the PTZ group 0x60).
// Group 1 opens the report's "PTZ" group: auto-pan speed, standard tour period, fixed PTZ speed,
// inactivity action and period, Swivex. Group 2: custom tour period (not on a Lumo), orientation
// ("Canted" only on a Holm Z41, device types 17 and 27), freeze frame.
//
// A period is stored as its list position (0 to 15); the dome interprets it. The numbers are fixed
// digits, only the units follow the interface language. A stored period outside the list shows no
// item and is reported with an empty text.
#pragma once

#include "pages/tarn/TarnPolicy.h"
#include "resources/ResourceIds.h"

namespace tarnptz {
constexpr int kPeriods = 16;
// The text of a period position ("3 sec" ... "10 min"); empty for any other value.
CString PeriodText(int position);
}

// The PTZ pages' base: a list row without choices of its own lists the periods.
class CTarnPTZPage : public CTarnPage
{
public:
    CTarnPTZPage(CWnd* parent, const std::string& name, int resourceId);
    const std::vector<PageChoice>& ChoicesOf(const PageRow& row) const override;

private:
    std::vector<std::string> m_periodTexts;
    std::vector<PageChoice> m_periods;
};

class CTarnPTZ1Dlg : public CTarnPTZPage
{
public:
    static constexpr int kTemplate = IDD_TARN_PTZ_OPTION_PAGES_299;

    CTarnPTZ1Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};

class CTarnPTZ2Dlg : public CTarnPTZPage
{
public:
    static constexpr int kTemplate = IDD_TARN_PTZ_OPTION_PAGES_302;

    CTarnPTZ2Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};
