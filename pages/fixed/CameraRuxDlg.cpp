#include "pages/fixed/CameraRuxDlg.h"

#include "pages/PageFactory.h"
#include "binding/fixed/CameraSteps.h"
#include "pages-zrv/report/ReportMarkup.h"
#include "pages/fixed/CameraValueTables.h"
#include "platform/Profile.h"
#include "platform/res/Resources.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"
#include "ui-klt/controls/KLTEditBox.h"
#include "ui-klt/controls/KLTSliderEdit.h"

#include <algorithm>
#include <string>

namespace {

using Up = bool (CCameraSteps::*)(int, int);
using Down = bool (CCameraSteps::*)(int, int&);

PageRow modeRow(const char* setting, UINT caption, UINT captionText, PageControl kind, UINT control, UINT control2,
                UINT select, int selectIndex, std::int32_t CAMERA_MODE_STRUCT::*field, Up up, Down down)
{
    PageRow row;
    row.setting = setting;
    row.captionCtrl = caption;
    row.captionText = captionText;
    row.kind = kind;
    row.control = control;
    row.control2 = control2;
    row.selectBox = select;
    row.selectIndex = selectIndex;
    row.modeField = field;
    row.upload = [up](CFixedCameraPage& p, int v) {
        CCameraSteps steps(p.Image());
        return (steps.*up)(p.ModeIndex(), v);
    };
    row.download = [down](CFixedCameraPage& p, int& v) {
        CCameraSteps steps(p.Image());
        return (steps.*down)(p.ModeIndex(), v);
    };
    return row;
}

// Stable texts of every shutter time the lists hold (choices keep a pointer to their text).
const char* shutterText(int value)
{
    static const std::pair<int, const char*> texts[] = {
        {50, "1/50"}, {60, "1/60"}, {100, "1/100"}, {120, "1/120"}, {250, "1/250"}, {500, "1/500"},
        {1000, "1/1000"}, {2000, "1/2000"}, {4000, "1/4000"}, {10000, "1/10000"}, {camtables::kShutter100000Code, "1/100000"},
    };
    for (const auto& t : texts)
        if (t.first == value)
            return t.second;
    return "";
}

constexpr int kMinimumPollPeriod = 500;

} // namespace

