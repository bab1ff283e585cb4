#include "pages/fixed/CameraDayNightDlg.h"

#include "pages/PageFactory.h"
#include "binding/calyx/CalyxSteps.h"
#include "binding/fixed/CameraSteps.h"
#include "pages/fixed/CameraValueTables.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"
#include "ui-klt/controls/KLTSliderEdit.h"

namespace {

using CameraUp = bool (CCameraSteps::*)(int, int);
using CameraDown = bool (CCameraSteps::*)(int, int&);
using CalyxUp = bool (CCalyxSteps::*)(int, int);
using CalyxDown = bool (CCalyxSteps::*)(int*, int);

bool usesCalyx(CFixedCameraPage& p) { return p.Session() && p.Session()->IsQuarnCalyx(p.Online()); }

PlexaModeRecord* plexaMode(CFixedCameraPage& p)
{
    return p.SettingsArea() ? &p.SettingsArea()->CalyxFamily.Plexa.Mode[p.ModeIndex() % kPlexaModeRecords] : nullptr;
}

// A day/night row in the camera layout, or in the Calyx layout on device type 8 (calyxField null:
// a setting the Calyx cameras do not have).
void bindDayNight(PageRow& row, std::int32_t CAMERA_MODE_STRUCT::*cameraField, std::int32_t PlexaModeRecord::*calyxField,
                  int cameraSelect, int calyxSelect, CameraUp cameraUp, CameraDown cameraDown, CalyxUp calyxUp,
                  CalyxDown calyxDown)
{
    row.fieldOf = [cameraField, calyxField](CFixedCameraPage& p) -> std::int32_t* {
        if (calyxField && usesCalyx(p)) {
            PlexaModeRecord* m = plexaMode(p);
            return m ? &(m->*calyxField) : nullptr;
        }
        return p.Settings() ? &(p.Mode().*cameraField) : nullptr;
    };
    row.selectIndex = cameraSelect;
    row.selectOf = [cameraSelect, calyxSelect, calyxField](CFixedCameraPage& p) -> BYTE* {
        if (!p.SelectFlags())
            return nullptr;
        if (calyxField && usesCalyx(p))
            return &p.SelectFlags()[PlexaSelect::ModeFlag(p.ModeIndex() % kPlexaModeRecords, calyxSelect)];
        return &p.SelectFlags()[CameraSelect::ModeFlag(p.ModeIndex(), cameraSelect)];
    };
    row.upload = [cameraUp, calyxUp, calyxField](CFixedCameraPage& p, int v) {
        if (calyxField && usesCalyx(p)) {
            CCalyxSteps steps(p.Image());
            return (steps.*calyxUp)(v, p.ModeIndex());
        }
        CCameraSteps steps(p.Image());
        return (steps.*cameraUp)(p.ModeIndex(), v);
    };
    row.download = [cameraDown, calyxDown, calyxField](CFixedCameraPage& p, int& v) {
        if (calyxField && usesCalyx(p)) {
            CCalyxSteps steps(p.Image());
            return (steps.*calyxDown)(&v, p.ModeIndex());
        }
        CCameraSteps steps(p.Image());
        return (steps.*cameraDown)(p.ModeIndex(), v);
    };
}

PageRow modeRow(UINT caption, UINT list, UINT select)
{
    PageRow row;
    row.setting = "DayNightColor";
    row.captionCtrl = caption;
    row.captionText = 440;
    row.kind = PageControl::List;
    row.control = list;
    row.choices = {{0, 441}, {1, 442}, {2, 443}};
    row.fallback = -1;       // a mode outside 0 to 2 leaves the list as it is ...
    row.reportFallback = 2;  // ... and is reported as "Auto"
    row.selectBox = select;
    bindDayNight(row, &CAMERA_MODE_STRUCT::DayNightColor, &PlexaModeRecord::DayNightColor, CameraSelect::DayNightColor,
                 PlexaSelect::DayNightColor, &CCameraSteps::UploadCameraDayNightColor,
                 &CCameraSteps::DownloadCameraDayNightColor, &CCalyxSteps::UploadCalyxDayNightColor,
                 &CCalyxSteps::DownloadCalyxDayNightColor);
    return row;
}

PageRow levelRow(UINT caption, UINT slider, UINT select)
{
    PageRow row;
    row.setting = "DayNightSwitchLevel";
    row.captionCtrl = caption;
    row.captionText = 444;
    row.kind = PageControl::Slider;
    row.control = slider;
    row.minimum = -15;
    row.maximum = 15;
    row.selectBox = select;
    bindDayNight(row, &CAMERA_MODE_STRUCT::DayNightSwitchLevel, &PlexaModeRecord::DayNightSwitchLevel,
                 CameraSelect::DayNightSwitchLevel, PlexaSelect::DayNightSwitchLevel,
                 &CCameraSteps::UploadCameraDayNightSwitchLevel, &CCameraSteps::DownloadCameraDayNightSwitchLevel,
                 &CCalyxSteps::UploadCalyxDayNightSwitchLevel, &CCalyxSteps::DownloadCalyxDayNightSwitchLevel);
    return row;
}

int valueOf(CFixedCameraPage& page, UINT control)
{
    for (const PageRow& row : page.Rows())
        if (row.control == control)
            if (const std::int32_t* f = page.FieldOf(row))
                return *f;
    return 0;
}

} // namespace

