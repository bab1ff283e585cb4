// The Tarn dome's lens pages: focus and iris modes with the iris level and the focus, iris and
// zoom speeds (group 1, which opens the report's "Lens" group), and digital zoom with the zoom,
// focus and iris polarities (group 2). Every control follows its own entry only. A value the lists
// do not hold (a maximum zoom speed of 6, a polarity of 2) shows and reports as the number it is.
#include "pages/tarn/TarnPages.h"

#include "pages/PageFactory.h"
#include "pages/engine/TablePage.h"

namespace {
// The lists store their values; the maximum zoom speed's positions 0-2 stand for 1, 4 and 7.
const PageRow kLens1Rows[] = {
    {.caption = {IDC_TARN_AUTO_FOCUS_CAPTION}, .kind = PageControl::List, .control = IDC_TARN_AUTO_FOCUS,
     .choices = {{0, IDS_SPOT}, {1, IDS_CONSTANT}, {2, IDS_MANUAL_2}}, .select = IDC_TARN_AUTO_FOCUS_SELECT,
     .at = TARN_SETTING(AutoFocus), .report = ReportAs::Choice},
    {.caption = {IDC_TARN_AUTO_IRIS_CAPTION}, .kind = PageControl::List, .control = IDC_TARN_AUTO_IRIS,
     .choices = {{0, IDS_CONSTANT_2}, {1, IDS_MANUAL_3}}, .select = IDC_TARN_AUTO_IRIS_SELECT,
     .at = TARN_SETTING(AutoIris), .report = ReportAs::Choice},
    {.caption = {IDC_TARN_IRIS_LEVEL_CAPTION}, .kind = PageControl::Slider, .control = IDC_TARN_IRIS_LEVEL,
     .range = {1, 15}, .select = IDC_TARN_IRIS_LEVEL_SELECT, .at = TARN_SETTING(AutoIrisLevel)},
    {.caption = {IDC_TARN_IRIS_SPEED_CAPTION}, .kind = PageControl::Slider, .control = IDC_TARN_IRIS_SPEED,
     .range = {1, 10}, .select = IDC_TARN_IRIS_SPEED_SELECT, .at = TARN_SETTING(IrisSpeed)},
    {.caption = {IDC_TARN_FOCUS_SPEED_CAPTION}, .kind = PageControl::Slider, .control = IDC_TARN_FOCUS_SPEED,
     .range = {1, 8}, .select = IDC_TARN_FOCUS_SPEED_SELECT, .at = TARN_SETTING(FocusSpeed)},
    {.caption = {IDC_TARN_ZOOM_SPEED_CAPTION}, .kind = PageControl::List, .control = IDC_TARN_ZOOM_SPEED,
     .choices = {{1, IDS_SLOW}, {4, IDS_MEDIUM_2}, {7, IDS_FAST}}, .select = IDC_TARN_ZOOM_SPEED_SELECT,
     .at = TARN_SETTING(MaxZoomSpeed), .report = ReportAs::Choice},
};

const std::vector<PageChoice> kPolarities = {{0, IDS_NORMAL}, {1, IDS_REVERSE}};

const PageRow kLens2Rows[] = {
    {.caption = {IDC_TARN_DIGITAL_ZOOM_CAPTION}, .kind = PageControl::Pair, .control = IDC_TARN_DIGITAL_ZOOM_ON,
     .control2 = IDC_TARN_DIGITAL_ZOOM_OFF, .choices = kTarnOnOff, .select = IDC_TARN_DIGITAL_ZOOM_SELECT,
     .at = TARN_SETTING(DigitalZoom), .report = ReportAs::Choice},
    {.caption = {IDC_TARN_ZOOM_POLARITY_CAPTION}, .kind = PageControl::List, .control = IDC_TARN_ZOOM_POLARITY,
     .choices = kPolarities, .select = IDC_TARN_ZOOM_POLARITY_SELECT, .at = TARN_SETTING(ZoomPolarity),
     .report = ReportAs::Choice},
    {.caption = {IDC_TARN_FOCUS_POLARITY_CAPTION}, .kind = PageControl::List, .control = IDC_TARN_FOCUS_POLARITY,
     .choices = kPolarities, .select = IDC_TARN_FOCUS_POLARITY_SELECT, .at = TARN_SETTING(FocusPolarity),
     .report = ReportAs::Choice},
    {.caption = {IDC_TARN_IRIS_POLARITY_CAPTION}, .kind = PageControl::List, .control = IDC_TARN_IRIS_POLARITY,
     .choices = kPolarities, .select = IDC_TARN_IRIS_POLARITY_SELECT, .at = TARN_SETTING(IrisPolarity),
     .report = ReportAs::Choice},
};
// The "Lens" group heading stands on a line of its own; the second page has none: the first writes it.
const PageDescriptor kLens1 = {.title = IDS_SETTING_GROUP_1_6, .group = IDS_LENS_2, .closesColumns = true,
                               .head = ReportHead::GroupLine};
const PageDescriptor kLens2 = {.title = IDS_SETTING_GROUP_2_6, .head = ReportHead::TitleOnly,
                               .tail = ReportTail::DetailClosed};
} // namespace

REGISTER_TABLE_PAGE(CTarnLens1Dlg, CTarnPage, IDD_TARN_LENS_DISPLAY_PAGES_297, kLens1, kLens1Rows);
REGISTER_TABLE_PAGE(CTarnLens2Dlg, CTarnPage, IDD_TARN_LENS_DISPLAY_PAGES_298, kLens2, kLens2Rows);
