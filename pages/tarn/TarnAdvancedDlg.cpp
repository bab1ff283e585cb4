#include "pages/tarn/TarnPages.h"

#include "pages/PageFactory.h"
#include "ui-klt/controls/KLTEditBox.h"
#include "ui-klt/controls/KLTSliderEdit.h"

#include <string>

// ---- The shared base ---------------------------------------------------------------------------------

void CTarnAdvancedPage::ShowStoredNumber(UINT slider, int value)
{
    if (CSliderEditWrapper* w = Slider(slider); w && w->Ctrl())
        w->Ctrl()->EditBox().SetText(std::to_string(value).c_str());
}

// ---- Advanced page 1 ---------------------------------------------------------------------------------

namespace {
constexpr int kMinimumHeight = 8, kMaximumHeight = 100;

// The fixed-camera models have motion detection and no tracker, every other model the reverse.

const PageRow kRows1[] = {
    {.caption = {IDC_TARN_ADVANCED1_STABILIZATION_CAPTION}, .kind = PageControl::Pair,
     .control = IDC_TARN_ADVANCED1_STABILIZATION_ON, .control2 = IDC_TARN_ADVANCED1_STABILIZATION_OFF,
     .choices = kTarnOnOff, .select = IDC_TARN_ADVANCED1_STABILIZATION_SELECT, .at = TARN_SETTING(Stabilization),
     .report = ReportAs::Choice},
    {.caption = {IDC_TARN_MOTION_CAPTION}, .kind = PageControl::Pair, .control = IDC_TARN_MOTION_ON,
     .control2 = IDC_TARN_MOTION_OFF, .choices = kTarnOnOff, .select = IDC_TARN_MOTION_SELECT,
     .at = TARN_SETTING(CameraMotionDetection), .report = ReportAs::Choice, .enabledWhen = {.test = TarnFixedCamera},
     .reportedWhen = {.test = TarnFixedCamera}},
    {.caption = {IDC_TARN_HEIGHT_CAPTION}, .kind = PageControl::Slider, .control = IDC_TARN_HEIGHT,
     .range = {kMinimumHeight, kMaximumHeight}, .select = IDC_TARN_HEIGHT_SELECT,
     .at = TARN_SETTING(CameraHeight)},
    {.caption = {IDC_TARN_SENSITIVITY_CAPTION}, .kind = PageControl::Slider, .control = IDC_TARN_SENSITIVITY,
     .range = {0, 20}, .select = IDC_TARN_SENSITIVITY_SELECT, .at = TARN_SETTING(SeekroSensitivity)},
    {.caption = {IDC_TARN_TRACKER_CAPTION}, .kind = PageControl::Pair, .control = IDC_TARN_TRACKER_ON,
     .control2 = IDC_TARN_TRACKER_OFF, .choices = kTarnOnOff, .select = IDC_TARN_TRACKER_SELECT,
     .at = TARN_SETTING(Tracker), .report = ReportAs::Choice, .enabledWhen = {.test = TarnDome},
     .reportedWhen = {.test = TarnDome}},
};
// Both pages open the "Advanced" group and close the columns after their lines twice.
constexpr UINT kAdvancedGroup = IDS_ADVANCED;
const PageDescriptor kPage1 = {.title = IDS_SETTING_GROUP_1_9, .group = kAdvancedGroup, .closesColumns = true,
                               .tail = ReportTail::DetailClosed};
enum Row1 { kStabilizationRow, kMotionRow, kHeightRow, kSensitivityRow, kTrackerRow };
} // namespace

CTarnAdvanced1Dlg::CTarnAdvanced1Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CTarnAdvancedPage(parent, name, resourceId, kRows1, kPage1)
{
}

void CTarnAdvanced1Dlg::ArrangeGroups()
{
    // Absent motion detection shows an empty box (its Select flag is left as it is).
    if (CCheckboxWrapper* box = SelectBox(IDC_TARN_MOTION_SELECT); box && !FixedCamera())
        box->SetCheck(false);
    if (const std::int32_t* height = FieldOf(kRows1[kHeightRow]); height && *height < kMinimumHeight)
        ShowStoredNumber(IDC_TARN_HEIGHT, *height);
}

REGISTER_PAGE_CLASS(CTarnAdvanced1Dlg);

// ---- Advanced page 2 ---------------------------------------------------------------------------------

namespace {
using Page2 = CTarnAdvanced2Dlg;
constexpr int kPeriodEditWidth = 34;

// The seconds of a stored index; an index outside the table is the number itself.
CString periodText(CSettingsPage&, int index)
{
    CString text;
    text.Format("%d", index >= 0 && index <= Page2::kLastPeriod ? Page2::kPeriods[index] : index);
    return text;
}

const PageRow kRows2[] = {
    {.caption = {IDC_TARN_TIMEOUT_CAPTION}, .kind = PageControl::Pair, .control = IDC_TARN_TIMEOUT_ON,
     .control2 = IDC_TARN_TIMEOUT_OFF, .choices = kTarnOnOff, .select = IDC_TARN_TIMEOUT_SELECT,
     .at = TARN_SETTING(SeekroTimeout), .report = ReportAs::Choice},
    // The slider's position is the stored index; its box and the report show the seconds.
    {.caption = {IDC_TARN_PERIOD_CAPTION}, .kind = PageControl::Slider, .control = IDC_TARN_ADVANCED2_PERIOD,
     .range = {0, Page2::kLastPeriod}, .select = IDC_TARN_ADVANCED2_PERIOD_SELECT,
     .at = TARN_SETTING(SeekroTimeoutPeriod), .report = ReportAs::Custom, .reportText = periodText,
     .boxNumber = [](const CSettingsPage&, int p) { return Page2::kPeriods[p]; },
     .enabledWhen = {"SeekroTimeout", {0}, true}},
};
const PageDescriptor kPage2 = {.title = IDS_SETTING_GROUP_2_9, .group = kAdvancedGroup, .closesColumns = true,
                               .tail = ReportTail::DetailClosed};
enum Row2 { kTimeoutRow, kPeriodRow };
} // namespace

CTarnAdvanced2Dlg::CTarnAdvanced2Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CTarnAdvancedPage(parent, name, resourceId, kRows2, kPage2)
{
}

void CTarnAdvanced2Dlg::BindOtherControls()
{
    if (CSliderEditWrapper* w = Slider(IDC_TARN_ADVANCED2_PERIOD); w && w->Ctrl())
        w->Ctrl()->SetEditBoxWidth(kPeriodEditWidth);
}

void CTarnAdvanced2Dlg::ArrangeGroups()
{
    // The period counts only while the timeout is On (the row's rule); its Select box follows the
    // model alone.
    EnableControl(IDC_TARN_ADVANCED2_PERIOD_SELECT, State(kRows2[kPeriodRow]) != 0);
    const int index = ValueOf(kRows2[kPeriodRow]);
    if (index < 0 || index > kLastPeriod)
        ShowStoredNumber(IDC_TARN_ADVANCED2_PERIOD, index);
}

REGISTER_PAGE_CLASS(CTarnAdvanced2Dlg);
