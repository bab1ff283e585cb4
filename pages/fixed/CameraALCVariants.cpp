#include "pages/fixed/CameraALCVariants.h"

#include "pages/PageFactory.h"

#include "binding/fixed/CameraSteps.h"

namespace {

PageRow cameraRow(const char* setting, UINT caption, UINT captionText, PageControl kind, UINT control, UINT selectBox,
                  int selectIndex, std::int32_t CAMERA_MODE_STRUCT::*field, bool (CCameraSteps::*up)(int, int),
                  bool (CCameraSteps::*down)(int, int&))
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

PageRow levelRow(UINT caption, UINT control, UINT selectBox)
{
    PageRow row = cameraRow("ALCLevel", caption, 401, PageControl::Slider, control, selectBox, CameraSelect::ALCLevel,
                            &CAMERA_MODE_STRUCT::ALCLevel, &CCameraSteps::UploadCameraALCLevel,
                            &CCameraSteps::DownloadCameraALCLevel);
    row.minimum = -15;
    row.maximum = 15;
    return row;
}

PageRow shutterRow(UINT caption, UINT captionText, UINT control, UINT selectBox, int reportFallback)
{
    PageRow row = cameraRow("Shutter", caption, captionText, PageControl::List, control, selectBox, CameraSelect::Shutter,
                            &CAMERA_MODE_STRUCT::Shutter, &CCameraSteps::UploadCameraShutter,
                            &CCameraSteps::DownloadCameraShutter);
    row.choices = {{0, 423}, {1, 422}, {2, 424}};  // Fixed, AES, FL
    row.reportFallback = reportFallback;
    row.reportCaption = 421;
    row.report = ReportAs::Choice;
    return row;
}

// Gain mode as On (any value but 0) and Off (0): the report words it as the page shows it.
PageRow gainRow(UINT caption, UINT on, UINT off, UINT selectBox)
{
    PageRow row = cameraRow("Gain", caption, 429, PageControl::Pair, on, selectBox, CameraSelect::Gain,
                            &CAMERA_MODE_STRUCT::Gain, &CCameraSteps::UploadCameraGain, &CCameraSteps::DownloadCameraGain);
    row.control2 = off;
    row.choices = {{1, kOnTextId}, {0, kOffTextId}};
    row.fallback = 0;
    row.report = ReportAs::Choice;
    return row;
}

} // namespace

// ---- Day/night model ------------------------------------------------------------------------------------

CCameraDNVantorALCDlg::CCameraDNVantorALCDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    AddRow(levelRow(kLevelCaption, kLevel, kLevelSelect));
    AddRow(shutterRow(kShutterCaption, 2143, kShutter, kShutterSelect, 0));
    AddRow(gainRow(kGainCaption, kGainOn, kGainOff, kGainSelect));
}

void CCameraDNVantorALCDlg::WriteReportHead(ReportContext& context)
{
    // The heading names the string by its id ("%r"): the text itself is the string table's.
    Print(context, "$K(2)");
    Print(context, "%s", context.groupTabStops.c_str());
    if (context.withGroupHeadings)
        Print(context, "%s%r%s", context.groupHeadingStart.c_str(), 131, context.groupHeadingEnd.c_str());
    Print(context, "%s", context.settingTabStops.c_str());
    Print(context, "$n$n%s%r%s", context.pageHeadingStart.c_str(), int(ReportTitle()), context.pageHeadingEnd.c_str());
    Print(context, "%s", context.settingTabStops.c_str());
    Print(context, "%s", context.detailTabStops.c_str());
}

// ---- First series -------------------------------------------------------------------------------------------

CCameraMidALCDlg::CCameraMidALCDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    SetModeIndex(Online() ? 0 : 1);
    AddRow(levelRow(kLevelCaption, kLevel, kLevelSelect));
    AddRow(shutterRow(kShutterCaption, 421, kShutter, kShutterSelect, 1));  // unknown: "AES"
    AddRow(gainRow(kGainCaption, kGainOn, kGainOff, kGainSelect));
    PageRow lunex = cameraRow("Lunex", kLunexCaption, 434, PageControl::List, kLunex, kLunexSelect, CameraSelect::Lunex,
                              &CAMERA_MODE_STRUCT::Lunex, &CCameraSteps::UploadCameraLunex,
                              &CCameraSteps::DownloadCameraLunex);
    lunex.choices = {{0, 435}, {1, 436}, {2, 437}};  // Off, Forced, Auto
    lunex.reportFallback = 2;                       // unknown: "Auto"
    lunex.report = ReportAs::Choice;
    AddRow(lunex);
}

void CCameraMidALCDlg::WriteReportHead(ReportContext& context)
{
    Print(context, "$K(2)");
    Print(context, "%s", context.groupTabStops.c_str());
    if (context.withGroupHeadings)
        Print(context, "%s%r%s", context.groupHeadingStart.c_str(), 132, context.groupHeadingEnd.c_str());
    Print(context, "%s", context.settingTabStops.c_str());
    Print(context, "$n$n%s%r%s", context.pageHeadingStart.c_str(), int(ReportTitle()), context.pageHeadingEnd.c_str());
    Print(context, "%s", context.settingTabStops.c_str());
    Print(context, "%s", context.detailTabStops.c_str());
}

REGISTER_PAGE_CLASS(CCameraDNVantorALCDlg, 440);
REGISTER_PAGE_CLASS(CCameraMidALCDlg, 289);
