#include "pages/fixed/CameraColorDlg.h"

#include "pages/engine/TablePage.h"

namespace {

// Older models have no colour section (the columns it would have opened stay).
const PageDescriptor kPage{.title = IDS_COLOR, .reportedWhen = {.test = [](const CSettingsPage& p) {
                                   return !p.View() || p.Caps().newGeneration;
                               }}};

// A red or blue slider stands for the ATW paint, the hold paint or the gain, by the white balance
// (as Balance() reads it): its field and step follow; its Select box stands for all three.
template <camera::Key Atw, camera::Key Hold, camera::Key Gain>
const PageSetting* paintOf(const CSettingsPage& p)
{
    switch (static_cast<const CCameraColorDlg&>(p).Balance()) {
    case CCameraColorDlg::kHold: return &camsetting::kSetting<Hold>;
    case CCameraColorDlg::kManual: return &camsetting::kSetting<Gain>;
    default: return &camsetting::kSetting<Atw>;
    }
}
constexpr auto kRedPaint = paintOf<camera::Key::AutoRedPaint, camera::Key::HoldRedPaint, camera::Key::RGain>;
constexpr auto kBluePaint = paintOf<camera::Key::AutoBluePaint, camera::Key::HoldBluePaint, camera::Key::BGain>;
// The gains of manual balance reach further than the paints.
PageRange paintRange(const CSettingsPage& p)
{
    return static_cast<const CCameraColorDlg&>(p).Balance() == CCameraColorDlg::kManual ? PageRange{-50, 50}
                                                                                          : PageRange{-5, 5};
}
#define VIMCO_RED_PAINT                                                                                            \
    .settingOf = kRedPaint, .selectsAlso = {CAMERA_SETTING(AutoRedPaint), CAMERA_SETTING(HoldRedPaint)},         \
    .rangeOf = paintRange
#define VIMCO_BLUE_PAINT                                                                                           \
    .settingOf = kBluePaint, .selectsAlso = {CAMERA_SETTING(AutoBluePaint), CAMERA_SETTING(HoldBluePaint)},      \
    .rangeOf = paintRange

} // namespace

// The colour speed applies under ATW, the green gain under manual balance (as Balance() reads the mode).
template <int Mode>
PageRule CCameraColorDlg::balanceIs()
{
    return {.test = [](const CSettingsPage& p) { return static_cast<const CCameraColorDlg&>(p).Balance() == Mode; }};
}

// Online the colour controls rest while the camera gives a monochrome picture; the colour speed
// takes a change under ATW only, the green gain under manual balance only.
template <int Mode>
PageRule CCameraColorDlg::colourFor()
{
    return {.test = [](const CSettingsPage& p) {
        const auto& page = static_cast<const CCameraColorDlg&>(p);
        return !page.Settings() || (page.colourAllowed() && (Mode < 0 || page.Balance() == Mode));
    }};
}

// The re-read reads the paints and the gain of each colour.
CCameraColorDlg::ColourGate CCameraColorDlg::GateOf(int resourceId)
{
    switch (resourceId) {
    case IDD_FIXED_CAMERA_REDUCED_PAGES_292: return ColourGate::Lunex;
    case IDD_FIXED_CAMERA_REDUCED_PAGES_891: return ColourGate::Platform;
    default: return ColourGate::Full;
    }
}

CCameraColorDlg::CCameraColorDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId), m_bReduced(GateOf(resourceId) != ColourGate::Full),
      m_gate(GateOf(resourceId))
{
    SetDescriptor(kPage);
    if (m_gate == ColourGate::Lunex)
        UseFirstSeriesModes();
    static const PageRow kRows[] = {
        // A mode the list does not know shows, and reports, as ATW.
        {.setting = "WhiteBalance", .caption = {IDC_FIXED_COLOR_BALANCE_CAPTION, IDS_WHITE_BALANCE_2},
         .kind = PageControl::List, .control = IDC_FIXED_COLOR_BALANCE,
         .choices = {{kATW, IDS_ATW}, {kHold, IDS_AWB_HOLD}, {kManual, IDS_MANUAL}},
         .select = IDC_FIXED_COLOR_BALANCE_SELECT, .at = CAMERA_SETTING(WhiteBalance), .report = ReportAs::Choice,
         .enabledWhen = colourFor<-1>(), .rereadsOnChange = true},
        // Fast, Medium, Slow.
        {.setting = "ColorSpeed", .caption = {IDC_FIXED_COLOR_SPEED_CAPTION, IDS_SPEED}, .kind = PageControl::List,
         .control = IDC_FIXED_COLOR_SPEED, .choices = {{0, IDS_FAST_2}, {1, IDS_MEDIUM_3}, {2, IDS_SLOW_2}},
         .select = IDC_FIXED_COLOR_SPEED_SELECT, .at = CAMERA_SETTING(ColorSpeed), .report = ReportAs::Choice,
         .enabledWhen = colourFor<kATW>(), .reportedWhen = balanceIs<kATW>()},
        {.setting = "RGain", .caption = {IDC_FIXED_COLOR_RED_CAPTION, IDS_R_GAIN}, .kind = PageControl::Slider,
         .control = IDC_FIXED_COLOR_RED, .range = {-5, 5}, .select = IDC_FIXED_COLOR_RED_SELECT,
         .at = CAMERA_SETTING(RGain), .enabledWhen = colourFor<-1>(), VIMCO_RED_PAINT},
        // Outside manual balance the green gain rests at the middle.
        {.setting = "GGain", .caption = {IDC_FIXED_GREEN_CAPTION, IDS_G_GAIN}, .kind = PageControl::Slider,
         .control = IDC_FIXED_GREEN, .range = {-50, 50}, .select = IDC_FIXED_GREEN_SELECT, .at = CAMERA_SETTING(GGain),
         .positionOfValue = [](const CSettingsPage& p, int v) { return balanceIs<kManual>().test(p) ? v : 0; },
         .enabledWhen = colourFor<kManual>(), .reportedWhen = balanceIs<kManual>(), .rangeOf = paintRange},
        {.setting = "BGain", .caption = {IDC_FIXED_COLOR_BLUE_CAPTION, IDS_B_GAIN}, .kind = PageControl::Slider,
         .control = IDC_FIXED_COLOR_BLUE, .range = {-5, 5}, .select = IDC_FIXED_COLOR_BLUE_SELECT,
         .at = CAMERA_SETTING(BGain), .enabledWhen = colourFor<-1>(), VIMCO_BLUE_PAINT},
        {.setting = "Saturation", .caption = {IDC_FIXED_SATURATION_CAPTION, IDS_SATURATION},
         .kind = PageControl::Slider, .control = IDC_FIXED_SATURATION, .range = {-15, 5},
         .select = IDC_FIXED_SATURATION_SELECT, .at = CAMERA_SETTING(Saturation), .enabledWhen = colourFor<-1>()},
    };
    SetRows(kRows);
}

