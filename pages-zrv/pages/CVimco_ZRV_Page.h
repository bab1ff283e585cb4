// The program's page base: every device settings page derives from CDialog first and from
// CVimco_ZRV_Page second, and writes its section of the printed settings report in WriteReport.
#pragma once

#include "pages-zrv/pages/ZRV_Page.h"
#include "platform/CString.h"

class CKLTRichViewWnd;

// What a page needs to write its report section. Each call gets its own copy of the texts.
// The fields are in the order in which the report writers pass them: the view, four markup texts,
// the flag, three more markup texts.
struct ReportContext
{
    // The rich text view into which the page appends report markup (CKLTRichViewWnd::Printf).
    CKLTRichViewWnd* view = nullptr;
    CString groupHeadingStart; // before the heading of a group of pages ("$B$-(2)")
    CString groupHeadingEnd;   // after a group heading ("$b$al$n")
    CString groupTabStops;     // tab stops around the group heading ("$T(15, 540, 550)")
    CString settingTabStops;   // tab stops of the setting lines: caption, tab, value ("$T(50, 540, 550)")
    // Whether a page that opens a group also writes the group heading (kept in a 32-bit slot).
    bool withGroupHeadings = true;
    CString pageHeadingStart;  // before a page heading ("$U")
    CString pageHeadingEnd;    // after a page heading ("$al$u$n")
    CString detailTabStops;    // tab stops of indented detail lines ("$T(85, 700, 710)")
};

class CVimco_ZRV_Page : public ZRV_Page
{
public:
    CVimco_ZRV_Page(CDialog* owner, const std::string& name, int resourceId);
    ~CVimco_ZRV_Page() override;

    // Appends this page's settings to the report; a page that does not override it writes nothing.
    virtual void WriteReport(ReportContext context);
};
