/*
 * Offers the heater, the notch and the camera buttons as three button pairs, each stored as a
 * number in the common Plexa settings. The row table supplies captions, storage and report lines,
 * while ReadFromDevice fetches the same rows in an order of its own.
 */
#include "pages/platform/MelosBraskConnection.h"

#include "pages/PageFactory.h"

namespace {
// The report words every row "On" for any value but 0.
int onOffText(CSettingsPage&, int value) { return value != 0 ? 859 : 860; }
} // namespace

// Screen and report judge a stored value separately. A stored 2 checks the second button through
// the fallback, while onOffText gives it text 859. The heater's 1 is captioned 437 on its button
// and also reported as 859.
CMelosBraskConnection::CMelosBraskConnection(CWnd* parent, const std::string& name, int resourceId)
    : CPlatformPage(parent, name, resourceId)
{
    // In the report's order; each pair shows its first button for 1 only.
    static const PageRow kRows[] = {
        {.setting = "Heater", .caption = {kHeaterCaption, 2352}, .kind = PageControl::Pair, .control = kHeaterAuto,
         .control2 = kHeaterOff, .choices = {{1, 437}, {0, 860}}, .fallback = 1, .select = kHeaterSelect,
         .at = PLATFORM_PLEXA_COMMON(Heater), .report = ReportAs::Custom, .reportTextId = onOffText},
        {.setting = "Notch", .caption = {kNotchCaption, 2480}, .kind = PageControl::Pair, .control = kNotchOn,
         .control2 = kNotchOff, .choices = {{1, 859}, {0, 860}}, .fallback = 1, .select = kNotchSelect,
         .at = PLATFORM_PLEXA_COMMON(Notch), .report = ReportAs::Custom, .reportTextId = onOffText},
        {.setting = "ButtonsMode", .caption = {kButtonsCaption, 642}, .kind = PageControl::Pair, .control = kButtonsOn,
         .control2 = kButtonsOff, .choices = {{1, 859}, {0, 860}}, .fallback = 1, .select = kButtonsSelect,
         .at = PLATFORM_PLEXA_COMMON(ButtonsMode), .report = ReportAs::Custom, .reportTextId = onOffText},
    };
    SetRows(kRows);
}

// Rows are found by their first button, so the table can be reordered for the report without
// changing the order of the reads.
void CMelosBraskConnection::ReadFromDevice()
{
    // The camera's order: notch, heater, camera buttons.
    for (UINT id : {UINT(kNotchOn), UINT(kHeaterAuto), UINT(kButtonsOn)})
        if (const PageRow* row = RowOf(id))
            DownloadRow(*row);
}

REGISTER_PAGE_CLASS(CMelosBraskConnection);
