/*
 * Runs libcurl's global initialisation once, even when several threads call together.
 */
#include "platform/CurlInit.h"

#include <curl/curl.h>
#include <mutex>

namespace faunora {

void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace faunora
