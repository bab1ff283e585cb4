// The page factory: registered classes are made on their own template, others as the placeholder
// page that names them.
#include "pages/PageFactory.h"
#include "pages/PlaceholderPage.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CTestPage : public CDialog, public CVimco_ZRV_Page
{
public:
    static constexpr int kTemplate = 4242;
    CTestPage(CWnd* parent, const std::string& name, int resourceId)
        : CDialog(UINT(resourceId), parent), CVimco_ZRV_Page(this, name, resourceId), parentSeen(parent)
    {
    }
    CWnd* parentSeen;
};

} // namespace

// A registration from a file nothing refers to: the start-up's filling finds it all the same.
REGISTER_PAGE_CLASS(CTestPage);

TEST(PageFactory, RegisteredClassIsMadeOnItsOwnTemplateOthersAsThePlaceholder)
{
    CPageFactory pages;
    RegisterPageClasses(pages);
    const PageClassEntry* entry = pages.Find("CTestPage");
    ASSERT_NE(entry, nullptr) << "the registration line is found";
    EXPECT_EQ(entry->templateId, 4242);

    CWnd parent;
    // The caller's template id does not count for a registered class: the class knows its own.
    std::unique_ptr<ZRV_AbstractPage> page(pages.Create("CTestPage", 1, &parent, "Mode 3 (ALC)"));
    auto* made = dynamic_cast<CTestPage*>(page.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName(), "Mode 3 (ALC)");
    EXPECT_EQ(made->GetResourceId(), 4242);
    EXPECT_EQ(made->parentSeen, &parent);

    std::unique_ptr<ZRV_AbstractPage> stand(pages.Create("CNotBuiltDlg", 295, &parent, "Misc"));
    auto* placeholder = dynamic_cast<CPlaceholderPage*>(stand.get());
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->StandsFor(), "CNotBuiltDlg");
    EXPECT_EQ(placeholder->StandsForTemplate(), 295);
    EXPECT_EQ(placeholder->GetResourceId(), int(IDD_PLACEHOLDER_PAGE_8990));
    EXPECT_NE(std::string(placeholder->Text().c_str()).find("CNotBuiltDlg"), std::string::npos);

    pages.Unregister("CTestPage");
    EXPECT_EQ(pages.Find("CTestPage"), nullptr);
    std::unique_ptr<ZRV_AbstractPage> after(pages.Create("CTestPage", 4242, &parent, "x"));
    EXPECT_NE(dynamic_cast<CPlaceholderPage*>(after.get()), nullptr);
}

TEST(PageFactory, EachFactoryHoldsItsOwnRegistrations)
{
    CPageFactory empty;
    EXPECT_TRUE(empty.Classes().empty()) << "nothing is registered before start-up fills it";
    CPageFactory program;
    RegisterPageClasses(program);
    CPageFactory other;
    RegisterPageClasses(other);
    // The program's pages are there, from their own files, once each.
    EXPECT_NE(program.Find("CCameraALCDlg"), nullptr);
    EXPECT_NE(program.Find("CTarnLogsDlg"), nullptr);
    EXPECT_EQ(program.Classes().size(), other.Classes().size());

    other.Unregister("CCameraALCDlg");
    other.Register("CTestOnly", 7, &MakePageOfClass<CTestPage>);
    EXPECT_NE(program.Find("CCameraALCDlg"), nullptr) << "a change to one factory leaves the other as it was";
    EXPECT_EQ(program.Find("CTestOnly"), nullptr);
    EXPECT_EQ(empty.Find("CTestPage"), nullptr);
}
