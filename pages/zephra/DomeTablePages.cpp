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
    DOME_LIST(WHITE_BALANCE, WhiteBalance, {0, IDS_AUTO_8}, {1, IDS_INDOOR}, {2, IDS_OUTDOOR}, {3, IDS_ONE_PUSH},
              {4, IDS_EXTENDED}),
    DOME_PAIR(GAIN, GainControl),
    DOME_SLIDER(MAX_GAIN, MaxGainLevel, 1, 6),
    DOME_SLIDER(SHARPNESS, Sharpness, 1, 16),
    // "Line Lock" (0) comes first, though its text id is the higher one.
    DOME_LIST(SYNC, SyncMode, {0, IDS_LINE_LOCK_3}, {1, IDS_INTERNAL_2}),
    DOME_SLIDER(DELAY, LineLockDelay, 0, 359),
});

// The first lens page: focus and iris automation, the iris level, the iris and focus speeds and the
// maximum zoom speed. It opens the report's "Lens" group.
const PageDescriptor kLens1{.title = IDS_SETTING_GROUP_1_2, .group = IDS_LENS, .closesColumns = true,
                            .head = ReportHead::GroupLine};
// The maximum zoom speed is 1 (slow), 3 (medium) or 7 (fast).
const std::vector<PageRow> kLens1Rows = DomeRows({
    DOME_LIST(FOCUS, AutoFocus, {0, IDS_SPOT}, {1, IDS_CONSTANT}, {2, IDS_MANUAL_2}),
    DOME_LIST(IRIS, AutoIris, {0, IDS_CONSTANT_2}, {1, IDS_MANUAL_3}),
    DOME_SLIDER(IRIS_LEVEL, AutoIrisLevel, 1, 15),
    DOME_SLIDER(IRIS_SPEED, IrisSpeed, 1, 10),
    DOME_SLIDER(FOCUS_SPEED, FocusSpeed, 1, 8),
    DOME_LIST(ZOOM_SPEED, MaxZoomSpeed, {1, IDS_SLOW}, {3, IDS_MEDIUM_2}, {7, IDS_FAST}),
});

// The second lens page: digital zoom and the polarity of zoom, focus and iris. No group heading; the
// lines' columns close before the closing tab stops.
const PageDescriptor kLens2{.title = IDS_SETTING_GROUP_2_3, .head = ReportHead::TitleOnly,
                            .tail = ReportTail::DetailClosed};
const std::vector<PageRow> kLens2Rows = DomeRows({
    DOME_PAIR(ZOOM, DigitalZoom),
    DOME_LIST(ZOOM_POLARITY, ZoomPolarity, {0, IDS_NORMAL}, {1, IDS_REVERSE}),
    DOME_LIST(FOCUS_POLARITY, FocusPolarity, {0, IDS_NORMAL}, {1, IDS_REVERSE}),
    DOME_LIST(IRIS_POLARITY, IrisPolarity, {0, IDS_NORMAL}, {1, IDS_REVERSE}),
});

// The first display page: titles and camera display on screen, the menu language, the display's
// position and brightness. It opens the report's "Display" group.
const PageDescriptor kDisplay1{.title = IDS_SETTING_GROUP_1_4, .group = IDS_DISPLAY, .closesColumns = true,
                               .head = ReportHead::GroupLine};
// "Off" (0) comes first, though its text id is the higher one. The dome takes its menu language
// as the language code (9 English, 12 French, 10 Spanish, 7 German, 22 Portuguese, 21 Polish); the
// 0 of a fresh configuration is the dome's English menu.
const std::vector<PageRow> kDisplay1Rows = DomeRows({
    DOME_LIST(TITLE, TitleOSD, {0, kOffTextId}, {1, kOnTextId}, {2, IDS_MOMENTARY}),
    DOME_PAIR(CAMERA, CameraOSD),
    DOME_LIST(LANGUAGE, Language, {.value = 9, .textId = IDS_ENGLISH, .alsoShows = 0}, {12, IDS_FRENCH}, {10, IDS_SPANISH}, {7, IDS_GERMAN},
              {22, IDS_PORTUGUESE}, {21, IDS_POLISH}),
    DOME_SLIDER(POSITION, DisplayPosition, 0, 16),
    DOME_SLIDER(BRIGHTNESS, OSDBrightness, 0, 10),
});

} // namespace

REGISTER_TABLE_PAGE(CDomeCamera1Dlg, CDomePage, IDD_DOME_PAGES_152, kCamera1, kCamera1Rows);
REGISTER_TABLE_PAGE(CDomeLens1Dlg, CDomePage, IDD_DOME_PAGES_MORE_263, kLens1, kLens1Rows);
REGISTER_TABLE_PAGE(CDomeLens2Dlg, CDomePage, IDD_DOME_PAGES_264, kLens2, kLens2Rows);
REGISTER_TABLE_PAGE(CDomeDisplay1Dlg, CDomePage, IDD_DOME_PAGES_MORE_265, kDisplay1, kDisplay1Rows);
