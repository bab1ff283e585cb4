// The alarm page of the Quarn encoder: only the alarm output, that is, what drives it and, while an
// external device drives it, the remote state of its relay. The report names the output source
// alone.
#include "pages/camplatform/PlatformPage.h"
#include "pages/engine/TablePage.h"
#include "resources/ResourceIds.h"

namespace {
const PageDescriptor kPage{.title = IDS_ALARM, .closesColumns = true};
const PageRow kRows[] = {
    // External device, VMD, mono mode active, IR filter toggle.
    {.setting = "AlarmOutSelect", .caption = {IDC_PLATFORM_QUARN_ALARM_RT55_OUTPUT_CAPTION, IDS_ALARM_OUTPUT_2},
     .kind = PageControl::List, .control = IDC_PLATFORM_QUARN_ALARM_RT55_OUTPUT,
     .choices = {{0, IDS_EXTERNAL_DEVICE}, {1, IDS_VMD}, {2, IDS_MONO_MODE_ACTIVE}, {3, IDS_IR_FILTER_TOGGLE}},
     .select = IDC_PLATFORM_QUARN_ALARM_RT55_OUTPUT_SELECT, .at = PLATFORM_CAMERA(AlarmOutSelect),
     .report = ReportAs::Choice},
    // Open (0) and Closed (1): the output's only while an external device drives it. Not reported.
    {.setting = "AlarmOutRelay", .caption = {IDC_PLATFORM_RELAY_CAPTION, IDS_REMOTE}, .kind = PageControl::Pair,
     .control = IDC_PLATFORM_RELAY_OPEN, .control2 = IDC_PLATFORM_RELAY_CLOSED,
     .choices = {{0, IDS_OPEN}, {1, IDS_CLOSED}}, .select = IDC_PLATFORM_RELAY_SELECT,
     .at = PLATFORM_CAMERA(AlarmOutRelay), .report = ReportAs::Nothing, .shownWhen = {"AlarmOutSelect", {0}}},
};
} // namespace

REGISTER_TABLE_PAGE(CQuarnAlarmRT55, CPlatformPage, IDD_PLATFORM_ALARM_INSTALLER_PAGES_444, kPage, kRows);
