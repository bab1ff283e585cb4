#include "pages/tarn/TarnAdvancedDlg.h"

#include "binding/tarn/TarnSteps.h"
#include "pages/PageFactory.h"
#include "session/DeviceSession.h"
#include "ui-klt/controls/KLTEditBox.h"
#include "ui-klt/controls/KLTSliderEdit.h"

#include <string>

// ---- The shared base ---------------------------------------------------------------------------------

CTarnAdvancedPage::CTarnAdvancedPage(CWnd* parent, const std::string& name, int resourceId,
                                     std::span<const PageRow> rows, std::span<const Field> fields)
    : CDomePage(parent, name, resourceId), m_fields(fields)
{
    SetRows(rows);
}

const CTarnAdvancedPage::Field* CTarnAdvancedPage::fieldOf(const PageRow& row) const
{
    const std::span<const PageRow> rows = Rows();
    if (&row < rows.data() || &row >= rows.data() + rows.size())
        return nullptr;
    const size_t i = size_t(&row - rows.data());
    return i < m_fields.size() ? &m_fields[i] : nullptr;
}

std::int32_t* CTarnAdvancedPage::FieldOf(const PageRow& row)
{
    const Field* f = fieldOf(row);
    if (!f || !SettingsArea())
        return nullptr;
    return &(SettingsArea()->Tarn.*(f->member));
}

BYTE* CTarnAdvancedPage::SelectByteOf(const PageRow& row)
{
    const Field* f = fieldOf(row);
    return f && SelectFlags() ? SelectFlags() + f->select : nullptr;
}

bool CTarnAdvancedPage::UploadRow(const PageRow& row, int value)
{
    const Field* f = fieldOf(row);
    return f && Session() ? f->upload(Image(), value) : true;
}

void CTarnAdvancedPage::WriteReportTail(ReportContext& context)
{
    Print(context, "$k");
    Print(context, "%s", context.settingTabStops.c_str());
    Print(context, "$k");
}

void CTarnAdvancedPage::ShowStoredNumber(UINT slider, int value)
{
    if (CSliderEditWrapper* w = Slider(slider); w && w->Ctrl())
        w->Ctrl()->EditBox().SetText(std::to_string(value).c_str());
}

// ---- Advanced page 1 ---------------------------------------------------------------------------------

namespace {
using Page1 = CTarnAdvanced1Dlg;
const std::vector<PageChoice> kOnOff = {{1, kOnTextId}, {0, kOffTextId}};

const PageRow kRows1[] = {
    {.setting = "Stabilization", .caption = {Page1::kStabilizationCaption, 232}, .kind = PageControl::Pair,
     .control = Page1::kStabilizationOn, .control2 = Page1::kStabilizationOff, .choices = kOnOff, 
     .select = Page1::kStabilizationSelect, .report = ReportAs::Choice},
    {.setting = "MotionDetection", .caption = {Page1::kMotionCaption, 2379}, .kind = PageControl::Pair,
     .control = Page1::kMotionOn, .control2 = Page1::kMotionOff, .choices = kOnOff, 
     .select = Page1::kMotionSelect, .report = ReportAs::Choice},
    {.setting = "CameraHeight", .caption = {Page1::kHeightCaption, 302}, .kind = PageControl::Slider,
     .control = Page1::kHeight, .range = {Page1::kMinimumHeight, Page1::kMaximumHeight},
     .select = Page1::kHeightSelect},
    {.setting = "SeekroSensitivity", .caption = {Page1::kSensitivityCaption, 2411}, .kind = PageControl::Slider,
     .control = Page1::kSensitivity, .range = {0, 20}, .select = Page1::kSensitivitySelect},
    {.setting = "Tracker", .caption = {Page1::kTrackerCaption, 300}, .kind = PageControl::Pair,
     .control = Page1::kTrackerOn, .control2 = Page1::kTrackerOff, .choices = kOnOff, 
     .select = Page1::kTrackerSelect, .report = ReportAs::Choice},
};
enum Row1 { kStabilizationRow, kMotionRow, kHeightRow, kSensitivityRow, kTrackerRow };

const CTarnAdvancedPage::Field kFields1[] = {
    {&TARN_SETTINGS_STRUCT::Stabilization, TarnFlag::Stabilization,
     [](CConfigImage& i, int v) { return CTarnSteps(i).UploadTarnStabilization(v); }},
    {&TARN_SETTINGS_STRUCT::MotionDetection, TarnFlag::MotionDetection,
     [](CConfigImage& i, int v) { return CTarnSteps(i).UploadTarnCameraMotionDetection(v); }},
    {&TARN_SETTINGS_STRUCT::CameraHeight, TarnFlag::CameraHeight,
     [](CConfigImage& i, int v) { return CTarnSteps(i).UploadTarnCameraHeight(v); }},
    {&TARN_SETTINGS_STRUCT::SeekroSensitivity, TarnFlag::SeekroSensitivity,
     [](CConfigImage& i, int v) { return CTarnSteps(i).UploadTarnSeekroSensitivity(v); }},
    {&TARN_SETTINGS_STRUCT::Tracker, TarnFlag::Tracker,
     [](CConfigImage& i, int v) { return CTarnSteps(i).UploadTarnTracker(v); }},
};
static_assert(std::size(kRows1) == std::size(kFields1));
} // namespace