CCameraRuxExposure::CCameraRuxExposure(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    PageRow level = modeRow("ALCLevel", kLevelCaption, 401, PageControl::Slider, kLevel, 0, kLevelSelect,
                            CameraSelect::ALCLevel, &CAMERA_MODE_STRUCT::ALCLevel, &CCameraSteps::UploadCameraALCLevel,
                            &CCameraSteps::DownloadCameraALCLevel);
    level.minimum = -15;
    level.maximum = 15;
    AddRow(level);

    PageRow speed = modeRow("ALCSpeed", kSpeedCaption, 403, PageControl::List, kSpeed, 0, kSpeedSelect, CameraSelect::ALCSpeed,
                            &CAMERA_MODE_STRUCT::ALCSpeed, &CCameraSteps::UploadCameraALCSpeed,
                            &CCameraSteps::DownloadCameraALCSpeed);
    speed.choices = {{0, 406}, {1, 405}, {2, 404}};
    AddRow(speed);

    PageRow shutter = modeRow("Shutter", kShutterCaption, 224, PageControl::List, kShutter, 0, kShutterSelect,
                              CameraSelect::Shutter, &CAMERA_MODE_STRUCT::Shutter, &CCameraSteps::UploadCameraShutter,
                              &CCameraSteps::DownloadCameraShutter);
    shutter.choices = {{0, 423}, {1, 422}, {2, 424}};
    AddRow(shutter);

    // The shutter time lists are filled by the shutter mode (FillShutterList).
    AddRow(modeRow("DefaultShutter", kDefaultCaption, 425, PageControl::List, kDefault, 0, kDefaultSelect,
                   CameraSelect::DefaultShutter, &CAMERA_MODE_STRUCT::DefaultShutter,
                   &CCameraSteps::UploadCameraDefaultShutter, &CCameraSteps::DownloadCameraDefaultShutter));
    AddRow(modeRow("FixedShutter", kFixedCaption, 426, PageControl::List, kFixed, 0, kFixedSelect,
                   CameraSelect::FixedShutter, &CAMERA_MODE_STRUCT::FixedShutter, &CCameraSteps::UploadCameraFixedShutter,
                   &CCameraSteps::DownloadCameraFixedShutter));

    PageRow sens = modeRow("SensitivityUp", kSensCaption, 2548, PageControl::List, kSens, 0, kSensSelect,
                           CameraSelect::SensitivityUp, &CAMERA_MODE_STRUCT::SensitivityUp,
                           &CCameraSteps::UploadCameraSensitivityUp, &CCameraSteps::DownloadCameraSensitivityUp);
    static const char* const sensTexts[] = {"2x", "3x", "4x", "5x", "6x", "7x", "8x", "9x", "10x"};
    sens.choices = {{1, 428}};
    for (int v = 2; v <= 10; ++v)
        sens.choices.push_back({v, 0, sensTexts[v - 2]});
    AddRow(sens);

    PageRow gain = modeRow("Gain", kGainCaption, 217, PageControl::Pair, kAgc, kFixedGainButton, kGainSelect,
                           CameraSelect::Gain, &CAMERA_MODE_STRUCT::Gain, &CCameraSteps::UploadCameraGain,
                           &CCameraSteps::DownloadCameraGain);
    gain.choices = {{1, 430}, {0, 423}};
    AddRow(gain);

    PageRow max = modeRow("MaxGain", kMaxCaption, 2474, PageControl::Slider, kMax, 0, kMaxSelect, CameraSelect::MaxGain,
                          &CAMERA_MODE_STRUCT::MaxGain, &CCameraSteps::UploadCameraMaxGain,
                          &CCameraSteps::DownloadCameraMaxGain);
    max.minimum = 0;
    max.maximum = 40;
    AddRow(max);

    PageRow fixedGain = modeRow("FixedGain", kFixedGainCaption, 433, PageControl::Slider, kFixedGain, 0, kFixedGainSelect,
                                CameraSelect::FixedGain, &CAMERA_MODE_STRUCT::FixedGain,
                                &CCameraSteps::UploadCameraFixedGain, &CCameraSteps::DownloadCameraFixedGain);
    fixedGain.minimum = 0;
    fixedGain.maximum = 40;
    AddRow(fixedGain);
}

PageRow* CCameraRuxExposure::row(UINT control) { return RowOf(control); }

int CCameraRuxExposure::videoStandard() const
{
    if (!Session())
        return 1;
    return Online() ? Session()->GetOnlineVideoType() : Session()->GetOfflineVideoType();
}

void CCameraRuxExposure::BindOtherControls()
{
    // Caption 1179 is this page's "Actual Shutter"; its Select column has caption 1185.
    if (CLineWrapper* c = Caption(kActualShutterCaption))
        c->SetText(2473);
    else
        AddCaption(kActualShutterCaption, 2473);
    AddCaption(kActualAgcCaption, 2475);
    AddCaption(kSelectCaption, kSelectTextId);
    AddEdit(kActualShutter);
    AddEdit(kActualAgc);
    if (Session() && Session()->IsRux5085Family(Online()))
        for (UINT id : {UINT(kLevel), UINT(kMax), UINT(kFixedGain)})
            if (CSliderEditWrapper* w = Slider(id); w && w->Ctrl())
                w->Ctrl()->SetEditBoxEnabled(FALSE);
    for (UINT id : {UINT(kAgc), UINT(kFixedGainButton)})
        if (CRadioButtonWrapper* b = Button(id); b && b->Ctrl())
            b->Ctrl()->SetBackColor(kPageDialogColour);
}

BOOL CCameraRuxExposure::OnInitDialog()
{
    const BOOL result = CFixedCameraPage::OnInitDialog();
    m_nPollPeriod = std::max(int(platform::GetProfileInt("Init", "ActualShutterAGCDelay", 1000)), kMinimumPollPeriod);
    if (Online())
        m_nPollTimerId = SetTimer(kPageLiveTimer, UINT(m_nPollPeriod));
    return result;
}

void CCameraRuxExposure::fillShutterList(UINT list, bool flickerless)
{
    PageRow* r = row(list);
    if (!r)
        return;
    r->choices.clear();
    for (int v : camtables::ShutterList(flickerless, videoStandard()))
        r->choices.push_back({v, 0, shutterText(v)});
    if (CComboWrapper* w = List(list)) {
        w->ResetContent();
        for (const PageChoice& c : r->choices)
            w->AddString(c.text);
    }
}

