#include "pages/fixed/CameraColorDlg.h"

#include "pages/PageFactory.h"
#include "pages/fixed/CameraRows.h"

#include "session/DeviceSession.h"
#include "ui-klt/controls/KLTSliderEdit.h"

namespace {

CCameraColorDlg& colour(CFixedCameraPage& p) { return static_cast<CCameraColorDlg&>(p); }

// A red or blue slider: the ATW paint, the hold paint or the gain, by the white balance.
struct PaintFields
{
    std::int32_t CAMERA_MODE_STRUCT::*atw;
    std::int32_t CAMERA_MODE_STRUCT::*hold;
    std::int32_t CAMERA_MODE_STRUCT::*gain;
    bool (CCameraSteps::*atwUp)(int, int);
    bool (CCameraSteps::*holdUp)(int, int);
    bool (CCameraSteps::*gainUp)(int, int);
};

PageRow paintRow(const char* setting, UINT caption, UINT captionText, UINT control, UINT selectBox, int selectIndex,
                 PaintFields f)
{
    PageRow row;
    row.setting = setting;
    row.captionCtrl = caption;
    row.captionText = captionText;
    row.kind = PageControl::Slider;
    row.control = control;
    row.minimum = -5;
    row.maximum = 5;
    row.selectBox = selectBox;
    row.selectIndex = selectIndex;
    row.fieldOf = [f](CFixedCameraPage& p) -> std::int32_t* {
        if (!p.Settings())
            return nullptr;
        switch (colour(p).Balance()) {
        case CCameraColorDlg::kHold: return &(p.Mode().*f.hold);
        case CCameraColorDlg::kManual: return &(p.Mode().*f.gain);
        default: return &(p.Mode().*f.atw);
        }
    };
    row.upload = [f](CFixedCameraPage& p, int v) {
        CCameraSteps steps = p.Camera();
        switch (colour(p).Balance()) {
        case CCameraColorDlg::kHold: return (steps.*f.holdUp)(p.ModeIndex(), v);
        case CCameraColorDlg::kManual: return (steps.*f.gainUp)(p.ModeIndex(), v);
        default: return (steps.*f.atwUp)(p.ModeIndex(), v);
        }
    };
    return row;
}

} // namespace

CCameraColorDlg::CCameraColorDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    PageRow balance = CameraModeRow("WhiteBalance", kBalanceCaption, 481, PageControl::List, kBalance, kBalanceSelect,
                                    CameraSelect::WhiteBalance, &CAMERA_MODE_STRUCT::WhiteBalance,
                                    &CCameraSteps::UploadCameraWhiteBalance, &CCameraSteps::DownloadCameraWhiteBalance);
    balance.choices = {{kATW, 482}, {kHold, 483}, {kManual, 484}};
    balance.fallback = 0;  // a mode the list does not know shows, and reports, as ATW
    balance.report = ReportAs::Choice;
    AddRow(balance);

    PageRow speed = CameraModeRow("ColorSpeed", kSpeedCaption, 485, PageControl::List, kSpeed, kSpeedSelect,
                                  CameraSelect::ColorSpeed, &CAMERA_MODE_STRUCT::ColorSpeed,
                                  &CCameraSteps::UploadCameraColorSpeed, &CCameraSteps::DownloadCameraColorSpeed);
    speed.choices = {{0, 488}, {1, 487}, {2, 486}};  // Fast, Medium, Slow
    speed.reportFallback = 1;
    speed.report = ReportAs::Choice;
    AddRow(speed);

    AddRow(paintRow("RGain", kRedCaption, 489, kRed, kRedSelect, CameraSelect::RGain,
                    {&CAMERA_MODE_STRUCT::AutoRedPaint, &CAMERA_MODE_STRUCT::HoldRedPaint, &CAMERA_MODE_STRUCT::RGain,
                     &CCameraSteps::UploadCameraAutoRedPaint, &CCameraSteps::UploadCameraHoldRedPaint,
                     &CCameraSteps::UploadCameraRGain}));

    PageRow green = CameraModeRow("GGain", kGreenCaption, 490, PageControl::Slider, kGreen, kGreenSelect,
                                  CameraSelect::GGain, &CAMERA_MODE_STRUCT::GGain, &CCameraSteps::UploadCameraGGain,
                                  &CCameraSteps::DownloadCameraGGain);
    green.minimum = -50;
    green.maximum = 50;
    AddRow(green);

    AddRow(paintRow("BGain", kBlueCaption, 491, kBlue, kBlueSelect, CameraSelect::BGain,
                    {&CAMERA_MODE_STRUCT::AutoBluePaint, &CAMERA_MODE_STRUCT::HoldBluePaint, &CAMERA_MODE_STRUCT::BGain,
                     &CCameraSteps::UploadCameraAutoBluePaint, &CCameraSteps::UploadCameraHoldBluePaint,
                     &CCameraSteps::UploadCameraBGain}));

    PageRow saturation = CameraModeRow("Saturation", kSaturationCaption, 492, PageControl::Slider, kSaturation,
                                       kSaturationSelect, CameraSelect::Saturation, &CAMERA_MODE_STRUCT::Saturation,
                                       &CCameraSteps::UploadCameraSaturation, &CCameraSteps::DownloadCameraSaturation);
    saturation.minimum = -15;
    saturation.maximum = 5;
    AddRow(saturation);
}

