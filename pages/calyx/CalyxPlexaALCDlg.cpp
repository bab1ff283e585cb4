#include "pages/calyx/CalyxPlexaALCDlg.h"

#include "pages/PageFactory.h"

CCalyxPlexaALCDlg::CCalyxPlexaALCDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCalyxPage(parent, name, resourceId)
{
    static const PageRow kRows[] = {
        {.setting = "ALCLevel", .caption = {kLevelCaption, 2136}, .kind = PageControl::Slider, .control = kLevel,
         .range = {-15, 15}, .select = kLevelSelect, .at = CALYX_MODE(ALCLevel)},
        // Fixed (0) and FL (2): a camera that holds AES (1) leaves the list on its item, and the
        // report says "Fixed".
        {.setting = "Shutter", .caption = {kShutterCaption, 2143}, .kind = PageControl::List, .control = kShutter,
         .choices = {{0, 2144}, {2, 2146}}, .reportFallback = 0, .select = kShutterSelect, .at = CALYX_MODE(Shutter),
         .report = ReportAs::Choice},
        // Any value but 0 shows On; the report says "Off" for any value but 1.
        {.setting = "Gain", .caption = {kGainCaption, 2151}, .kind = PageControl::Pair, .control = kGainOn,
         .control2 = kGainOff, .choices = {{1, kOnTextId}, {0, kOffTextId}}, .fallback = 0, .reportFallback = 1,
         .select = kGainSelect, .at = CALYX_MODE(Gain), .report = ReportAs::Choice},
        // Off, Forced, Auto; "Off" in the report for any other value.
        {.setting = "Lunex", .caption = {kLunexCaption, 2156}, .kind = PageControl::List, .control = kLunex,
         .choices = {{0, 2157}, {1, 2158}, {2, 2159}}, .reportFallback = 0, .select = kLunexSelect,
         .at = CALYX_MODE(Lunex), .report = ReportAs::Choice},
    };
    SetRows(kRows);
    MarkOptional("Lunex");
}

void CCalyxPlexaALCDlg::WriteReportHead(ReportContext& context)
{
    Print(context, "$K(2)");
    Print(context, "%s", context.settingTabStops.c_str());
    Print(context, "$n$n%s%r%s", context.pageHeadingStart.c_str(), int(ReportTitle()), context.pageHeadingEnd.c_str());
    Print(context, "%s", context.settingTabStops.c_str());
    Print(context, "%s", context.detailTabStops.c_str());
}

REGISTER_PAGE_CLASS(CCalyxPlexaALCDlg);