void CCameraRuxExposure::ResetShutterValue(int shutterMode)
{
    if (!Settings())
        return;
    int value = 0;
    if (!camtables::ShutterDefault(shutterMode, videoStandard(), ModeIndex(), value))
        return;
    std::int32_t& field = shutterMode == 0 ? Mode().FixedShutter : Mode().DefaultShutter;
    if (field == value)
        return;
    // The shown time changes the configuration: offline it counts as a change, online the camera
    // gets it (when it refuses, the stored time stays).
    if (Online()) {
        const bool ok = shutterMode == 0 ? Camera().UploadCameraFixedShutter(ModeIndex(), value)
                                         : Camera().UploadCameraDefaultShutter(ModeIndex(), value);
        if (!ok)
            return;
    } else {
        MarkModified();
    }
    field = value;
}

int CCameraRuxExposure::FindShutterIndex(int shutterTime)
{
    if (!Settings())
        return 0;
    const int mode = Mode().Shutter;
    const std::vector<int>& list = camtables::ShutterList(mode == 2, videoStandard());
    const int index = camtables::ShutterIndex(list, shutterTime);
    if (index >= 0)
        return index;
    ResetShutterValue(mode);
    if (mode < 0 || mode > 2)
        return 0;
    const int reset = camtables::ShutterIndex(list, mode == 0 ? Mode().FixedShutter : Mode().DefaultShutter);
    return reset >= 0 ? reset : 0;
}

void CCameraRuxExposure::updateShutterLayout(int shutterMode)
{
    const bool fixed = shutterMode == 0;
    const UINT hideCaption = fixed ? kDefaultCaption : kFixedCaption, hideList = fixed ? kDefault : kFixed,
               hideSelect = fixed ? kDefaultSelect : kFixedSelect;
    const UINT showCaption = fixed ? kFixedCaption : kDefaultCaption, showList = fixed ? kFixed : kDefault,
               showSelect = fixed ? kFixedSelect : kDefaultSelect;
    ShowControl(hideCaption, false);
    ShowControl(hideList, false);
    ShowControl(hideSelect, false);
    EnableControl(hideList, false);
    EnableControl(hideSelect, false);
    if (fixed) {
        MoveControl(kFixedCaption, ControlRect(kDefaultCaption));
        MoveControl(kFixed, ControlRect(kDefault));
        MoveControl(kFixedSelect, ControlRect(kDefaultSelect));
    }
    fillShutterList(showList, shutterMode == 2 && !fixed);
    PageRow* r = row(showList);
    const bool available = !r || r->state != 0;
    EnableControl(showList, available);
    EnableControl(showSelect, available);
    ShowControl(showCaption, true);
    ShowControl(showList, true);
    ShowControl(showSelect, !Online());
    if (Settings()) {
        const int index = FindShutterIndex(fixed ? Mode().FixedShutter : Mode().DefaultShutter);
        if (CComboWrapper* w = List(showList); w && w->Ctrl())
            w->Ctrl()->SelectByItemData(index);
    }
    PageRow* sens = row(kSens);
    const bool aes = shutterMode == 1 && (!sens || sens->state != 0);
    EnableControl(kSens, aes);
    EnableControl(kSensSelect, aes);
}

void CCameraRuxExposure::updateGainLayout(int gainMode)
{
    if (gainMode == 0) {
        ShowControl(kMaxCaption, false);
        ShowControl(kMax, false);
        ShowControl(kMaxSelect, false);
        MoveControl(kFixedGainCaption, ControlRect(kMaxCaption));
        MoveControl(kFixedGain, ControlRect(kMax));
        MoveControl(kFixedGainSelect, ControlRect(kMaxSelect));
        ShowControl(kFixedGainCaption, true);
        ShowControl(kFixedGain, true);
        ShowControl(kFixedGainSelect, !Online());
    } else if (gainMode == 1) {
        ShowControl(kMaxCaption, true);
        ShowControl(kMax, true);
        ShowControl(kMaxSelect, !Online());
        ShowControl(kFixedGainCaption, false);
        ShowControl(kFixedGain, false);
        ShowControl(kFixedGainSelect, false);
    }
}

