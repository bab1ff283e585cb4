#include "pages/camplatform/CameraIlluminator.h"

#include "pages/PageFactory.h"

namespace {
const PageDescriptor kPage{.title = 2593, .tail = ReportTail::None};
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

void CCameraIlluminator::WriteReportLines(ReportContext& context)
{
    for (const PageRow& row : Rows()) {
        const int value = ValueOf(row);
        if (row.kind == PageControl::List) {
            PrintChoice(context, row.caption.text, row, value);
        } else {
            Print(context, "%r$t%d$n", int(row.caption.text), value);
        }
    }
}

REGISTER_PAGE_CLASS(CCameraIlluminator);
