/*
 * Defines the first display page as a static descriptor and five setting rows, which the
 * constructor passes to the base class; no control is handled here. The title display is a list
 * because it has a third value, "Momentary" (2), while the camera display has just two states and
 * uses a pair of buttons.
 */
#include "pages/zephra/DomePages.h"

#include "pages/PageFactory.h"

CDomeDisplay1Dlg::CDomeDisplay1Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CDomePage(parent, name, resourceId)
{
    static const PageDescriptor kPage{.title = IDS_SETTING_GROUP_1_4, .group = IDS_DISPLAY, .closesColumns = true,
                                      .head = ReportHead::GroupLine};
    // "Off" (0) comes first, though its text id is the higher one. The dome takes its menu language
    // as the language code (9 English, 12 French, 10 Spanish, 7 German, 22 Portuguese, 21 Polish).
    static const std::vector<PageRow> kRows = DomeRows({
        {.caption = {IDC_ZEPHRA_TITLE_CAPTION}, .kind = PageControl::List, .control = IDC_ZEPHRA_TITLE,
         .choices = {{0, kOffTextId}, {1, kOnTextId}, {2, IDS_MOMENTARY}}, .select = IDC_ZEPHRA_TITLE_SELECT,
         .at = DOME_SETTING(TitleOSD), .report = ReportAs::Choice},
        {.caption = {IDC_ZEPHRA_CAMERA_CAPTION}, .kind = PageControl::Pair, .control = IDC_ZEPHRA_CAMERA_ON,
         .control2 = IDC_ZEPHRA_CAMERA_OFF, .select = IDC_ZEPHRA_CAMERA_SELECT, .at = DOME_SETTING(CameraOSD),
         .report = ReportAs::Choice},
        {.caption = {IDC_ZEPHRA_LANGUAGE_CAPTION}, .kind = PageControl::List, .control = IDC_ZEPHRA_LANGUAGE,
         .choices = {{9, IDS_ENGLISH}, {12, IDS_FRENCH}, {10, IDS_SPANISH}, {7, IDS_GERMAN}, {22, IDS_PORTUGUESE},
                     {21, IDS_POLISH}},
         .select = IDC_ZEPHRA_LANGUAGE_SELECT, .at = DOME_SETTING(Language), .report = ReportAs::Choice},
        {.caption = {IDC_ZEPHRA_POSITION_CAPTION}, .kind = PageControl::Slider, .control = IDC_ZEPHRA_POSITION,
         .range = {0, 16}, .select = IDC_ZEPHRA_POSITION_SELECT, .at = DOME_SETTING(DisplayPosition)},
        {.caption = {IDC_ZEPHRA_BRIGHTNESS_CAPTION}, .kind = PageControl::Slider, .control = IDC_ZEPHRA_BRIGHTNESS,
         .range = {0, 10}, .select = IDC_ZEPHRA_BRIGHTNESS_SELECT, .at = DOME_SETTING(OSDBrightness)},
    });
    SetDescriptor(kPage);
    // A choice's number is the value of the setting, not its place in the list: German stands
    // fourth but has the value 7. Entries may therefore change places, but their numbers must stay
    // as the dome expects them. Both slider ranges include their ends, so brightness 0 to 10 has
    // eleven positions.
    SetRows(kRows);
}

REGISTER_PAGE_CLASS(CDomeDisplay1Dlg);
