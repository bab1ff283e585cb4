/*
 * Fills a page factory from the records the linker gathered and makes pages from it by class name.
 * RegisterPageClasses copies each record into the map that Find, Classes and Create read.
 * Registering a name again replaces its earlier entry.
 */
#include "pages/PageFactory.h"

#include "pages/PlaceholderPage.h"

// The bounds of the records' section, set by the linker (weak: a program without a registration
// has no such section, and both are null).
extern "C" {
[[gnu::weak]] extern const PageClassRecord* const __start_vimco_page_classes[];
[[gnu::weak]] extern const PageClassRecord* const __stop_vimco_page_classes[];
}

void RegisterPageClasses(CPageFactory& factory)
{
    if (!__start_vimco_page_classes || !__stop_vimco_page_classes)
        return;
    // The section holds addresses of records, not the records themselves, so each step moves by
    // one pointer; null addresses are skipped.
    for (const PageClassRecord* const* at = __start_vimco_page_classes; at < __stop_vimco_page_classes; ++at)
        if (const PageClassRecord* record = *at)
            factory.Register(record->className, record->templateId, record->create);
}

CPageFactory ProgramPageClasses()
{
    CPageFactory factory;
    RegisterPageClasses(factory);
    return factory;
}

void CPageFactory::Register(const std::string& className, int templateId, PageCreateFunction create)
{
    m_classes[className] = PageClassEntry{className, templateId, create};
}

void CPageFactory::Unregister(const std::string& className) { m_classes.erase(className); }

const PageClassEntry* CPageFactory::Find(const std::string& className) const
{
    auto it = m_classes.find(className);
    // An entry with a null create function counts as unregistered here, although Classes still
    // lists it.
    return it == m_classes.end() || !it->second.create ? nullptr : &it->second;
}

std::vector<PageClassEntry> CPageFactory::Classes() const
{
    std::vector<PageClassEntry> out;
    for (const auto& [name, entry] : m_classes)
        out.push_back(entry);
    return out;
}

ZRV_AbstractPage* CPageFactory::Create(const std::string& className, int templateId, CWnd* parent,
                                       const std::string& pageName) const
{
    // The registered template is used, not the caller's templateId, which only the placeholder
    // receives. A create function that returns null also ends at the placeholder.
    if (const PageClassEntry* entry = Find(className))
        if (ZRV_AbstractPage* page = entry->create(parent, pageName, entry->templateId))
            return page;
    return new CPlaceholderPage(parent, pageName, className, templateId);
}
