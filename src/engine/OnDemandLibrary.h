#pragma once

#include <string>

namespace engine {

// A shared library opened the first time something needs it rather than at start, so a run that never
// fetches or plays aloud never pays for loading it and all it links. It stays open for the process. Desktop
// only: a browser build links what it uses.
class OnDemandLibrary {
public:
    // Opens the library by its file name, "libcurl.so.4" say; whether it did is loaded().
    explicit OnDemandLibrary(const char* fileName);
    bool loaded() const { return handle != nullptr; }
    // Why the library or a function could not be found, in one line; empty while all went well.
    const std::string& problem() const { return why; }

    // Points `function` at the library's function `name`; false, with problem() naming it, when there is
    // none.
    template <class Function> bool find(Function*& function, const char* name) {
        function = reinterpret_cast<Function*>(address(name));
        return function != nullptr;
    }

private:
    void* address(const char* name);

    std::string file;
    void* handle = nullptr;
    std::string why;
};

} // namespace engine
