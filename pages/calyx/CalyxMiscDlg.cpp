/*
 * Fills the ordinary miscellaneous page with three two-way rows: on-screen feedback, camera
 * buttons and heater. The restore button is not a row here; its control id goes to the base class
 * through the constructor.
 */
#include "pages/calyx/CalyxMiscDlg.h"

#include "pages/PageFactory.h"

CCalyxMiscDlg::CCalyxMiscDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCalyxMiscPage(parent, name, resourceId, kRestore)
{
    static const PageRow kRows[] = {
        {.setting = "OSDFeedback", .caption = {kFeedbackCaption, 2225}, .kind = PageControl::Pair,
         .control = kFeedbackOn, .control2 = kFeedbackOff, .choices = {{1, kOnTextId}, {0, kOffTextId}}, 
         .select = kFeedbackSelect, .at = CALYX_COMMON(OSDFeedback), .report = ReportAs::Choice},
        {.setting = "ButtonsMode", .caption = {kButtonsCaption, 2226}, .kind = PageControl::Pair,
         .control = kButtonsOn, .control2 = kButtonsOff, .choices = {{1, 2227}, {0, 2228}}, 
         .select = kButtonsSelect, .at = CALYX_COMMON(ButtonsMode), .report = ReportAs::Choice},
        {.setting = "Heater", .caption = {kHeaterCaption, 2352}, .kind = PageControl::Pair, .control = kHeaterAuto,
         .control2 = kHeaterOff, .choices = {{1, 2353}, {0, 2354}}, .select = kHeaterSelect,
         .at = CALYX_COMMON(Heater), .report = ReportAs::Choice},
    };
    SetRows(kRows);
    // The name must match the heater row's setting string exactly; the other two rows are not
    // marked, so only the heater is treated as something a model may lack.
    MarkOptional("Heater");
}

REGISTER_PAGE_CLASS(CCalyxMiscDlg);
