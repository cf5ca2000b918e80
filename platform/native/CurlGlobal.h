#pragma once

namespace yr {

// curl_global_init, once per process; false when it failed. Every curl user calls this first.
// libcurl also starts the SSH library it is built with, whose crypto start-up (OpenSSL's
// algorithm tables and engines, about 1.5 MB of library pages) serves no transfer of ours:
// only http and https are allowed. So that library is started without its crypto first.
bool curlGlobalInit();

}  // namespace yr