CCameraDayNightDlg::CCameraDayNightDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    if (Session()) {
        m_bRux = Session()->IsRux5085Family(Online());
        m_bCalyx = !m_bRux && Session()->IsQuarnCalyx(Online());
    }

    AddRow(modeRow(kModeCaption, kMode, kModeSelect));
    AddRow(levelRow(kLevelCaption, kLevel, kLevelSelect));

    PageRow delay;
    delay.setting = "DayNightSwitchDelay";
    delay.captionCtrl = kDelayCaption;
    delay.captionText = 2706;
    delay.kind = PageControl::List;
    delay.control = kDelay;
    for (int p = 0; p < 10; ++p)
        delay.choices.push_back({camtables::SwitchDelayValue(p), 0, camtables::kSwitchDelayTexts[p]});
    delay.selectBox = kDelaySelect;
    delay.report = ReportAs::Nothing;
    bindDayNight(delay, &CAMERA_MODE_STRUCT::DayNightSwitchDelay, nullptr, CameraSelect::DayNightSwitchDelay, 0,
                 &CCameraSteps::UploadCameraDayNightSwitchDelay, &CCameraSteps::DownloadCameraDayNightSwitchDelay,
                 nullptr, nullptr);
    AddRow(delay);

    PageRow priority;
    priority.setting = "DayNightPriority";
    priority.captionCtrl = kPriorityCaption;
    priority.captionText = 445;
    priority.kind = PageControl::Pair;
    priority.control = kMotion;
    priority.control2 = kColour;
    priority.choices = {{1, 447}, {0, 446}};
    priority.fallback = 0;  // any value but 0 checks "Motion"
    priority.selectBox = kPrioritySelect;
    bindDayNight(priority, &CAMERA_MODE_STRUCT::DayNightPriority, &PlexaModeRecord::DayNightPriority,
                 CameraSelect::DayNightPriority, PlexaSelect::DayNightPriority,
                 &CCameraSteps::UploadCameraDayNightPriority, &CCameraSteps::DownloadCameraDayNightPriority,
                 &CCalyxSteps::UploadCalyxDayNightPriority, &CCalyxSteps::DownloadCalyxDayNightPriority);
    AddRow(priority);

    PageRow ir;
    ir.setting = "DayNightIRContrast";
    ir.captionCtrl = kIRCaption;
    ir.captionText = 448;
    ir.kind = PageControl::Pair;
    ir.control = kEnhanced;
    ir.control2 = kNormal;
    ir.choices = {{1, 450}, {0, 449}};
    ir.fallback = 0;
    ir.selectBox = kIRSelect;
    bindDayNight(ir, &CAMERA_MODE_STRUCT::DayNightIRContrast, &PlexaModeRecord::DayNightIRContrast,
                 CameraSelect::DayNightIRContrast, PlexaSelect::DayNightIRContrast,
                 &CCameraSteps::UploadCameraDayNightIRContrast, &CCameraSteps::DownloadCameraDayNightIRContrast,
                 &CCalyxSteps::UploadCalyxDayNightIRContrast, &CCalyxSteps::DownloadCalyxDayNightIRContrast);
    AddRow(ir);

    PageRow illuminator;
    illuminator.setting = "IlluminationIntensity";
    illuminator.captionCtrl = kIlluminatorCaption;
    illuminator.captionText = 2594;
    illuminator.kind = PageControl::Slider;
    illuminator.control = kIlluminator;
    illuminator.minimum = 0;
    illuminator.maximum = 15;
    illuminator.selectBox = kIlluminatorSelect;
    illuminator.report = ReportAs::Nothing;
    bindDayNight(illuminator, &CAMERA_MODE_STRUCT::IlluminatorIntensity, nullptr, CameraSelect::IlluminatorIntensity,
                 0, &CCameraSteps::UploadCameraIlluminatorIntensity,
                 &CCameraSteps::DownloadCameraIlluminatorIntensity, nullptr, nullptr);
    AddRow(illuminator);

    PageRow burst;
    burst.setting = "DayNightMonoBurst";
    burst.captionCtrl = kBurstCaption;
    const bool platform = Session() && (Session()->IsQuarnVantor(Online()) || Session()->IsQuarnCalyx(Online()));
    burst.captionText = platform ? 2565 : 2000;  // "Color Burst" on the platform cameras, else "Mono Burst"
    burst.kind = PageControl::Pair;
    burst.control = kBurstOn;
    burst.control2 = kBurstOff;
    burst.choices = {{1, kOnTextId}, {0, kOffTextId}};
    burst.fallback = 0;
    burst.selectBox = kBurstSelect;
    bindDayNight(burst, &CAMERA_MODE_STRUCT::DayNightMonoBurst, &PlexaModeRecord::DayNightMonoBurst,
                 CameraSelect::DayNightMonoBurst, PlexaSelect::DayNightMonoBurst,
                 &CCameraSteps::UploadCameraDayNightMonoBurst, &CCameraSteps::DownloadCameraDayNightMonoBurst,
                 &CCalyxSteps::UploadCalyxDayNightMonoBurst, &CCalyxSteps::DownloadCalyxDayNightMonoBurst);
    AddRow(burst);
}

