#include "pages/camplatform/QuarnAlarmRT55.h"

#include "pages/PageFactory.h"

namespace {
const PageDescriptor kPage{.title = 113, .closesColumns = true};
} // namespace

CQuarnAlarmRT55::CQuarnAlarmRT55(CWnd* parent, const std::string& name, int resourceId)
    : CPlatformPage(parent, name, resourceId)
{
    static const PageRow kRows[] = {
        // External device, VMD, mono mode active, IR filter toggle.
        {.setting = "AlarmOutSelect", .caption = {kOutputCaption, 2517}, .kind = PageControl::List, .control = kOutput,
         .choices = {{0, 2521}, {1, 592}, {2, 2523}, {3, 2522}}, .select = kOutputSelect,
         .at = PLATFORM_COMMON(AlarmOutSelect), .report = ReportAs::Choice},
        // Open (0) and Closed (1): the output's only while an external device drives it. Not reported.
        {.setting = "AlarmOutRelay", .caption = {kRelayCaption, 595}, .kind = PageControl::Pair, .control = kRelayOpen,
         .control2 = kRelayClosed, .choices = {{0, 596}, {1, 597}}, .select = kRelaySelect,
         .at = PLATFORM_COMMON(AlarmOutRelay), .report = ReportAs::Nothing, .shownWhen = {"AlarmOutSelect", {0}}},
    };
    SetRows(kRows);
    SetDescriptor(kPage);
}

REGISTER_PAGE_CLASS(CQuarnAlarmRT55);
