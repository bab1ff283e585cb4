#include "pages/zephra/DomePages.h"

#include "pages/PageFactory.h"

namespace {
const PageDescriptor kPage{.title = IDS_SETTING_GROUP_2_4, .head = ReportHead::TitleOnly,
    .tail = ReportTail::DetailClosed};
// The tracker and the camera height are printed while the communication is not 0.
const PageRule kCommunicationNotOff{.setting = zephra::Record(zephra::Key::TrackerCommunication).key, .values = {0},
                                    .negate = true};
} // namespace

CDomePTZ2Dlg::CDomePTZ2Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CDomePage(parent, name, resourceId)
{
    static const std::vector<PageRow> kRows = DomeRows({
        DOME_PAIR(TRACKER, Tracker, .enabledWhen = {.test = trackerUsable}, .reportedWhen = kCommunicationNotOff),
        DOME_PAIR(COMMUNICATION, TrackerCommunication),
        DOME_SLIDER(HEIGHT, CameraHeight, kLowestHeight, kHighestHeight, .enabledWhen = {.test = trackerUsable},
                    .reportedWhen = kCommunicationNotOff),
    });
    static const DomeProbe kProbes[] = {
        {&CDomeSteps::IsDomeTrackerSupported,
         {IDC_ZEPHRA_TRACKER_ON, IDC_ZEPHRA_TRACKER_OFF, IDC_ZEPHRA_COMMUNICATION_ON, IDC_ZEPHRA_COMMUNICATION_OFF,
          IDC_ZEPHRA_HEIGHT}},
    };
    SetDescriptor(kPage);
    SetRows(kRows);
    SetProbes(kProbes);
}

bool CDomePTZ2Dlg::trackerUsable(const CSettingsPage& page)
{
    // The model's State still holds with communication on: a setting the model lacks stays
    // disabled (the engine's rule).
    const auto& self = static_cast<const CDomePTZ2Dlg&>(page);
    return self.Has(&CDomeSteps::IsDomeTrackerSupported) && page.SettingsArea() && page.SettingsArea()->Dome.TrackerCommunication == 1;
}

void CDomePTZ2Dlg::BindOtherControls()
{
    // A stored height below the page's lowest (a configuration made elsewhere) is shown as it is,
    // not raised: the slider reaches down to it while this window shows it.
    const PageRow* height = RowOf(IDC_ZEPHRA_HEIGHT);
    CSliderEditWrapper* slider = Slider(IDC_ZEPHRA_HEIGHT);
    if (height && slider && FieldOf(*height) && ValueOf(*height) < kLowestHeight)
        slider->SetRange(ValueOf(*height), kHighestHeight);
}

void CDomePTZ2Dlg::AfterChange(const PageRow& row, int value)
{
    // Switching the communication off takes the tracker and the camera height out of the
    // transfers (showing the page changes nothing: its boxes show the flags as they are).
    if (row.control != IDC_ZEPHRA_COMMUNICATION_ON || value == 1)
        return;
    for (UINT control : {UINT(IDC_ZEPHRA_TRACKER_ON), UINT(IDC_ZEPHRA_HEIGHT)}) {
        const PageRow* dependent = RowOf(control);
        if (BYTE* flag = dependent ? SelectByteOf(*dependent) : nullptr)
            *flag = 0;
        if (CCheckboxWrapper* box = dependent ? SelectBox(dependent->select) : nullptr)
            box->SetCheck(FALSE);
    }
}

REGISTER_PAGE_CLASS(CDomePTZ2Dlg);
