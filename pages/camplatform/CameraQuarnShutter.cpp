#include "pages/camplatform/CameraQuarnShutter.h"

#include "pages/PageFactory.h"
#include "pages/ShutterTimes.h"
#include "platform/res/Resources.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"
#include "ui-klt/controls/KLTEditBox.h"


CCameraQuarnShutter::CCameraQuarnShutter(CWnd* parent, const std::string& name, int resourceId)
    : CPlatformPage(parent, name, resourceId)
{
    static const PageRow kRows[] = {
        // Fixed, AES, FL.
        {.setting = "Shutter", .caption = {kShutterCaption, 224}, .kind = PageControl::List, .control = kShutter,
         .choices = {{0, 423}, {1, 422}, {2, 424}}, .select = kShutterSelect,
         .at = PLATFORM_MODE(Shutter), .report = ReportAs::Choice, .reportCaption = 421},
        // The speeds follow the view's video standard (ChoicesOf).
        {.setting = "DefaultShutter", .caption = {kDefaultCaption, 425}, .kind = PageControl::List, .control = kDefault,
         .select = kDefaultSelect, .at = PLATFORM_MODE(DefaultShutter), .report = ReportAs::Choice},
        {.setting = "FixedShutter", .caption = {kFixedCaption, 426}, .kind = PageControl::List, .control = kFixed,
         .select = kFixedSelect, .at = PLATFORM_MODE(FixedShutter), .report = ReportAs::Choice},
        {.setting = "SensitivityUp", .caption = {kBoostCaption, 2548}, .kind = PageControl::List, .control = kBoost,
         .choices = {{1, 428}, {2, 0, "2x"}, {3, 0, "3x"}, {4, 0, "4x"}, {5, 0, "5x"}, {6, 0, "6x"}, {7, 0, "7x"},
                     {8, 0, "8x"}, {9, 0, "9x"}, {10, 0, "10x"}},
         .select = kBoostSelect, .at = PLATFORM_MODE(SensitivityUp), .report = ReportAs::Choice, .reportCaption = 427},
        // AGC (1), Fixed (0).
        {.setting = "Gain", .caption = {kGainCaption, 217}, .kind = PageControl::Pair, .control = kGainAGC,
         .control2 = kGainFixed, .choices = {{1, 430}, {0, 423}}, .select = kGainSelect, .at = PLATFORM_MODE(Gain),
         .report = ReportAs::Choice, .reportCaption = 429},
        {.setting = "MaxGain", .caption = {kMaxGainCaption, 2474}, .kind = PageControl::Slider, .control = kMaxGain,
         .range = {0, 30}, .select = kMaxGainSelect, .at = PLATFORM_MODE(MaxGain), .reportCaption = 432},
        {.setting = "FixedGain", .caption = {kFixedGainCaption, 433}, .kind = PageControl::Slider, .control = kFixedGain,
         .range = {0, 30}, .select = kFixedGainSelect, .at = PLATFORM_MODE(FixedGain)},
    };
    SetRows(kRows);
    UseLivePoll("ActualShutterAGCDelay", kPollDefaultMs, kPollMinimumMs);
}

const std::vector<PageChoice>& CCameraQuarnShutter::ChoicesOf(const PageRow& r) const
{
    if (r.control == kDefault || r.control == kFixed)
        return shuttertimes::Choices(videoType());
    return r.choices;
}

int CCameraQuarnShutter::videoType() const
{
    if (!Session())
        return 1;
    return Online() ? Session()->GetOnlineVideoType() : Session()->GetOfflineVideoType();
}

void CCameraQuarnShutter::BindOtherControls()
{
    AddCaption(kSelectCaption, kSelectTextId);
    // The template's 1179 is the live shutter's heading here, not the Select column's.
    if (CLineWrapper* heading = Caption(kActualShutterCaption))
        heading->SetText(2473);
    else
        AddCaption(kActualShutterCaption, 2473);
    AddCaption(kActualAgcCaption, 2475);
    for (UINT id : {UINT(kActualShutter), UINT(kActualAgc)}) {
        CEditWrapper& edit = AddEdit(id);
        if (edit.Ctrl())
            edit.Ctrl()->SetReadOnly(TRUE);
    }
}

int CCameraQuarnShutter::wdrBlcMode()
{
    if (!SettingsArea())
        return 0;
    return CalyxBinding() ? Plexa()->Mode[ModeIndex()].WDRBLCMode : Camera()->Mode[ModeIndex()].WDRBLCMode;
}

void CCameraQuarnShutter::ArrangeGroups()
{
    ShowControl(kSelectCaption, !Online());
    // The live values are the connected camera's: online only.
    for (UINT id : {UINT(kActualShutterCaption), UINT(kActualShutter), UINT(kActualAgcCaption), UINT(kActualAgc)})
        ShowControl(id, Online());
    if (Online())
        showLiveValues();
    arrangeShutter(ValueOfControl(kShutter));
    arrangeGain(ValueOfControl(kGainAGC));
    // Offline the live rows are hidden: the rows below them move up.
    StackGroups({{{kShutterCaption, kShutter, kShutterSelect}},
                 {{kDefaultCaption, kDefault, kDefaultSelect, kFixedCaption, kFixed, kFixedSelect}},
                 {{kActualShutterCaption, kActualShutter}, Online()},
                 {{kBoostCaption, kBoost, kBoostSelect}},
                 {{kGainCaption, kGainAGC, kGainFixed, kGainSelect}},
                 {{kMaxGainCaption, kMaxGain, kMaxGainSelect, kFixedGainCaption, kFixedGain, kFixedGainSelect}},
                 {{kActualAgcCaption, kActualAgc}, Online()}});
}

