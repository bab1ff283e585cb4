#include "pages/camplatform/CameraQuarnShutter.h"

#include "pages/PageFactory.h"
#include "pages/ShutterTimes.h"
#include "platform/res/Resources.h"
#include "session/ConfigImage.h"
#include "ui-klt/controls/KLTEditBox.h"


namespace {
using Page = CCameraQuarnShutter;

const PageDescriptor kPage{.title = 137, .closesColumns = true};
// The live values are the connected camera's: online only.
const PageRule kOnline{.test = [](const CSettingsPage& page) { return page.Online(); }};

// The shutter speeds of the view's video standard.
const std::vector<PageChoice>& speeds(const CSettingsPage& page)
{
    const IPageSession* view = page.View();
    return shuttertimes::Choices(!view ? 1 : page.Online() ? view->GetOnlineVideoType() : view->GetOfflineVideoType());
}

// Wide dynamic range or backlight compensation (2, 3) fixes the automatic shutter, except on a
// type-10 Quarn camera; the flickerless mode (2) fixes it too.
bool defaultShutterFree(const CSettingsPage& p)
{
    const auto& page = static_cast<const Page&>(p);
    const int wdr = page.WdrBlcMode();
    return !p.RuleHolds({"Shutter", {2}}) && (!(wdr == 2 || wdr == 3) || (!page.CalyxBinding() && p.DeviceType() == 10));
}

// The default and the fixed shutter share one place, as do the maximum and the fixed gain: the
// mode shows one, and the report prints the one it uses (the boost only with the automatic
// shutter).
const PageRow kRows[] = {
    // Fixed, AES, FL.
    {.setting = "Shutter", .caption = {Page::kShutterCaption, 224}, .kind = PageControl::List, .control = Page::kShutter,
     .choices = {{0, 423}, {1, 422}, {2, 424}}, .select = Page::kShutterSelect, .at = PLATFORM_MODE(Shutter),
     .report = ReportAs::Choice, .reportCaption = 421},
    // The speeds follow the view's video standard.
    {.setting = "DefaultShutter", .caption = {Page::kDefaultCaption, 425}, .kind = PageControl::List,
     .control = Page::kDefault, .select = Page::kDefaultSelect, .at = PLATFORM_MODE(DefaultShutter),
     .report = ReportAs::Choice, .enabledWhen = {.test = defaultShutterFree}, .reportedWhen = {"Shutter", {1}},
     .choicesOf = speeds},
    {.setting = "FixedShutter", .caption = {Page::kFixedCaption, 426}, .kind = PageControl::List, .control = Page::kFixed,
     .select = Page::kFixedSelect, .at = PLATFORM_MODE(FixedShutter), .report = ReportAs::Choice,
     .shownWhen = {"Shutter", {0}}, .reportedWhen = {"Shutter", {0}}, .sharesPlaceWith = Page::kDefault,
     .choicesOf = speeds},
    {.caption = {Page::kActualShutterCaption, 2473}, .report = ReportAs::Nothing, .extras = {Page::kActualShutter},
     .shownWhen = kOnline},
    {.setting = "SensitivityUp", .caption = {Page::kBoostCaption, 2548}, .kind = PageControl::List, .control = Page::kBoost,
     .choices = {{1, 428}, {2, 0, "2x"}, {3, 0, "3x"}, {4, 0, "4x"}, {5, 0, "5x"}, {6, 0, "6x"}, {7, 0, "7x"},
                 {8, 0, "8x"}, {9, 0, "9x"}, {10, 0, "10x"}},
     .select = Page::kBoostSelect, .at = PLATFORM_MODE(SensitivityUp), .report = ReportAs::Choice, .reportCaption = 427,
     .enabledWhen = {"Shutter", {1}}, .reportedWhen = {"Shutter", {1}}},
    // AGC (1), Fixed (0).
    {.setting = "Gain", .caption = {Page::kGainCaption, 217}, .kind = PageControl::Pair, .control = Page::kGainAGC,
     .control2 = Page::kGainFixed, .choices = {{1, 430}, {0, 423}}, .select = Page::kGainSelect, .at = PLATFORM_MODE(Gain),
     .report = ReportAs::Choice, .reportCaption = 429},
    {.setting = "MaxGain", .caption = {Page::kMaxGainCaption, 2474}, .kind = PageControl::Slider, .control = Page::kMaxGain,
     .range = {0, 30}, .select = Page::kMaxGainSelect, .at = PLATFORM_MODE(MaxGain), .reportCaption = 432,
     .reportedWhen = {"Gain", {1}}},
    {.setting = "FixedGain", .caption = {Page::kFixedGainCaption, 433}, .kind = PageControl::Slider,
     .control = Page::kFixedGain, .range = {0, 30}, .select = Page::kFixedGainSelect, .at = PLATFORM_MODE(FixedGain),
     .shownWhen = {"Gain", {0}}, .reportedWhen = {"Gain", {0}}, .sharesPlaceWith = Page::kMaxGain},
    {.caption = {Page::kActualAgcCaption, 2475}, .report = ReportAs::Nothing, .extras = {Page::kActualAgc},
     .shownWhen = kOnline},
};
} // namespace

CCameraQuarnShutter::CCameraQuarnShutter(CWnd* parent, const std::string& name, int resourceId)
    : CPlatformPage(parent, name, resourceId)
{
    SetRows(kRows);
    SetDescriptor(kPage);
    UseLivePoll("ActualShutterAGCDelay", kPollDefaultMs, kPollMinimumMs);
}

void CCameraQuarnShutter::BindOtherControls()
{
    AddCaption(kSelectCaption, kSelectTextId);
    for (UINT id : {UINT(kActualShutter), UINT(kActualAgc)}) {
        CEditWrapper& edit = AddEdit(id);
        if (edit.Ctrl())
            edit.Ctrl()->SetReadOnly(TRUE);
    }
}

int CCameraQuarnShutter::WdrBlcMode() const
{
    if (!SettingsArea())
        return 0;
    return CalyxBinding() ? Plexa()->Mode[ModeIndex()].WDRBLCMode : Camera()->Mode[ModeIndex()].WDRBLCMode;
}

void CCameraQuarnShutter::ArrangeGroups()
{
    // The template's own Select heading.
    ShowControl(kSelectCaption, !Online());
    if (Online())
        showLiveValues();
}

void CCameraQuarnShutter::AfterChange(const PageRow& r, int value)
{
    if (r.control == kShutter) {
        if (Online() && View()) {
            // The camera answers a new shutter mode with its dependent shutter: read it back quietly.
            Image().m_bQuiet = 1;
            if (value == 0)
                DownloadRow(row(kFixed));
            else if (value == 1)
                DownloadRow(row(kDefault));
            Image().m_bQuiet = 0;
        }
    } else if (r.control == kGainAGC && Online() && View()) {
        // The dependent gain is read back with its status line.
        if (value == 1)
            DownloadRow(row(kMaxGain));
        else if (value == 0)
            DownloadRow(row(kFixedGain));
    }
}

void CCameraQuarnShutter::ReadFromDevice()
{
    CPlatformPage::ReadFromDevice();
    readLiveValues();
}

void CCameraQuarnShutter::readLiveValues()
{
    if (!View() || !SettingsArea())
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

REGISTER_PAGE_CLASS(CCameraQuarnShutter);
