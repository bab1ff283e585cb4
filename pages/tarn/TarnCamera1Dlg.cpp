#include "pages/tarn/TarnPages.h"

#include "pages/PageFactory.h"
#include "session/ConfigImage.h"

namespace {
constexpr UINT kMaxGainLevelText = IDS_MAX_GAIN_LEVEL, kMaxGainText = IDS_MAX_GAIN, kFixedGainText = IDS_FIXED_GAIN;
constexpr int kGainControlOn = 1;  // gain control on: the maximum gain is in force

const PageSetting* const kFixedGain = TARN_SETTING(CameraFixedGain);
const PageSetting* const kCameraSharpness = TARN_SETTING(CameraSharpness);

using P1 = CTarnCamera1Dlg;

// A Lumo has no red and blue gain; they belong to the manual white balance.
bool colourGains(const CSettingsPage& page) { return !page.Caps().tarnLumo; }
const PageRule kManualBalance = {.setting = "WhiteBalance", .values = {P1::kManualWhiteBalance}};
// The white balances by model family: a fixed camera's three; the dome's, the manual one not on a
// Lumo, the three outdoor ones on the Holm and Fenn models.
bool manualBalance(const CSettingsPage& page) { return TarnDome(page) && !page.Caps().tarnLumo; }
bool outdoorBalance(const CSettingsPage& page)
{
    return TarnDome(page) && (page.Caps().holmZ41 || page.Caps().holmZ17 || page.Caps().fenn);
}
// The report words the gain and sharpness by the family of the configuration it describes: a fixed
// camera's gain in force and its own sharpness (the offline configuration's model, which the
// report's header names).
bool reportFixed(const CSettingsPage& page) { return page.View() && page.View()->Capabilities(false).tarnFixedCamera; }
bool reportDome(const CSettingsPage& page) { return !reportFixed(page); }
bool reportMaxGain(const CSettingsPage& page)
{
    return !reportFixed(page) || page.SettingsArea()->Tarn.GainControl == kGainControlOn;
}
bool reportFixedGain(const CSettingsPage& page) { return !reportMaxGain(page); }
// On a fixed camera the gain row is the fixed gain while gain control is off, the sharpness row the
// camera's own sharpness: value, Select flag, write and read follow the setting in force.
bool fixedGainInForce(const CSettingsPage& page)
{
    return TarnFixedCamera(page) && page.SettingsArea() && page.SettingsArea()->Tarn.GainControl != kGainControlOn;
}
const PageSetting* gainInForce(const CSettingsPage& page)
{
    return fixedGainInForce(page) ? kFixedGain : TARN_SETTING(MaxGainLevel);
}
const PageSetting* sharpnessInForce(const CSettingsPage& page)
{
    return TarnFixedCamera(page) ? kCameraSharpness : TARN_SETTING(Sharpness);
}

// The gain and sharpness ranges of a fixed camera's keys and of the dome.
PageRange gainRange(const CSettingsPage& page) { return TarnFixedCamera(page) ? PageRange{0, 28} : PageRange{1, 6}; }
PageRange sharpnessRange(const CSettingsPage& page)
{
    return TarnFixedCamera(page) ? PageRange{-15, 15} : PageRange{1, 16};
}

// The rows in page order, the gain and sharpness reported by the rows without controls after them.
const PageRow kRows[] = {
    {.caption = {IDC_TARN_WHITE_BALANCE_CAPTION}, .kind = PageControl::List, .control = IDC_TARN_WHITE_BALANCE,
     .choices = {{0, IDS_ATW}, {1, IDS_INDOOR, nullptr, TarnDome}, {2, IDS_OUTDOOR, nullptr, TarnDome},
                 {3, IDS_AWB_HOLD}, {4, IDS_EXTENDED, nullptr, TarnDome},
                 {P1::kManualWhiteBalance, IDS_MANUAL, nullptr, TarnFixedCamera},
                 {P1::kManualWhiteBalance, IDS_MANUAL_4, nullptr, manualBalance},
                 {6, IDS_OUTDOOR_AUTO, nullptr, outdoorBalance}, {7, IDS_SODIUM_LAMP_AUTO, nullptr, outdoorBalance},
                 {8, IDS_SODIUM_LAMP, nullptr, outdoorBalance}}, .select = IDC_TARN_WHITE_BALANCE_SELECT,
     .at = TARN_SETTING(WhiteBalance), .report = ReportAs::Choice},
    {.caption = {IDC_TARN_GAIN_CONTROL_CAPTION}, .kind = PageControl::Pair, .control = IDC_TARN_GAIN_ON,
     .control2 = IDC_TARN_GAIN_OFF, .choices = kTarnOnOff, .select = IDC_TARN_GAIN_CONTROL_SELECT,
     .at = TARN_SETTING(GainControl), .report = ReportAs::Choice},
    {.caption = {IDC_TARN_GAIN_CAPTION, kMaxGainLevelText}, .kind = PageControl::Slider, .control = IDC_TARN_GAIN,
     .select = IDC_TARN_GAIN_SELECT, .at = TARN_SETTING(MaxGainLevel), .report = ReportAs::Nothing,
     .settingOf = gainInForce, .rangeOf = gainRange},
    {.caption = {IDC_TARN_SHARPNESS_CAPTION}, .kind = PageControl::Slider, .control = IDC_TARN_SHARPNESS,
     .select = IDC_TARN_SHARPNESS_SELECT, .at = TARN_SETTING(Sharpness), .report = ReportAs::Nothing,
     .settingOf = sharpnessInForce, .rangeOf = sharpnessRange},
    {.caption = {0, kMaxGainLevelText}, .at = TARN_SETTING(MaxGainLevel), .reportedWhen = {.test = reportMaxGain}},
    {.setting = "FixedGain", .caption = {0, kFixedGainText}, .at = kFixedGain,
     .reportedWhen = {.test = reportFixedGain}},
    {.at = TARN_SETTING(Sharpness), .reportedWhen = {.test = reportDome}},
    {.setting = "Sharpness", .caption = {0, IDS_SHARPNESS}, .at = kCameraSharpness,
     .reportedWhen = {.test = reportFixed}},
    {.caption = {IDC_TARN_R_GAIN_CAPTION}, .kind = PageControl::Slider, .control = IDC_TARN_R_GAIN, .range = {-50, 50},
     .select = IDC_TARN_R_GAIN_SELECT, .at = TARN_SETTING(RGain), .shownWhen = {.test = colourGains},
     .enabledWhen = kManualBalance},
    {.caption = {IDC_TARN_B_GAIN_CAPTION}, .kind = PageControl::Slider, .control = IDC_TARN_B_GAIN, .range = {-50, 50},
     .select = IDC_TARN_B_GAIN_SELECT, .at = TARN_SETTING(BGain), .shownWhen = {.test = colourGains},
     .enabledWhen = kManualBalance},
};
const PageDescriptor kPage = {.title = IDS_SETTING_GROUP_1_5, .group = IDS_CAMERA_2, .closesColumns = true};
} // namespace

