#include "pages/tarn/TarnPages.h"

#include "binding/tarn/TarnSteps.h"
#include "core/MessageDialogs.h"
#include "pages/PageFactory.h"
#include "pages/PageServices.h"
#include "platform/res/Resources.h"
#include "session/ConfigImage.h"

namespace {
constexpr int kYes = 6;
constexpr UINT kQuestionText = IDS_CHANGING_THE_MULTI_ALARMS_WILL;
constexpr UINT kInputsText = IDS_ALARM_NUMBER_OF_PHYSICAL_INPUTS, kOutputsText = IDS_ALARM_NUMBER_OF_PHYSICAL_OUTPUTS;
constexpr UINT kNoDeviceText = IDS_THERE_IS_NO_COMPATIBLE_DEVICE,
    kOtherDeviceText = IDS_DEVICE_TYPE_IN_MEMORY_DOES_NOT_MATCH;
constexpr int kInformationIcon = 0, kWarningIcon = 1;
constexpr int kIlluminatorFixed = 2;
constexpr int kAlarmDownloadOperation = 17;  // the worker's download of the alarm settings

bool switchable(const CSettingsPage& page)
{
    return !page.SettingsArea() || page.SettingsArea()->Tarn.IlluminatorSetup != kIlluminatorFixed;
}
// The counts are the dome's: shown online only.
bool online(const CSettingsPage& page) { return page.Online(); }
const PageRow kRows[] = {
    {.caption = {IDC_TARN_SWITCH_CAPTION}, .kind = PageControl::Pair, .control = IDC_TARN_ON,
     .control2 = IDC_TARN_OFF, .choices = kTarnOnOff, .select = IDC_TARN_HOLM_CAMERA_MULTI_ALARM_SETTINGS_SELECT,
     .at = TARN_SETTING(MultiAlarmIOSupprt), .report = ReportAs::Choice, .enabledWhen = {.test = switchable}},
    {.extras = {IDC_TARN_INPUTS, IDC_TARN_OUTPUTS}, .shownWhen = {.test = online}},
};
// The first page of the "Alarm" group writes the group's heading.
const PageDescriptor kPage = {.title = IDS_MULTI_ALARM_SETTINGS, .group = IDS_ALARM_3,
                                     .head = ReportHead::GroupThenColumns,
                                     .tail = ReportTail::DetailClosed};
} // namespace

CHolmCameraMultiAlarmSettings::CHolmCameraMultiAlarmSettings(CWnd* parent, const std::string& name, int resourceId)
    : CTarnPage(parent, name, resourceId, kRows, kPage)
{
}

void CHolmCameraMultiAlarmSettings::BindOtherControls()
{
    AddLabel(IDC_TARN_INPUTS).SetTextId(kInputsText, FALSE);
    AddLabel(IDC_TARN_OUTPUTS).SetTextId(kOutputsText, FALSE);
}

void CHolmCameraMultiAlarmSettings::ArrangeGroups()
{
    const TARN_SETTINGS_STRUCT* block = SettingsArea() ? &SettingsArea()->Tarn : nullptr;
    if (!block || !Online())
        return;
    const int counts = block->AlarmInputOutputNumber;
    const struct
    {
        UINT id, text;
        int count;
    } labels[] = {{IDC_TARN_INPUTS, kInputsText, (counts >> 8) & 0xFF},
        {IDC_TARN_OUTPUTS, kOutputsText, counts & 0xFF}};
    for (const auto& l : labels) {
        if (auto* label = dynamic_cast<CLabelWrapper*>(Wrapper(l.id))) {
            CString text;
            text.Format("%s %d", LoadStringById(l.text).c_str(), l.count);
            label->SetText(text, FALSE);
        }
    }
}

LRESULT CHolmCameraMultiAlarmSettings::OnSettingChanged(UINT controlId, LPARAM value)
{
    // Offline the switch is stored (and marks the configuration modified) as every change is;
    // while the worker transfers, the engine holds the change back.
    if ((controlId != IDC_TARN_ON && controlId != IDC_TARN_OFF) || !Online() || DeviceBusy())
        return CTarnPage::OnSettingChanged(controlId, value);
    // Online: the choice is shown, and asked about; nothing is stored or written yet.
    m_nPending = controlId == IDC_TARN_ON ? 1 : 0;
    if (CRadioButtonWrapper* on = Button(IDC_TARN_ON))
        on->SetCheck(m_nPending == 1);
    if (CRadioButtonWrapper* off = Button(IDC_TARN_OFF))
        off->SetCheck(m_nPending == 0);
    if (!m_bQuestionOpen)
        AskQuestion(kQuestionText, kQuestionTag, kInformationIcon);
    return 0;
}

void CHolmCameraMultiAlarmSettings::OnQuestionAnswer(int tag, int button)
{
    if (tag != kQuestionTag)
        return;
    const int choice = m_nPending;
    m_nPending = -1;
    IPageSession* s = View();
    std::int32_t* field = FieldOf(switchRow());
    // A Yes that comes once the connected dome is no longer in view, or while the worker holds the
    // line, writes nothing and starts nothing.
    if (button == kYes && choice >= 0 && field && s && Online() && s->IsCurrentViewOnline() && !DeviceBusy()) {
        const int previous = *field;
        *field = choice;
        if (!UploadRow(switchRow(), choice))
            *field = previous;  // the dome keeps its switch: so does the block
        // The dome's numbers of inputs and outputs follow the switch; a failed read keeps them.
        int counts = SettingsArea()->Tarn.AlarmInputOutputNumber;
        if (CTarnSteps(Image()).DownloadTarnAlarmInputOutputNumber(&counts))
            SettingsArea()->Tarn.AlarmInputOutputNumber = counts;
        if (m_hWnd)
            UpdateControlLayout();
        RequestAlarmDownload();
        return;
    }
    // No (or no answer to act on): the buttons show the switch as it was.
    if (m_hWnd)
        UpdateControlLayout();
}

void CHolmCameraMultiAlarmSettings::RequestAlarmDownload()
{
    IPageSession* s = View();
    if (!s)
        return;
    if (!s->IsOnline()) {
        PageMessageDialog(s, kInformationIcon, kMessageButtonsOk, kNoDeviceText, CString(), 0);
        return;
    }
    const bool view = s->IsCurrentViewOnline();
    if (view || s->OnlineMatchesOffline())
        s->RequestWorkerOperation(kAlarmDownloadOperation, view ? 1 : 0);
    else
        PageMessageDialog(s, kWarningIcon, kMessageButtonsOk, kOtherDeviceText, CString(), 0);
}

REGISTER_PAGE_CLASS(CHolmCameraMultiAlarmSettings);
