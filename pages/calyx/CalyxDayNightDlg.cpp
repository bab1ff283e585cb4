#include "pages/calyx/CalyxPages.h"

#include "pages/PageFactory.h"

CCalyxDayNightDlg::CCalyxDayNightDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCalyxPage(parent, name, resourceId)
{
    static const PageRow kRows[] = {
        {.setting = "DayNightColor", .caption = {kModeCaption, 2172}, .kind = PageControl::List, .control = kMode,
         .choices = {{0, 2173}, {1, 2174}, {2, 2175}}, .select = kModeSelect,
         .at = CALYX_MODE(DayNightColor), .report = ReportAs::Choice},
        {.setting = "DayNightSwitchLevel", .caption = {kLevelCaption, 2176}, .kind = PageControl::Slider,
         .control = kLevel, .range = {-15, 15}, .select = kLevelSelect, .at = CALYX_MODE(DayNightSwitchLevel)},
        {.setting = "DayNightPriority", .caption = {kPriorityCaption, 2177}, .kind = PageControl::Pair,
         .control = kPriorityMotion, .control2 = kPriorityColor, .choices = {{1, 2179}, {0, 2178}},
         .select = kPrioritySelect, .at = CALYX_MODE(DayNightPriority), .report = ReportAs::Choice},
        {.setting = "DayNightIRContrast", .caption = {kContrastCaption, 2180}, .kind = PageControl::Pair,
         .control = kContrastEnhanced, .control2 = kContrastNormal, .choices = {{1, 2182}, {0, 2181}},
         .select = kContrastSelect, .at = CALYX_MODE(DayNightIRContrast), .report = ReportAs::Choice},
        {.setting = "DayNightMonoBurst", .caption = {kBurstCaption, 2183}, .kind = PageControl::Pair,
         .control = kBurstOn, .control2 = kBurstOff, .choices = {{1, kOnTextId}, {0, kOffTextId}},
         .select = kBurstSelect, .at = CALYX_MODE(DayNightMonoBurst), .report = ReportAs::Choice},
    };
    SetRows(kRows);
}

int CCalyxDayNightDlg::mode()
{
    const PageRow* row = RowOf(kMode);
    return row ? ValueOf(*row) : 0;
}

void CCalyxDayNightDlg::ArrangeGroups()
{
    const int m = mode();
    for (const PageRow& row : Rows()) {
        if (row.control == kLevel || row.control == kPriorityMotion)
            EnableByRule(row, m == 2);
        else if (row.control == kContrastEnhanced || row.control == kBurstOn)
            EnableByRule(row, m != 0);
    }
}

void CCalyxDayNightDlg::AfterChange(const PageRow& row, int)
{
    // The dependent controls follow the new mode at once.
    if (row.control == kMode && m_hWnd)
        UpdateControlLayout();
}

bool CCalyxDayNightDlg::ReportLineApplies(const PageRow& row)
{
    const int m = mode();
    if (row.control == kLevel || row.control == kPriorityMotion)
        return m == 2;
    if (row.control == kContrastEnhanced || row.control == kBurstOn)
        return m == 1 || m == 2;
    return true;
}

// The section only for a wide-dynamic-range model of the view reported; "$K(2)" always.
void CCalyxDayNightDlg::WriteReportHead(ReportContext& context)
{
    if (ViewIsWdrModel())
        CCalyxPage::WriteReportHead(context);
    else if (ReportOpensColumns())
        Print(context, "$K(2)");
}

void CCalyxDayNightDlg::WriteReportLines(ReportContext& context)
{
    if (ViewIsWdrModel())
        CCalyxPage::WriteReportLines(context);
}

void CCalyxDayNightDlg::WriteReportTail(ReportContext& context)
{
    if (ViewIsWdrModel())
        CCalyxPage::WriteReportTail(context);
}

REGISTER_PAGE_CLASS(CCalyxDayNightDlg);
