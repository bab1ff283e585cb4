#include "pages/tarn/TarnAdvancedDlg.h"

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
using Page1 = CTarnAdvanced1Dlg;

// The fixed-camera models have motion detection and no tracker, every other model the reverse.
bool fixedCamera(const CSettingsPage& page) { return static_cast<const CTarnPage&>(page).FixedCamera(); }
bool domeCamera(const CSettingsPage& page) { return !fixedCamera(page); }

const PageRow kRows1[] = {
    {.setting = "Stabilization", .caption = {Page1::kStabilizationCaption, 232}, .kind = PageControl::Pair,
     .control = Page1::kStabilizationOn, .control2 = Page1::kStabilizationOff, .choices = kTarnOnOff,
     .select = Page1::kStabilizationSelect, .at = TARN_SETTING(Stabilization), .report = ReportAs::Choice},
    {.setting = "MotionDetection", .caption = {Page1::kMotionCaption, 2379}, .kind = PageControl::Pair,
     .control = Page1::kMotionOn, .control2 = Page1::kMotionOff, .choices = kTarnOnOff,
     .select = Page1::kMotionSelect, .at = TARN_CAMERA(MotionDetection, MotionDetection), .report = ReportAs::Choice,
     .enabledWhen = {.test = fixedCamera}, .reportedWhen = {.test = fixedCamera}},
    {.setting = "CameraHeight", .caption = {Page1::kHeightCaption, 302}, .kind = PageControl::Slider,
     .control = Page1::kHeight, .range = {Page1::kMinimumHeight, Page1::kMaximumHeight},
     .select = Page1::kHeightSelect, .at = TARN_SETTING(CameraHeight)},
    {.setting = "SeekroSensitivity", .caption = {Page1::kSensitivityCaption, 2411}, .kind = PageControl::Slider,
     .control = Page1::kSensitivity, .range = {0, 20}, .select = Page1::kSensitivitySelect,
     .at = TARN_SETTING(SeekroSensitivity)},
    {.setting = "Tracker", .caption = {Page1::kTrackerCaption, 300}, .kind = PageControl::Pair,
     .control = Page1::kTrackerOn, .control2 = Page1::kTrackerOff, .choices = kTarnOnOff,
     .select = Page1::kTrackerSelect, .at = TARN_SETTING(Tracker), .report = ReportAs::Choice,
     .enabledWhen = {.test = domeCamera}, .reportedWhen = {.test = domeCamera}},
};
// Both pages open the "Advanced" group and close the columns after their lines twice.
constexpr UINT kAdvancedGroup = 2398;
const PageDescriptor kPage1 = {.title = 2399, .group = kAdvancedGroup, .closesColumns = true,
                               .tail = ReportTail::DetailClosed};
enum Row1 { kStabilizationRow, kMotionRow, kHeightRow, kSensitivityRow, kTrackerRow };
} // namespace

CTarnAdvanced1Dlg::CTarnAdvanced1Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CTarnAdvancedPage(parent, name, resourceId)
{
    SetRows(kRows1);
    SetDescriptor(kPage1);
}

void CTarnAdvanced1Dlg::ArrangeGroups()
{
    // Absent motion detection shows an empty box (its Select flag is left as it is).
    if (CCheckboxWrapper* box = SelectBox(kMotionSelect); box && !FixedCamera())
        box->SetCheck(false);
    if (const std::int32_t* height = FieldOf(kRows1[kHeightRow]); height && *height < kMinimumHeight)
        ShowStoredNumber(kHeight, *height);
}

REGISTER_PAGE_CLASS(CTarnAdvanced1Dlg);

// ---- Advanced page 2 ---------------------------------------------------------------------------------

namespace {
using Page2 = CTarnAdvanced2Dlg;

CString periodText(CSettingsPage&, int value)
{
    CString text;
    text.Format("%d", CTarnAdvanced2Dlg::PeriodSeconds(value));
    return text;
}

const PageRow kRows2[] = {
    {.setting = "SeekroTimeout", .caption = {Page2::kTimeoutCaption, 2442}, .kind = PageControl::Pair,
     .control = Page2::kTimeoutOn, .control2 = Page2::kTimeoutOff, .choices = kTarnOnOff,
     .select = Page2::kTimeoutSelect, .at = TARN_SETTING(SeekroTimeout), .report = ReportAs::Choice},
    // The slider's position is the stored index; its box and the report show the seconds.
    {.setting = "SeekroTimeoutPeriod", .caption = {Page2::kPeriodCaption, 2443}, .kind = PageControl::Slider,
     .control = Page2::kPeriod, .range = {0, Page2::kLastPeriod}, .select = Page2::kPeriodSelect,
     .at = TARN_SETTING(SeekroTimeoutPeriod), .report = ReportAs::Custom, .reportText = periodText,
     .boxNumber = [](const CSettingsPage&, int p) { return Page2::kPeriods[p]; }, .enabledWhen = {"SeekroTimeout", {0}, true}},
};
const PageDescriptor kPage2 = {.title = 2441, .group = kAdvancedGroup, .closesColumns = true,
                               .tail = ReportTail::DetailClosed};
enum Row2 { kTimeoutRow, kPeriodRow };
} // namespace

CTarnAdvanced2Dlg::CTarnAdvanced2Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CTarnAdvancedPage(parent, name, resourceId)
{
    SetRows(kRows2);
    SetDescriptor(kPage2);
}

int CTarnAdvanced2Dlg::PeriodSeconds(int index)
{
    return index >= 0 && index <= kLastPeriod ? kPeriods[index] : index;
}

void CTarnAdvanced2Dlg::BindOtherControls()
{
    if (CSliderEditWrapper* w = Slider(kPeriod); w && w->Ctrl())
        w->Ctrl()->SetEditBoxWidth(kPeriodEditWidth);
}

void CTarnAdvanced2Dlg::ArrangeGroups()
{
    // The period counts only while the timeout is On (the row's rule); its Select box follows the
    // model alone.
    EnableControl(kPeriodSelect, State(kRows2[kPeriodRow]) != 0);
    const int index = ValueOf(kRows2[kPeriodRow]);
    if (index < 0 || index > kLastPeriod)
        ShowStoredNumber(kPeriod, index);
}

REGISTER_PAGE_CLASS(CTarnAdvanced2Dlg);
