#include "pages/tarn/TarnCamera1Dlg.h"

#include "pages/PageFactory.h"
#include "session/ConfigImage.h"

namespace {
constexpr UINT kMaxGainLevelText = 218, kMaxGainText = 432, kFixedGainText = 433;
constexpr int kGainControlOn = 1;  // gain control on: the maximum gain is in force

const PageSetting* const kFixedGain = TARN_CAMERA(FixedGain, FixedGain);
const PageSetting* const kCameraSharpness = TARN_CAMERA_FLAG(Sharpness, CameraSharpness, Sharpness);

using P1 = CTarnCamera1Dlg;

// A Lumo has no red and blue gain; they belong to the manual white balance.
bool colourGains(const CSettingsPage& page) { return !page.Caps().tarnLumo; }
const PageRule kManualBalance = {.setting = "WhiteBalance", .values = {P1::kManualWhiteBalance}};
// The white balances by model family: a fixed camera's three; the dome's, the manual one not on a
// Lumo, the three outdoor ones on the Holm and Fenn models.
bool fixedCamera(const CSettingsPage& page) { return static_cast<const CTarnPage&>(page).FixedCamera(); }
bool dome(const CSettingsPage& page) { return !fixedCamera(page); }
bool manualBalance(const CSettingsPage& page) { return dome(page) && !page.Caps().tarnLumo; }
bool outdoorBalance(const CSettingsPage& page)
{
    return dome(page) && (page.Caps().holmZ41 || page.Caps().holmZ17 || page.Caps().fenn);
}
// The report words the gain and sharpness by the family of the configuration it describes: a fixed
// camera's gain in force and its own sharpness.
bool reportFixed(const CSettingsPage& page) { return static_cast<const CTarnPage&>(page).ReportFixedCamera(); }
bool reportDome(const CSettingsPage& page) { return !reportFixed(page); }
bool reportMaxGain(const CSettingsPage& page)
{
    return !reportFixed(page) || page.SettingsArea()->Tarn.GainControl == kGainControlOn;
}
bool reportFixedGain(const CSettingsPage& page) { return !reportMaxGain(page); }

// The rows in page order, the gain and sharpness reported by the rows without controls after them;
// the gain and sharpness ranges are the dome's (a fixed camera's are set when the controls are
// bound).
const PageRow kRows[] = {
    {.setting = "WhiteBalance", .caption = {P1::kWhiteBalanceCaption, 211}, .kind = PageControl::List,
     .control = P1::kWhiteBalance,
     .choices = {{0, 482}, {1, 213, nullptr, dome}, {2, 214, nullptr, dome}, {3, 483}, {4, 216, nullptr, dome},
                 {P1::kManualWhiteBalance, 484, nullptr, fixedCamera},
                 {P1::kManualWhiteBalance, 2201, nullptr, manualBalance}, {6, 2625, nullptr, outdoorBalance},
                 {7, 2626, nullptr, outdoorBalance}, {8, 2627, nullptr, outdoorBalance}},
     .select = P1::kWhiteBalanceSelect, .at = TARN_SETTING(WhiteBalance),
     .report = ReportAs::Choice},
    {.setting = "GainControl", .caption = {P1::kGainControlCaption, 217}, .kind = PageControl::Pair,
     .control = P1::kGainOn, .control2 = P1::kGainOff, .choices = kTarnOnOff, .select = P1::kGainControlSelect,
     .at = TARN_SETTING(GainControl), .report = ReportAs::Choice},
    {.setting = "MaxGainLevel", .caption = {P1::kGainCaption, kMaxGainLevelText}, .kind = PageControl::Slider,
     .control = P1::kGain, .range = {1, 6}, .select = P1::kGainSelect, .at = TARN_SETTING(MaxGainLevel),
     .report = ReportAs::Nothing},
    {.setting = "Sharpness", .caption = {P1::kSharpnessCaption, 219}, .kind = PageControl::Slider,
     .control = P1::kSharpness, .range = {1, 16}, .select = P1::kSharpnessSelect, .at = TARN_SETTING(Sharpness),
     .report = ReportAs::Nothing},
    {.setting = "MaxGainLevel", .caption = {0, kMaxGainLevelText}, .at = TARN_SETTING(MaxGainLevel),
     .reportedWhen = {.test = reportMaxGain}},
    {.setting = "FixedGain", .caption = {0, kFixedGainText}, .at = kFixedGain, .reportedWhen = {.test = reportFixedGain}},
    {.setting = "Sharpness", .caption = {0, 219}, .at = TARN_SETTING(Sharpness), .reportedWhen = {.test = reportDome}},
    {.setting = "Sharpness", .caption = {0, 219}, .at = kCameraSharpness, .reportedWhen = {.test = reportFixed}},
    {.setting = "RGain", .caption = {P1::kRGainCaption, 2616}, .kind = PageControl::Slider, .control = P1::kRGain,
     .range = {-50, 50}, .select = P1::kRGainSelect, .at = TARN_SETTING(RGain), .shownWhen = {.test = colourGains},
     .enabledWhen = kManualBalance},
    {.setting = "BGain", .caption = {P1::kBGainCaption, 2617}, .kind = PageControl::Slider, .control = P1::kBGain,
     .range = {-50, 50}, .select = P1::kBGainSelect, .at = TARN_SETTING(BGain), .shownWhen = {.test = colourGains},
     .enabledWhen = kManualBalance},
};
const PageDescriptor kPage = {.title = 121, .group = 120, .closesColumns = true};
} // namespace

