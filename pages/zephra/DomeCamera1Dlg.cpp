/*
 * Defines the first camera page purely as data: the constructor hands a descriptor and six setting
 * rows to the base class, and no method here touches a control. Each row ties a control and its
 * Select box to one dome setting.
 */
#include "pages/zephra/DomePages.h"

#include "pages/PageFactory.h"

CDomeCamera1Dlg::CDomeCamera1Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CDomePage(parent, name, resourceId)
{
    // Both tables are static, built with the first page and shared by later ones, so they must
    // hold nothing that belongs to a single page.
    static const PageDescriptor kPage{.title = IDS_SETTING_GROUP_1, .group = IDS_CAMERA, .closesColumns = true};
    // The slider ranges are the page's own, whatever maximum the model's table gives.
    static const std::vector<PageRow> kRows = DomeRows({
        {.caption = {IDC_ZEPHRA_WHITE_BALANCE_CAPTION}, .kind = PageControl::List, .control = IDC_ZEPHRA_WHITE_BALANCE,
         .choices = {{0, IDS_AUTO_8}, {1, IDS_INDOOR}, {2, IDS_OUTDOOR}, {3, IDS_ONE_PUSH}, {4, IDS_EXTENDED}},
         .select = IDC_ZEPHRA_WHITE_BALANCE_SELECT, .at = DOME_SETTING(WhiteBalance), .report = ReportAs::Choice},
        {.caption = {IDC_ZEPHRA_GAIN_CAPTION}, .kind = PageControl::Pair, .control = IDC_ZEPHRA_GAIN_ON,
         .control2 = IDC_ZEPHRA_GAIN_OFF, .select = IDC_ZEPHRA_GAIN_SELECT, .at = DOME_SETTING(GainControl),
         .report = ReportAs::Choice},
        {.caption = {IDC_ZEPHRA_MAX_GAIN_CAPTION}, .kind = PageControl::Slider, .control = IDC_ZEPHRA_MAX_GAIN,
         .range = {1, 6}, .select = IDC_ZEPHRA_MAX_GAIN_SELECT, .at = DOME_SETTING(MaxGainLevel)},
        {.caption = {IDC_ZEPHRA_SHARPNESS_CAPTION}, .kind = PageControl::Slider, .control = IDC_ZEPHRA_SHARPNESS,
         .range = {1, 16}, .select = IDC_ZEPHRA_SHARPNESS_SELECT, .at = DOME_SETTING(Sharpness)},
        // "Line Lock" (0) comes first, though its text id is the higher one.
        {.caption = {IDC_ZEPHRA_SYNC_CAPTION}, .kind = PageControl::List, .control = IDC_ZEPHRA_SYNC,
         .choices = {{0, IDS_LINE_LOCK_3}, {1, IDS_INTERNAL_2}}, .select = IDC_ZEPHRA_SYNC_SELECT,
         .at = DOME_SETTING(SyncMode), .report = ReportAs::Choice},
        {.caption = {IDC_ZEPHRA_DELAY_CAPTION}, .kind = PageControl::Slider, .control = IDC_ZEPHRA_DELAY,
         .range = {0, 359}, .select = IDC_ZEPHRA_DELAY_SELECT, .at = DOME_SETTING(LineLockDelay)},
    });
    SetDescriptor(kPage);
    // The lists and the gain pair ask for ReportAs::Choice because their number stands for a text:
    // a white balance of 3 means "One Push". The three sliders leave the report kind at its
    // default, since their number is the value itself.
    SetRows(kRows);
}

REGISTER_PAGE_CLASS(CDomeCamera1Dlg);