// The reduced pages: ATW or AWB hold, red and blue paint (P: their ids' common part).
#define VIMCO_REDUCED_COLOUR_ROWS(P)                                                                               \
    {.setting = "WhiteBalance", .caption = {P##_BALANCE_CAPTION, IDS_WHITE_BALANCE_2}, .kind = PageControl::List,  \
     .control = P##_BALANCE, .choices = {{kATW, IDS_ATW}, {kHold, IDS_AWB_HOLD}}, .select = P##_BALANCE_SELECT,    \
     .at = CAMERA_SETTING(WhiteBalance), .report = ReportAs::Choice, .enabledWhen = colourFor<-1>(),               \
     .rereadsOnChange = true},                                                                                     \
    {.setting = "RGain", .caption = {P##_RED_CAPTION, IDS_R_GAIN}, .kind = PageControl::Slider, .control = P##_RED, \
     .range = {-5, 5}, .select = P##_RED_SELECT, .at = CAMERA_SETTING(RGain), .enabledWhen = colourFor<-1>(),      \
     VIMCO_RED_PAINT},                                                                                             \
    {.setting = "BGain", .caption = {P##_BLUE_CAPTION, IDS_B_GAIN}, .kind = PageControl::Slider,                   \
     .control = P##_BLUE, .range = {-5, 5}, .select = P##_BLUE_SELECT, .at = CAMERA_SETTING(BGain),                \
     .enabledWhen = colourFor<-1>(), VIMCO_BLUE_PAINT},

// The first series' page (ColourGate::Lunex) and the day/night model's (ColourGate::Platform).
const PageRow CCameraColorDlg::kMidRows[3] = {VIMCO_REDUCED_COLOUR_ROWS(IDC_FIXED_MID_COLOR)};
const PageRow CCameraColorDlg::kDNRows[3] = {VIMCO_REDUCED_COLOUR_ROWS(IDC_FIXED_DN_VANTOR_COLOR)};
#undef VIMCO_REDUCED_COLOUR_ROWS
#undef VIMCO_RED_PAINT
#undef VIMCO_BLUE_PAINT

int CCameraColorDlg::Balance() const
{
    if (!Settings())
        return kATW;
    const int w = Mode().WhiteBalance;
    if (w == kHold || (w == kManual && !m_bReduced))
        return w;
    return kATW;
}

bool CCameraColorDlg::colourAllowed() const
{
    if (!Online() || !View())
        return true;
    // A monochrome picture has no colour to set.
    bool family = false;
    switch (m_gate) {
    case ColourGate::Full:
        family = PlatformModel(*this, true);
        break;
    case ColourGate::Platform: family = Caps().platformCamera; break;
    case ColourGate::Lunex: family = false; break;
    }
    return family ? Mode().DayNightColor != 1 : Mode().Lunex != 1;
}

void CCameraColorDlg::ReadFromDevice()
{
    using camera::Key;
    if (m_bReduced) {
        ReadSettings({Key::WhiteBalance, Key::AutoRedPaint, Key::HoldRedPaint, Key::AutoBluePaint, Key::HoldBluePaint});
        return;
    }
    ReadSettings({Key::WhiteBalance, Key::ColorSpeed, Key::AutoRedPaint, Key::HoldRedPaint, Key::RGain, Key::GGain,
                  Key::AutoBluePaint, Key::HoldBluePaint, Key::BGain, Key::Saturation});
}

REGISTER_PAGE_CLASS(CCameraColorDlg);
REGISTER_TABLE_PAGE(CCameraMidColorDlg, CCameraColorDlg, IDD_FIXED_CAMERA_REDUCED_PAGES_292, kPage,
                    CCameraColorDlg::kMidRows);
REGISTER_TABLE_PAGE(CCameraDNVantorColorDlg, CCameraColorDlg, IDD_FIXED_CAMERA_REDUCED_PAGES_891, kPage,
                    CCameraColorDlg::kDNRows);
