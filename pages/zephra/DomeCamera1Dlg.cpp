#include "pages/zephra/DomePages.h"

#include "pages/PageFactory.h"

CDomeCamera1Dlg::CDomeCamera1Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CDomePage(parent, name, resourceId)
{
    static const PageDescriptor kPage{.title = 102, .group = 101, .closesColumns = true};
    // The slider ranges are the page's own, whatever maximum the model's table gives.
    static const std::vector<PageRow> kRows = DomeRows({
        {.caption = {kWhiteBalanceCaption}, .kind = PageControl::List, .control = kWhiteBalance,
         .choices = {{0, 212}, {1, 213}, {2, 214}, {3, 215}, {4, 216}}, .select = kWhiteBalanceSelect,
         .at = DOME_SETTING(WhiteBalance), .report = ReportAs::Choice},
        {.caption = {kGainCaption}, .kind = PageControl::Pair, .control = kGainOn, .control2 = kGainOff,
         .select = kGainSelect, .at = DOME_SETTING(GainControl), .report = ReportAs::Choice},
        {.caption = {kMaxGainCaption}, .kind = PageControl::Slider, .control = kMaxGain, .range = {1, 6},
         .select = kMaxGainSelect, .at = DOME_SETTING(MaxGainLevel)},
        {.caption = {kSharpnessCaption}, .kind = PageControl::Slider, .control = kSharpness, .range = {1, 16},
         .select = kSharpnessSelect, .at = DOME_SETTING(Sharpness)},
        // "Line Lock" (0) comes first, though its text id is the higher one.
        {.caption = {kSyncCaption}, .kind = PageControl::List, .control = kSync, .choices = {{0, 222}, {1, 221}},
         .select = kSyncSelect, .at = DOME_SETTING(SyncMode), .report = ReportAs::Choice},
        {.caption = {kDelayCaption}, .kind = PageControl::Slider, .control = kDelay, .range = {0, 359},
         .select = kDelaySelect, .at = DOME_SETTING(LineLockDelay)},
    });
    SetDescriptor(kPage);
    SetRows(kRows);
}

REGISTER_PAGE_CLASS(CDomeCamera1Dlg);
