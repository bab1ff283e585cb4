#include "pages/fixed/CameraALCDlg.h"

#include "pages/PageFactory.h"

#include "binding/calyx/CalyxSteps.h"
#include "binding/fixed/CameraSteps.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"

namespace {

// The Calyx-platform mode record of the page's mode (device type 8).
PlexaModeRecord& plexaMode(CFixedCameraPage& page)
{
    return page.SettingsArea()->CalyxFamily.Plexa.Mode[page.ModeIndex() % kPlexaModeRecords];
}
BYTE* plexaSelect(CFixedCameraPage& page, int offset)
{
    return page.SelectFlags() ? &page.SelectFlags()[PlexaSelect::ModeFlag(page.ModeIndex() % kPlexaModeRecords, offset)]
                              : nullptr;
}
bool isType8(CFixedCameraPage& page) { return page.DeviceType() == 8; }

// A row of the ALC page: the camera field and step, or the Calyx field and step on device type 8.
template <class CameraUp, class CameraDown, class CalyxUp, class CalyxDown>
void bindSteps(PageRow& row, std::int32_t CAMERA_MODE_STRUCT::*cameraField, std::int32_t PlexaModeRecord::*calyxField,
               int calyxSelect, CameraUp cameraUp, CameraDown cameraDown, CalyxUp calyxUp, CalyxDown calyxDown)
{
    row.fieldOf = [cameraField, calyxField](CFixedCameraPage& p) -> std::int32_t* {
        if (isType8(p))
            return p.SettingsArea() ? &(plexaMode(p).*calyxField) : nullptr;
        return p.Settings() ? &(p.Mode().*cameraField) : nullptr;
    };
    const int cameraSelect = row.selectIndex;
    row.selectOf = [cameraSelect, calyxSelect](CFixedCameraPage& p) -> BYTE* {
        if (isType8(p))
            return plexaSelect(p, calyxSelect);
        return p.SelectFlags() ? &p.SelectFlags()[CameraSelect::ModeFlag(p.ModeIndex(), cameraSelect)] : nullptr;
    };
    row.upload = [cameraUp, calyxUp](CFixedCameraPage& p, int v) {
        if (p.Session()->IsQuarnCalyx(p.Online())) {
            CCalyxSteps steps(p.Image());
            return (steps.*calyxUp)(v, p.ModeIndex());
        }
        CCameraSteps steps(p.Image());
        return (steps.*cameraUp)(p.ModeIndex(), v);
    };
    row.download = [cameraDown, calyxDown](CFixedCameraPage& p, int& v) {
        if (p.Session()->IsQuarnCalyx(p.Online())) {
            CCalyxSteps steps(p.Image());
            return (steps.*calyxDown)(&v, p.ModeIndex());
        }
        CCameraSteps steps(p.Image());
        return (steps.*cameraDown)(p.ModeIndex(), v);
    };
}

} // namespace

CCameraALCDlg::CCameraALCDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    PageRow level;
    level.setting = "ALCLevel";
    level.captionCtrl = kLevelCaption;
    level.captionText = 401;
    level.kind = PageControl::Slider;
    level.control = kLevel;
    level.minimum = -15;
    level.maximum = 15;
    level.selectBox = kLevelSelect;
    level.selectIndex = CameraSelect::ALCLevel;
    bindSteps(level, &CAMERA_MODE_STRUCT::ALCLevel, &PlexaModeRecord::ALCLevel, PlexaSelect::ALCLevel,
              &CCameraSteps::UploadCameraALCLevel, &CCameraSteps::DownloadCameraALCLevel,
              &CCalyxSteps::UploadCalyxALCLevel, &CCalyxSteps::DownloadCalyxALCLevel);
    AddRow(level);

    PageRow peak;
    peak.setting = "PeakAverage";
    peak.captionCtrl = kPeakCaption;
    peak.captionText = 402;
    peak.kind = PageControl::Slider;
    peak.control = kPeak;
    peak.minimum = -15;
    peak.maximum = 15;
    peak.selectBox = kPeakSelect;
    peak.selectIndex = CameraSelect::PeakAverage;
    bindSteps(peak, &CAMERA_MODE_STRUCT::PeakAverage, &PlexaModeRecord::PeakAverage, PlexaSelect::PeakAverage,
              &CCameraSteps::UploadCameraPeakAverage, &CCameraSteps::DownloadCameraPeakAverage,
              &CCalyxSteps::UploadCalyxPeakAverage, &CCalyxSteps::DownloadCalyxPeakAverage);
    AddRow(peak);

    PageRow speed;
    speed.setting = "ALCSpeed";
    speed.captionCtrl = kSpeedCaption;
    speed.captionText = 403;
    speed.kind = PageControl::List;
    speed.control = kSpeed;
    speed.choices = {{0, 406}, {1, 405}, {2, 404}};  // Fast, Medium, Slow
    speed.fallback = -1;       // an unknown speed leaves the list as it is ...
    speed.reportFallback = 1;  // ... and reports "Medium"
    speed.selectBox = kSpeedSelect;
    speed.selectIndex = CameraSelect::ALCSpeed;
    speed.report = ReportAs::Choice;
    bindSteps(speed, &CAMERA_MODE_STRUCT::ALCSpeed, &PlexaModeRecord::ALCSpeed, PlexaSelect::ALCSpeed,
              &CCameraSteps::UploadCameraALCSpeed, &CCameraSteps::DownloadCameraALCSpeed,
              &CCalyxSteps::UploadCalyxALCSpeed, &CCalyxSteps::DownloadCalyxALCSpeed);
    AddRow(speed);

    PageRow output;
    output.setting = "AnalougueSystem";
    output.captionCtrl = kOutputCaption;
    output.captionText = 2481;
    output.kind = PageControl::Pair;
    output.control = kOutputOn;
    output.control2 = kOutputOff;
    output.choices = {{1, kOnTextId}, {0, kOffTextId}};
    output.fallback = 1;  // "On" only for 1: page and report alike
    output.selectBox = kOutputSelect;
    output.selectIndex = CameraSelect::AnalougueSystem;
    output.report = ReportAs::Choice;
    bindSteps(output, &CAMERA_MODE_STRUCT::AnalougueSystem, &PlexaModeRecord::AnalougueSystem,
              PlexaSelect::AnalougueSystem, &CCameraSteps::UploadCameraAnalougueSystem,
              &CCameraSteps::DownloadCameraAnalougueSystem, &CCalyxSteps::UploadCalyxAnalougueSystem,
              &CCalyxSteps::DownloadCalyxAnalougueSystem);
    AddRow(output);
}

bool CCameraALCDlg::RowApplies(const PageRow& row) const
{
    // The analogue output exists only on the platform cameras.
    if (row.control == kOutputOn)
        return DeviceType() == 8 || DeviceType() == 9 || DeviceType() == 10;
    return true;
}
REGISTER_PAGE_CLASS(CCameraALCDlg, 241);
