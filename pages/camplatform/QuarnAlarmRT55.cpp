#include "pages/camplatform/QuarnAlarmRT55.h"

#include "pages/PageFactory.h"

CQuarnAlarmRT55::CQuarnAlarmRT55(CWnd* parent, const std::string& name, int resourceId)
    : CPlatformPage(parent, name, resourceId)
{
    static const PageRow kRows[] = {
        // External device, VMD, mono mode active, IR filter toggle.
        {.setting = "AlarmOutSelect", .caption = {kOutputCaption, 2517}, .kind = PageControl::List, .control = kOutput,
         .choices = {{0, 2521}, {1, 592}, {2, 2523}, {3, 2522}}, .select = kOutputSelect,
         .at = PLATFORM_COMMON(AlarmOutSelect), .report = ReportAs::Choice},
        // Open (0) and Closed (1). Not reported.
        {.setting = "AlarmOutRelay", .caption = {kRelayCaption, 595}, .kind = PageControl::Pair, .control = kRelayOpen,
         .control2 = kRelayClosed, .choices = {{0, 596}, {1, 597}}, .select = kRelaySelect,
         .at = PLATFORM_COMMON(AlarmOutRelay), .report = ReportAs::Nothing},
    };
    SetRows(kRows);
}

void CQuarnAlarmRT55::ArrangeGroups()
{
    updateRelayRow();
}

void CQuarnAlarmRT55::updateRelayRow()
{
    // The remote relay is the output's only while an external device drives it.
    ShowRow(*RowOf(kRelayOpen), ValueOf(*RowOf(kOutput)) == 0);
}

LRESULT CQuarnAlarmRT55::OnSettingChanged(UINT controlId, LPARAM value)
{
    const LRESULT result = CPlatformPage::OnSettingChanged(controlId, value);
    // The relay row follows the stored output source at once, a refused one included.
    if (m_hWnd && controlId == kOutput)
        updateRelayRow();
    return result;
}

REGISTER_PAGE_CLASS(CQuarnAlarmRT55);
