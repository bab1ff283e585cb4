#include "pages/zephra/DomePages.h"

#include "pages/PageFactory.h"

namespace {
constexpr UINT kAlarmGroup = IDS_ALARM, kFirstInputName = IDS_INPUT_1;
constexpr UINT kDisabled = IDS_DISABLED, kNormallyOpen = IDS_N_O_3, kNormallyClosed = IDS_N_C_3,
    kPressure = IDS_PRESSURE;
CString inputName(const CSettingsPage& page)
{
    const int index = page.Index();
    return index >= 0 && index < dome::kAlarmInputs ? LoadStringById(kFirstInputName + UINT(index)) : CString();
}
// Only the first input opens the "Alarm" group; the columns open after it.
const PageDescriptor kPage{.group = kAlarmGroup, .closesColumns = true, .head = ReportHead::FirstOpensGroup,
                           .titleText = inputName};
// Only the pressure input offers the pressure contact.
const std::vector<PageChoice> kContacts = {{0, kDisabled}, {1, kNormallyOpen}, {2, kNormallyClosed}, {3, kPressure}};
const std::vector<PageChoice> kContactsWithoutPressure(kContacts.begin(), kContacts.begin() + 3);
const std::vector<PageChoice>& contacts(const CSettingsPage& page)
{
    return page.Index() == CDomeAlarmInputDlg::kPressureInput ? kContacts : kContactsWithoutPressure;
}

} // namespace

CDomeAlarmInputDlg::CDomeAlarmInputDlg(CWnd* parent, const std::string& name, int resourceId)
    : CDomePage(parent, name, resourceId, CDomePolicy::AlarmInputs())
{
    static const std::vector<PageRow> kRows = DomeRows({
        {.caption = {IDC_ZEPHRA_INPUT_CAPTION}, .kind = PageControl::List, .control = IDC_ZEPHRA_INPUT,
         .select = IDC_ZEPHRA_INPUT_SELECT, .at = DOME_SETTING(AlarmInput), .report = ReportAs::Choice,
         .choicesOf = contacts},
        DOME_SLIDER(GOTO, AlarmGoto, 0, 99),
        DOME_PAIR(TRANSMIT, AlarmTransmit),
        DOME_PAIR(OSD, AlarmOSD),
        DOME_PAIR(TRACK, AlarmTrack),
    });
    // A dome without alarm inputs does not answer the read of the first input's type; one
    // without a tracker interface does not answer the read of its communication setting.
    static const DomeProbe kProbes[] = {
        {&CDomeSteps::IsDomeAlarmInputSupported,
         {IDC_ZEPHRA_INPUT, IDC_ZEPHRA_GOTO, IDC_ZEPHRA_TRANSMIT_ON, IDC_ZEPHRA_TRANSMIT_OFF, IDC_ZEPHRA_OSD_ON,
          IDC_ZEPHRA_OSD_OFF, IDC_ZEPHRA_TRACK_ON, IDC_ZEPHRA_TRACK_OFF}},
        {&CDomeSteps::IsDomeTrackerSupported, {IDC_ZEPHRA_TRACK_ON, IDC_ZEPHRA_TRACK_OFF}},
    };
    SetDescriptor(kPage);
    SetRows(kRows);
    SetProbes(kProbes);
}

REGISTER_PAGE_CLASS(CDomeAlarmInputDlg);