CTarnAdvanced1Dlg::CTarnAdvanced1Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CTarnAdvancedPage(parent, name, resourceId, kRows1, kFields1)
{
}

bool CTarnAdvanced1Dlg::fixedCamera() const { return Session() && Session()->IsTarnFixedCamera(Online()); }

void CTarnAdvanced1Dlg::ArrangeGroups()
{
    // The model has one of motion detection and tracker; the other stays disabled, its box empty
    // (its Select flag is left as it is).
    const PageRow& absent = kRows1[fixedCamera() ? kTrackerRow : kMotionRow];
    EnableRow(absent, false);
    if (CCheckboxWrapper* box = SelectBox(absent.select); box && &absent == &kRows1[kMotionRow])
        box->SetCheck(false);
    if (const std::int32_t* height = FieldOf(kRows1[kHeightRow]); height && *height < kMinimumHeight)
        ShowStoredNumber(kHeight, *height);
}

bool CTarnAdvanced1Dlg::ReportLineApplies(const PageRow& row)
{
    if (&row == &kRows1[kMotionRow])
        return fixedCamera();
    if (&row == &kRows1[kTrackerRow])
        return !fixedCamera();
    return true;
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
     .control = Page2::kTimeoutOn, .control2 = Page2::kTimeoutOff, .choices = kOnOff, 
     .select = Page2::kTimeoutSelect, .report = ReportAs::Choice},
    // The slider's position is the stored index; its box and the report show the seconds.
    {.setting = "SeekroTimeoutPeriod", .caption = {Page2::kPeriodCaption, 2443}, .kind = PageControl::Slider,
     .control = Page2::kPeriod, .range = {0, Page2::kLastPeriod}, .select = Page2::kPeriodSelect,
     .report = ReportAs::Custom, .reportText = periodText},
};
enum Row2 { kTimeoutRow, kPeriodRow };

const CTarnAdvancedPage::Field kFields2[] = {
    {&TARN_SETTINGS_STRUCT::SeekroTimeout, TarnFlag::SeekroTimeout,
     [](CConfigImage& i, int v) { return CTarnSteps(i).UploadTarnSeekroTimeout(v); }},
    {&TARN_SETTINGS_STRUCT::SeekroTimeoutPeriod, TarnFlag::SeekroTimeoutPeriod,
     [](CConfigImage& i, int v) { return CTarnSteps(i).UploadTarnSeekroTimeoutPeriod(v); }},
};
static_assert(std::size(kRows2) == std::size(kFields2));
} // namespace

CTarnAdvanced2Dlg::CTarnAdvanced2Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CTarnAdvancedPage(parent, name, resourceId, kRows2, kFields2)
{
}

int CTarnAdvanced2Dlg::PeriodSeconds(int index)
{
    return index >= 0 && index <= kLastPeriod ? kPeriods[index] : index;
}

void CTarnAdvanced2Dlg::BindOtherControls()
{
    CSliderEditWrapper* w = Slider(kPeriod);
    if (!w || !w->Ctrl())
        return;
    std::vector<CString> texts;
    for (int seconds : kPeriods) {
        CString text;
        text.Format("%d", seconds);
        texts.push_back(text);
    }
    w->Ctrl()->SetValueList(texts);
    w->Ctrl()->SetEditBoxWidth(kPeriodEditWidth);
}

void CTarnAdvanced2Dlg::ArrangeGroups()
{
    // The period counts only while the timeout is On, and only when the model has it.
    const bool timeoutOn = ValueOf(kRows2[kTimeoutRow]) != 0;
    EnableControl(kPeriod, timeoutOn && State(kRows2[kPeriodRow]) != 0);
    const int index = ValueOf(kRows2[kPeriodRow]);
    if (index < 0 || index > kLastPeriod)
        ShowStoredNumber(kPeriod, index);
}

void CTarnAdvanced2Dlg::AfterChange(const PageRow& row, int value)
{
    (void)value;
    if (&row == &kRows2[kTimeoutRow])
        ArrangeGroups();
}

REGISTER_PAGE_CLASS(CTarnAdvanced2Dlg);
