/*
 * Keeps three two-button settings in a static table but lays the page out with only its restore
 * button visible. One test of the session's device type, restoreOnly, decides whether the rows
 * apply, whether the report head is written and where the button stands. The restore command makes
 * its own, narrower test.
 */
#include "pages/calyx/CalyxPlexaMiscDlg.h"

#include "binding/fixed/CameraSteps.h"
#include "pages/PageFactory.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"

CCalyxPlexaMiscDlg::CCalyxPlexaMiscDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCalyxMiscPage(parent, name, resourceId, kRestore)
{
    static const PageRow kRows[] = {
        {.setting = "OSDFeedback", .caption = {kFeedbackCaption, 2225}, .kind = PageControl::Pair,
         .control = kFeedbackOn, .control2 = kFeedbackOff, .choices = {{1, kOnTextId}, {0, kOffTextId}}, 
         .select = kFeedbackSelect, .at = CALYX_COMMON(OSDFeedback), .report = ReportAs::Choice},
        {.setting = "ButtonsMode", .caption = {kButtonsCaption, 2226}, .kind = PageControl::Pair,
         .control = kButtonsOn, .control2 = kButtonsOff, .choices = {{1, 2227}, {0, 2228}}, 
         .select = kButtonsSelect, .at = CALYX_COMMON(ButtonsMode), .report = ReportAs::Choice},
        {.setting = "Heater", .caption = {kHeaterCaption, 2352}, .kind = PageControl::Pair, .control = kHeaterOn,
         .control2 = kHeaterOff, .choices = {{1, 2359}, {0, 2354}}, .select = kHeaterSelect,
         .at = CALYX_COMMON(Heater), .report = ReportAs::Choice},
    };
    SetRows(kRows);
    MarkOptional("Heater");
}

// Without a session this is false, so the rows then apply as the base class decides.
bool CCalyxPlexaMiscDlg::restoreOnly() const
{
    return Session() && (Session()->IsQuarnCalyx(Online()) || Session()->IsQuarnVantor(Online()));
}

bool CCalyxPlexaMiscDlg::RowApplies(const PageRow& row) const
{
    return !restoreOnly() && CCalyxMiscPage::RowApplies(row);
}

void CCalyxPlexaMiscDlg::UpdateControlLayout()
{
    // The base layout has to run first: the hiding and moving below must have the last word over
    // whatever it shows or places.
    CCalyxMiscPage::UpdateControlLayout();
    // The settings are kept, read and reported, but the page shows its restore button alone.
    for (const PageRow& row : Rows()) {
        ShowControl(row.caption.control, false);
        ShowControl(row.control, false);
        ShowControl(row.control2, false);
        ShowControl(row.select, false);
    }
    ShowControl(kSelectCaptionId, false);
    // Control rectangles exist only once the window does, hence the m_hWnd test.
    if (restoreOnly() && m_hWnd) {
        // Where the feedback's "On" button is; the button keeps its own size, so its text fits.
        const CRect place = ControlRect(kFeedbackOn);
        // Only the corner moves: an 80 by 20 button sent to (120, 30) ends at (200, 50).
        CRect button = ControlRect(kRestore);
        button.MoveToXY(place.left, place.top);
        MoveControl(kRestore, button);
    }
}

void CCalyxPlexaMiscDlg::WriteReportHead(ReportContext& context)
{
    // On types 8, 9 and 10 the page only ends the two-column block.
    if (!restoreOnly())
        CCalyxMiscPage::WriteReportHead(context);
}

// Only IsQuarnVantor devices take the fixed camera's command; an IsQuarnCalyx device, though
// restoreOnly holds for it too, uses the base class's, as does a page without a session.
bool CCalyxPlexaMiscDlg::SendRestoreCommand()
{
    if (Session() && Session()->IsQuarnVantor(Online()))
        return CCameraSteps(Image()).RestoreCameraFactoryDefaults();
    return CCalyxMiscPage::SendRestoreCommand();
}

REGISTER_PAGE_CLASS(CCalyxPlexaMiscDlg);
