#include "engine/OnDemandLibrary.h"

#include <dlfcn.h>

namespace engine {

OnDemandLibrary::OnDemandLibrary(const char* fileName) : file(fileName) {
    // Never closed: the libraries it serves keep threads and exit handlers of their own.
    handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = dlerror();
        why = "cannot load " + file + (error ? std::string{" ("} + error + ")" : std::string{});
    }
}

void* OnDemandLibrary::address(const char* name) {
    if (!handle)
        return nullptr;
    void* found = dlsym(handle, name);
    if (!found && why.empty())
        why = file + " has no " + name;
    return found;
}

} // namespace engine
