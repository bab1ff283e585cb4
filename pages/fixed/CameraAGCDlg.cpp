#include "pages/fixed/CameraAGCDlg.h"

#include "pages/PageFactory.h"

#include "binding/fixed/CameraSteps.h"
#include "platform/res/Resources.h"
#include "session/DeviceSession.h"

namespace {

PageRow modeRow(const char* setting, UINT caption, UINT captionText, PageControl kind, UINT control, UINT selectBox,
                int selectIndex, std::int32_t CAMERA_MODE_STRUCT::*field,
                bool (CCameraSteps::*up)(int, int), bool (CCameraSteps::*down)(int, int&))
{
    PageRow row;
    row.setting = setting;
    row.captionCtrl = caption;
    row.captionText = captionText;
    row.kind = kind;
    row.control = control;
    row.selectBox = selectBox;
    row.selectIndex = selectIndex;
    row.modeField = field;
    row.upload = [up](CFixedCameraPage& p, int v) {
        CCameraSteps steps = p.Camera();
        return (steps.*up)(p.ModeIndex(), v);
    };
    row.download = [down](CFixedCameraPage& p, int& v) {
        CCameraSteps steps = p.Camera();
        return (steps.*down)(p.ModeIndex(), v);
    };
    return row;
}

std::vector<PageChoice> speedChoices(int videoType)
{
    // The texts live as long as the program: one set per standard.
    static std::vector<std::string> texts[2];
    const int row = videoType == 0 ? 0 : 1;
    const std::vector<int> speeds = CCameraAGCDlg::ShutterSpeeds(videoType);
    if (texts[row].empty())
        for (int s : speeds)
            texts[row].push_back("1/" + std::to_string(s));
    std::vector<PageChoice> choices;
    for (size_t i = 0; i < speeds.size(); ++i)
        choices.push_back({speeds[i], 0, texts[row][i].c_str()});
    return choices;
}

} // namespace

std::vector<int> CCameraAGCDlg::ShutterSpeeds(int videoType)
{
    return {videoType == 0 ? 60 : 50, 100, 120, 250, 500, 1000, 2000, 5000, 10000};
}

