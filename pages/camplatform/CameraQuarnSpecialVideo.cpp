#include "pages/camplatform/CameraQuarnSpecialVideo.h"

#include "pages/PageFactory.h"

#include <cstddef>

namespace {
using Page = CCameraQuarnSpecialVideo;

// The camera block's common field and the Plexa common part's, whose Select flags follow the
// ticker bar's one by one.
#define SPECIAL_SETTING(Name, PlexaFlag)                                                                      \
    (&platformsetting::kShared<&CAMERA_SETTINGS_STRUCT::Name, CameraSelect::Name, &CCameraSteps::UploadCamera##Name, \
                               &CCameraSteps::DownloadCamera##Name, &PlexaCommon::Name, PlexaFlag,               \
                               &CCalyxSteps::UploadCalyx##Name, &CCalyxSteps::DownloadCalyx##Name>)
static_assert(offsetof(CAMERA_SETTINGS_STRUCT, TickerBar) == 729 * 4);
static_assert(offsetof(PLEXA_SETTINGS_STRUCT, Common) + offsetof(PlexaCommon, TickerBar) == 622 * 4);
static_assert(offsetof(PLEXA_SETTINGS_STRUCT, Common) + offsetof(PlexaCommon, DisplayWBPixels) == 626 * 4);

// 1 is On, 0 Off.
const std::vector<PageChoice> kOnOff = {{1, kOnTextId}, {0, kOffTextId}};
#define SPECIAL_ROW(Key, Text, Prefix, Name, PlexaFlag)                                                          \
    PageRow{.setting = Key, .caption = {Page::Prefix##Caption, Text}, .kind = PageControl::Pair,                 \
            .control = Page::Prefix##On, .control2 = Page::Prefix##Off, .choices = kOnOff,                        \
            .select = Page::Prefix##Select, .at = SPECIAL_SETTING(Name, PlexaFlag), .report = ReportAs::Choice}

const PageRow kRows[] = {
    // The model entry enables the analogue-system row; nothing of it is stored, written or reported.
    {.setting = "AnalougueSystem", .caption = {Page::kAnalogueCaption, 2481}, .kind = PageControl::Pair,
     .control = Page::kAnalogueOn, .control2 = Page::kAnalogueOff, .choices = kOnOff,
     .select = Page::kAnalogueSelect, .report = ReportAs::Nothing},
    SPECIAL_ROW("TickerBar", 2482, kTicker, TickerBar, PlexaSelect::TickerBar),
    SPECIAL_ROW("DisplayAGC", 2483, kAgc, DisplayAGC, PlexaSelect::TickerBar + 1),
    SPECIAL_ROW("DisplayShutter", 2484, kShutter, DisplayShutter, PlexaSelect::TickerBar + 2),
    SPECIAL_ROW("DisplayGamma", 2485, kGamma, DisplayGamma, PlexaSelect::TickerBar + 3),
    SPECIAL_ROW("DisplayWBPixels", 2486, kWb, DisplayWBPixels, PlexaSelect::TickerBar + 4),
};

const PageDescriptor kPage{.title = 2496, .opensColumns = false, .closesColumns = true};
} // namespace

CCameraQuarnSpecialVideo::CCameraQuarnSpecialVideo(CWnd* parent, const std::string& name, int resourceId)
    : CPlatformPage(parent, name, resourceId)
{
    SetRows(kRows);
    SetDescriptor(kPage);
}

REGISTER_PAGE_CLASS(CCameraQuarnSpecialVideo);
