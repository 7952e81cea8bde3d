#pragma once
// A system library opened when a feature first needs it rather than with the program: every library
// the executable names is loaded on each start-up, also on the many runs that never use it. Callers
// keep the loaded functions in a struct typed from the library's own header
// (`decltype(&::name) name;`), so a signature cannot drift from the library's.
#include <stdexcept>
#include <string>

namespace faunora {

class SharedLibrary {
public:
    // Opens the library by its versioned name (e.g. "libsodium.so.23"); throws std::runtime_error with
    // the reason when it cannot be loaded. The library stays loaded for the rest of the run.
    explicit SharedLibrary(const char* soname);

    // Sets `function` to the library's `name`; throws std::runtime_error when the library lacks it.
    template <typename F>
    void resolve(const char* name, F& function) const
    {
        function = reinterpret_cast<F>(symbol(name));
    }

private:
    void* symbol(const char* name) const;

    void* m_handle = nullptr;
    std::string m_soname;
};

} // namespace faunora
