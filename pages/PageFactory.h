// The page factory: settings pages and the main dialog's own pages are made by class name, so the
// code that decides where a page goes (the page trees, the main dialog) never names a page class.
//
// A page class registers itself once, in its own .cpp file, under the name the page trees use; its
// dialog template id is the class's own kTemplate (named once, in the page's header, by the name
// resources/ResourceIds.h gives it):
//
//     #include "pages/PageFactory.h"
//     REGISTER_PAGE_CLASS(CCameraALCDlg);
//
// The class must have the page constructor (parent window, page name, page resource id), build its
// CDialog part on its own template and derive from a page base (CVimco_ZRV_Page, or ZRV_Page for
// pages without a report section). A class nobody registered is made as the placeholder page,
// which names the class it stands for.
//
// vimco_pages is linked whole, so a registration in a file nothing else refers to still runs.
#pragma once

#include "pages-zrv/pages/ZRV_Page.h"

#include <string>
#include <vector>

class CWnd;

// Makes a new page object: (parent window, page name, the class's dialog template id).
using PageCreateFunction = ZRV_AbstractPage* (*)(CWnd* parent, const std::string& pageName, int templateId);

struct PageClassEntry
{
    std::string className;
    int templateId = 0;
    PageCreateFunction create = nullptr;
};

// Registers (or replaces) the factory of a page class. Returns true, so that a registration can
// initialise a static.
bool RegisterPageClass(const std::string& className, int templateId, PageCreateFunction create);

template <class P>
bool RegisterPageClass(const std::string& className, int templateId)
{
    return RegisterPageClass(className, templateId,
                             [](CWnd* parent, const std::string& pageName, int id) -> ZRV_AbstractPage* {
                                 return new P(parent, pageName, id);
                             });
}

// Registers page class P under its own name, on its template P::kTemplate, from a .cpp file at
// start-up.
#define REGISTER_PAGE_CLASS(P)                                                                                 \
    namespace {                                                                                                \
    [[maybe_unused]] const bool kPageClassRegistered_##P = RegisterPageClass<P>(#P, int(P::kTemplate));       \
    }                                                                                                          \
    static_assert(true, "")

// The registration of a class; null when the class has none.
const PageClassEntry* FindPageClass(const std::string& className);
// Every registered class, sorted by name.
std::vector<PageClassEntry> RegisteredPageClasses();
// Removes a registration (tests that register their own classes undo it).
void UnregisterPageClass(const std::string& className);

// Makes a page of the class with the parent and page name: the registered class on its registered
// template, or, for a class without registration, the placeholder page that names the class and
// the template it would use (templateId). The caller hands the page to a container, which owns it.
ZRV_AbstractPage* CreatePageOfClass(const std::string& className, int templateId, CWnd* parent,
                                    const std::string& pageName);
