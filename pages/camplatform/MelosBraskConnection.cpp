#include "pages/camplatform/MelosBraskConnection.h"

#include "pages/PageFactory.h"

namespace {
using P = CMelosBraskConnection;
// The camera's order of the re-read: notch, heater, camera buttons.
const PageDescriptor kPage{.title = 2494, .closesColumns = true, .readOrder = {P::kNotchOn, P::kHeaterAuto, P::kButtonsOn}};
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

REGISTER_PAGE_CLASS(CMelosBraskConnection);