void CCameraRuxExposure::showActualValues()
{
    if (!Settings())
        return;
    const int values[2] = {camtables::ShutterDisplayNumber(Settings()->ActualShutter), Settings()->ActualAGC};
    const UINT boxes[2] = {kActualShutter, kActualAgc};
    for (int i = 0; i < 2; ++i)
        if (CEditWrapper* box = dynamic_cast<CEditWrapper*>(Wrapper(boxes[i])); box && box->Ctrl()) {
            box->Ctrl()->SetText(std::to_string(values[i]).c_str());
            box->Ctrl()->SetReadOnly(TRUE);
        }
}

void CCameraRuxExposure::ArrangeGroups()
{
    // The Select column of this page has its own caption; 1179 shows the shutter time in use.
    ShowControl(kSelectCaption, !Online());
    showActualValues();
    for (UINT id : {UINT(kActualShutterCaption), UINT(kActualShutter), UINT(kActualAgcCaption), UINT(kActualAgc)})
        ShowControl(id, Online());
    if (!Settings())
        return;
    updateShutterLayout(Mode().Shutter);
    updateGainLayout(Mode().Gain);
}

void CCameraRuxExposure::AfterChange(PageRow& r, int value)
{
    if (!Settings())
        return;
    if (r.control == kShutter) {
        std::int32_t& field = value == 0 ? Mode().FixedShutter : Mode().DefaultShutter;
        if (Online()) {
            int time = field;
            if (value == 0 ? Camera().DownloadCameraFixedShutter(ModeIndex(), time)
                           : Camera().DownloadCameraDefaultShutter(ModeIndex(), time))
                field = time;
        } else {
            FindShutterIndex(field);
        }
        UpdateControlLayout();
    } else if (r.control == kAgc) {
        if (Online()) {
            int limit = value == 1 ? Mode().MaxGain : Mode().FixedGain;
            if (value == 1 ? Camera().DownloadCameraMaxGain(ModeIndex(), limit)
                           : Camera().DownloadCameraFixedGain(ModeIndex(), limit))
                (value == 1 ? Mode().MaxGain : Mode().FixedGain) = limit;
        }
        UpdateControlLayout();
    } else if (r.control == kDefault || r.control == kFixed || r.control == kSens) {
        UpdateControlLayout();
    }
}

void CCameraRuxExposure::readActualValues()
{
    if (!Settings())
        return;
    int shutter = Settings()->ActualShutter, agc = Settings()->ActualAGC;
    if (Camera().DownloadCameraActualShutter(shutter))
        Settings()->ActualShutter = shutter;
    if (Camera().DownloadCameraActualAGC(agc))
        Settings()->ActualAGC = agc;
}

void CCameraRuxExposure::ReadFromDevice()
{
    CFixedCameraPage::ReadFromDevice();
    readActualValues();
}

void CCameraRuxExposure::OnOtherTimer(UINT_PTR timerId)
{
    if (timerId != kPageLiveTimer)
        return;
    // The poll waits for the camera: it stays away while a device operation runs on the worker.
    if (!(Session() && Session()->IsWorkerBusy())) {
        readActualValues();
        showActualValues();
    }
    if (m_hWnd) {
        KillTimer(m_nPollTimerId);
        m_nPollTimerId = SetTimer(kPageLiveTimer, UINT(m_nPollPeriod));
    }
}

