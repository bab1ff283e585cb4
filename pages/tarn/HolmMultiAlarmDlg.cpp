#include "pages/tarn/HolmMultiAlarmDlg.h"

#include "binding/tarn/TarnSteps.h"
#include "core/MessageDialogs.h"
#include "pages/PageFactory.h"
#include "pages/PageServices.h"
#include "platform/res/Resources.h"
#include "session/ConfigImage.h"

namespace {
constexpr int kYes = 6;
constexpr UINT kQuestionText = 2638;
constexpr UINT kInputsText = 2632, kOutputsText = 2633;
constexpr UINT kNoDeviceText = 815, kOtherDeviceText = 817;
constexpr int kInformationIcon = 0, kWarningIcon = 1;
constexpr int kIlluminatorFixed = 2;

bool switchable(const CSettingsPage& page)
{
    return !page.SettingsArea() || page.SettingsArea()->Tarn.IlluminatorSetup != kIlluminatorFixed;
}
// The counts are the dome's: shown online only.
bool online(const CSettingsPage& page) { return page.Online(); }
} // namespace

CHolmCameraMultiAlarmSettings::CHolmCameraMultiAlarmSettings(CWnd* parent, const std::string& name, int resourceId)
    : CTarnPage(parent, name, resourceId)
{
    static const PageRow kRows[] = {
        {.setting = "MultiAlarmIOSupprt", .caption = {kSwitchCaption, 2631}, .kind = PageControl::Pair, .control = kOn,
         .control2 = kOff, .choices = kTarnOnOff, .select = kSelect,
         .at = TARN_SETTING(MultiAlarmIOSupprt), .report = ReportAs::Choice, .enabledWhen = {.test = switchable}},
        {.extras = {kInputs, kOutputs}, .shownWhen = {.test = online}},
    };
    // The first page of the "Alarm" group writes the group's heading.
    static const PageDescriptor kPage = {.title = 2634, .group = 2052, .head = ReportHead::GroupThenColumns,
                                         .tail = ReportTail::DetailClosed};
    SetRows(kRows);
    SetDescriptor(kPage);
}

void CHolmCameraMultiAlarmSettings::BindOtherControls()
{
    AddLabel(kInputs).SetTextId(kInputsText, FALSE);
    AddLabel(kOutputs).SetTextId(kOutputsText, FALSE);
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
    } labels[] = {{kInputs, kInputsText, (counts >> 8) & 0xFF}, {kOutputs, kOutputsText, counts & 0xFF}};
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
    if ((controlId != kOn && controlId != kOff) || !Online() || DeviceBusy())
        return CTarnPage::OnSettingChanged(controlId, value);
    // Online: the choice is shown, and asked about; nothing is stored or written yet.
    m_nPending = controlId == kOn ? 1 : 0;
    if (CRadioButtonWrapper* on = Button(kOn))
        on->SetCheck(m_nPending == 1);
    if (CRadioButtonWrapper* off = Button(kOff))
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
        s->RequestWorkerOperation(kAlarmDownload, view ? 1 : 0);
    else
        PageMessageDialog(s, kWarningIcon, kMessageButtonsOk, kOtherDeviceText, CString(), 0);
}

REGISTER_PAGE_CLASS(CHolmCameraMultiAlarmSettings);
