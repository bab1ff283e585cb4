#include "pages/fixed/CameraColorDlg.h"

#include "pages/PageFactory.h"

#include "ui-klt/controls/KLTSliderEdit.h"

namespace {

// Older models have no colour section (the columns it would have opened stay).
const PageDescriptor kPage{.title = IDS_COLOR, .reportedWhen = {.test = [](const CSettingsPage& p) {
                                   return !p.View() || p.Caps().newGeneration;
                               }}};

// A red or blue slider shows the ATW paint, the hold paint or the gain, by the white balance.
struct Paint
{
    std::int32_t CAMERA_MODE_STRUCT::*atw;
    std::int32_t CAMERA_MODE_STRUCT::*hold;
    std::int32_t CAMERA_MODE_STRUCT::*gain;
    bool (CCameraSteps::*atwUp)(int, int);
    bool (CCameraSteps::*holdUp)(int, int);
    bool (CCameraSteps::*gainUp)(int, int);
};
const Paint kRedPaint = {&CAMERA_MODE_STRUCT::AutoRedPaint, &CAMERA_MODE_STRUCT::HoldRedPaint, &CAMERA_MODE_STRUCT::RGain,
                         &CCameraSteps::UploadCameraAutoRedPaint, &CCameraSteps::UploadCameraHoldRedPaint,
                         &CCameraSteps::UploadCameraRGain};
const Paint kBluePaint = {&CAMERA_MODE_STRUCT::AutoBluePaint, &CAMERA_MODE_STRUCT::HoldBluePaint, &CAMERA_MODE_STRUCT::BGain,
                          &CCameraSteps::UploadCameraAutoBluePaint, &CCameraSteps::UploadCameraHoldBluePaint,
                          &CCameraSteps::UploadCameraBGain};

} // namespace

// The colour speed applies under ATW, the green gain under manual balance (as Balance() reads the mode).
template <int Mode>
PageRule CCameraColorDlg::balanceIs()
{
    return {.test = [](const CSettingsPage& p) { return static_cast<const CCameraColorDlg&>(p).Balance() == Mode; }};
}

// The red and blue rows name the gain's setting (its Select flag); their field and step follow the
// white balance (FieldOf, UploadRow), and the re-read reads all three of each colour.
CCameraColorDlg::CCameraColorDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    SetDescriptor(kPage);
    static const PageRow kRows[] = {
        // A mode the list does not know shows, and reports, as ATW.
        {.setting = "WhiteBalance", .caption = {IDC_FIXED_COLOR_BALANCE_CAPTION, IDS_WHITE_BALANCE_2},
         .kind = PageControl::List,
         .control = IDC_FIXED_COLOR_BALANCE,
         .choices = {{kATW, IDS_ATW}, {kHold, IDS_AWB_HOLD}, {kManual, IDS_MANUAL}},
         .select = IDC_FIXED_COLOR_BALANCE_SELECT,
         .at = CAMERA_SETTING(WhiteBalance), .report = ReportAs::Choice},
        // Fast, Medium, Slow.
        {.setting = "ColorSpeed", .caption = {IDC_FIXED_COLOR_SPEED_CAPTION, IDS_SPEED}, .kind = PageControl::List,
         .control = IDC_FIXED_COLOR_SPEED,
         .choices = {{0, IDS_FAST_2}, {1, IDS_MEDIUM_3}, {2, IDS_SLOW_2}}, .select = IDC_FIXED_COLOR_SPEED_SELECT,
         .at = CAMERA_SETTING(ColorSpeed), .report = ReportAs::Choice, .reportedWhen = balanceIs<kATW>()},
        {.setting = "RGain", .caption = {IDC_FIXED_COLOR_RED_CAPTION, IDS_R_GAIN}, .kind = PageControl::Slider,
         .control = IDC_FIXED_COLOR_RED,
         .range = {-5, 5}, .select = IDC_FIXED_COLOR_RED_SELECT, .at = CAMERA_SETTING(RGain)},
        {.setting = "GGain", .caption = {IDC_FIXED_GREEN_CAPTION, IDS_G_GAIN}, .kind = PageControl::Slider,
         .control = IDC_FIXED_GREEN,
         .range = {-50, 50}, .select = IDC_FIXED_GREEN_SELECT, .at = CAMERA_SETTING(GGain),
         .reportedWhen = balanceIs<kManual>()},
        {.setting = "BGain", .caption = {IDC_FIXED_COLOR_BLUE_CAPTION, IDS_B_GAIN}, .kind = PageControl::Slider,
         .control = IDC_FIXED_COLOR_BLUE,
         .range = {-5, 5}, .select = IDC_FIXED_COLOR_BLUE_SELECT, .at = CAMERA_SETTING(BGain)},
        {.setting = "Saturation", .caption = {IDC_FIXED_SATURATION_CAPTION, IDS_SATURATION},
         .kind = PageControl::Slider,
         .control = IDC_FIXED_SATURATION, .range = {-15, 5}, .select = IDC_FIXED_SATURATION_SELECT,
         .at = CAMERA_SETTING(Saturation)},
    };
    SetRows(kRows);
}

