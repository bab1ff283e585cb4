#include "pages/camplatform/QuarnBraskLanguage.h"

#include "pages/PageFactory.h"
#include "session/DeviceSession.h"

namespace {

constexpr UINT kEnglish = 681;

// Code and text of every language a camera knows.
const std::vector<PageChoice>& allLanguages()
{
    static const std::vector<PageChoice> list = {{4, 2724}, {7, 684},  {9, kEnglish}, {10, 683}, {12, 682},
                                                 {16, 685}, {19, 687}, {21, 688},     {22, 686}, {25, 2430}};
    return list;
}
const std::vector<PageChoice>& ruxLanguages()
{
    static const std::vector<PageChoice> list = {{9, kEnglish}, {12, 682}, {7, 684}, {10, 683},
                                                 {22, 686},     {4, 2724}, {25, 2430}};
    return list;
}
const std::vector<PageChoice>& otherLanguages()
{
    static const std::vector<PageChoice> list = {{9, kEnglish}, {10, 683}, {12, 682}, {7, 684}, {22, 686},
                                                 {21, 688},     {16, 685}, {19, 687}, {25, 2430}};
    return list;
}

} // namespace

CQuarnBraskLanguage::CQuarnBraskLanguage(CWnd* parent, const std::string& name, int resourceId)
    : CPlatformCommonPage(parent, name, resourceId)
{
    static const PageRow kRows[] = {
        // The languages follow the model (ChoicesOf).
        {.setting = "Language", .caption = {kLanguageCaption, 763}, .kind = PageControl::List, .control = kLanguage,
         .select = kLanguageSelect, .at = PLATFORM_BOTH_COMMON(Language), .report = ReportAs::Choice,
         .reportCaption = 878},
    };
    SetRows(kRows);
}

const std::vector<PageChoice>& CQuarnBraskLanguage::ChoicesOf(const PageRow& row) const
{
    if (row.control == kLanguage)
        return Session() && Session()->IsRux5085Family(Online()) ? ruxLanguages() : otherLanguages();
    return row.choices;
}

REGISTER_PAGE_CLASS(CQuarnBraskLanguage);
