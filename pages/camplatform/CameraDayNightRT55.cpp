#include "pages/camplatform/CameraDayNightRT55.h"

#include "pages/PageFactory.h"

namespace {
// The page's own view: online the connected camera's model, offline the configuration's. Another
// model's view keeps only the columns' opening.
const PageDescriptor kPage{.title = IDS_DAY_NIGHT,
                          .reportedWhen = {.test = [](const CSettingsPage& page) { return page.Caps().platformCamera; }}};

// The switch level belongs to the automatic choices; the photocell's may be switched off for the
// model on its own.
bool levelFree(const CSettingsPage& page)
{
    using P = CCameraDayNightRT55;
    if (page.RuleHolds({"DayNightColor", {P::kAutoVideo}}))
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
    using P = CCameraDayNightRT55;
    if (page.RuleHolds({"DayNightColor", {P::kAutoPhotocell}}))
        return PLATFORM_CAMERA(DayNightSwitchLevelPhoto);
    return page.RuleHolds({"DayNightColor", {P::kAutoVideo}}) ? PLATFORM_CAMERA(DayNightSwitchLevel) : nullptr;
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
         .at = PLATFORM_CAMERA(DayNightColor)},
        // The video level's descriptor; the photocell's takes its place under "Auto Photocell", its
        // Select box too.
        {.setting = "DayNightSwitchLevel", .caption = {IDC_PLATFORM_DAY_NIGHT_RT55_LEVEL_CAPTION, IDS_SWITCH_LEVEL},
         .kind = PageControl::Slider, .control = IDC_PLATFORM_DAY_NIGHT_RT55_LEVEL, .range = {-15, 15},
         .select = IDC_PLATFORM_DAY_NIGHT_RT55_LEVEL_SELECT, .at = PLATFORM_CAMERA(DayNightSwitchLevel),
         .enabledWhen = {.test = levelFree}, .settingOf = levelOf, .selectFollowsSetting = true},
        // Motion (1), Color (0).
        {.setting = "DayNightPriority", .caption = {IDC_PLATFORM_PRIORITY_CAPTION, IDS_PRIORITY},
         .kind = PageControl::Pair, .control = IDC_PLATFORM_PRIORITY_MOTION, .control2 = IDC_PLATFORM_PRIORITY_COLOR,
         .choices = {{1, IDS_MOTION}, {0, IDS_COLOR_3}}, .select = IDC_PLATFORM_PRIORITY_SELECT,
         .at = PLATFORM_CAMERA(DayNightPriority), .enabledWhen = {"DayNightColor", {kAutoVideo}}},
        // Enhanced (1), Normal (0).
        {.setting = "DayNightIRContrast", .caption = {IDC_PLATFORM_DAY_NIGHT_RT55_CONTRAST_CAPTION, IDS_IR_CONTRAST},
         .kind = PageControl::Pair, .control = IDC_PLATFORM_CONTRAST_ENHANCED, .control2 = IDC_PLATFORM_CONTRAST_NORMAL,
         .choices = {{1, IDS_ENHANCED}, {0, IDS_NORMAL_2}}, .select = IDC_PLATFORM_DAY_NIGHT_RT55_CONTRAST_SELECT,
         .at = PLATFORM_CAMERA(DayNightIRContrast), .enabledWhen = {"DayNightColor", {kFixedColor}, true}},
        // On (1), Off (0).
        {.setting = "DayNightMonoBurst", .caption = {IDC_PLATFORM_BURST_CAPTION, IDS_COLOR_BURST},
         .kind = PageControl::Pair, .control = IDC_PLATFORM_BURST_ON, .control2 = IDC_PLATFORM_BURST_OFF,
         .choices = {{1, kOnTextId}, {0, kOffTextId}}, .select = IDC_PLATFORM_BURST_SELECT,
         .at = PLATFORM_CAMERA(DayNightMonoBurst), .enabledWhen = {"DayNightColor", {kFixedColor}, true}},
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

void CCameraDayNightRT55::WriteReportLines(ReportContext& context)
{
    if (!SettingsArea())
        return;
    const CAMERA_MODE_STRUCT& m = Camera()->Mode[ModeIndex()];
    const int c = m.DayNightColor;
    PrintChoice(context, IDS_DAY_NIGHT_2, row(IDC_PLATFORM_COLOR), c);
    const bool vantor = Caps().quarnVantor;
    auto contrast = [&] { PrintChoice(context, IDS_IR_CONTRAST, row(IDC_PLATFORM_CONTRAST_ENHANCED),
        m.DayNightIRContrast); };
    auto burst = [&] { PrintChoice(context, vantor ? IDS_COLOR_BURST : IDS_MONO_BURST, row(IDC_PLATFORM_BURST_ON), m.DayNightMonoBurst); };
    if (c == kMonochrome) {
        contrast();
        burst();
    } else if (c == kAutoVideo) {
        Print(context, "%r$t%d$n", IDS_SWITCH_LEVEL, m.DayNightSwitchLevel);
        PrintChoice(context, IDS_PRIORITY, row(IDC_PLATFORM_PRIORITY_MOTION), m.DayNightPriority);
        contrast();
        burst();
    } else if (c == kAutoPhotocell) {
        // The level in use is the photocell's.
        Print(context, "%r$t%d$n", IDS_SWITCH_LEVEL_PHOTO, m.DayNightSwitchLevelPhoto);
    }
}

REGISTER_PAGE_CLASS(CCameraDayNightRT55);