CCameraAGCDlg::CCameraAGCDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    PageRow shutter = modeRow("Shutter", kShutterCaption, 421, PageControl::List, kShutter, kShutterSelect,
                              CameraSelect::Shutter, &CAMERA_MODE_STRUCT::Shutter, &CCameraSteps::UploadCameraShutter,
                              &CCameraSteps::DownloadCameraShutter);
    shutter.choices = {{0, 423}, {1, 422}, {2, 424}};  // Fixed, AES, FL
    shutter.reportFallback = 0;
    shutter.report = ReportAs::Choice;
    AddRow(shutter);

    // A stored speed that the list does not hold shows, and reports, as the first speed.
    PageRow defaultShutter = modeRow("DefaultShutter", kDefaultCaption, 425, PageControl::List, kDefault, kDefaultSelect,
                                     CameraSelect::DefaultShutter, &CAMERA_MODE_STRUCT::DefaultShutter,
                                     &CCameraSteps::UploadCameraDefaultShutter, &CCameraSteps::DownloadCameraDefaultShutter);
    defaultShutter.fallback = 0;
    defaultShutter.report = ReportAs::Choice;
    AddRow(defaultShutter);

    PageRow fixedShutter = modeRow("FixedShutter", kFixedCaption, 426, PageControl::List, kFixed, kFixedSelect,
                                   CameraSelect::FixedShutter, &CAMERA_MODE_STRUCT::FixedShutter,
                                   &CCameraSteps::UploadCameraFixedShutter, &CCameraSteps::DownloadCameraFixedShutter);
    fixedShutter.fallback = 0;
    fixedShutter.report = ReportAs::Choice;
    AddRow(fixedShutter);

    PageRow boost = modeRow("SensitivityUp", kBoostCaption, 427, PageControl::List, kBoost, kBoostSelect,
                            CameraSelect::SensitivityUp, &CAMERA_MODE_STRUCT::SensitivityUp,
                            &CCameraSteps::UploadCameraSensitivityUp, &CCameraSteps::DownloadCameraSensitivityUp);
    boost.choices.push_back({1, 428});
    {
        static const char* const kBoostTexts[] = {"2x", "3x", "4x", "5x", "6x", "7x", "8x", "9x", "10x"};
        for (int v = 2; v <= 10; ++v)
            boost.choices.push_back({v, 0, kBoostTexts[v - 2]});
    }
    // The list never writes 0 (no boost as the built-in defaults store it): it reads "Off" too.
    boost.report = ReportAs::Custom;
    boost.reportText = [](CFixedCameraPage&, int v) {
        CString text;
        if (v <= 1)
            text = LoadStringById(428);
        else
            text.Format("%dx", v);
        return text;
    };
    AddRow(boost);

    PageRow gain = modeRow("Gain", kGainCaption, 429, PageControl::Pair, kGainAGC, kGainSelect, CameraSelect::Gain,
                           &CAMERA_MODE_STRUCT::Gain, &CCameraSteps::UploadCameraGain, &CCameraSteps::DownloadCameraGain);
    gain.control2 = kGainFixed;
    gain.choices = {{1, 430}, {0, 431}};  // AGC, Fixed
    gain.fallback = 0;                    // only 0 is a fixed gain, on the page and in the report
    gain.report = ReportAs::Choice;
    AddRow(gain);

    PageRow maxGain = modeRow("MaxGain", kMaxGainCaption, 432, PageControl::Slider, kMaxGain, kMaxGainSelect,
                              CameraSelect::MaxGain, &CAMERA_MODE_STRUCT::MaxGain, &CCameraSteps::UploadCameraMaxGain,
                              &CCameraSteps::DownloadCameraMaxGain);
    maxGain.minimum = 0;
    maxGain.maximum = 28;
    AddRow(maxGain);

    PageRow fixedGain = modeRow("FixedGain", kFixedGainCaption, 433, PageControl::Slider, kFixedGain, kFixedGainSelect,
                                CameraSelect::FixedGain, &CAMERA_MODE_STRUCT::FixedGain,
                                &CCameraSteps::UploadCameraFixedGain, &CCameraSteps::DownloadCameraFixedGain);
    fixedGain.minimum = 0;
    fixedGain.maximum = 28;
    AddRow(fixedGain);

    PageRow lunex = modeRow("Lunex", kLunexCaption, 434, PageControl::List, kLunex, kLunexSelect, CameraSelect::Lunex,
                            &CAMERA_MODE_STRUCT::Lunex, &CCameraSteps::UploadCameraLunex, &CCameraSteps::DownloadCameraLunex);
    lunex.choices = {{0, 435}, {1, 436}, {2, 437}};  // Off, Forced, Auto
    lunex.reportFallback = 0;
    lunex.report = ReportAs::Choice;
    AddRow(lunex);

    fillShutterSpeeds();  // the report may be asked for before the page is ever shown
}

int CCameraAGCDlg::videoType() const
{
    if (!Session())
        return 1;
    return Online() ? Session()->GetOnlineVideoType() : Session()->GetOfflineVideoType();
}

void CCameraAGCDlg::fillShutterSpeeds()
{
    const std::vector<PageChoice> choices = speedChoices(videoType());
    for (PageRow& row : Rows())
        if (row.control == kDefault || row.control == kFixed)
            row.choices = choices;
}

BOOL CCameraAGCDlg::OnInitDialog()
{
    // The lists follow the video standard of the view as it is when the page is shown.
    fillShutterSpeeds();
    m_bLunexAvailable = true;
    return CFixedCameraPage::OnInitDialog();
}

void CCameraAGCDlg::OnLookup(PageRow& row)
{
    if (row.control == kLunex && row.found)
        m_bLunexAvailable = row.state != 0;
}

