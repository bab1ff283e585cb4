#include "pages/tarn/TarnCamera1Dlg.h"

#include "pages/PageFactory.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"

namespace {
constexpr UINT kMaxGainLevelText = 218, kMaxGainText = 432, kFixedGainText = 433;
constexpr int kGainControlOn = 1;  // gain control on: the maximum gain is in force

const PageSetting* const kFixedGain = TARN_CAMERA(FixedGain, FixedGain);
const PageSetting* const kCameraSharpness = TARN_CAMERA_FLAG(Sharpness, CameraSharpness, Sharpness);

// A Lumo has no red and blue gain; they belong to the manual white balance.
bool colourGains(const CSettingsPage& page) { return !(page.Session() && page.Session()->IsTarnLumo()); }
const PageRule kManualBalance = {.setting = "WhiteBalance", .values = {CTarnCamera1Dlg::kManualWhiteBalance}};

// The rows in page order; the gain and sharpness ranges are the dome's (a fixed camera's are set
// when the controls are bound).
const PageRow kRows[] = {
    // The list's items follow the model family (ChoicesOf).
    {.setting = "WhiteBalance", .caption = {CTarnCamera1Dlg::kWhiteBalanceCaption, 211}, .kind = PageControl::List,
     .control = CTarnCamera1Dlg::kWhiteBalance, .select = CTarnCamera1Dlg::kWhiteBalanceSelect,
     .at = TARN_SETTING(WhiteBalance)},
    {.setting = "GainControl", .caption = {CTarnCamera1Dlg::kGainControlCaption, 217}, .kind = PageControl::Pair,
     .control = CTarnCamera1Dlg::kGainOn, .control2 = CTarnCamera1Dlg::kGainOff,
     .choices = kTarnOnOff, .select = CTarnCamera1Dlg::kGainControlSelect,
     .at = TARN_SETTING(GainControl)},
    {.setting = "MaxGainLevel", .caption = {CTarnCamera1Dlg::kGainCaption, kMaxGainLevelText},
     .kind = PageControl::Slider, .control = CTarnCamera1Dlg::kGain, .range = {1, 6},
     .select = CTarnCamera1Dlg::kGainSelect, .at = TARN_SETTING(MaxGainLevel)},
    {.setting = "Sharpness", .caption = {CTarnCamera1Dlg::kSharpnessCaption, 219}, .kind = PageControl::Slider,
     .control = CTarnCamera1Dlg::kSharpness, .range = {1, 16}, .select = CTarnCamera1Dlg::kSharpnessSelect,
     .at = TARN_SETTING(Sharpness)},
    {.setting = "RGain", .caption = {CTarnCamera1Dlg::kRGainCaption, 2616}, .kind = PageControl::Slider,
     .control = CTarnCamera1Dlg::kRGain, .range = {-50, 50}, .select = CTarnCamera1Dlg::kRGainSelect,
     .at = TARN_SETTING(RGain), .shownWhen = {.test = colourGains}, .enabledWhen = kManualBalance},
    {.setting = "BGain", .caption = {CTarnCamera1Dlg::kBGainCaption, 2617}, .kind = PageControl::Slider,
     .control = CTarnCamera1Dlg::kBGain, .range = {-50, 50}, .select = CTarnCamera1Dlg::kBGainSelect,
     .at = TARN_SETTING(BGain), .shownWhen = {.test = colourGains}, .enabledWhen = kManualBalance},
};
const PageDescriptor kPage = {.title = 121, .group = 120, .closesColumns = true};
} // namespace

CTarnCamera1Dlg::CTarnCamera1Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CTarnPage(parent, name, resourceId)
{
    SetRows(kRows);
    SetDescriptor(kPage);
}

const std::vector<PageChoice>& CTarnCamera1Dlg::ChoicesOf(const PageRow& row) const
{
    if (row.control != kWhiteBalance)
        return row.choices;
    // Built once per page object: the family of the page's view does not change under it.
    if (!m_whiteBalance.empty())
        return m_whiteBalance;
    if (FixedCamera()) {
        m_whiteBalance = {{0, 482}, {3, 483}, {5, 484}};
        return m_whiteBalance;
    }
    m_whiteBalance = {{0, 482}, {1, 213}, {2, 214}, {3, 483}, {4, 216}};
    CDeviceSession* s = Session();
    if (!s || !s->IsTarnLumo())
        m_whiteBalance.push_back({kManualWhiteBalance, 2201});
    if (s && (s->IsHolmZ41(Online()) || s->IsHolmZ17(Online()) || s->IsFennModel()))
        m_whiteBalance.insert(m_whiteBalance.end(), {{6, 2625}, {7, 2626}, {8, 2627}});
    return m_whiteBalance;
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

void CTarnCamera1Dlg::WriteReportLines(ReportContext& context)
{
    if (!SettingsArea())
        return;
    const TARN_SETTINGS_STRUCT& b = SettingsArea()->Tarn;
    const bool fixed = ReportFixedCamera();
    if (LineRule("WhiteBalance"))
        PrintChoice(context, 211, *RowOf(kWhiteBalance), b.WhiteBalance);
    if (LineRule("GainControl"))
        PrintChoice(context, 217, *RowOf(kGainOn), b.GainControl);
    // The gain in force, by the entry the row is enabled by.
    if (!fixed || b.GainControl == kGainControlOn) {
        if (LineRule("MaxGainLevel"))
            Print(context, "%r$t%d$n", int(kMaxGainLevelText), int(b.MaxGainLevel));
    } else if (LineRule("FixedGain")) {
        Print(context, "%r$t%d$n", int(kFixedGainText), int(b.FixedGain));
    }
    if (LineRule("Sharpness"))
        Print(context, "%r$t%d$n", 219, int(fixed ? b.CameraSharpness : b.Sharpness));
    if (LineRule("RGain"))
        Print(context, "%r$t%d$n", 2616, int(b.RGain));
    if (LineRule("BGain"))
        Print(context, "%r$t%d$n", 2617, int(b.BGain));
}

REGISTER_PAGE_CLASS(CTarnCamera1Dlg);
