// The report shape of the Tarn pages of a folder after its first page: the title (no group
// heading), the setting lines, then the columns closed, the line tab stops, and closed again.
#pragma once

#include "pages/tarn/TarnPolicy.h"

class CTarnGroupPage : public CTarnPage
{
public:
    using CTarnPage::CTarnPage;

protected:
    void WriteReportHead(ReportContext& context) override
    {
        Print(context, "$K(2)");
        Print(context, "$n$n%s%r%s", context.pageHeadingStart.c_str(), int(ReportTitle()), context.pageHeadingEnd.c_str());
        Print(context, "%s", context.detailTabStops.c_str());
    }
    void WriteReportTail(ReportContext& context) override
    {
        Print(context, "$k");
        Print(context, "%s", context.settingTabStops.c_str());
        Print(context, "$k");
    }
};