CTarnCamera1Dlg::CTarnCamera1Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CTarnPage(parent, name, resourceId)
{
    SetRows(kRows);
    SetDescriptor(kPage);
}

bool CTarnCamera1Dlg::fixedGain(bool fixedCamera) const
{
    return fixedCamera && SettingsArea() && SettingsArea()->Tarn.GainControl != kGainControlOn;
}

const PageSetting* CTarnCamera1Dlg::SettingOf(const PageRow& row) const
{
    if (row.control == kGain && fixedGain(FixedCamera()))
        return kFixedGain;
    if (row.control == kSharpness && FixedCamera())
        return kCameraSharpness;
    return row.at;
}

UINT CTarnCamera1Dlg::CaptionTextOf(const PageRow& row) const
{
    if (row.control == kGain && FixedCamera())
        return fixedGain(true) ? kFixedGainText : kMaxGainText;
    return row.caption.text;
}

void CTarnCamera1Dlg::BindOtherControls()
{
    if (!FixedCamera())
        return;
    if (CSliderEditWrapper* w = Slider(kGain))
        w->SetRange(0, 28);
    if (CSliderEditWrapper* w = Slider(kSharpness))
        w->SetRange(-15, 15);
}

void CTarnCamera1Dlg::ArrangeGroups()
{
    const PageRow* row = RowOf(kGain);
    if (!row || !FixedCamera())
        return;
    // The row changed meaning with gain control: its caption, value, Select flag and the entry
    // that enables it are those of the gain now in force.
    if (CLineWrapper* caption = Caption(kGainCaption))
        caption->SetText(CaptionTextOf(*row));
    ShowValue(*row);
    ApplyEntry(*row, fixedGain(true) ? "FixedGain" : "MaxGainLevel");
}

bool CTarnCamera1Dlg::UploadRow(const PageRow& row, int value)
{
    const bool ok = CTarnPage::UploadRow(row, value);
    // The camera switches the gain it uses with gain control: read the one now in force back on
    // the next turn of the message loop, whether or not the switch was taken.
    if (row.control == kGainOn && FixedCamera() && m_hWnd)
        m_nGainTimerId = SetTimer(kGainReadTimer, 0);
    return ok;
}

void CTarnCamera1Dlg::OnOtherTimer(UINT_PTR timerId)
{
    if (timerId != kGainReadTimer)
        return;
    if (m_hWnd)
        KillTimer(m_nGainTimerId);
    m_nGainTimerId = 0;
    if (!Online() || !FixedCamera() || DeviceBusy())
        return;
    if (const PageRow* row = RowOf(kGain))
        ReadRow(*row);
    UpdateControlLayout();
}

LRESULT CTarnCamera1Dlg::OnSettingChanged(UINT controlId, LPARAM value)
{
    const LRESULT result = CTarnPage::OnSettingChanged(controlId, value);
    if (controlId == kGainSelect && FixedCamera() && SelectFlags()) {
        // One gain is selected for transfer: the one the row shows; the other is left out.
        BYTE* other = SelectFlags() + (fixedGain(true) ? TarnFlag::MaxGainLevel : TarnFlag::FixedGain);
        *other = 0;
    }
    return result;
}

REGISTER_PAGE_CLASS(CTarnCamera1Dlg);
