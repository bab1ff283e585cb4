// The illuminator page of one camera mode (the Quarn encoder model): whether the camera's own
// illuminator is off, on or switched automatically, and its intensity, which is written whatever
// the illuminator's state. Fields of the camera mode record, fixed-camera binding only.
#include "pages/camplatform/PlatformPage.h"
#include "pages/engine/TablePage.h"
#include "resources/ResourceIds.h"

namespace {
// Both lines whatever the model's table says, and nothing after them.
const PageDescriptor kPage{.title = IDS_ILLUMINATOR, .tail = ReportTail::None, .linesWithoutRule = true};
const PageRow kRows[] = {
    {.setting = "Illuminator", .caption = {IDC_PLATFORM_ILLUMINATOR_CAPTION, IDS_ILLUMINATOR},
     .kind = PageControl::List, .control = IDC_PLATFORM_ILLUMINATOR,
     .choices = {{0, IDS_OFF}, {1, IDS_ON}, {2, IDS_AUTO_2}}, .select = IDC_PLATFORM_ILLUMINATOR_SELECT,
     .at = PLATFORM_CAMERA(Illuminator), .report = ReportAs::Choice},
    {.setting = "Illuminator Intensity", .caption = {IDC_PLATFORM_INTENSITY_CAPTION, IDS_ILLUMINATOR_INTENSITY},
     .kind = PageControl::Slider, .control = IDC_PLATFORM_INTENSITY, .range = {0, 30},
     .select = IDC_PLATFORM_INTENSITY_SELECT, .at = PLATFORM_CAMERA(IlluminatorIntensity)},
};
} // namespace

REGISTER_TABLE_PAGE(CCameraIlluminator, CPlatformPage, IDD_PLATFORM_CONNECTION_PAGES_439, kPage, kRows);
