#include "platform/native/CurlApi.h"

#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/SharedLibrary.h"

namespace yr {

namespace {

const CurlApi* load() {
    // Never closed: the network threads use it until the process ends.
    static auto* lib = new SharedLibrary;
    static CurlApi api;
    CURLcode (*globalInit)(long) = nullptr;
    if (!lib->open(LOGIN_CURL_LIBRARY) ||
        !lib->bind(api.easy_init, "curl_easy_init", api.easy_setopt, "curl_easy_setopt",
                   api.easy_perform, "curl_easy_perform", api.easy_getinfo, "curl_easy_getinfo",
                   api.easy_reset, "curl_easy_reset", api.easy_cleanup, "curl_easy_cleanup",
                   api.easy_strerror, "curl_easy_strerror", api.multi_init, "curl_multi_init",
                   api.multi_setopt, "curl_multi_setopt", api.multi_add_handle,
                   "curl_multi_add_handle", api.multi_remove_handle, "curl_multi_remove_handle",
                   api.multi_perform, "curl_multi_perform", api.multi_info_read,
                   "curl_multi_info_read", api.multi_poll, "curl_multi_poll", api.multi_wakeup,
                   "curl_multi_wakeup", api.multi_cleanup, "curl_multi_cleanup", globalInit,
                   "curl_global_init")) {
        log("[ERROR] network: " LOGIN_CURL_LIBRARY ": " + lib->error());
        return nullptr;
    }

    // libssh2_init(LIBSSH2_INIT_NO_CRYPTO): the SSH library keeps a start count, so libcurl's
    // own libssh2_init(0) then only counts. Looked up among libcurl's own libraries; a libcurl
    // without it is fine.
    constexpr int kNoCrypto = 0x0001;
    int (*sshInit)(int) = nullptr;
    if (lib->bind(sshInit, "libssh2_init")) sshInit(kNoCrypto);
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        log("[ERROR] network: curl_global_init failed");
        return nullptr;
    }
    return &api;
}

}  // namespace

const CurlApi* curl() {
    static const CurlApi* const api = load();
    return api;
}

}  // namespace yr
