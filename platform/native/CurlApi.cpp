#include "platform/native/CurlApi.h"

#include <dlfcn.h>

#include <string>

#include "platform/engine/Log.h"

namespace yr {

namespace {

const CurlApi* load() {
    void* lib = dlopen(LOGIN_CURL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        log(std::string("[ERROR] network: cannot open " LOGIN_CURL_LIBRARY ": ") +
            (why ? why : "?"));
        return nullptr;
    }
    static CurlApi api;
    bool complete = true;
    auto bind = [&](auto& slot, const char* name) {
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(lib, name));
        if (!slot) {
            complete = false;
            log(std::string("[ERROR] network: " LOGIN_CURL_LIBRARY " has no ") + name);
        }
    };
    bind(api.easy_init, "curl_easy_init");
    bind(api.easy_setopt, "curl_easy_setopt");
    bind(api.easy_perform, "curl_easy_perform");
    bind(api.easy_getinfo, "curl_easy_getinfo");
    bind(api.easy_reset, "curl_easy_reset");
    bind(api.easy_cleanup, "curl_easy_cleanup");
    bind(api.easy_strerror, "curl_easy_strerror");
    bind(api.multi_init, "curl_multi_init");
    bind(api.multi_setopt, "curl_multi_setopt");
    bind(api.multi_add_handle, "curl_multi_add_handle");
    bind(api.multi_remove_handle, "curl_multi_remove_handle");
    bind(api.multi_perform, "curl_multi_perform");
    bind(api.multi_info_read, "curl_multi_info_read");
    bind(api.multi_poll, "curl_multi_poll");
    bind(api.multi_wakeup, "curl_multi_wakeup");
    bind(api.multi_cleanup, "curl_multi_cleanup");
    CURLcode (*globalInit)(long) = nullptr;
    bind(globalInit, "curl_global_init");
    if (!complete) return nullptr;

    // libssh2_init(LIBSSH2_INIT_NO_CRYPTO): the SSH library keeps a start count, so libcurl's
    // own libssh2_init(0) then only counts. Looked up among libcurl's own libraries.
    constexpr int kNoCrypto = 0x0001;
    using SshInit = int (*)(int);
    if (auto ssh = reinterpret_cast<SshInit>(dlsym(lib, "libssh2_init"))) ssh(kNoCrypto);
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
