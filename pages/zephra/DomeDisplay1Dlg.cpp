#include "pages/zephra/DomePages.h"

#include "pages/PageFactory.h"

CDomeDisplay1Dlg::CDomeDisplay1Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CDomePage(parent, name, resourceId)
{
    static const PageDescriptor kPage{.title = 111, .group = 110, .closesColumns = true,
                                      .head = ReportHead::GroupLine};
    // "Off" (0) comes first, though its text id is the higher one. The dome takes its menu language
    // as the language code (9 English, 12 French, 10 Spanish, 7 German, 22 Portuguese, 21 Polish).
    static const std::vector<PageRow> kRows = DomeRows({
        {.caption = {kTitleCaption}, .kind = PageControl::List, .control = kTitle,
         .choices = {{0, kOffTextId}, {1, kOnTextId}, {2, 318}}, .select = kTitleSelect, .at = DOME_SETTING(TitleOSD),
         .report = ReportAs::Choice},
        {.caption = {kCameraCaption}, .kind = PageControl::Pair, .control = kCameraOn, .control2 = kCameraOff,
         .select = kCameraSelect, .at = DOME_SETTING(CameraOSD), .report = ReportAs::Choice},
        {.caption = {kLanguageCaption}, .kind = PageControl::List, .control = kLanguage,
         .choices = {{9, 681}, {12, 682}, {10, 683}, {7, 684}, {22, 686}, {21, 688}}, .select = kLanguageSelect,
         .at = DOME_SETTING(Language), .report = ReportAs::Choice},
        {.caption = {kPositionCaption}, .kind = PageControl::Slider, .control = kPosition, .range = {0, 16},
         .select = kPositionSelect, .at = DOME_SETTING(DisplayPosition)},
        {.caption = {kBrightnessCaption}, .kind = PageControl::Slider, .control = kBrightness, .range = {0, 10},
         .select = kBrightnessSelect, .at = DOME_SETTING(OSDBrightness)},
    });
    SetDescriptor(kPage);
    SetRows(kRows);
}

REGISTER_PAGE_CLASS(CDomeDisplay1Dlg);
