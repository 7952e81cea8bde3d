#include "platform/CurlLibrary.h"

#include <cstdio>
#include <dlfcn.h>
#include <stdexcept>
#include <string>

namespace faunora {

namespace {

template <typename F>
void resolve(void* library, const char* name, F& function)
{
    function = reinterpret_cast<F>(dlsym(library, name));
    if (!function)
        throw std::runtime_error(std::string("libcurl sem a função ") + name);
}

CurlLibrary load()
{
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        throw std::runtime_error(std::string("Não foi possível carregar a libcurl: ") + dlerror());
    CurlLibrary curl{};
    CURLcode (*globalInit)(long) = nullptr;
    resolve(library, "curl_global_init", globalInit);
    resolve(library, "curl_easy_init", curl.easy_init);
    resolve(library, "curl_easy_setopt", curl.easy_setopt);
    resolve(library, "curl_easy_perform", curl.easy_perform);
    resolve(library, "curl_easy_getinfo", curl.easy_getinfo);
    resolve(library, "curl_easy_cleanup", curl.easy_cleanup);
    resolve(library, "curl_easy_strerror", curl.easy_strerror);
    resolve(library, "curl_slist_append", curl.slist_append);
    resolve(library, "curl_slist_free_all", curl.slist_free_all);
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        throw std::runtime_error("Não foi possível iniciar a libcurl.");
    return curl; // the library stays loaded for the rest of the run
}

// Without libcurl no transfer starts: every caller already reports a transfer that cannot start.
CurlLibrary unavailable()
{
    CurlLibrary none{};
    none.easy_init = [] { return static_cast<CURL*>(nullptr); };
    none.easy_cleanup = [](CURL*) {};
    none.easy_strerror = [](CURLcode) { return "libcurl indisponível"; };
    none.slist_append = [](curl_slist*, const char*) { return static_cast<curl_slist*>(nullptr); };
    none.slist_free_all = [](curl_slist*) {};
    return none;
}

CurlLibrary loadOrNone()
{
    try {
        return load();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "faunora: %s\n", e.what());
        return unavailable();
    }
}

} // namespace

const CurlLibrary& curlLibrary()
{
    static const CurlLibrary curl = loadOrNone();
    return curl;
}

} // namespace faunora