CCameraColorDlg::CCameraColorDlg(CWnd* parent, const std::string& name, int resourceId, ColourGate gate)
    : CFixedCameraPage(parent, name, resourceId), m_bReduced(true), m_gate(gate)
{
    SetDescriptor(kPage);
}

// The reduced pages: ATW or AWB hold, red and blue paint.
#define VIMCO_REDUCED_COLOUR_ROWS                                                                                  \
    {.setting = "WhiteBalance", .caption = {kBalanceCaption, IDS_WHITE_BALANCE_2}, .kind = PageControl::List,          \
     .control = kBalance,                                                                                              \
     .choices = {{kATW, IDS_ATW}, {kHold, IDS_AWB_HOLD}}, .select = kBalanceSelect,                                \
     .at = CAMERA_SETTING(WhiteBalance), .report = ReportAs::Choice},                                                 \
    {.setting = "RGain", .caption = {kRedCaption, IDS_R_GAIN}, .kind = PageControl::Slider, .control = kRed,          \
     .range = {-5, 5}, .select = kRedSelect, .at = CAMERA_SETTING(RGain)},                                           \
    {.setting = "BGain", .caption = {kBlueCaption, IDS_B_GAIN}, .kind = PageControl::Slider, .control = kBlue,        \
     .range = {-5, 5}, .select = kBlueSelect, .at = CAMERA_SETTING(BGain)},

CCameraMidColorDlg::CCameraMidColorDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCameraColorDlg(parent, name, resourceId, ColourGate::Lunex)
{
    static const PageRow kRows[] = {VIMCO_REDUCED_COLOUR_ROWS};
    SetRows(kRows);
    UseFirstSeriesModes();
}

CCameraDNVantorColorDlg::CCameraDNVantorColorDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCameraColorDlg(parent, name, resourceId, ColourGate::Platform)
{
    static const PageRow kRows[] = {VIMCO_REDUCED_COLOUR_ROWS};
    SetRows(kRows);
}
#undef VIMCO_REDUCED_COLOUR_ROWS

const void* CCameraColorDlg::paintOf(const PageRow& row) const
{
    if (&row == RowOfSetting("RGain"))
        return &kRedPaint;
    if (&row == RowOfSetting("BGain"))
        return &kBluePaint;
    return nullptr;
}

std::int32_t* CCameraColorDlg::FieldOf(const PageRow& row)
{
    const auto* paint = static_cast<const Paint*>(paintOf(row));
    if (!paint || !Settings())
        return CFixedCameraPage::FieldOf(row);
    switch (Balance()) {
    case kHold: return &(Mode().*paint->hold);
    case kManual: return &(Mode().*paint->gain);
    default: return &(Mode().*paint->atw);
    }
}

bool CCameraColorDlg::UploadRow(const PageRow& row, int value)
{
    const auto* paint = static_cast<const Paint*>(paintOf(row));
    if (!paint)
        return CFixedCameraPage::UploadRow(row, value);
    CCameraSteps steps = Camera();
    switch (Balance()) {
    case kHold: return (steps.*paint->holdUp)(ModeIndex(), value);
    case kManual: return (steps.*paint->gainUp)(ModeIndex(), value);
    default: return (steps.*paint->atwUp)(ModeIndex(), value);
    }
}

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

