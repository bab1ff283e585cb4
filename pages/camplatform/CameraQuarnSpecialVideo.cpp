// The special video page of the camera platform (Quarn, Melos and Brask cameras): the ticker bar
// and the on-screen display of the AGC, shutter, gamma and white-balance pixel values, each On or
// Off, plus the analogue-system (DVR/IP encoder) row, which only its model entry governs: it shows
// no value, writes nothing and has no Select flag.
//
// The settings are not per camera mode: fields of the camera block's common part (types 9 and 10)
// or of the Plexa block's common part (type 8), with their common steps. A field holding 1 shows
// On and 0 Off.
//
// No page tree places this page; it is registered so that a tree can.
#include "pages/camplatform/PlatformPage.h"
#include "pages/engine/TablePage.h"
#include "resources/ResourceIds.h"

#include <cstddef>

namespace {
// A mode-independent setting of both bindings whose Plexa Select flag follows the ticker bar's
// one by one.
#define SPECIAL_SETTING(Name, PlexaFlag) \
    (&platformsetting::kSetting<int(camera::Key::Name), int(calyx::Key::Name), PlexaFlag>)
static_assert(offsetof(CAMERA_SETTINGS_STRUCT, TickerBar) == 729 * 4);
static_assert(offsetof(PLEXA_SETTINGS_STRUCT, Common) + offsetof(PlexaCommon, TickerBar) == 622 * 4);
static_assert(offsetof(PLEXA_SETTINGS_STRUCT, Common) + offsetof(PlexaCommon, DisplayWBPixels) == 626 * 4);

// 1 is On, 0 Off.
const std::vector<PageChoice> kOnOff = {{1, kOnTextId}, {0, kOffTextId}};
// One On/Off row: its key, caption text, caption, buttons and Select box, and its setting.
#define SPECIAL_ROW(Key, Text, Caption, On, Off, Select, Name, PlexaFlag)                                       \
    PageRow{.setting = Key, .caption = {Caption, Text}, .kind = PageControl::Pair, .control = On, .control2 = Off, \
            .choices = kOnOff, .select = Select, .at = SPECIAL_SETTING(Name, PlexaFlag), .report = ReportAs::Choice}

const PageRow kRows[] = {
    // The model entry enables the analogue-system row; nothing of it is stored, written or reported.
    {.setting = "AnalougueSystem", .caption = {IDC_PLATFORM_ANALOGUE_CAPTION, IDS_DVR_IP_ENCODER},
     .kind = PageControl::Pair, .control = IDC_PLATFORM_ANALOGUE_ON, .control2 = IDC_PLATFORM_ANALOGUE_OFF,
     .choices = kOnOff, .select = IDC_PLATFORM_ANALOGUE_SELECT, .report = ReportAs::Nothing},
    SPECIAL_ROW("TickerBar", IDS_TICKER_BAR, IDC_PLATFORM_TICKER_CAPTION, IDC_PLATFORM_QUARN_SPECIAL_VIDEO_TICKER_ON,
                IDC_PLATFORM_QUARN_SPECIAL_VIDEO_TICKER_OFF, IDC_PLATFORM_TICKER_SELECT, TickerBar, PlexaSelect::TickerBar),
    SPECIAL_ROW("DisplayAGC", IDS_DISPLAY_AGC, IDC_PLATFORM_AGC_CAPTION, IDC_PLATFORM_AGC_ON, IDC_PLATFORM_AGC_OFF,
                IDC_PLATFORM_AGC_SELECT, DisplayAGC, PlexaSelect::TickerBar + 1),
    SPECIAL_ROW("DisplayShutter", IDS_DISPLAY_SHUTTER, IDC_PLATFORM_QUARN_SPECIAL_VIDEO_SHUTTER_CAPTION, IDC_PLATFORM_SHUTTER_ON,
                IDC_PLATFORM_SHUTTER_OFF, IDC_PLATFORM_QUARN_SPECIAL_VIDEO_SHUTTER_SELECT, DisplayShutter,
                PlexaSelect::TickerBar + 2),
    SPECIAL_ROW("DisplayGamma", IDS_DISPLAY_GAMMA, IDC_PLATFORM_GAMMA_CAPTION, IDC_PLATFORM_GAMMA_ON, IDC_PLATFORM_GAMMA_OFF,
                IDC_PLATFORM_GAMMA_SELECT, DisplayGamma, PlexaSelect::TickerBar + 3),
    SPECIAL_ROW("DisplayWBPixels", IDS_WHITE_BALANCE_PIXELS, IDC_PLATFORM_WB_CAPTION, IDC_PLATFORM_WB_ON, IDC_PLATFORM_WB_OFF,
                IDC_PLATFORM_WB_SELECT, DisplayWBPixels, PlexaSelect::TickerBar + 4),
};

const PageDescriptor kPage{.title = IDS_SPECIAL_VIDEO_MENU, .opensColumns = false, .closesColumns = true};
} // namespace

REGISTER_TABLE_PAGE(CCameraQuarnSpecialVideo, CPlatformPage, IDD_PLATFORM_SPECIAL_VIDEO_PAGE_429, kPage, kRows);
