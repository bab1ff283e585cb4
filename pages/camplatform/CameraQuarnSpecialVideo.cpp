#include "pages/camplatform/CameraQuarnSpecialVideo.h"

#include "pages/PageFactory.h"

#include <cstddef>

namespace {
using Page = CCameraQuarnSpecialVideo;

// Both bindings of a value row: the camera block's field and Select flag with the camera steps,
// the Plexa block's with the Calyx steps.
struct SpecialSetting
{
    std::int32_t CAMERA_SETTINGS_STRUCT::*camera;
    int cameraSelect;
    bool (CCameraSteps::*cameraUp)(int);
    bool (CCameraSteps::*cameraDown)(int&);
    std::int32_t PlexaCommon::*plexa;
    int plexaSelect;
    bool (CCalyxSteps::*calyxUp)(int);
    bool (CCalyxSteps::*calyxDown)(int*);
};

#define SPECIAL_SETTING(Name, PlexaFlag)                                                                      \
    SpecialSetting{&CAMERA_SETTINGS_STRUCT::Name, CameraSelect::Name, &CCameraSteps::UploadCamera##Name,       \
                   &CCameraSteps::DownloadCamera##Name, &PlexaCommon::Name, PlexaFlag,                       \
                   &CCalyxSteps::UploadCalyx##Name, &CCalyxSteps::DownloadCalyx##Name}

// Select flags of the Plexa numbering: the ticker bar and the four display values follow each other.
const SpecialSetting kSettings[] = {
    SPECIAL_SETTING(TickerBar, PlexaSelect::TickerBar),
    SPECIAL_SETTING(DisplayAGC, PlexaSelect::TickerBar + 1),
    SPECIAL_SETTING(DisplayShutter, PlexaSelect::TickerBar + 2),
    SPECIAL_SETTING(DisplayGamma, PlexaSelect::TickerBar + 3),
    SPECIAL_SETTING(DisplayWBPixels, PlexaSelect::TickerBar + 4),
};
static_assert(offsetof(CAMERA_SETTINGS_STRUCT, TickerBar) == 729 * 4);
static_assert(offsetof(PLEXA_SETTINGS_STRUCT, Common) + offsetof(PlexaCommon, TickerBar) == 622 * 4);
static_assert(offsetof(PLEXA_SETTINGS_STRUCT, Common) + offsetof(PlexaCommon, DisplayWBPixels) == 626 * 4);

// 1 is On, 0 Off.
const std::vector<PageChoice> kOnOff = {{1, kOnTextId}, {0, kOffTextId}};
#define SPECIAL_ROW(Key, Text, Prefix)                                                                          \
    PageRow{.setting = Key, .caption = {Page::Prefix##Caption, Text}, .kind = PageControl::Pair,                 \
            .control = Page::Prefix##On, .control2 = Page::Prefix##Off, .choices = kOnOff,        \
            .select = Page::Prefix##Select, .report = ReportAs::Choice}

const PageRow kRows[] = {
    // The model entry enables the analogue-system row; nothing of it is stored, written or reported.
    {.setting = "AnalougueSystem", .caption = {Page::kAnalogueCaption, 2481}, .kind = PageControl::Pair,
     .control = Page::kAnalogueOn, .control2 = Page::kAnalogueOff, .choices = kOnOff,
     .select = Page::kAnalogueSelect, .report = ReportAs::Nothing},
    SPECIAL_ROW("TickerBar", 2482, kTicker),
    SPECIAL_ROW("DisplayAGC", 2483, kAgc),
    SPECIAL_ROW("DisplayShutter", 2484, kShutter),
    SPECIAL_ROW("DisplayGamma", 2485, kGamma),
    SPECIAL_ROW("DisplayWBPixels", 2486, kWb),
};
static_assert(std::size(kRows) == std::size(kSettings) + 1);

const SpecialSetting* settingOf(const PageRow& row)
{
    if (&row <= kRows || &row >= kRows + std::size(kRows))
        return nullptr;  // the analogue-system row, or none of the page's
    return &kSettings[size_t(&row - kRows) - 1];
}
} // namespace

CCameraQuarnSpecialVideo::CCameraQuarnSpecialVideo(CWnd* parent, const std::string& name, int resourceId)
    : CPlatformPage(parent, name, resourceId)
{
    SetRows(kRows);
}

std::int32_t* CCameraQuarnSpecialVideo::FieldOf(const PageRow& row)
{
    const SpecialSetting* s = settingOf(row);
    if (!s || !Session() || !SettingsArea())
        return nullptr;
    return CalyxBinding() ? &(Plexa()->Common.*s->plexa) : &(Camera()->*s->camera);
}

BYTE* CCameraQuarnSpecialVideo::SelectByteOf(const PageRow& row)
{
    const SpecialSetting* s = settingOf(row);
    if (!s || !SelectFlags() || !Session())
        return nullptr;
    return SelectFlags() + (CalyxBinding() ? s->plexaSelect : s->cameraSelect);
}

bool CCameraQuarnSpecialVideo::UploadRow(const PageRow& row, int value)
{
    const SpecialSetting* s = settingOf(row);
    if (!s || !Session())
        return true;
    if (CalyxBinding()) {
        CCalyxSteps steps(Image());
        return (steps.*s->calyxUp)(value);
    }
    CCameraSteps steps(Image());
    return (steps.*s->cameraUp)(value);
}

void CCameraQuarnSpecialVideo::ReadFromDevice()
{
    if (!Session())
        return;
    for (const PageRow& row : Rows()) {
        const SpecialSetting* s = settingOf(row);
        std::int32_t* field = FieldOf(row);
        if (!s || !field)
            continue;
        // A read that fails leaves the field as it was.
        int value = *field;
        if (CalyxBinding()) {
            CCalyxSteps steps(Image());
            if ((steps.*s->calyxDown)(&value))
                *field = value;
        } else {
            CCameraSteps steps(Image());
            if ((steps.*s->cameraDown)(value))
                *field = value;
        }
    }
}

void CCameraQuarnSpecialVideo::WriteReportHead(ReportContext& context)
{
    Print(context, "$n$n%s%r%s", context.pageHeadingStart.c_str(), int(ReportTitle()), context.pageHeadingEnd.c_str());
    Print(context, "%s", context.settingTabStops.c_str());
    Print(context, "%s", context.detailTabStops.c_str());
}

void CCameraQuarnSpecialVideo::WriteReportTail(ReportContext& context)
{
    Print(context, "%s", context.settingTabStops.c_str());
    Print(context, "$k");
}

REGISTER_PAGE_CLASS(CCameraQuarnSpecialVideo);
