#include "pages/zephra/DomePages.h"

#include "pages/PageFactory.h"

namespace {
constexpr UINT kAlarmGroup = 113, kFirstInputName = 114;
constexpr UINT kDisabled = 352, kNormallyOpen = 353, kNormallyClosed = 354, kPressure = 355;
CString inputName(const CSettingsPage& page)
{
    const int index = page.Index();
    return index >= 0 && index < dome::kAlarmInputs ? LoadStringById(kFirstInputName + UINT(index)) : CString();
}
// Only the first input opens the "Alarm" group; the columns open after it.
const PageDescriptor kPage{.group = kAlarmGroup, .closesColumns = true, .head = ReportHead::FirstOpensGroup,
                           .titleText = inputName};

} // namespace

CDomeAlarmInputDlg::CDomeAlarmInputDlg(CWnd* parent, const std::string& name, int resourceId)
    : CDomePage(parent, name, resourceId, CDomePolicy::AlarmInputs())
{
    // Only the pressure input offers the pressure contact (ChoicesOf).
    static const std::vector<PageRow> kRows = DomeRows({
        {.caption = {kInputCaption}, .kind = PageControl::List, .control = kInput,
         .choices = {{0, kDisabled}, {1, kNormallyOpen}, {2, kNormallyClosed}, {3, kPressure}}, .select = kInputSelect,
         .at = DOME_INDEXED(AlarmInput), .report = ReportAs::Choice},
        {.caption = {kGotoCaption}, .kind = PageControl::Slider, .control = kGoto, .range = {0, 99},
         .select = kGotoSelect, .at = DOME_INDEXED(AlarmGoto)},
        {.caption = {kTransmitCaption}, .kind = PageControl::Pair, .control = kTransmitOn, .control2 = kTransmitOff,
         .select = kTransmitSelect, .at = DOME_INDEXED(AlarmTransmit), .report = ReportAs::Choice},
        {.caption = {kOsdCaption}, .kind = PageControl::Pair, .control = kOsdOn, .control2 = kOsdOff,
         .select = kOsdSelect, .at = DOME_INDEXED(AlarmOSD), .report = ReportAs::Choice},
        {.caption = {kTrackCaption}, .kind = PageControl::Pair, .control = kTrackOn, .control2 = kTrackOff,
         .select = kTrackSelect, .at = DOME_INDEXED(AlarmTrack), .report = ReportAs::Choice},
    });
    SetDescriptor(kPage);
    SetRows(kRows);
}

const std::vector<PageChoice>& CDomeAlarmInputDlg::ChoicesOf(const PageRow& row) const
{
    if (row.control != kInput || Index() == kPressureInput)
        return row.choices;
    static const std::vector<PageChoice> kWithoutPressure(row.choices.begin(), row.choices.begin() + 3);
    return kWithoutPressure;
}

BOOL CDomeAlarmInputDlg::OnInitDialog()
{
    const BOOL result = CDomePage::OnInitDialog();
    // A dome without alarm inputs does not answer the read of the first input's type; one
    // without a tracker interface does not answer the read of its communication setting.
    Probe(&CDomeSteps::IsDomeAlarmInputSupported,
          {kInput, kGoto, kTransmitOn, kTransmitOff, kOsdOn, kOsdOff, kTrackOn, kTrackOff});
    Probe(&CDomeSteps::IsDomeTrackerSupported, {kTrackOn, kTrackOff});
    return result;
}

REGISTER_PAGE_CLASS(CDomeAlarmInputDlg);
