#include "pages/camplatform/CameraDayNightRT55.h"

#include "pages/PageFactory.h"

namespace {
// The page's own view: online the connected camera's model, offline the configuration's. Another
// model's view keeps only the columns' opening.
const PageDescriptor kPage{.title = 142, .reportedWhen = {.test = [](const CSettingsPage& page) {
                               return page.Caps().platformCamera;
                           }}};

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
        return PLATFORM_CAMERA_MODE(DayNightSwitchLevelPhoto);
    return page.RuleHolds({"DayNightColor", {P::kAutoVideo}}) ? PLATFORM_CAMERA_MODE(DayNightSwitchLevel) : nullptr;
}
} // namespace

CCameraDayNightRT55::CCameraDayNightRT55(CWnd* parent, const std::string& name, int resourceId)
    : CPlatformPage(parent, name, resourceId)
{
    static const PageRow kRows[] = {
        {.setting = "DayNightColor", .caption = {kColorCaption, 440}, .kind = PageControl::List, .control = kColor,
         .choices = {{kFixedColor, 441}, {kMonochrome, 442}, {kAutoVideo, 2597}, {kAutoPhotocell, 2590}},
         .select = kColorSelect, .at = PLATFORM_CAMERA_MODE(DayNightColor)},
        // The video level's descriptor; the photocell's takes its place under "Auto Photocell".
        {.setting = "DayNightSwitchLevel", .caption = {kLevelCaption, 444}, .kind = PageControl::Slider,
         .control = kLevel, .range = {-15, 15}, .select = kLevelSelect, .at = PLATFORM_CAMERA_MODE(DayNightSwitchLevel),
         .enabledWhen = {.test = levelFree}, .settingOf = levelOf},
        // Motion (1), Color (0).
        {.setting = "DayNightPriority", .caption = {kPriorityCaption, 445}, .kind = PageControl::Pair,
         .control = kPriorityMotion, .control2 = kPriorityColor, .choices = {{1, 447}, {0, 446}},
         .select = kPrioritySelect, .at = PLATFORM_CAMERA_MODE(DayNightPriority),
         .enabledWhen = {"DayNightColor", {kAutoVideo}}},
        // Enhanced (1), Normal (0).
        {.setting = "DayNightIRContrast", .caption = {kContrastCaption, 448}, .kind = PageControl::Pair,
         .control = kContrastEnhanced, .control2 = kContrastNormal, .choices = {{1, 450}, {0, 449}},
         .select = kContrastSelect, .at = PLATFORM_CAMERA_MODE(DayNightIRContrast),
         .enabledWhen = {"DayNightColor", {kFixedColor}, true}},
        // On (1), Off (0).
        {.setting = "DayNightMonoBurst", .caption = {kBurstCaption, 2565}, .kind = PageControl::Pair,
         .control = kBurstOn, .control2 = kBurstOff, .choices = {{1, kOnTextId}, {0, kOffTextId}},
         .select = kBurstSelect, .at = PLATFORM_CAMERA_MODE(DayNightMonoBurst),
         .enabledWhen = {"DayNightColor", {kFixedColor}, true}},
    };
    SetRows(kRows);
    SetDescriptor(kPage);
}

BYTE* CCameraDayNightRT55::SelectByteOf(const PageRow& r)
{
    if (r.control != kLevel || !SelectFlags())
        return CPlatformPage::SelectByteOf(r);
    // The box follows the level the slider edits: the photocell's under "Auto Photocell".
    const bool photo = ValueOf(row(kColor)) == kAutoPhotocell;
    return Policy().SelectFlag(*this, photo ? *PLATFORM_CAMERA_MODE(DayNightSwitchLevelPhoto) : *r.at);
}

void CCameraDayNightRT55::ReadFromDevice()
{
    if (!View())
        return;
    CAMERA_MODE_STRUCT& m = Camera()->Mode[ModeIndex()];
    CCameraSteps steps(Image());
    // A failed read leaves its field as it was.
    auto read = [&](bool (CCameraSteps::*down)(int, int&), std::int32_t& field) {
        int v = field;
        if ((steps.*down)(ModeIndex(), v))
            field = v;
    };
    read(&CCameraSteps::DownloadCameraDayNightColor, m.DayNightColor);
    read(&CCameraSteps::DownloadCameraDayNightSwitchLevel, m.DayNightSwitchLevel);
    read(&CCameraSteps::DownloadCameraDayNightSwitchLevelPhoto, m.DayNightSwitchLevelPhoto);
    read(&CCameraSteps::DownloadCameraDayNightPriority, m.DayNightPriority);
    read(&CCameraSteps::DownloadCameraDayNightIRContrast, m.DayNightIRContrast);
    read(&CCameraSteps::DownloadCameraDayNightMonoBurst, m.DayNightMonoBurst);
}

void CCameraDayNightRT55::ArrangeGroups()
{
    // The slider's box shows the flag of the level the slider edits now; a setting the model
    // switches off shows a greyed tick.
    const PageRow& r = row(kLevel);
    if (CCheckboxWrapper* box = SelectBox(kLevelSelect))
        box->SetCheck((Found(r) && State(r) == 0) || SelectFlagSet(r));
}

void CCameraDayNightRT55::WriteReportLines(ReportContext& context)
{
    if (!SettingsArea())
        return;
    const CAMERA_MODE_STRUCT& m = Camera()->Mode[ModeIndex()];
    const int c = m.DayNightColor;
    PrintChoice(context, 440, row(kColor), c);
    const bool vantor = Caps().quarnVantor;
    auto contrast = [&] { PrintChoice(context, 448, row(kContrastEnhanced), m.DayNightIRContrast); };
    auto burst = [&] { PrintChoice(context, vantor ? 2565 : 2000, row(kBurstOn), m.DayNightMonoBurst); };
    if (c == kMonochrome) {
        contrast();
        burst();
    } else if (c == kAutoVideo) {
        Print(context, "%r$t%d$n", 444, m.DayNightSwitchLevel);
        PrintChoice(context, 445, row(kPriorityMotion), m.DayNightPriority);
        contrast();
        burst();
    } else if (c == kAutoPhotocell) {
        // The level in use is the photocell's.
        Print(context, "%r$t%d$n", 2591, m.DayNightSwitchLevelPhoto);
    }
}

REGISTER_PAGE_CLASS(CCameraDayNightRT55);
