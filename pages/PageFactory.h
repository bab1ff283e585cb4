// The page factory: settings pages and the main dialog's own pages are made by name, so the code
// that decides where a page goes (the page trees, the main dialog) never names a page class.
//
// Every page registers once, in its own .cpp file, under the name the page trees use. A page class
// registers under its class name; its dialog template id is the class's own kTemplate (named once,
// in the page's header, by the name resources/ResourceIds.h gives it):
//
//     #include "pages/PageFactory.h"
//     REGISTER_PAGE_CLASS(CCameraALCDlg);
//
// A page that is only the engine's rows or a record list has no class of its own: it registers a
// name with its template and how to make it (REGISTER_TABLE_PAGE, REGISTER_RECORD_LIST_PAGE in
// pages/engine/; both are REGISTER_PAGE_RECORD below).
//
// Each line places a constant record (name, template, how to make one) among the records the
// linker gathers from every file of the program; nothing runs before main().
// RegisterPageClasses fills a factory object with all of them: the application object does so at
// start-up, and a test that makes pages by class name fills its own.
//
// A registered class must have the page constructor (parent window, page name, page resource id),
// build its CDialog part on its own template and derive from a page base (CVimco_ZRV_Page, or
// ZRV_Page for pages without a report section). A name nobody registered is made as the
// placeholder page, which names the class it stands for.
//
// vimco_pages is linked whole, so a registration in a file nothing else refers to is still there.
#pragma once

#include "pages-zrv/pages/ZRV_Page.h"

#include <map>
#include <string>
#include <vector>

class CWnd;

// Makes a new page object: (parent window, page name, the class's dialog template id).
using PageCreateFunction = ZRV_AbstractPage* (*)(CWnd* parent, const std::string& pageName, int templateId);

// The create function of page class P.
template <class P>
ZRV_AbstractPage* MakePageOfClass(CWnd* parent, const std::string& pageName, int templateId)
{
    return new P(parent, pageName, templateId);
}

struct PageClassEntry
{
    std::string className;
    int templateId = 0;
    PageCreateFunction create = nullptr;
};

// The page classes one program (or one test) makes pages of. Filled at start-up and then read;
// the thread that fills it is the one that reads it.
class CPageFactory
{
public:
    // Registers (or replaces) the factory of a page class.
    void Register(const std::string& className, int templateId, PageCreateFunction create);
    template <class P>
    void Register(const std::string& className, int templateId)
    {
        Register(className, templateId, &MakePageOfClass<P>);
    }
    // Removes a registration (a test that registers a class of its own puts back what was there).
    void Unregister(const std::string& className);

    // The registration of a class; null when the class has none. It stays where it is while other
    // classes come and go.
    const PageClassEntry* Find(const std::string& className) const;
    // Every registered class, sorted by name.
    std::vector<PageClassEntry> Classes() const;

    // Makes a page of the class with the parent and page name: the registered class on its
    // registered template, or, for a class without registration, the placeholder page that names
    // the class and the template it would use (templateId). The caller hands the page to a
    // container, which owns it.
    ZRV_AbstractPage* Create(const std::string& className, int templateId, CWnd* parent,
                             const std::string& pageName) const;

private:
    std::map<std::string, PageClassEntry> m_classes;
};

// Registers in the factory every class a REGISTER_PAGE_CLASS line of the program names.
void RegisterPageClasses(CPageFactory& factory);
// A factory with every class of the program registered.
CPageFactory ProgramPageClasses();

// What a REGISTER_PAGE_CLASS line leaves for RegisterPageClasses: constant data only.
struct PageClassRecord
{
    const char* className;
    int templateId;
    PageCreateFunction create;
};

// The linker gathers the records' addresses in this section of the program, one after the other
// (the sanitizers leave variables of a named section unpadded, so the addresses stay an array).
#define VIMCO_PAGE_CLASS_SECTION "vimco_page_classes"

// Registers page class P under its own name, on its template P::kTemplate, from a .cpp file.
#define REGISTER_PAGE_CLASS(P) REGISTER_PAGE_RECORD(P, #P, P::kTemplate, &MakePageOfClass<P>)

// Registers a class name with its template and create function (constant expressions), from a
// .cpp file; Id names the record in the file (a class name, or any word the file uses once).
#define REGISTER_PAGE_RECORD(Id, ClassName, Template, Create)                                                  \
    namespace {                                                                                                \
    constexpr PageClassRecord kPageClassRecord_##Id{ClassName, int(Template), Create};                        \
    [[gnu::used, gnu::retain, gnu::section(VIMCO_PAGE_CLASS_SECTION)]] const PageClassRecord* const            \
        kPageClassEntry_##Id = &kPageClassRecord_##Id;                                                         \
    }                                                                                                          \
    static_assert(true, "")
