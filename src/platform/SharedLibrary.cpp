/*
 * Loads a library with dlopen and looks up its functions by name, turning a failure of either into
 * an exception.
 */
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace faunora {

// RTLD_NOW binds the library's functions here, so an unresolved one fails the load and not a later
// call.
SharedLibrary::SharedLibrary(const char* soname)
    : m_handle(dlopen(soname, RTLD_NOW | RTLD_LOCAL))
    , m_soname(soname)
{
    if (!m_handle)
        throw std::runtime_error("Não foi possível carregar " + m_soname + ": " + dlerror());
}

void* SharedLibrary::symbol(const char* name) const
{
    void* found = dlsym(m_handle, name);
    if (!found)
        throw std::runtime_error(m_soname + " sem a função " + name);
    return found;
}

} // namespace faunora
