#include "pages/camplatform/ImageFlipDlg.h"

#include "pages/PageFactory.h"

CImageFlipDlg::CImageFlipDlg(CWnd* parent, const std::string& name, int resourceId)
    : CPlatformPage(parent, name, resourceId)
{
    static const PageRow kRows[] = {
        // Off, horizontal, vertical, both.
        {.setting = "ImageFlip", .caption = {kFlipCaption, 2711}, .kind = PageControl::List, .control = kFlip,
         .choices = {{0, kOffTextId}, {1, 2726}, {2, 2725}, {3, 2727}}, .select = kFlipSelect,
         .at = PLATFORM_COMMON(CombiFlip), .report = ReportAs::Choice},
    };
    SetRows(kRows);
}

void CImageFlipDlg::WriteReportHead(ReportContext& context)
{
    Print(context, "$K(2)");
    Print(context, "$n$n%s%r%s", context.pageHeadingStart.c_str(), int(ReportTitle()), context.pageHeadingEnd.c_str());
    Print(context, "%s", context.detailTabStops.c_str());
}

void CImageFlipDlg::WriteReportLines(ReportContext& context)
{
    if (!LineRule("ImageFlipRate"))
        return;
    const PageRow& row = Rows()[0];
    PrintChoice(context, 2711, row, ValueOf(row));
}

REGISTER_PAGE_CLASS(CImageFlipDlg);