void CCameraDayNightDlg::BindOtherControls()
{
    if (!m_bRux)
        return;
    // The Rux cameras take these values from the sliders alone.
    for (UINT id : {UINT(kLevel), UINT(kIlluminator)})
        if (CSliderEditWrapper* w = Slider(id); w && w->Ctrl())
            w->Ctrl()->SetEditBoxEnabled(FALSE);
}

bool CCameraDayNightDlg::RowApplies(const PageRow& row) const
{
    // The switch delay and the illuminator exist only on the Rux cameras; elsewhere their group
    // is hidden, so it can be neither changed nor reported.
    if (row.control == kDelay || row.control == kIlluminator)
        return m_bRux;
    return true;
}

int CCameraDayNightDlg::dayNightMode() { return valueOf(*this, kMode); }

void CCameraDayNightDlg::ArrangeGroups()
{
    const int m = dayNightMode();
    for (PageRow& row : Rows()) {
        if (!RowApplies(row))
            continue;
        // A setting the model's table switches off stays off whatever the mode.
        const bool available = row.state != 0;
        bool enable = true;
        switch (row.control) {
        case kLevel:
        case kMotion:
        case kDelay:
        case kIlluminator: enable = m == 2; break;
        case kBurstOn: enable = m != 0; break;
        case kEnhanced:
            if (m_bRux) {
                // The Rux cameras take the enhanced contrast in every mode; "Normal" keeps the
                // state the lookup gave it.
                EnableControl(kEnhanced, available);
                EnableControl(kIRSelect, available);
                continue;
            }
            enable = m != 0;
            break;
        default: continue;
        }
        EnableRow(row, available && enable);
    }
}

