#pragma once
// libcurl, loaded when the first transfer starts rather than with the program: it brings some twenty
// libraries (TLS, Kerberos, LDAP, SSH, ...) whose loading every start-up would otherwise pay, also on
// the many runs that send nothing. HTTP, SMTP and FTP share it; it is initialised once for the process.
#include <curl/curl.h>

namespace faunora {

struct CurlLibrary {
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_perform)(CURL*);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    void (*easy_cleanup)(CURL*);
    const char* (*easy_strerror)(CURLcode);
    curl_slist* (*slist_append)(curl_slist*, const char*);
    void (*slist_free_all)(curl_slist*);
};

// Loads and initialises libcurl on the first call (thread-safe). When it cannot be loaded (the reason
// goes to standard error), easy_init gives no handle, so every transfer fails to start.
const CurlLibrary& curlLibrary();

} // namespace faunora
