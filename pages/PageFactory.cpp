#include "pages/PageFactory.h"

#include "pages/PlaceholderPage.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace {
struct Registry
{
    std::mutex lock;
    std::map<std::string, PageClassEntry> classes;
};

// Built on first use: registrations run during static initialisation, in no fixed order.
Registry& registry()
{
    static Registry r;
    return r;
}
} // namespace

bool RegisterPageClass(const std::string& className, int templateId, PageCreateFunction create)
{
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    r.classes[className] = PageClassEntry{className, templateId, create};
    return true;
}

const PageClassEntry* FindPageClass(const std::string& className)
{
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    auto it = r.classes.find(className);
    // Entries of a std::map stay where they are while others come and go.
    return it == r.classes.end() || !it->second.create ? nullptr : &it->second;
}

std::vector<PageClassEntry> RegisteredPageClasses()
{
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    std::vector<PageClassEntry> out;
    for (const auto& [name, entry] : r.classes)
        out.push_back(entry);
    return out;
}

void UnregisterPageClass(const std::string& className)
{
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    r.classes.erase(className);
}

ZRV_AbstractPage* CreatePageOfClass(const std::string& className, int templateId, CWnd* parent,
                                    const std::string& pageName)
{
    if (const PageClassEntry* entry = FindPageClass(className))
        if (ZRV_AbstractPage* page = entry->create(parent, pageName, entry->templateId))
            return page;
    return new CPlaceholderPage(parent, pageName, className, templateId);
}