void CCameraRuxExposure::WriteReport(ReportContext context)
{
    if (!context.view || !Settings())
        return;
    const CAMERA_MODE_STRUCT& m = Settings()->Mode[GetModeIndex()];
    Print(context, "$K(2)");
    // The ALC lines come before the title, under the tab stops of the section before.
    if (LineRule("ALCLevel"))
        Print(context, "%r$t%d$n", 401, m.ALCLevel);
    if (LineRule("ALCSpeed"))
        Print(context, "%r$t%r$n", 403, m.ALCSpeed == 0 ? 406 : m.ALCSpeed == 2 ? 404 : 405);
    Print(context, "$n$n%s%r%s", context.pageHeadingStart.c_str(), 137, context.pageHeadingEnd.c_str());
    Print(context, "%s", context.settingTabStops.c_str());
    Print(context, "%s", context.detailTabStops.c_str());
    if (LineRule("Shutter"))
        Print(context, "%r$t%r$n", 421, m.Shutter == 1 ? 422 : m.Shutter == 2 ? 424 : 423);
    if (m.Shutter == 0 && LineRule("FixedShutter"))
        Print(context, "%r$t%s$n", 426, camtables::ShutterText(m.FixedShutter).c_str());
    if (m.Shutter == 1) {
        if (LineRule("DefaultShutter"))
            Print(context, "%r$t%s$n", 425, camtables::ShutterText(m.DefaultShutter).c_str());
        if (LineRule("SensitivityUp")) {
            if (m.SensitivityUp == 1)
                Print(context, "%r$t%r$n", 427, 428);
            else
                Print(context, "%r$t%s$n", 427, (std::to_string(m.SensitivityUp) + "x").c_str());
        }
    }
    if (LineRule("Gain"))
        Print(context, "%r$t%r$n", 429, m.Gain == 1 ? 430 : 431);
    if (m.Gain == 0 && LineRule("FixedGain"))
        Print(context, "%r$t%d$n", 433, m.FixedGain);
    if (m.Gain == 1 && LineRule("MaxGain"))
        Print(context, "%r$t%d$n", 432, m.MaxGain);
    Print(context, "%s", context.settingTabStops.c_str());
    Print(context, "$k");
}

// ---- Digital zoom ----------------------------------------------------------------------------------

CDigitalZoomDlg::CDigitalZoomDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    PageRow rate = modeRow("DigitalRate", kZoomCaption, 265, PageControl::List, kRate, 0, kRateSelect,
                           CameraSelect::DigitalRate, &CAMERA_MODE_STRUCT::DigitalRate,
                           &CCameraSteps::UploadCameraDigitalRate, &CCameraSteps::DownloadCameraDigitalRate);
    for (int v = 0; v < 5; ++v)
        rate.choices.push_back({v, 0, camtables::kDigitalRateTexts[v]});
    AddRow(rate);

    PageRow dis = modeRow("ZoomStabilization", kDisCaption, 2834, PageControl::Pair, kDisOn, kDisOff, kDisSelect,
                          CameraSelect::ZoomStabilization, &CAMERA_MODE_STRUCT::ZoomStabilization,
                          &CCameraSteps::UploadCameraZoomStabilization, &CCameraSteps::DownloadCameraZoomStabilization);
    dis.choices = {{1, kOnTextId}, {0, kOffTextId}};
    dis.fallback = 0;  // any value but 0 checks "On"
    AddRow(dis);
}

void CDigitalZoomDlg::ArrangeGroups()
{
    if (!Settings())
        return;
    // While the image is stabilised the zoom rate stays as it is.
    const bool stabilised = Mode().ZoomStabilization == 1;
    if (PageRow* rate = RowOf(kRate)) {
        EnableControl(kRate, !stabilised && rate->state != 0);
        EnableControl(kRateSelect, !stabilised && rate->state != 0);
    }
}

void CDigitalZoomDlg::AfterChange(PageRow&, int) { UpdateControlLayout(); }

void CDigitalZoomDlg::WriteReport(ReportContext context)
{
    if (!context.view || !Settings())
        return;
    const CAMERA_MODE_STRUCT& m = Settings()->Mode[GetModeIndex()];
    Print(context, "$K(2)");
    Print(context, "$n$n%s%r%s", context.pageHeadingStart.c_str(), 2723, context.pageHeadingEnd.c_str());
    Print(context, "%s", context.detailTabStops.c_str());
    if (LineRule("ZoomStabilization"))
        Print(context, "%r$t%r$n", 2834, m.ZoomStabilization == 0 ? 860 : 859);
    if (LineRule("DigitalRate")) {
        // A rate without a list entry is printed as its number.
        const CString text = m.DigitalRate >= 0 && m.DigitalRate <= 4 ? CString(camtables::kDigitalRateTexts[m.DigitalRate])
                                                                      : CString(std::to_string(m.DigitalRate).c_str());
        Print(context, "%r$t%s$n", 265, EscapeMarkup(text).c_str());
    }
    Print(context, "%s", context.settingTabStops.c_str());
}

REGISTER_PAGE_CLASS(CCameraRuxExposure, 2834);
REGISTER_PAGE_CLASS(CDigitalZoomDlg, 2812);
