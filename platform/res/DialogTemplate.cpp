/*
 * Keeps dialog templates in one mutex-guarded map by id, where a later registration replaces an
 * earlier one.
 */
#include "DialogTemplate.h"

#include "platform/res/Resources.h"

#include <map>
#include <mutex>

namespace {
std::mutex g_mutex;
std::map<UINT, DialogTemplate>& table()
{
    static std::map<UINT, DialogTemplate> t;
    return t;
}
} // namespace

const DialogTemplate* FindDialogTemplate(UINT id)
{
    // Must run before the lock is taken: registering locks the same mutex, which is not recursive.
    EnsureProgramResources(); // registers the compiled templates on first use
    std::lock_guard lock(g_mutex);
    auto it = table().find(id);
    return it == table().end() ? nullptr : &it->second;
}

void RegisterDialogTemplate(const DialogTemplate& dialog)
{
    std::lock_guard lock(g_mutex);
    table()[dialog.id] = dialog;
}