void CCameraDayNightDlg::AfterChange(PageRow& row, int)
{
    if (row.control == kMode)
        UpdateControlLayout();
}

void CCameraDayNightDlg::WriteReport(ReportContext context)
{
    if (!context.view || !Settings())
        return;
    Print(context, "$K(2)");
    CDeviceSession* s = Session();
    if (!s)
        return;
    const bool modelWrites = DeviceType() == 5 ? s->IsKpx2D10Family(false) : s->IsPlatformCamera(false);
    if (!modelWrites && !s->IsQuarnVantor(Online()) && !s->IsQuarnCalyx(Online()))
        return;
    Print(context, "$n$n%s%r%s", context.pageHeadingStart.c_str(), 142, context.pageHeadingEnd.c_str());
    Print(context, "%s", context.settingTabStops.c_str());
    Print(context, "%s", context.detailTabStops.c_str());
    const int m = valueOf(*this, kMode);
    Print(context, "%r$t%r$n", 440, m == 0 ? 441 : m == 1 ? 442 : 443);
    const bool platform = s->IsQuarnVantor(Online()) || s->IsQuarnCalyx(Online());
    auto irLine = [&] { Print(context, "%r$t%r$n", 448, valueOf(*this, kEnhanced) == 1 ? 450 : 449); };
    auto burstLine = [&] { Print(context, "%r$t%r$n", platform ? 2565 : 2000, valueOf(*this, kBurstOn) == 1 ? 859 : 860); };
    if (m == 1) {
        irLine();
        burstLine();
    } else if (m == 2) {
        Print(context, "%r$t%d$n", 444, valueOf(*this, kLevel));
        Print(context, "%r$t%r$n", 445, valueOf(*this, kMotion) == 1 ? 447 : 446);
        irLine();
        burstLine();
    }
    Print(context, "%s", context.settingTabStops.c_str());
}

// ---- The day/night model's page --------------------------------------------------------------------

CCameraDNVantorDayNightDlg::CCameraDNVantorDayNightDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    AddRow(modeRow(kModeCaption, kMode, kModeSelect));
    AddRow(levelRow(kLevelCaption, kLevel, kLevelSelect));
}

void CCameraDNVantorDayNightDlg::ArrangeGroups()
{
    const bool automatic = valueOf(*this, kMode) == 2;
    for (PageRow& row : Rows())
        if (row.control == kLevel)
            EnableRow(row, row.state != 0 && automatic);
}

void CCameraDNVantorDayNightDlg::AfterChange(PageRow& row, int)
{
    if (row.control == kMode)
        UpdateControlLayout();
}

void CCameraDNVantorDayNightDlg::WriteReport(ReportContext context)
{
    if (!context.view || !Settings())
        return;
    Print(context, "$K(2)");
    Print(context, "$n$n%s%r%s", context.pageHeadingStart.c_str(), 142, context.pageHeadingEnd.c_str());
    Print(context, "%s", context.settingTabStops.c_str());
    Print(context, "%s", context.detailTabStops.c_str());
    const int m = valueOf(*this, kMode);
    Print(context, "%r$t%r$n", 440, m == 0 ? 441 : m == 1 ? 442 : 443);
    if (m == 2)
        Print(context, "%r$t%d$n", 444, valueOf(*this, kLevel));
    Print(context, "%s", context.settingTabStops.c_str());
}

REGISTER_PAGE_CLASS(CCameraDayNightDlg, 288);
REGISTER_PAGE_CLASS(CCameraDNVantorDayNightDlg, 441);
