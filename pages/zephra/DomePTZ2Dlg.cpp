#include "pages/zephra/DomePages.h"

#include "pages/PageFactory.h"

namespace {
const PageDescriptor kPage{.title = 109, .head = ReportHead::TitleOnly, .tail = ReportTail::DetailClosed};
// The tracker and the camera height are printed while the communication is not 0.
const PageRule kCommunicationNotOff{.setting = zephra::Record(zephra::Key::TrackerCommunication).key, .values = {0},
                                    .negate = true};
} // namespace

CDomePTZ2Dlg::CDomePTZ2Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CDomePage(parent, name, resourceId)
{
    static const std::vector<PageRow> kRows = DomeRows({
        {.caption = {kTrackerCaption}, .kind = PageControl::Pair, .control = kTrackerOn, .control2 = kTrackerOff,
         .select = kTrackerSelect, .at = DOME_SETTING(Tracker), .report = ReportAs::Choice,
         .enabledWhen = {.test = trackerUsable}, .reportedWhen = kCommunicationNotOff},
        {.caption = {kCommunicationCaption}, .kind = PageControl::Pair, .control = kCommunicationOn,
         .control2 = kCommunicationOff, .select = kCommunicationSelect, .at = DOME_SETTING(TrackerCommunication),
         .report = ReportAs::Choice},
        {.caption = {kHeightCaption}, .kind = PageControl::Slider, .control = kHeight,
         .range = {kLowestHeight, kHighestHeight}, .select = kHeightSelect, .at = DOME_SETTING(CameraHeight),
         .enabledWhen = {.test = trackerUsable}, .reportedWhen = kCommunicationNotOff},
    });
    SetDescriptor(kPage);
    SetRows(kRows);
}

bool CDomePTZ2Dlg::trackerUsable(const CSettingsPage& page)
{
    // The model's State still holds with communication on: a setting the model lacks stays
    // disabled (the engine's rule).
    const auto& self = static_cast<const CDomePTZ2Dlg&>(page);
    return self.m_bTrackerPresent && page.SettingsArea() && page.SettingsArea()->Dome.TrackerCommunication == 1;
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

BOOL CDomePTZ2Dlg::OnInitDialog()
{
    m_bTrackerPresent = true;
    const BOOL result = CDomePage::OnInitDialog();
    m_bTrackerPresent =
        Probe(&CDomeSteps::IsDomeTrackerSupported, {kTrackerOn, kTrackerOff, kCommunicationOn, kCommunicationOff, kHeight});
    return result;
}

void CDomePTZ2Dlg::AfterChange(const PageRow& row, int value)
{
    // Switching the communication off takes the tracker and the camera height out of the
    // transfers (showing the page changes nothing: its boxes show the flags as they are).
    if (row.control != kCommunicationOn || value == 1)
        return;
    for (UINT control : {UINT(kTrackerOn), UINT(kHeight)}) {
        const PageRow* dependent = RowOf(control);
        if (BYTE* flag = dependent ? SelectByteOf(*dependent) : nullptr)
            *flag = 0;
        if (CCheckboxWrapper* box = dependent ? SelectBox(dependent->select) : nullptr)
            box->SetCheck(FALSE);
    }
}

REGISTER_PAGE_CLASS(CDomePTZ2Dlg);
