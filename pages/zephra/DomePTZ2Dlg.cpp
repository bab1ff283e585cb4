#include "pages/zephra/DomePages.h"

#include "pages/PageFactory.h"

#include <algorithm>

CDomePTZ2Dlg::CDomePTZ2Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CDomePage(parent, name, resourceId)
{
    static const PageRow kRows[] = {
        {.setting = "Tracker", .caption = {kTrackerCaption, 300}, .kind = PageControl::Pair, .control = kTrackerOn,
         .control2 = kTrackerOff, .choices = {{1, kOnTextId}, {0, kOffTextId}},
         .select = kTrackerSelect, .at = DOME_SETTING(Tracker), .report = ReportAs::Choice},
        {.setting = "TrackerCommunication", .caption = {kCommunicationCaption, 301}, .kind = PageControl::Pair,
         .control = kCommunicationOn, .control2 = kCommunicationOff, .choices = {{1, kOnTextId}, {0, kOffTextId}},
         .select = kCommunicationSelect, .at = DOME_SETTING(TrackerCommunication),
         .report = ReportAs::Choice},
        {.setting = "CameraHeight", .caption = {kHeightCaption, 302}, .kind = PageControl::Slider, .control = kHeight,
         .range = {kLowestHeight, kHighestHeight}, .select = kHeightSelect, .at = DOME_SETTING(CameraHeight)},
    };
    SetRows(kRows);
}

bool CDomePTZ2Dlg::communicationOn() const
{
    return SettingsArea() && SettingsArea()->Dome.TrackerCommunication == 1;
}

void CDomePTZ2Dlg::BindOtherControls()
{
    // A stored height below the page's lowest (a configuration made elsewhere) is shown as it is,
    // not raised: the slider reaches down to it while this window shows it.
    const PageRow* height = RowOf(kHeight);
    CSliderEditWrapper* slider = Slider(kHeight);
    if (height && slider && FieldOf(*height) && ValueOf(*height) < kLowestHeight)
        slider->SetRange(ValueOf(*height), kHighestHeight);
}

void CDomePTZ2Dlg::applyCommunicationRule(bool leaveTransfers)
{
    // Without communication the tracker and the camera height are disabled; switching it off takes
    // them out of the transfers (showing the page changes nothing: its boxes show the flags as they
    // are). The model's State still holds with communication on: a setting the model lacks stays
    // disabled.
    const bool on = communicationOn();
    for (UINT control : {UINT(kTrackerOn), UINT(kHeight)}) {
        const PageRow* row = RowOf(control);
        if (!row)
            continue;
        BYTE* flag = SelectByteOf(*row);
        if (!on && leaveTransfers && flag)
            *flag = 0;
        const bool enable = on && State(*row) != 0;
        EnableRow(*row, enable);
        if (CCheckboxWrapper* box = SelectBox(row->select))
            box->SetCheck(flag && *flag != 0 && State(*row) != 0);
    }
}

BOOL CDomePTZ2Dlg::OnInitDialog()
{
    const BOOL result = CDomePage::OnInitDialog();
    if (Probe(&CDomeSteps::IsDomeTrackerSupported, {kTrackerOn, kTrackerOff, kCommunicationOn, kCommunicationOff, kHeight}))
        applyCommunicationRule(false);
    return result;
}

void CDomePTZ2Dlg::AfterChange(const PageRow& row, int)
{
    if (row.control != kCommunicationOn)
        return;
    applyCommunicationRule(true);
    UpdateControlLayout();
}

bool CDomePTZ2Dlg::ReportLineApplies(const PageRow& row)
{
    // The tracker and the camera height are printed while the communication is not 0.
    if (row.control == kTrackerOn || row.control == kHeight)
        return SettingsArea() && SettingsArea()->Dome.TrackerCommunication != 0;
    return true;
}

void CDomePTZ2Dlg::WriteReportHead(ReportContext& context)
{
    Print(context, "$K(2)");
    PrintPageHeading(context, ReportTitle());
    Print(context, "%s", context.detailTabStops.c_str());
}

void CDomePTZ2Dlg::WriteReportTail(ReportContext& context)
{
    Print(context, "$k");
    Print(context, "%s", context.settingTabStops.c_str());
}

REGISTER_PAGE_CLASS(CDomePTZ2Dlg);
