#include "pages/tarn/TarnDisplay1Dlg.h"

#include "pages/PageFactory.h"
#include "platform/DeviceText.h"
#include "session/ConfigImage.h"

namespace {
using D1 = CTarnDisplay1Dlg;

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
    {.setting = "TitleOSD", .caption = {D1::kTitleCaption, 303}, .kind = PageControl::List, .control = D1::kTitle,
     .choices = {{0, kOffTextId}, {1, kOnTextId}, {2, 318}}, .select = D1::kTitleSelect, .at = TARN_SETTING(TitleOSD),
     .report = ReportAs::Choice},
    {.setting = "CameraOSD", .caption = {D1::kCameraCaption, 304}, .kind = PageControl::Pair, .control = D1::kCameraOn,
     .control2 = D1::kCameraOff, .choices = kTarnOnOff,
     .select = D1::kCameraSelect, .at = TARN_SETTING(CameraOSD), .report = ReportAs::Choice},
    // The items are the dome's language codes.
    {.setting = "Language", .caption = {D1::kLanguageCaption, 305}, .kind = PageControl::List,
     .control = D1::kLanguage,
     .choices = {{9, 681}, {10, 683}, {12, 682}, {7, 684}, {22, 686}, {21, 688}, {16, 685}, {19, 687},
                 {kCzech, 2543, nullptr, czech}, {kRussian, 2430, nullptr, russian}},
     .select = D1::kLanguageSelect, .at = TARN_SETTING(Language), .report = ReportAs::Choice,
     .reportedWhen = {.test = listedLanguage}},
    // The extra language in force, reported in the list's place by the name the dome gave it.
    {.setting = "Language", .caption = {0, 305}, .at = TARN_SETTING(Language), .report = ReportAs::Custom,
     .reportText = customLanguageName, .reportedWhen = {.test = customLanguage}},
    {.setting = "DisplayPosition", .caption = {D1::kPositionCaption, 306}, .kind = PageControl::Slider,
     .control = D1::kPosition, .range = {0, 16}, .select = D1::kPositionSelect, .at = TARN_SETTING(DisplayPosition)},
    {.setting = "OSDBrightness", .caption = {D1::kBrightnessCaption, 307}, .kind = PageControl::Slider,
     .control = D1::kBrightness, .range = {0, 10}, .select = D1::kBrightnessSelect, .at = TARN_SETTING(OSDBrightness)},
};
// The "Display" group heading stands on a line of its own.
const PageDescriptor kPage = {.title = 2005, .group = 2004, .closesColumns = true, .head = ReportHead::GroupLine};
} // namespace

CTarnDisplay1Dlg::CTarnDisplay1Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CTarnPage(parent, name, resourceId)
{
    SetRows(kRows);
    SetDescriptor(kPage);
}

REGISTER_PAGE_CLASS(CTarnDisplay1Dlg);
