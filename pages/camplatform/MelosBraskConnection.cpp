#include "pages/camplatform/MelosBraskConnection.h"

#include "pages/PageFactory.h"

namespace {
const PageDescriptor kPage{.title = 2494, .closesColumns = true};
} // namespace

CMelosBraskConnection::CMelosBraskConnection(CWnd* parent, const std::string& name, int resourceId)
    : CPlatformPage(parent, name, resourceId)
{
    // In the report's order.
    static const PageRow kRows[] = {
        {.setting = "Heater", .caption = {kHeaterCaption, 2352}, .kind = PageControl::Pair, .control = kHeaterAuto,
         .control2 = kHeaterOff, .choices = {{1, 437}, {0, 860}}, .select = kHeaterSelect,
         .at = PLATFORM_PLEXA_COMMON(Heater), .report = ReportAs::Choice},
        {.setting = "Notch", .caption = {kNotchCaption, 2480}, .kind = PageControl::Pair, .control = kNotchOn,
         .control2 = kNotchOff, .choices = {{1, 859}, {0, 860}}, .select = kNotchSelect,
         .at = PLATFORM_PLEXA_COMMON(Notch), .report = ReportAs::Choice},
        {.setting = "ButtonsMode", .caption = {kButtonsCaption, 642}, .kind = PageControl::Pair, .control = kButtonsOn,
         .control2 = kButtonsOff, .choices = {{1, 859}, {0, 860}}, .select = kButtonsSelect,
         .at = PLATFORM_PLEXA_COMMON(ButtonsMode), .report = ReportAs::Choice},
    };
    SetRows(kRows);
    SetDescriptor(kPage);
}

void CMelosBraskConnection::ReadFromDevice()
{
    // The camera's order: notch, heater, camera buttons.
    for (UINT id : {UINT(kNotchOn), UINT(kHeaterAuto), UINT(kButtonsOn)})
        if (const PageRow* row = RowOf(id))
            DownloadRow(*row);
}

REGISTER_PAGE_CLASS(CMelosBraskConnection);
