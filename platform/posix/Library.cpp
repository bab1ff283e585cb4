// Run-time loading of shared objects.
#include "platform/Library.h"

#include <dlfcn.h>

namespace platform {

// Only an absolute path gets through, because dlopen searches the library directories for a name
// without a slash.
void* OpenLibrary(const CString& path, CString* error)
{
    if (path.IsEmpty() || path[0] != '/') {
        if (error)
            *error = "not a full path";
        return nullptr;
    }
    // RTLD_NOW resolves undefined functions here, so a missing one fails the load instead of a
    // later call.
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library && error) {
        const char* text = ::dlerror();
        *error = text ? text : "cannot be loaded";
    }
    return library;
}

void* LibrarySymbol(void* library, const char* name) { return library ? ::dlsym(library, name) : nullptr; }

void CloseLibrary(void* library)
{
    if (library)
        ::dlclose(library);
}

} // namespace platform
