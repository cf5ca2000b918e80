#include "platform/native/CurlGlobal.h"

#include <curl/curl.h>
#include <dlfcn.h>

namespace yr {

namespace {

bool initOnce() {
    // libssh2_init(LIBSSH2_INIT_NO_CRYPTO): the SSH library keeps a start count, so libcurl's
    // own libssh2_init(0) then only counts. Looked up, not linked: a libcurl without it is fine.
    constexpr int kNoCrypto = 0x0001;
    using SshInit = int (*)(int);
    if (auto ssh = reinterpret_cast<SshInit>(dlsym(RTLD_DEFAULT, "libssh2_init"))) ssh(kNoCrypto);
    return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

}  // namespace

bool curlGlobalInit() {
    static const bool ok = initOnce();
    return ok;
}

}  // namespace yr