bool CCameraAGCDlg::lunexHiddenByFamily() const
{
    if (!Session())
        return false;
    if (DeviceType() == 5)
        return Session()->IsKpx2D10Family(Online());
    return Session()->IsPlatformCamera(Online());
}

bool CCameraAGCDlg::RowApplies(const PageRow& row) const
{
    if (row.control == kLunex)
        return !lunexHiddenByFamily();
    return true;
}

void CCameraAGCDlg::arrangeShutterGroups(int mode)
{
    const CRect caption = ControlRect(kDefaultCaption);
    const CRect list = ControlRect(kDefault);
    const CRect box = ControlRect(kDefaultSelect);
    if (mode != 0) {
        ShowControl(kDefaultCaption, true);
        ShowControl(kDefault, true);
        ShowControl(kDefaultSelect, !Online());
        ShowControl(kFixedCaption, false);
        ShowControl(kFixed, false);
        ShowControl(kFixedSelect, false);
    } else {
        ShowControl(kDefaultCaption, false);
        ShowControl(kDefault, false);
        ShowControl(kDefaultSelect, false);
        MoveControl(kFixedCaption, caption);
        MoveControl(kFixed, list);
        MoveControl(kFixedSelect, box);
        ShowControl(kFixedCaption, true);
        ShowControl(kFixed, true);
        ShowControl(kFixedSelect, !Online());
    }
    EnableControl(kBoost, mode == 1);
    EnableControl(kBoostSelect, mode == 1);
    EnableControl(kDefault, mode != 2);
    EnableControl(kDefaultSelect, mode != 2);
}

void CCameraAGCDlg::arrangeGainGroups(int gain)
{
    const CRect caption = ControlRect(kMaxGainCaption);
    const CRect slider = ControlRect(kMaxGain);
    const CRect box = ControlRect(kMaxGainSelect);
    if (gain != 0) {
        ShowControl(kMaxGainCaption, true);
        ShowControl(kMaxGain, true);
        ShowControl(kMaxGainSelect, !Online());
        ShowControl(kFixedGainCaption, false);
        ShowControl(kFixedGain, false);
        ShowControl(kFixedGainSelect, false);
    } else {
        ShowControl(kMaxGainCaption, false);
        ShowControl(kMaxGain, false);
        ShowControl(kMaxGainSelect, false);
        MoveControl(kFixedGainCaption, caption);
        MoveControl(kFixedGain, slider);
        MoveControl(kFixedGainSelect, box);
        ShowControl(kFixedGainCaption, true);
        ShowControl(kFixedGain, true);
        ShowControl(kFixedGainSelect, !Online());
    }
    EnableControl(kLunex, gain == 1);
}

void CCameraAGCDlg::ArrangeGroups()
{
    if (!Settings())
        return;
    arrangeShutterGroups(Mode().Shutter);
    arrangeGainGroups(Mode().Gain);
    const bool lunexShown = m_bLunexAvailable && !lunexHiddenByFamily();
    ShowControl(kLunexCaption, lunexShown);
    ShowControl(kLunex, lunexShown);
    ShowControl(kLunexSelect, lunexShown && !Online());
}

void CCameraAGCDlg::AfterChange(PageRow& row, int value)
{
    if (row.control == kShutter)
        arrangeShutterGroups(value);
    else if (row.control == kGainAGC)
        arrangeGainGroups(value);
}

bool CCameraAGCDlg::ReportLineApplies(const PageRow& row)
{
    const CAMERA_MODE_STRUCT& m = Mode();
    switch (row.control) {
    case kFixed: return m.Shutter == 0;
    case kDefault:
    case kBoost: return m.Shutter == 1;
    case kFixedGain: return m.Gain == 0;
    case kMaxGain: return m.Gain != 0;
    default: return true;
    }
}

void CCameraAGCDlg::WriteReportTail(ReportContext& context)
{
    CFixedCameraPage::WriteReportTail(context);
    Print(context, "$k");
}
REGISTER_PAGE_CLASS(CCameraAGCDlg, 239);
