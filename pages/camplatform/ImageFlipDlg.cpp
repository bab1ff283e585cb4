#include "pages/camplatform/ImageFlipDlg.h"

#include "pages/PageFactory.h"

namespace {
const PageDescriptor kPage{.title = 2723, .head = ReportHead::TitleOnly};
} // namespace

CImageFlipDlg::CImageFlipDlg(CWnd* parent, const std::string& name, int resourceId)
    : CPlatformPage(parent, name, resourceId)
{
    static const PageRow kRows[] = {
        // Off, horizontal, vertical, both. The report line follows the model's "ImageFlipRate" entry.
        {.setting = "ImageFlip", .caption = {kFlipCaption, 2711}, .kind = PageControl::List, .control = kFlip,
         .choices = {{0, kOffTextId}, {1, 2726}, {2, 2725}, {3, 2727}}, .select = kFlipSelect,
         .at = PLATFORM_COMMON(CombiFlip), .report = ReportAs::Choice, .reportEntry = "ImageFlipRate"},
    };
    SetRows(kRows);
    SetDescriptor(kPage);
}

REGISTER_PAGE_CLASS(CImageFlipDlg);