void CCameraQuarnShutter::arrangeShutter(int mode)
{
    // The default and the fixed shutter share one place in the template: the mode shows one.
    const bool fixed = mode == 0;
    ShowControl(kDefaultCaption, !fixed);
    ShowControl(kDefault, !fixed);
    ShowControl(kDefaultSelect, !fixed && !Online());
    ShowControl(kFixedCaption, fixed);
    ShowControl(kFixed, fixed);
    ShowControl(kFixedSelect, fixed && !Online());
    // Wide dynamic range or backlight compensation (2, 3) fixes the automatic shutter, except on a
    // type-10 Quarn camera; the flickerless mode fixes it too.
    const int wdr = wdrBlcMode();
    const bool byWdr = !(wdr == 2 || wdr == 3) || (!CalyxBinding() && DeviceType() == 10);
    EnableByRule(row(kDefault), mode != 2 && byWdr);
    EnableByRule(row(kBoost), mode == 1);
}

void CCameraQuarnShutter::arrangeGain(int gain)
{
    // The maximum and the fixed gain share one place too: the fixed gain for a fixed gain (0), the
    // maximum for any other value.
    const bool fixed = gain == 0;
    ShowControl(kMaxGainCaption, !fixed);
    ShowControl(kMaxGain, !fixed);
    ShowControl(kMaxGainSelect, !fixed && !Online());
    ShowControl(kFixedGainCaption, fixed);
    ShowControl(kFixedGain, fixed);
    ShowControl(kFixedGainSelect, fixed && !Online());
}

LRESULT CCameraQuarnShutter::OnSettingChanged(UINT controlId, LPARAM value)
{
    const LRESULT result = CPlatformPage::OnSettingChanged(controlId, value);
    // A refused shutter or gain mode shows the stored one at once, with its layout.
    if (m_hWnd && (controlId == kShutter || controlId == kGainAGC || controlId == kGainFixed))
        UpdateControlLayout();
    return result;
}

void CCameraQuarnShutter::AfterChange(const PageRow& r, int value)
{
    if (r.control == kShutter) {
        if (Online() && Session()) {
            // The camera answers a new shutter mode with its dependent shutter: read it back quietly.
            Image().m_bQuiet = 1;
            if (value == 0)
                DownloadRow(row(kFixed));
            else if (value == 1)
                DownloadRow(row(kDefault));
            Image().m_bQuiet = 0;
        }
        UpdateControlLayout();
    } else if (r.control == kGainAGC) {
        if (Online() && Session()) {
            // The dependent gain is read back with its status line.
            if (value == 1)
                DownloadRow(row(kMaxGain));
            else if (value == 0)
                DownloadRow(row(kFixedGain));
        }
        UpdateControlLayout();
    }
}

void CCameraQuarnShutter::ReadFromDevice()
{
    CPlatformPage::ReadFromDevice();
    readLiveValues();
}

void CCameraQuarnShutter::readLiveValues()
{
    if (!Session() || !SettingsArea())
        return;
    // A failed read leaves the value as it was.
    if (CalyxBinding()) {
        CCalyxSteps steps(Image());
        int v = m_nActualShutter;
        if (steps.DownloadCalyxActualShutter(&v, ModeIndex()))
            m_nActualShutter = v;
        v = m_nActualAGC;
        if (steps.DownloadCalyxActualAGC(&v, ModeIndex()))
            m_nActualAGC = v;
        return;
    }
    CCameraSteps steps(Image());
    CAMERA_SETTINGS_STRUCT& camera = *Camera();
    int v = camera.ActualShutter;
    if (steps.DownloadCameraActualShutter(v))
        camera.ActualShutter = v;
    v = camera.ActualAGC;
    if (steps.DownloadCameraActualAGC(v))
        camera.ActualAGC = v;
    m_nActualShutter = camera.ActualShutter;
    m_nActualAGC = camera.ActualAGC;
}

void CCameraQuarnShutter::showLiveValues()
{
    if (CEditWrapper* e = Edit(kActualShutter))
        e->SetInt(m_nActualShutter);
    if (CEditWrapper* e = Edit(kActualAgc))
        e->SetInt(m_nActualAGC);
}

void CCameraQuarnShutter::PollLiveValues()
{
    readLiveValues();
    showLiveValues();
}

bool CCameraQuarnShutter::ReportLineApplies(const PageRow& r)
{
    // The shutter time and the gain the mode uses; the boost only with the automatic shutter.
    switch (r.control) {
    case kFixed: return ValueOfControl(kShutter) == 0;
    case kDefault:
    case kBoost: return ValueOfControl(kShutter) == 1;
    case kMaxGain: return ValueOfControl(kGainAGC) == 1;
    case kFixedGain: return ValueOfControl(kGainAGC) == 0;
    default: return true;
    }
}

REGISTER_PAGE_CLASS(CCameraQuarnShutter);
