#include "pages/zephra/DomeAlarmDlg.h"

#include "pages/PageFactory.h"

namespace {
constexpr UINT kAlarmText = 884, kOutputText = 368;
using Page = CDomeAlarmDlg;
constexpr AlarmBellRow kBells[Page::kRows] = {
    {Page::kCaption1, kAlarmText, " 1:", Page::kBell1, Page::kState1},
    {Page::kCaption2, kAlarmText, " 2:", Page::kBell2, Page::kState2},
    {Page::kCaption3, kAlarmText, " 3:", Page::kBell3, Page::kState3},
    {Page::kCaption4, kAlarmText, " 4:", Page::kBell4, Page::kState4},
    {Page::kOutputCaption, kOutputText, nullptr, Page::kOutputBell, Page::kOutputState},
};
} // namespace

CDomeAlarmDlg::CDomeAlarmDlg(CWnd* parent, const std::string& name, int resourceId)
    : CAlarmBellPage(parent, name, resourceId, kBells)
{
}

bool CDomeAlarmDlg::RowActive(size_t row) const
{
    const CONFIG_SETTINGS_AREA* area = SettingsArea();
    if (!area)
        return false;
    if (row < size_t(dome::kAlarmInputs))
        return area->Dome.AlarmState[row] != 0;
    return area->Dome.AlarmOutput != 0;
}

REGISTER_PAGE_CLASS(CDomeAlarmDlg);
