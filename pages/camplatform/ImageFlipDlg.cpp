#include "pages/camplatform/ImageFlipDlg.h"

#include "pages/PageFactory.h"

namespace {
const PageDescriptor kPage{.title = IDS_IMAGE_ADJUSTMENT, .head = ReportHead::TitleOnly};
} // namespace

CImageFlipDlg::CImageFlipDlg(CWnd* parent, const std::string& name, int resourceId)
    : CPlatformPage(parent, name, resourceId)
{
    static const PageRow kRows[] = {
        // Off, horizontal, vertical, both. The report line follows the model's "ImageFlipRate" entry.
        {.setting = "ImageFlip", .caption = {IDC_PLATFORM_FLIP_CAPTION, IDS_IMAGE_FLIP}, .kind = PageControl::List,
         .control = IDC_PLATFORM_FLIP,
         .choices = {{0, kOffTextId}, {1, IDS_HORIZONTAL}, {2, IDS_VERTICAL}, {3, IDS_BOTH}},
         .select = IDC_PLATFORM_FLIP_SELECT, .at = PLATFORM_COMMON(CombiFlip), .report = ReportAs::Choice,
         .reportEntry = "ImageFlipRate"},
    };
    SetRows(kRows);
    SetDescriptor(kPage);
}

REGISTER_PAGE_CLASS(CImageFlipDlg);
