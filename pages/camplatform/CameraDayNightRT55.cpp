#include "pages/camplatform/CameraDayNightRT55.h"

#include "pages/PageFactory.h"

namespace {
// The page's own view: online the connected camera's model, offline the configuration's. Another
// model's view keeps only the columns' opening.
const PageDescriptor kPage{.title = IDS_DAY_NIGHT, .reportedWhen = {.test = [](const CSettingsPage& page) {
                               return page.Caps().platformCamera;
                           }}, .linesWithoutRule = true};
// The report gives what the choice uses: the level and priority of "Auto Video", the photocell's
// level of "Auto Photocell", the contrast and the burst in monochrome and under "Auto Video" (the
// burst a colour burst on a Quarn camera, else a monochrome one).
using P = CCameraDayNightRT55;
const PageRule kVideoChoice{"DayNightColor", {P::kAutoVideo}};
const PageRule kMonochromeOrVideoChoice{"DayNightColor", {P::kMonochrome, P::kAutoVideo}};
bool burstReported(const CSettingsPage& page, bool vantor)
{
    return page.Caps().quarnVantor == vantor && page.RuleHolds(kMonochromeOrVideoChoice);
}

// The switch level belongs to the automatic choices; the photocell's may be switched off for the
// model on its own.
bool levelFree(const CSettingsPage& page)
{
    if (page.RuleHolds(kVideoChoice))
        return true;
    if (!page.RuleHolds({"DayNightColor", {P::kAutoPhotocell}}))
        return false;
    ConfigEntry entry;
    return !page.View() || !page.View()->GetConfigEntry("DayNightSwitchLevelPhoto", entry) || entry.State != 0;
}

// The level the slider stands for: the video level's under "Auto Video", the photocell's under
// "Auto Photocell"; under neither automatic choice none (the slider keeps its position and a move
// stores nothing).
const PageSetting* levelOf(const CSettingsPage& page)
{
    if (page.RuleHolds({"DayNightColor", {P::kAutoPhotocell}}))
        return PLATFORM_CAMERA(DayNightSwitchLevelPhoto);
    return page.RuleHolds(kVideoChoice) ? PLATFORM_CAMERA(DayNightSwitchLevel) : nullptr;
}
} // namespace

CCameraDayNightRT55::CCameraDayNightRT55(CWnd* parent, const std::string& name, int resourceId)
    : CPlatformPage(parent, name, resourceId)
{
    static const PageRow kRows[] = {
        {.setting = "DayNightColor", .caption = {IDC_PLATFORM_COLOR_CAPTION, IDS_DAY_NIGHT_2},
         .kind = PageControl::List, .control = IDC_PLATFORM_COLOR,
         .choices = {{kFixedColor, IDS_COLOR_2}, {kMonochrome, IDS_MONOCHROME}, {kAutoVideo, IDS_AUTO_VIDEO},
         {kAutoPhotocell, IDS_AUTO_PHOTOCELL}}, .select = IDC_PLATFORM_COLOR_SELECT,
         .at = PLATFORM_CAMERA(DayNightColor), .report = ReportAs::Choice},
        // The video level's descriptor; the photocell's takes its place under "Auto Photocell", its
        // Select box too.
        {.setting = "DayNightSwitchLevel", .caption = {IDC_PLATFORM_DAY_NIGHT_RT55_LEVEL_CAPTION, IDS_SWITCH_LEVEL},
         .kind = PageControl::Slider, .control = IDC_PLATFORM_DAY_NIGHT_RT55_LEVEL, .range = {-15, 15},
         .select = IDC_PLATFORM_DAY_NIGHT_RT55_LEVEL_SELECT, .at = PLATFORM_CAMERA(DayNightSwitchLevel),
         .enabledWhen = {.test = levelFree}, .reportedWhen = kVideoChoice, .settingOf = levelOf,
         .selectFollowsSetting = true},
        {.caption = {0, IDS_SWITCH_LEVEL_PHOTO}, .at = PLATFORM_CAMERA(DayNightSwitchLevelPhoto),
         .reportedWhen = {"DayNightColor", {kAutoPhotocell}}},
        // Motion (1), Color (0).
        {.setting = "DayNightPriority", .caption = {IDC_PLATFORM_PRIORITY_CAPTION, IDS_PRIORITY},
         .kind = PageControl::Pair, .control = IDC_PLATFORM_PRIORITY_MOTION, .control2 = IDC_PLATFORM_PRIORITY_COLOR,
         .choices = {{1, IDS_MOTION}, {0, IDS_COLOR_3}}, .select = IDC_PLATFORM_PRIORITY_SELECT,
         .at = PLATFORM_CAMERA(DayNightPriority), .report = ReportAs::Choice, .enabledWhen = kVideoChoice,
         .reportedWhen = kVideoChoice},
        // Enhanced (1), Normal (0).
        {.setting = "DayNightIRContrast", .caption = {IDC_PLATFORM_DAY_NIGHT_RT55_CONTRAST_CAPTION, IDS_IR_CONTRAST},
         .kind = PageControl::Pair, .control = IDC_PLATFORM_CONTRAST_ENHANCED, .control2 = IDC_PLATFORM_CONTRAST_NORMAL,
         .choices = {{1, IDS_ENHANCED}, {0, IDS_NORMAL_2}}, .select = IDC_PLATFORM_DAY_NIGHT_RT55_CONTRAST_SELECT,
         .at = PLATFORM_CAMERA(DayNightIRContrast), .report = ReportAs::Choice,
         .enabledWhen = {"DayNightColor", {kFixedColor}, true}, .reportedWhen = kMonochromeOrVideoChoice},
        // On (1), Off (0).
        {.setting = "DayNightMonoBurst", .caption = {IDC_PLATFORM_BURST_CAPTION, IDS_COLOR_BURST},
         .kind = PageControl::Pair, .control = IDC_PLATFORM_BURST_ON, .control2 = IDC_PLATFORM_BURST_OFF,
         .choices = {{1, kOnTextId}, {0, kOffTextId}}, .select = IDC_PLATFORM_BURST_SELECT,
         .at = PLATFORM_CAMERA(DayNightMonoBurst), .report = ReportAs::Choice,
         .enabledWhen = {"DayNightColor", {kFixedColor}, true},
         .reportedWhen = {.test = [](const CSettingsPage& page) { return burstReported(page, true); }}},
        {.caption = {0, IDS_MONO_BURST}, .choices = {{1, kOnTextId}, {0, kOffTextId}},
         .at = PLATFORM_CAMERA(DayNightMonoBurst), .report = ReportAs::Choice,
         .reportedWhen = {.test = [](const CSettingsPage& page) { return burstReported(page, false); }}},
    };
    SetRows(kRows);
    SetDescriptor(kPage);
}

void CCameraDayNightRT55::ReadFromDevice()
{
    // Both switch levels, whichever the slider edits now.
    for (const PageSetting* s : {PLATFORM_CAMERA(DayNightColor), PLATFORM_CAMERA(DayNightSwitchLevel),
                                 PLATFORM_CAMERA(DayNightSwitchLevelPhoto), PLATFORM_CAMERA(DayNightPriority),
                                 PLATFORM_CAMERA(DayNightIRContrast), PLATFORM_CAMERA(DayNightMonoBurst)})
        DownloadSetting(s);
}

REGISTER_PAGE_CLASS(CCameraDayNightRT55);