CTarnCamera1Dlg::CTarnCamera1Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CTarnPage(parent, name, resourceId, kRows, kPage)
{
}

UINT CTarnCamera1Dlg::CaptionTextOf(const PageRow& row) const
{
    if (row.control == IDC_TARN_GAIN && FixedCamera())
        return fixedGainInForce(*this) ? kFixedGainText : kMaxGainText;
    return CTarnPage::CaptionTextOf(row);
}

void CTarnCamera1Dlg::ArrangeGroups()
{
    const PageRow* row = RowOf(IDC_TARN_GAIN);
    if (!row || !FixedCamera())
        return;
    // The row changed meaning with gain control: its caption, Select flag and the entry that
    // enables it, looked up now, are those of the gain now in force (its value is, by the row's
    // settingOf); the box shows a greyed tick when the entry switches the setting off.
    if (CLineWrapper* caption = Caption(IDC_TARN_GAIN_CAPTION))
        caption->SetText(CaptionTextOf(*row));
    const bool available = Available(fixedGainInForce(*this) ? "FixedGain" : "MaxGainLevel");
    EnableRow(*row, available);
    if (CCheckboxWrapper* box = SelectBox(row->select)) {
        const BYTE* byte = SelectByteOf(*row);
        box->SetCheck(!available || (byte && *byte != 0));
    }
}

bool CTarnCamera1Dlg::UploadRow(const PageRow& row, int value)
{
    const bool ok = CTarnPage::UploadRow(row, value);
    // The camera switches the gain it uses with gain control: read the one now in force back on
    // the next turn of the message loop, whether or not the switch was taken.
    if (row.control == IDC_TARN_GAIN_ON && FixedCamera() && m_hWnd)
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
    if (const PageRow* row = RowOf(IDC_TARN_GAIN))
        DownloadRow(*row);
    UpdateControlLayout();
}

LRESULT CTarnCamera1Dlg::OnSettingChanged(UINT controlId, LPARAM value)
{
    const LRESULT result = CTarnPage::OnSettingChanged(controlId, value);
    if (controlId == IDC_TARN_GAIN_SELECT && FixedCamera() && SelectFlags()) {
        // One gain is selected for transfer: the one the row shows; the other is left out.
        BYTE* other = SelectFlags() + (fixedGainInForce(*this) ? TarnFlag::MaxGainLevel : TarnFlag::FixedGain);
        *other = 0;
    }
    return result;
}

REGISTER_PAGE_CLASS(CTarnCamera1Dlg);
