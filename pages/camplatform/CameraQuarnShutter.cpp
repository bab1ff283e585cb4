#include "pages/camplatform/CameraQuarnShutter.h"

#include "pages/PageFactory.h"
#include "pages/ShutterTimes.h"
#include "platform/res/Resources.h"
#include "session/ConfigImage.h"


namespace {
using Page = CCameraQuarnShutter;

// The template has a Select heading of its own.
const PageDescriptor kPage{.title = IDS_SHUTTER_AGC, .closesColumns = true,
                           .selectCaption = IDC_PLATFORM_SELECT_CAPTION};
// The live values are the connected camera's: online only.
const PageRule kOnline{.test = [](const CSettingsPage& page) { return page.Online(); }};

// The live values, read by the page (ReadLiveValues) and shown as numbers.
CString number(int value)
{
    CString text;
    text.Format("%d", value);
    return text;
}
void readLive(CSettingsPage& page) { static_cast<Page&>(page).ReadLiveValues(); }
const PageReading kActualShutter{.read = readLive,
                                 .text = [](const CSettingsPage& p) { return number(static_cast<const Page&>(p).ActualShutter()); }};
// Both values are read with the shutter's row.
const PageReading kActualAGC{.text = [](const CSettingsPage& p) { return number(static_cast<const Page&>(p).ActualAGC()); }};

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
    const int wdr = page.Stored(PLATFORM_MODE(WDRBLCMode));
    return !p.RuleHolds({"Shutter", {2}}) && (!(wdr == 2 || wdr == 3) || (!page.CalyxBinding() && p.DeviceType() == 10));
}

// The default and the fixed shutter share one place, as do the maximum and the fixed gain: the
// mode shows one, and the report prints the one it uses (the boost only with the automatic
// shutter).
const PageRow kRows[] = {
    // Fixed, AES, FL.
    {.setting = "Shutter", .caption = {IDC_PLATFORM_QUARN_SHUTTER_SHUTTER_CAPTION, IDS_SHUTTER},
     .kind = PageControl::List, .control = IDC_PLATFORM_SHUTTER,
     .choices = {{0, IDS_FIXED}, {1, IDS_AES}, {2, IDS_FL_2}}, .select = IDC_PLATFORM_QUARN_SHUTTER_SHUTTER_SELECT,
     .at = PLATFORM_MODE(Shutter), .report = ReportAs::Choice, .reportCaption = IDS_SHUTTER_2},
    // The speeds follow the view's video standard.
    {.setting = "DefaultShutter", .caption = {IDC_PLATFORM_DEFAULT_CAPTION, IDS_DEFAULT_SHUTTER},
     .kind = PageControl::List, .control = IDC_PLATFORM_DEFAULT, .select = IDC_PLATFORM_DEFAULT_SELECT,
     .at = PLATFORM_MODE(DefaultShutter), .report = ReportAs::Choice, .enabledWhen = {.test = defaultShutterFree},
     .reportedWhen = {"Shutter", {1}}, .choicesOf = speeds},
    {.setting = "FixedShutter", .caption = {IDC_PLATFORM_FIXED_CAPTION, IDS_FIXED_SHUTTER}, .kind = PageControl::List,
     .control = IDC_PLATFORM_FIXED, .select = IDC_PLATFORM_FIXED_SELECT, .at = PLATFORM_MODE(FixedShutter),
     .report = ReportAs::Choice, .shownWhen = {"Shutter", {0}}, .reportedWhen = {"Shutter", {0}},
     .sharesPlaceWith = IDC_PLATFORM_DEFAULT, .choicesOf = speeds},
    {.caption = {IDC_PLATFORM_ACTUAL_SHUTTER_CAPTION, IDS_ACTUAL_SHUTTER}, .kind = PageControl::Reading,
     .control = IDC_PLATFORM_ACTUAL_SHUTTER, .report = ReportAs::Nothing, .shownWhen = kOnline,
     .reading = kActualShutter},
    // 1 is no boost; the 0 of some modes' factory defaults shows and prints as "Off" too.
    {.setting = "SensitivityUp", .caption = {IDC_PLATFORM_BOOST_CAPTION, IDS_SENS_UP_DYNAMIC},
     .kind = PageControl::List, .control = IDC_PLATFORM_BOOST,
     .choices = {{.value = 1, .textId = IDS_OFF_9, .alsoShows = 0}, {2, 0, "2x"}, {3, 0, "3x"}, {4, 0, "4x"}, {5, 0, "5x"}, {6, 0, "6x"}, {7, 0, "7x"},
     {8, 0, "8x"}, {9, 0, "9x"}, {10, 0, "10x"}}, .select = IDC_PLATFORM_BOOST_SELECT,
     .at = PLATFORM_MODE(SensitivityUp), .report = ReportAs::Choice, .reportCaption = IDS_SENSITIVITY_UP,
     .enabledWhen = {"Shutter", {1}}, .reportedWhen = {"Shutter", {1}}},
    // AGC (1), Fixed (0).
    {.setting = "Gain", .caption = {IDC_PLATFORM_GAIN_CAPTION, IDS_GAIN_CONTROL}, .kind = PageControl::Pair,
     .control = IDC_PLATFORM_GAIN_AGC, .control2 = IDC_PLATFORM_GAIN_FIXED, .choices = {{1, IDS_AGC}, {0, IDS_FIXED}},
     .select = IDC_PLATFORM_GAIN_SELECT, .at = PLATFORM_MODE(Gain), .report = ReportAs::Choice,
     .reportCaption = IDS_GAIN},
    {.setting = "MaxGain", .caption = {IDC_PLATFORM_MAX_GAIN_CAPTION, IDS_MAX_AGC}, .kind = PageControl::Slider,
     .control = IDC_PLATFORM_MAX_GAIN, .range = {0, 30}, .select = IDC_PLATFORM_MAX_GAIN_SELECT,
     .at = PLATFORM_MODE(MaxGain), .reportCaption = IDS_MAX_GAIN, .reportedWhen = {"Gain", {1}}},
    {.setting = "FixedGain", .caption = {IDC_PLATFORM_FIXED_GAIN_CAPTION, IDS_FIXED_GAIN}, .kind = PageControl::Slider,
     .control = IDC_PLATFORM_FIXED_GAIN, .range = {0, 30}, .select = IDC_PLATFORM_FIXED_GAIN_SELECT,
     .at = PLATFORM_MODE(FixedGain), .shownWhen = {"Gain", {0}}, .reportedWhen = {"Gain", {0}},
     .sharesPlaceWith = IDC_PLATFORM_MAX_GAIN},
    {.caption = {IDC_PLATFORM_ACTUAL_AGC_CAPTION, IDS_ACTUAL_AGC}, .kind = PageControl::Reading,
     .control = IDC_PLATFORM_ACTUAL_AGC, .report = ReportAs::Nothing, .shownWhen = kOnline, .reading = kActualAGC},
};
} // namespace

