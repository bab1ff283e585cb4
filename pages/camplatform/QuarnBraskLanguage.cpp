#include "pages/camplatform/QuarnBraskLanguage.h"

#include "pages/PageFactory.h"

namespace {

constexpr UINT kEnglish = 681;

// Code and text of the languages each family lists.
const std::vector<PageChoice> kRuxLanguages = {{9, kEnglish}, {12, 682}, {7, 684}, {10, 683},
                                               {22, 686},     {4, 2724}, {25, 2430}};
const std::vector<PageChoice> kOtherLanguages = {{9, kEnglish}, {10, 683}, {12, 682}, {7, 684}, {22, 686},
                                                 {21, 688},     {16, 685}, {19, 687}, {25, 2430}};

const std::vector<PageChoice>& languages(const CSettingsPage& page) { return page.Caps().rux ? kRuxLanguages : kOtherLanguages; }

const PageDescriptor kPage{.title = 878, .group = 143, .closesColumns = true};
} // namespace

CQuarnBraskLanguage::CQuarnBraskLanguage(CWnd* parent, const std::string& name, int resourceId)
    : CPlatformCommonPage(parent, name, resourceId)
{
    static const PageRow kRows[] = {
        // The languages follow the model.
        {.setting = "Language", .caption = {kLanguageCaption, 763}, .kind = PageControl::List, .control = kLanguage,
         .select = kLanguageSelect, .at = PLATFORM_BOTH_COMMON(Language), .report = ReportAs::Choice,
         .reportCaption = 878, .choicesOf = languages},
    };
    SetRows(kRows);
    SetDescriptor(kPage);
}

REGISTER_PAGE_CLASS(CQuarnBraskLanguage);
