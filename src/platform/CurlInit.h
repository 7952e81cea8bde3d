#pragma once
// libcurl's global start-up, done once for the whole process (HTTP and SMTP share it).

namespace faunora {

void initCurlOnce();

} // namespace faunora