CCameraQuarnShutter::CCameraQuarnShutter(CWnd* parent, const std::string& name, int resourceId)
    : CPlatformPage(parent, name, resourceId)
{
    SetRows(kRows);
    SetDescriptor(kPage);
    UseLivePoll("ActualShutterAGCDelay", kPollDefaultMs, kPollMinimumMs);
}

void CCameraQuarnShutter::AfterChange(const PageRow& r, int value)
{
    if (r.control == IDC_PLATFORM_SHUTTER) {
        if (Online() && View()) {
            // The camera answers a new shutter mode with its dependent shutter: read it back quietly.
            Image().m_bQuiet = 1;
            if (value == 0)
                DownloadRow(row(IDC_PLATFORM_FIXED));
            else if (value == 1)
                DownloadRow(row(IDC_PLATFORM_DEFAULT));
            Image().m_bQuiet = 0;
        }
    } else if (r.control == IDC_PLATFORM_GAIN_AGC && Online() && View()) {
        // The dependent gain is read back with its status line.
        if (value == 1)
            DownloadRow(row(IDC_PLATFORM_MAX_GAIN));
        else if (value == 0)
            DownloadRow(row(IDC_PLATFORM_FIXED_GAIN));
    }
}

void CCameraQuarnShutter::ReadLiveValues()
{
    if (!View() || !SettingsArea())
        return;
    // A failed read leaves the value as it was.
    if (CalyxBinding()) {
        CCalyxSteps steps(Image());
        ReadInto(m_nActualShutter, [&](int& v) { return steps.DownloadCalyxActualShutter(&v, ModeIndex()); });
        ReadInto(m_nActualAGC, [&](int& v) { return steps.DownloadCalyxActualAGC(&v, ModeIndex()); });
        return;
    }
    CCameraSteps steps(Image());
    CAMERA_SETTINGS_STRUCT& camera = *Camera();
    ReadInto(camera.ActualShutter, [&](int& v) { return steps.DownloadCameraActualShutter(v); });
    ReadInto(camera.ActualAGC, [&](int& v) { return steps.DownloadCameraActualAGC(v); });
    m_nActualShutter = camera.ActualShutter;
    m_nActualAGC = camera.ActualAGC;
}

REGISTER_PAGE_CLASS(CCameraQuarnShutter);
