// The language of the camera's own on-screen menu (both platforms). The list's positions stand for
// Windows primary language identifiers, which the camera keeps; the Rux 5085 family lists its own
// seven languages.
#include "pages/camplatform/PlatformPage.h"
#include "pages/engine/TablePage.h"
#include "resources/ResourceIds.h"

namespace {

constexpr UINT kEnglish = IDS_ENGLISH;

// Code and text of the languages each family lists; the 0 of a fresh configuration is the
// camera's English menu.
const std::vector<PageChoice> kRuxLanguages = {{.value = 9, .textId = kEnglish, .alsoShows = 0}, {12, IDS_FRENCH}, {7, IDS_GERMAN}, {10, IDS_SPANISH},
                                               {22, IDS_PORTUGUESE},     {4, IDS_CHINESE}, {25, IDS_RUSSIAN}};
const std::vector<PageChoice> kOtherLanguages = {{.value = 9, .textId = kEnglish, .alsoShows = 0}, {10, IDS_SPANISH}, {12, IDS_FRENCH}, {7, IDS_GERMAN},
                                                 {22, IDS_PORTUGUESE},
                                                 {21, IDS_POLISH},     {16, IDS_ITALIAN}, {19, IDS_DUTCH},
                                                  {25, IDS_RUSSIAN}};

const std::vector<PageChoice>& languages(const CSettingsPage& page) { return page.Caps().rux ? kRuxLanguages : kOtherLanguages; }

const PageDescriptor kPage{.title = IDS_LANGUAGE_3, .group = IDS_INSTALLER_OPTIONS, .closesColumns = true};
const PageRow kRows[] = {
    // The languages follow the model.
    {.setting = "Language", .caption = {IDC_PLATFORM_LANGUAGE_CAPTION, IDS_LANGUAGE_2}, .kind = PageControl::List,
     .control = IDC_PLATFORM_LANGUAGE, .select = IDC_PLATFORM_LANGUAGE_SELECT, .at = PLATFORM_SHARED(Language),
     .report = ReportAs::Choice, .reportCaption = IDS_LANGUAGE_3, .choicesOf = languages},
};
} // namespace

REGISTER_TABLE_PAGE(CQuarnBraskLanguage, CPlatformCommonPage, IDD_PLATFORM_ALARM_INSTALLER_PAGES_436, kPage, kRows);
