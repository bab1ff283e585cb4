#include "pages/camplatform/CameraIlluminator.h"

#include "pages/PageFactory.h"

namespace {
// Both lines whatever the model's table says, and nothing after them.
const PageDescriptor kPage{.title = 2593, .tail = ReportTail::None, .linesWithoutRule = true};
} // namespace

CCameraIlluminator::CCameraIlluminator(CWnd* parent, const std::string& name, int resourceId)
    : CPlatformPage(parent, name, resourceId)
{
    static const PageRow kRows[] = {
        {.setting = "Illuminator", .caption = {kIlluminatorCaption, 2593}, .kind = PageControl::List,
         .control = kIlluminator, .choices = {{0, 860}, {1, 859}, {2, 2595}},
         .select = kIlluminatorSelect, .at = PLATFORM_CAMERA_MODE(Illuminator), .report = ReportAs::Choice},
        {.setting = "Illuminator Intensity", .caption = {kIntensityCaption, 2594}, .kind = PageControl::Slider,
         .control = kIntensity, .range = {0, 30}, .select = kIntensitySelect,
         .at = PLATFORM_CAMERA_MODE(IlluminatorIntensity)},
    };
    SetRows(kRows);
    SetDescriptor(kPage);
}

REGISTER_PAGE_CLASS(CCameraIlluminator);
