/*
 * Edits the alarm output's trigger mask and its two periods. The periods are ordinary list rows,
 * while the mask is spread over four check boxes that this class handles itself. showTriggers
 * splits the stored mask into the boxes, OnOtherControl joins the boxes into a new mask and stores
 * it, and WriteReportLines prints one line per bit. All three find the mask through the row of the
 * AlarmTrigger record.
 */
#include "pages/zephra/DomePages.h"

#include "pages/PageFactory.h"

namespace {
// The input names need consecutive string ids, because box n and report line n both use this id
// plus n.
constexpr UINT kFirstInputText = IDS_INPUT_1_2;
// No group heading: the first alarm input page writes it.
const PageDescriptor kPage{.title = IDS_OUTPUT_2, .head = ReportHead::TitleOnly, .tail = ReportTail::DetailClosed};
} // namespace

CDomeAlarmOutputDlg::CDomeAlarmOutputDlg(CWnd* parent, const std::string& name, int resourceId)
    : CDomePage(parent, name, resourceId)
{
    // The trigger mask has no control of its own: its four boxes are the row's group.
    static const std::vector<PageRow> kRows = DomeRows({
        {.select = IDC_ZEPHRA_TRIGGER_SELECT, .at = DOME_SETTING(AlarmTrigger), .report = ReportAs::Nothing,
         .extras = {IDC_ZEPHRA_TRIGGER1, IDC_ZEPHRA_TRIGGER2, IDC_ZEPHRA_TRIGGER3, IDC_ZEPHRA_TRIGGER4}},
        DOME_LIST(PERIOD, AlarmPeriod),
        {.caption = {IDC_ZEPHRA_TRACKER_PERIOD_CAPTION}, .kind = PageControl::List,
         .control = IDC_ZEPHRA_TRACKER_PERIOD, .select = IDC_ZEPHRA_TRACKER_PERIOD_SELECT,
         .at = DOME_SETTING(AlarmTrackerPeriod), .report = ReportAs::Choice,
         .enabledWhen = {.test = trackerPeriodUsable}},
    });
    // The tracker period stands under both probes, as it needs alarm inputs and a tracker;
    // trackerPeriodUsable tests the same pair.
    static const DomeProbe kProbes[] = {
        {&CDomeSteps::IsDomeAlarmInputSupported,
         {IDC_ZEPHRA_TRIGGER1, IDC_ZEPHRA_TRIGGER2, IDC_ZEPHRA_TRIGGER3, IDC_ZEPHRA_TRIGGER4, IDC_ZEPHRA_PERIOD,
          IDC_ZEPHRA_TRACKER_PERIOD}},
        {&CDomeSteps::IsDomeTrackerSupported, {IDC_ZEPHRA_TRACKER_PERIOD}},
    };
    // The output periods: "Follow Input", 1 to 30 sec, 1 to 10 min, "Latched" (codes 0 to 15).
    static const DomePeriods kPeriods{.rows = {IDC_ZEPHRA_PERIOD, IDC_ZEPHRA_TRACKER_PERIOD},
                                      .seconds = {1, 2, 3, 4, 5, 10, 15, 30}, .minutes = {1, 2, 3, 4, 5, 10}, .base = 1,
                                      .before = {{0, IDS_FOLLOW_INPUT}}, .after = {{15, IDS_LATCHED_2}}};
    SetDescriptor(kPage);
    SetRows(kRows);
    SetProbes(kProbes);
    // Codes count on from the base: the eight second values take 1 to 8 and the six minute values
    // 9 to 14, so 30 sec is 8 and 1 min is 9.
    SetPeriods(kPeriods);
}

void CDomeAlarmOutputDlg::BindOtherControls()
{
    AddCaption(IDC_ZEPHRA_TRIGGER_CAPTION, IDS_TRIGGER);
    for (int n = 0; n < dome::kAlarmInputs; ++n)
        AddCheckbox(kTriggers[n]).SetText(kFirstInputText + UINT(n));
}

bool CDomeAlarmOutputDlg::trackerPeriodUsable(const CSettingsPage& page)
{
    // The tracker period counts only while the dome talks to a tracker; the box keeps showing
    // whether the setting is selected.
    const auto& self = static_cast<const CDomeAlarmOutputDlg&>(page);
    return self.Has(&CDomeSteps::IsDomeAlarmInputSupported) && self.Has(&CDomeSteps::IsDomeTrackerSupported) &&
           page.SettingsArea() &&
           page.SettingsArea()->Dome.TrackerCommunication == 1;
}

void CDomeAlarmOutputDlg::showTriggers()
{
    const PageRow* trigger = RowOfRecord(zephra::Key::AlarmTrigger);
    // Without the row the mask is 0 and the boxes are cleared. A mask of 5 (binary 0101) checks
    // inputs 1 and 3.
    const int mask = trigger ? ValueOf(*trigger) : 0;
    for (int n = 0; n < dome::kAlarmInputs; ++n)
        if (CCheckboxWrapper* box = SelectBox(kTriggers[n]))
            box->SetCheck((mask >> n) & 1);
}

void CDomeAlarmOutputDlg::UpdateControlLayout()
{
    CDomePage::UpdateControlLayout();
    showTriggers();
}

bool CDomeAlarmOutputDlg::OnOtherControl(UINT controlId, LPARAM, bool&)
{
    const PageRow* trigger = RowOfRecord(zephra::Key::AlarmTrigger);
    if (!trigger)
        return false;
    for (UINT id : kTriggers) {
        if (id != controlId)
            continue;
        // Any box writes the mask of all four (the dome takes it as one flag per input).
        int mask = 0;
        // Boxes 1 and 4 checked give 1 | 8 = 9; a box that does not exist leaves its bit 0.
        for (int n = 0; n < dome::kAlarmInputs; ++n)
            if (CCheckboxWrapper* box = SelectBox(kTriggers[n]); box && box->GetCheck())
                mask |= 1 << n;
        // If the new mask is not taken, the boxes go back to the stored one, which undoes the
        // click on screen.
        if (!StoreAndWrite(*trigger, mask))
            showTriggers();
        return true;
    }
    return false;
}

void CDomeAlarmOutputDlg::WriteReportLines(ReportContext& context)
{
    Print(context, "%r$n", zephra::Record(zephra::Key::AlarmTrigger).caption);
    Print(context, "$T(120, 540, 550)");
    if (const PageRow* trigger = RowOfRecord(zephra::Key::AlarmTrigger); trigger && LineRuleOf(*trigger)) {
        const int mask = ValueOf(*trigger);
        for (int n = 0; n < dome::kAlarmInputs; ++n)
            Print(context, "%r$t%r$n", int(kFirstInputText) + n, int((mask >> n) & 1 ? kOnTextId : kOffTextId));
    }
    // The trigger lines used tab stops of their own, so the detail stops are set again before the
    // base class prints the other rows.
    Print(context, "%s", context.detailTabStops.c_str());
    CDomePage::WriteReportLines(context);
}

REGISTER_PAGE_CLASS(CDomeAlarmOutputDlg);
