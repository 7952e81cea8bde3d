#include "platform/CurlLibrary.h"

#include "platform/SharedLibrary.h"

#include <cstdio>

namespace faunora {

namespace {

CurlLibrary load()
{
    const SharedLibrary library("libcurl.so.4");
    CurlLibrary curl{};
    // Needed only during loading, so it stays a local and out of the table.
    CURLcode (*globalInit)(long) = nullptr;
    library.resolve("curl_global_init", globalInit);
    library.resolve("curl_easy_init", curl.easy_init);
    library.resolve("curl_easy_setopt", curl.easy_setopt);
    library.resolve("curl_easy_perform", curl.easy_perform);
    library.resolve("curl_easy_getinfo", curl.easy_getinfo);
    library.resolve("curl_easy_cleanup", curl.easy_cleanup);
    library.resolve("curl_easy_strerror", curl.easy_strerror);
    library.resolve("curl_slist_append", curl.slist_append);
    library.resolve("curl_slist_free_all", curl.slist_free_all);
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        throw std::runtime_error("Não foi possível iniciar a libcurl.");
    return curl; // the library stays loaded for the rest of the run
}

// Without libcurl no transfer starts: every caller already reports a transfer that cannot start.
CurlLibrary unavailable()
{
    // easy_setopt, easy_perform and easy_getinfo stay null here, so a caller must stop when
    // easy_init returns null and not call them.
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
