// The Zephra dome's pages that are a descriptor and a table of rows, nothing more: no class of their
// own.
#include "pages/zephra/DomePage.h"
#include "pages/engine/TablePage.h"
#include "resources/ResourceIds.h"

namespace {
// The first camera page: white balance, gain control, maximum gain level, sharpness,
// synchronisation and line-lock delay. It opens the report's "Camera" group.
const PageDescriptor kCamera1{.title = IDS_SETTING_GROUP_1, .group = IDS_CAMERA, .closesColumns = true};
// The slider ranges are the page's own, whatever maximum the model's table gives.
const std::vector<PageRow> kCamera1Rows = DomeRows({
    {.caption = {IDC_ZEPHRA_WHITE_BALANCE_CAPTION}, .kind = PageControl::List, .control = IDC_ZEPHRA_WHITE_BALANCE,
     .choices = {{0, IDS_AUTO_8}, {1, IDS_INDOOR}, {2, IDS_OUTDOOR}, {3, IDS_ONE_PUSH}, {4, IDS_EXTENDED}},
     .select = IDC_ZEPHRA_WHITE_BALANCE_SELECT, .at = DOME_SETTING(WhiteBalance), .report = ReportAs::Choice},
    {.caption = {IDC_ZEPHRA_GAIN_CAPTION}, .kind = PageControl::Pair, .control = IDC_ZEPHRA_GAIN_ON,
     .control2 = IDC_ZEPHRA_GAIN_OFF, .select = IDC_ZEPHRA_GAIN_SELECT, .at = DOME_SETTING(GainControl),
     .report = ReportAs::Choice},
    {.caption = {IDC_ZEPHRA_MAX_GAIN_CAPTION}, .kind = PageControl::Slider, .control = IDC_ZEPHRA_MAX_GAIN,
     .range = {1, 6}, .select = IDC_ZEPHRA_MAX_GAIN_SELECT, .at = DOME_SETTING(MaxGainLevel)},
    {.caption = {IDC_ZEPHRA_SHARPNESS_CAPTION}, .kind = PageControl::Slider, .control = IDC_ZEPHRA_SHARPNESS,
     .range = {1, 16}, .select = IDC_ZEPHRA_SHARPNESS_SELECT, .at = DOME_SETTING(Sharpness)},
    // "Line Lock" (0) comes first, though its text id is the higher one.
    {.caption = {IDC_ZEPHRA_SYNC_CAPTION}, .kind = PageControl::List, .control = IDC_ZEPHRA_SYNC,
     .choices = {{0, IDS_LINE_LOCK_3}, {1, IDS_INTERNAL_2}}, .select = IDC_ZEPHRA_SYNC_SELECT,
     .at = DOME_SETTING(SyncMode), .report = ReportAs::Choice},
    {.caption = {IDC_ZEPHRA_DELAY_CAPTION}, .kind = PageControl::Slider, .control = IDC_ZEPHRA_DELAY,
     .range = {0, 359}, .select = IDC_ZEPHRA_DELAY_SELECT, .at = DOME_SETTING(LineLockDelay)},
});

// The first lens page: focus and iris automation, the iris level, the iris and focus speeds and the
// maximum zoom speed. It opens the report's "Lens" group.
const PageDescriptor kLens1{.title = IDS_SETTING_GROUP_1_2, .group = IDS_LENS, .closesColumns = true,
                            .head = ReportHead::GroupLine};
// The maximum zoom speed is 1 (slow), 3 (medium) or 7 (fast).
const std::vector<PageRow> kLens1Rows = DomeRows({
    {.caption = {IDC_ZEPHRA_FOCUS_CAPTION}, .kind = PageControl::List, .control = IDC_ZEPHRA_FOCUS,
     .choices = {{0, IDS_SPOT}, {1, IDS_CONSTANT}, {2, IDS_MANUAL_2}}, .select = IDC_ZEPHRA_FOCUS_SELECT,
     .at = DOME_SETTING(AutoFocus), .report = ReportAs::Choice},
    {.caption = {IDC_ZEPHRA_IRIS_CAPTION}, .kind = PageControl::List, .control = IDC_ZEPHRA_IRIS,
     .choices = {{0, IDS_CONSTANT_2}, {1, IDS_MANUAL_3}}, .select = IDC_ZEPHRA_IRIS_SELECT,
     .at = DOME_SETTING(AutoIris), .report = ReportAs::Choice},
    {.caption = {IDC_ZEPHRA_IRIS_LEVEL_CAPTION}, .kind = PageControl::Slider, .control = IDC_ZEPHRA_IRIS_LEVEL,
     .range = {1, 15}, .select = IDC_ZEPHRA_IRIS_LEVEL_SELECT, .at = DOME_SETTING(AutoIrisLevel)},
    {.caption = {IDC_ZEPHRA_IRIS_SPEED_CAPTION}, .kind = PageControl::Slider, .control = IDC_ZEPHRA_IRIS_SPEED,
     .range = {1, 10}, .select = IDC_ZEPHRA_IRIS_SPEED_SELECT, .at = DOME_SETTING(IrisSpeed)},
    {.caption = {IDC_ZEPHRA_FOCUS_SPEED_CAPTION}, .kind = PageControl::Slider, .control = IDC_ZEPHRA_FOCUS_SPEED,
     .range = {1, 8}, .select = IDC_ZEPHRA_FOCUS_SPEED_SELECT, .at = DOME_SETTING(FocusSpeed)},
    {.caption = {IDC_ZEPHRA_ZOOM_SPEED_CAPTION}, .kind = PageControl::List, .control = IDC_ZEPHRA_ZOOM_SPEED,
     .choices = {{1, IDS_SLOW}, {3, IDS_MEDIUM_2}, {7, IDS_FAST}}, .select = IDC_ZEPHRA_ZOOM_SPEED_SELECT,
     .at = DOME_SETTING(MaxZoomSpeed), .report = ReportAs::Choice},
});

// The second lens page: digital zoom and the polarity of zoom, focus and iris. No group heading; the
// lines' columns close before the closing tab stops.
const PageDescriptor kLens2{.title = IDS_SETTING_GROUP_2_3, .head = ReportHead::TitleOnly,
                            .tail = ReportTail::DetailClosed};
const std::vector<PageRow> kLens2Rows = DomeRows({
    {.caption = {IDC_ZEPHRA_ZOOM_CAPTION}, .kind = PageControl::Pair, .control = IDC_ZEPHRA_ZOOM_ON,
     .control2 = IDC_ZEPHRA_ZOOM_OFF, .select = IDC_ZEPHRA_ZOOM_SELECT, .at = DOME_SETTING(DigitalZoom),
     .report = ReportAs::Choice},
    {.caption = {IDC_ZEPHRA_ZOOM_POLARITY_CAPTION}, .kind = PageControl::List, .control = IDC_ZEPHRA_ZOOM_POLARITY,
     .choices = {{0, IDS_NORMAL}, {1, IDS_REVERSE}}, .select = IDC_ZEPHRA_ZOOM_POLARITY_SELECT,
     .at = DOME_SETTING(ZoomPolarity), .report = ReportAs::Choice},
    {.caption = {IDC_ZEPHRA_FOCUS_POLARITY_CAPTION}, .kind = PageControl::List,
     .control = IDC_ZEPHRA_FOCUS_POLARITY, .choices = {{0, IDS_NORMAL}, {1, IDS_REVERSE}},
     .select = IDC_ZEPHRA_FOCUS_POLARITY_SELECT, .at = DOME_SETTING(FocusPolarity), .report = ReportAs::Choice},
    {.caption = {IDC_ZEPHRA_IRIS_POLARITY_CAPTION}, .kind = PageControl::List, .control = IDC_ZEPHRA_IRIS_POLARITY,
     .choices = {{0, IDS_NORMAL}, {1, IDS_REVERSE}}, .select = IDC_ZEPHRA_IRIS_POLARITY_SELECT,
     .at = DOME_SETTING(IrisPolarity), .report = ReportAs::Choice},
});

// The first display page: titles and camera display on screen, the menu language, the display's
// position and brightness. It opens the report's "Display" group.
const PageDescriptor kDisplay1{.title = IDS_SETTING_GROUP_1_4, .group = IDS_DISPLAY, .closesColumns = true,
                               .head = ReportHead::GroupLine};
// "Off" (0) comes first, though its text id is the higher one. The dome takes its menu language
// as the language code (9 English, 12 French, 10 Spanish, 7 German, 22 Portuguese, 21 Polish).
const std::vector<PageRow> kDisplay1Rows = DomeRows({
    {.caption = {IDC_ZEPHRA_TITLE_CAPTION}, .kind = PageControl::List, .control = IDC_ZEPHRA_TITLE,
     .choices = {{0, kOffTextId}, {1, kOnTextId}, {2, IDS_MOMENTARY}}, .select = IDC_ZEPHRA_TITLE_SELECT,
     .at = DOME_SETTING(TitleOSD), .report = ReportAs::Choice},
    {.caption = {IDC_ZEPHRA_CAMERA_CAPTION}, .kind = PageControl::Pair, .control = IDC_ZEPHRA_CAMERA_ON,
     .control2 = IDC_ZEPHRA_CAMERA_OFF, .select = IDC_ZEPHRA_CAMERA_SELECT, .at = DOME_SETTING(CameraOSD),
     .report = ReportAs::Choice},
    {.caption = {IDC_ZEPHRA_LANGUAGE_CAPTION}, .kind = PageControl::List, .control = IDC_ZEPHRA_LANGUAGE,
     .choices = {{9, IDS_ENGLISH}, {12, IDS_FRENCH}, {10, IDS_SPANISH}, {7, IDS_GERMAN}, {22, IDS_PORTUGUESE},
                 {21, IDS_POLISH}},
     .select = IDC_ZEPHRA_LANGUAGE_SELECT, .at = DOME_SETTING(Language), .report = ReportAs::Choice},
    {.caption = {IDC_ZEPHRA_POSITION_CAPTION}, .kind = PageControl::Slider, .control = IDC_ZEPHRA_POSITION,
     .range = {0, 16}, .select = IDC_ZEPHRA_POSITION_SELECT, .at = DOME_SETTING(DisplayPosition)},
    {.caption = {IDC_ZEPHRA_BRIGHTNESS_CAPTION}, .kind = PageControl::Slider, .control = IDC_ZEPHRA_BRIGHTNESS,
     .range = {0, 10}, .select = IDC_ZEPHRA_BRIGHTNESS_SELECT, .at = DOME_SETTING(OSDBrightness)},
});

} // namespace

REGISTER_TABLE_PAGE(CDomeCamera1Dlg, CDomePage, IDD_DOME_PAGES_152, kCamera1, kCamera1Rows);
REGISTER_TABLE_PAGE(CDomeLens1Dlg, CDomePage, IDD_DOME_PAGES_MORE_263, kLens1, kLens1Rows);
REGISTER_TABLE_PAGE(CDomeLens2Dlg, CDomePage, IDD_DOME_PAGES_264, kLens2, kLens2Rows);
REGISTER_TABLE_PAGE(CDomeDisplay1Dlg, CDomePage, IDD_DOME_PAGES_MORE_265, kDisplay1, kDisplay1Rows);