void CCameraColorDlg::ArrangeGroups()
{
    if (!Settings())
        return;
    const int w = Balance();
    const bool manual = w == kManual;
    const PageRow* paints[2] = {RowOfSetting("RGain"), RowOfSetting("BGain")};
    for (UINT id : {paints[0]->control, paints[1]->control}) {
        if (CSliderEditWrapper* s = Slider(id))
            s->SetRange(manual ? -50 : -5, manual ? 50 : 5);
    }
    for (const PageRow& row : Rows())
        if (&row == paints[0] || &row == paints[1])
            ShowValue(row);
    if (!m_bReduced) {
        if (CSliderEditWrapper* s = Slider(IDC_FIXED_GREEN)) {
            s->SetRange(manual ? -50 : -5, manual ? 50 : 5);
            if (s->Ctrl())
                s->Ctrl()->SetPos(manual ? Mode().GGain : 0);
        }
    }

    const bool allowed = colourAllowed();
    for (const PageRow& row : Rows()) {
        bool enable = allowed && State(row) != 0;
        if (!m_bReduced && row.control == IDC_FIXED_COLOR_SPEED)
            enable = enable && w == kATW;
        if (!m_bReduced && row.control == IDC_FIXED_GREEN)
            enable = enable && manual;
        EnableRow(row, enable);
    }
}

void CCameraColorDlg::AfterChange(const PageRow& row, int)
{
    if (&row != RowOfSetting("WhiteBalance"))
        return;
    if (Online())
        StartReload();  // the values of the new mode, the gains among them, come from the camera
    else
        UpdateControlLayout();
}

LRESULT CCameraColorDlg::OnSettingChanged(UINT controlId, LPARAM value)
{
    const LRESULT result = CFixedCameraPage::OnSettingChanged(controlId, value);
    // The red and blue boxes stand for the paints and the gain of their colour together.
    BYTE* select = SelectFlags();
    const UINT redSelect = RowOfSetting("RGain")->select, blueSelect = RowOfSetting("BGain")->select;
    if (select && (controlId == redSelect || controlId == blueSelect)) {
        const bool red = controlId == redSelect;
        const BYTE state = select[CameraSelect::ModeFlag(ModeIndex(), red ? CameraSelect::RGain : CameraSelect::BGain)];
        select[CameraSelect::ModeFlag(ModeIndex(), red ? CameraSelect::AutoRedPaint : CameraSelect::AutoBluePaint)] = state;
        select[CameraSelect::ModeFlag(ModeIndex(), red ? CameraSelect::HoldRedPaint : CameraSelect::HoldBluePaint)] = state;
    }
    return result;
}

void CCameraColorDlg::ReadFromDevice()
{
    if (!Settings())
        return;
    CCameraSteps steps = Camera();
    CAMERA_MODE_STRUCT& m = Mode();
    const int mode = ModeIndex();
    if (m_bReduced) {
        steps.DownloadCameraWhiteBalance(mode, m.WhiteBalance);
        steps.DownloadCameraAutoRedPaint(mode, m.AutoRedPaint);
        steps.DownloadCameraHoldRedPaint(mode, m.HoldRedPaint);
        steps.DownloadCameraAutoBluePaint(mode, m.AutoBluePaint);
        steps.DownloadCameraHoldBluePaint(mode, m.HoldBluePaint);
        return;
    }
    steps.DownloadCameraWhiteBalance(mode, m.WhiteBalance);
    steps.DownloadCameraColorSpeed(mode, m.ColorSpeed);
    steps.DownloadCameraAutoRedPaint(mode, m.AutoRedPaint);
    steps.DownloadCameraHoldRedPaint(mode, m.HoldRedPaint);
    steps.DownloadCameraRGain(mode, m.RGain);
    steps.DownloadCameraGGain(mode, m.GGain);
    steps.DownloadCameraAutoBluePaint(mode, m.AutoBluePaint);
    steps.DownloadCameraHoldBluePaint(mode, m.HoldBluePaint);
    steps.DownloadCameraBGain(mode, m.BGain);
    steps.DownloadCameraSaturation(mode, m.Saturation);
}

REGISTER_PAGE_CLASS(CCameraColorDlg);
REGISTER_PAGE_CLASS(CCameraMidColorDlg);
REGISTER_PAGE_CLASS(CCameraDNVantorColorDlg);