CCameraColorDlg::CCameraColorDlg(CWnd* parent, const std::string& name, int resourceId, const ReducedIds& ids,
                                 ColourGate gate)
    : CFixedCameraPage(parent, name, resourceId), m_bReduced(true), m_gate(gate), m_nRed(ids.red), m_nBlue(ids.blue),
      m_nRedSelect(ids.redSelect), m_nBlueSelect(ids.blueSelect), m_nBalance(ids.balance)
{
    PageRow balance = CameraModeRow("WhiteBalance", ids.balanceCaption, 481, PageControl::List, ids.balance,
                                    ids.balanceSelect, CameraSelect::WhiteBalance, &CAMERA_MODE_STRUCT::WhiteBalance,
                                    &CCameraSteps::UploadCameraWhiteBalance, &CCameraSteps::DownloadCameraWhiteBalance);
    balance.choices = {{kATW, 482}, {kHold, 483}};
    balance.fallback = 0;  // any other mode shows, and reports, as ATW
    balance.report = ReportAs::Choice;
    AddRow(balance);
    AddRow(paintRow("RGain", ids.redCaption, 489, ids.red, ids.redSelect, CameraSelect::RGain,
                    {&CAMERA_MODE_STRUCT::AutoRedPaint, &CAMERA_MODE_STRUCT::HoldRedPaint, &CAMERA_MODE_STRUCT::RGain,
                     &CCameraSteps::UploadCameraAutoRedPaint, &CCameraSteps::UploadCameraHoldRedPaint,
                     &CCameraSteps::UploadCameraRGain}));
    AddRow(paintRow("BGain", ids.blueCaption, 491, ids.blue, ids.blueSelect, CameraSelect::BGain,
                    {&CAMERA_MODE_STRUCT::AutoBluePaint, &CAMERA_MODE_STRUCT::HoldBluePaint, &CAMERA_MODE_STRUCT::BGain,
                     &CCameraSteps::UploadCameraAutoBluePaint, &CCameraSteps::UploadCameraHoldBluePaint,
                     &CCameraSteps::UploadCameraBGain}));
}

CCameraMidColorDlg::CCameraMidColorDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCameraColorDlg(parent, name, resourceId,
                      {kBalanceCaption, kBalance, kBalanceSelect, kRedCaption, kRed, kRedSelect, kBlueCaption, kBlue,
                       kBlueSelect},
                      ColourGate::Lunex)
{
    SetModeIndex(Online() ? 0 : 1);
}

CCameraDNVantorColorDlg::CCameraDNVantorColorDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCameraColorDlg(parent, name, resourceId,
                      {kBalanceCaption, kBalance, kBalanceSelect, kRedCaption, kRed, kRedSelect, kBlueCaption, kBlue,
                       kBlueSelect},
                      ColourGate::Platform)
{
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
    if (!Online() || !Session())
        return true;
    // A monochrome picture has no colour to set.
    bool family = false;
    switch (m_gate) {
    case ColourGate::Full:
        family = DeviceType() == 5 ? Session()->IsKpx2D10Family(true) : Session()->IsPlatformCamera(true);
        break;
    case ColourGate::Platform: family = Session()->IsPlatformCamera(true); break;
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
    for (UINT id : {m_nRed, m_nBlue}) {
        if (CSliderEditWrapper* s = Slider(id))
            s->SetRange(manual ? -50 : -5, manual ? 50 : 5);
    }
    for (PageRow& row : Rows())
        if (row.control == m_nRed || row.control == m_nBlue)
            ShowValue(row);
    if (!m_bReduced) {
        if (CSliderEditWrapper* s = Slider(kGreen)) {
            s->SetRange(manual ? -50 : -5, manual ? 50 : 5);
            if (s->Ctrl())
                s->Ctrl()->SetPos(manual ? Mode().GGain : 0);
        }
    }

    const bool allowed = colourAllowed();
    for (const PageRow& row : Rows()) {
        bool enable = allowed && row.state != 0;
        if (!m_bReduced && row.control == kSpeed)
            enable = enable && w == kATW;
        if (!m_bReduced && row.control == kGreen)
            enable = enable && manual;
        EnableRow(row, enable);
    }
}

void CCameraColorDlg::AfterChange(PageRow& row, int)
{
    if (row.control != m_nBalance)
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
    if (select && (controlId == m_nRedSelect || controlId == m_nBlueSelect)) {
        const bool red = controlId == m_nRedSelect;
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

bool CCameraColorDlg::ReportLineApplies(const PageRow& row)
{
    if (m_bReduced)
        return true;
    if (row.control == kSpeed)
        return Balance() == kATW;
    if (row.control == kGreen)
        return Balance() == kManual;
    return true;
}

void CCameraColorDlg::WriteReport(ReportContext context)
{
    // Older models have no colour section.
    if (Session() && !Session()->IsNewGenerationModel(Online())) {
        Print(context, "$K(2)");
        return;
    }
    CFixedCameraPage::WriteReport(context);
}

REGISTER_PAGE_CLASS(CCameraColorDlg, 257);
REGISTER_PAGE_CLASS(CCameraMidColorDlg, 292);
REGISTER_PAGE_CLASS(CCameraDNVantorColorDlg, 891);
