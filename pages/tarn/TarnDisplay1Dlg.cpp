// The Tarn dome's first display page (also on the Tarn fixed cameras): title display, camera
// display, the language of the dome's menus, and the display's position and brightness. It opens
// the report's "Display" group. The language list stores the dome's language codes; a dome that
// offers an extra language (Czech 5, Russian 25, CustomLanguage) has it as the ninth item, and the
// report then names it by the dome's own text (CustomLanguageName). A code or a title display the
// lists do not hold shows and reports as the number it is.
#include "pages/tarn/TarnPages.h"

#include "pages/PageFactory.h"
#include "pages/engine/TablePage.h"
#include "platform/DeviceText.h"
#include "session/ConfigImage.h"

namespace {
// The extra languages a dome may offer, by their code: the ninth item when the dome has one.
constexpr int kCzech = 5, kRussian = 25;
bool czech(const CSettingsPage& page) { return page.SettingsArea() && page.SettingsArea()->Tarn.CustomLanguage == kCzech; }
bool russian(const CSettingsPage& page) { return page.SettingsArea() && page.SettingsArea()->Tarn.CustomLanguage == kRussian; }

// Whether the language in force is the dome's extra one.
bool customLanguage(const CSettingsPage& page)
{
    const TARN_SETTINGS_STRUCT& b = page.SettingsArea()->Tarn;
    return b.CustomLanguage != 0 && b.CustomLanguage == b.Language;
}
bool listedLanguage(const CSettingsPage& page) { return !customLanguage(page); }
CString customLanguageName(CSettingsPage& page, int)
{
    return devicetext::Show(page.SettingsArea()->Tarn.CustomLanguageName);
}

const PageRow kRows[] = {
    {.caption = {IDC_TARN_TITLE_CAPTION}, .kind = PageControl::List, .control = IDC_TARN_DISPLAY1_TITLE,
     .choices = {{0, kOffTextId}, {1, kOnTextId}, {2, IDS_MOMENTARY}}, .select = IDC_TARN_DISPLAY1_TITLE_SELECT,
     .at = TARN_SETTING(TitleOSD), .report = ReportAs::Choice},
    {.caption = {IDC_TARN_CAMERA_CAPTION}, .kind = PageControl::Pair, .control = IDC_TARN_CAMERA_ON,
     .control2 = IDC_TARN_CAMERA_OFF, .choices = kTarnOnOff, .select = IDC_TARN_CAMERA_SELECT,
     .at = TARN_SETTING(CameraOSD), .report = ReportAs::Choice},
    // The items are the dome's language codes.
    {.caption = {IDC_TARN_LANGUAGE_CAPTION}, .kind = PageControl::List, .control = IDC_TARN_LANGUAGE,
     .choices = {{9, IDS_ENGLISH}, {10, IDS_SPANISH}, {12, IDS_FRENCH}, {7, IDS_GERMAN}, {22, IDS_PORTUGUESE},
                 {21, IDS_POLISH}, {16, IDS_ITALIAN}, {19, IDS_DUTCH}, {kCzech, IDS_CZECH, nullptr, czech},
                 {kRussian, IDS_RUSSIAN, nullptr, russian}}, .select = IDC_TARN_LANGUAGE_SELECT,
     .at = TARN_SETTING(Language), .report = ReportAs::Choice, .reportedWhen = {.test = listedLanguage}},
    // The extra language in force, reported in the list's place by the name the dome gave it.
    {.at = TARN_SETTING(Language), .report = ReportAs::Custom, .reportText = customLanguageName,
     .reportedWhen = {.test = customLanguage}},
    {.caption = {IDC_TARN_POSITION_CAPTION}, .kind = PageControl::Slider, .control = IDC_TARN_POSITION,
     .range = {0, 16}, .select = IDC_TARN_POSITION_SELECT, .at = TARN_SETTING(DisplayPosition)},
    {.caption = {IDC_TARN_BRIGHTNESS_CAPTION}, .kind = PageControl::Slider, .control = IDC_TARN_BRIGHTNESS,
     .range = {0, 10}, .select = IDC_TARN_BRIGHTNESS_SELECT, .at = TARN_SETTING(OSDBrightness)},
};
// The "Display" group heading stands on a line of its own.
const PageDescriptor kPage = {.title = IDS_SETTING_GROUP_1_8, .group = IDS_DISPLAY_2, .closesColumns = true,
    .head = ReportHead::GroupLine};
} // namespace

REGISTER_TABLE_PAGE(CTarnDisplay1Dlg, CTarnPage, IDD_TARN_LENS_DISPLAY_PAGES_301, kPage, kRows);
