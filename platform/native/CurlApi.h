#pragma once
#include <curl/curl.h>

namespace yr {

// libcurl, opened on first use instead of linked. The distro build brings some thirty libraries
// (its TLS, Kerberos, LDAP, SSH, ...) whose loading and start-up would otherwise sit between
// process start and the first frame; the network threads open it as they start.
struct CurlApi {
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_perform)(CURL*);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    void (*easy_reset)(CURL*);
    void (*easy_cleanup)(CURL*);
    const char* (*easy_strerror)(CURLcode);
    CURLM* (*multi_init)();
    CURLMcode (*multi_setopt)(CURLM*, CURLMoption, ...);
    CURLMcode (*multi_add_handle)(CURLM*, CURL*);
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
    CURLMcode (*multi_perform)(CURLM*, int*);
    CURLMsg* (*multi_info_read)(CURLM*, int*);
    CURLMcode (*multi_poll)(CURLM*, struct curl_waitfd[], unsigned int, int, int*);
    CURLMcode (*multi_wakeup)(CURLM*);
    CURLMcode (*multi_cleanup)(CURLM*);
};

// The opened and started library, the same for every thread; null (logged once) when it cannot
// be opened or started. The first call loads it and blocks the calling thread meanwhile.
//
// curl_global_init also starts the SSH library libcurl is built with, whose crypto start-up
// (OpenSSL's algorithm tables and engines, about 1.5 MB of library pages) serves no transfer of
// ours: only http and https are allowed. So that library is started without its crypto first.
const CurlApi* curl();

}  // namespace yr
