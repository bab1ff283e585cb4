// The Tarn fixed camera's "Setting Group 3": Lunex, night mode, the camera's night-mode
// threshold, dynamic noise reduction and dynamic range.
#include "pages/tarn/TarnPages.h"

#include "pages/PageFactory.h"
#include "pages/engine/TablePage.h"

namespace {
// Each choice pairs the number kept in the setting with its text, so the numbers, not the list
// positions, must stay as they are: "Medium" dynamic range is stored as 2. In the noise reduction
// pair the first choice belongs to control and the second to control2, which is why 1 (Auto)
// stands before 0 (Off). No row has an enabledWhen condition, so none depends on another's value
// here.
const PageRow kRows[] = {
    {.caption = {IDC_TARN_LUNEX_CAPTION, IDS_LUNEX}, .kind = PageControl::List, .control = IDC_TARN_LUNEX,
     .choices = {{0, IDS_OFF_10}, {1, IDS_FORCED}, {2, IDS_AUTO}}, .select = IDC_TARN_LUNEX_SELECT,
     .at = TARN_SETTING(CameraLunex), .report = ReportAs::Choice},
    {.caption = {IDC_TARN_FIXED_CAMERA3_NIGHT_MODE_CAPTION}, .kind = PageControl::List,
     .control = IDC_TARN_FIXED_CAMERA3_NIGHT_MODE, .choices = {{0, kOffTextId}, {1, kOnTextId}, {2, IDS_AUTO_5}},
     .select = IDC_TARN_FIXED_CAMERA3_NIGHT_MODE_SELECT, .at = TARN_SETTING(NightMode), .report = ReportAs::Choice},
    // The camera's own threshold, not the dome's.
    {.caption = {IDC_TARN_FIXED_CAMERA3_THRESHOLD_CAPTION}, .kind = PageControl::Slider,
     .control = IDC_TARN_FIXED_CAMERA3_THRESHOLD, .range = {-15, 15},
     .select = IDC_TARN_FIXED_CAMERA3_THRESHOLD_SELECT, .at = TARN_SETTING(CameraNightModeThreshold)},
    {.caption = {IDC_TARN_DNR_CAPTION, IDS_DYNAMIC_NOISE_REDUCTION_2}, .kind = PageControl::Pair,
     .control = IDC_TARN_DNR_AUTO, .control2 = IDC_TARN_DNR_OFF, .choices = {{1, IDS_AUTO_6}, {0, IDS_OFF_13}},
     .select = IDC_TARN_DNR_SELECT, .at = TARN_SETTING(CameraDynamicNoiseReduction), .report = ReportAs::Choice},
    {.caption = {IDC_TARN_RANGE_CAPTION, IDS_QJ_DYNAMIC_2}, .kind = PageControl::List, .control = IDC_TARN_RANGE,
     .choices = {{0, IDS_OFF_14}, {1, IDS_LOW_3}, {2, IDS_MEDIUM_4}, {3, IDS_HIGH_3}},
     .select = IDC_TARN_RANGE_SELECT, .at = TARN_SETTING(CameraDynamicRange), .report = ReportAs::Choice},
};
// The report head is the title alone, with no group heading, as on the "Setting Group 2" page.
const PageDescriptor kPage = {.title = IDS_SETTING_GROUP_3, .closesColumns = true, .head = ReportHead::TitleOnly,
                              .tail = ReportTail::DetailClosed};
} // namespace

// The template number repeats kTemplate of the class, so change both together. The rows and the
// descriptor are local to this file and must be defined above this line.
REGISTER_TABLE_PAGE(CTarnFixedCamera3Dlg, CTarnPage, IDD_TARN_PAGES_394, kPage, kRows);
