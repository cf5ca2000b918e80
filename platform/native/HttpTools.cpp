/*
 * Runs HTTP transfers on a worker thread and hands the results back to the main thread. Both send
 * calls build a Request with a snapshot of the settings, push it into the worker's queue and wake
 * the worker. The worker adds it to a libcurl multi handle, onBody collects the reply, and finish
 * turns the outcome into an HTTP status or kNoReply. The result is then posted to the main-thread
 * queue and dropped there if its tool is gone. The mutex mu guards the queue of incoming requests
 * and the publishing of the multi handle.
 */
#include "platform/native/HttpTools.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <deque>
#include <thread>
#include <unordered_map>

#include "platform/engine/Log.h"
#include "platform/engine/LogEscape.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/StartupGate.h"
#include "platform/native/CurlApi.h"
#include "platform/native/YRGameConfig.h"

namespace {

// Made after the main-thread queue, so destroyed (and its worker joined) before it at exit.
std::unique_ptr<HttpTools>& instanceSlot() {
    yr::MainThreadQueue::instance();
    static std::unique_ptr<HttpTools> slot;
    return slot;
}
uint64_t g_serial = 0;  // which instance a queued reply belongs to (main thread only)

// Curl keeps raw pointers to error, to the data of postBody and to the Request itself, so a
// Request must stay at one address until its easy handle is cleaned up.
struct Request {
    std::string url, tag, postBody;
    int method = kTypeGet;
    HttpTools::Settings settings;
    std::string body;
    bool tooBig = false;
    char error[CURL_ERROR_SIZE] = {};
    CURL* easy = nullptr;
    HttpTools::ReplyCallback onReply;  // set: a request of the native layer, not for callback_
};

size_t onBody(char* data, size_t size, size_t n, void* user) {
    auto* r = static_cast<Request*>(user);
    size_t len = size * n;
    // A body of exactly the cap passes. With a cap of 1000 and 900 bytes held, a chunk of 100 is
    // kept and one of 101 aborts the transfer.
    if (r->body.size() + len > r->settings.maxBodyBytes) {
        r->tooBig = true;
        return 0;  // aborts the transfer
    }
    r->body.append(data, len);
    return len;
}

}  // namespace

struct HttpTools::Worker {
    using Post = std::function<void(int, Request&)>;
    // The thread opens the network library, so nobody else waits for it.
    explicit Worker(Post p) : post(std::move(p)) { thread = std::thread([this] { run(); }); }
    // Wakes the thread wherever it may be waiting: in multi_poll, on wake in refuseAll, or at the
    // startup gate. The multi handle is cleaned up only after the join, because the thread uses it
    // until then.
    ~Worker() {
        CURLM* m = nullptr;
        {
            std::lock_guard<std::mutex> lock(mu);
            // Set under mu although it is atomic: otherwise refuseAll could test its condition,
            // miss the change and sleep through the notification. Being atomic, it can also be
            // read without the lock.
            stop = true;
            m = multi;
        }
        if (m) api->multi_wakeup(m);
        wake.notify_all();
        yr::StartupGate::wake();
        if (thread.joinable()) thread.join();
        if (multi) api->multi_cleanup(multi);
    }
    void push(std::unique_ptr<Request> r) {
        CURLM* m = nullptr;
        {
            std::lock_guard<std::mutex> lock(mu);
            incoming.push_back(std::move(r));
            // Seeing multi under mu makes api visible too, because the thread sets api before it
            // publishes multi.
            m = multi;
        }
        // Before the transfer handle exists the thread takes the request when it is made.
        if (m) api->multi_wakeup(m);
        wake.notify_all();
    }

    void run();
    void transfer();
    void refuseAll();
    bool begin(Request& r);
    void finish(Request& r, CURLcode result);

    Post post;
    const yr::CurlApi* api = nullptr;  // set by the thread before multi
    CURLM* multi = nullptr;            // under mu
    std::mutex mu;
    std::condition_variable wake;  // while there is no multi
    std::deque<std::unique_ptr<Request>> incoming;
    std::atomic<bool> stop{false};
    std::thread thread;
};

// On false r.easy is null, so finish does not query a freed handle.
bool HttpTools::Worker::begin(Request& r) {
    CURL* e = api->easy_init();
    if (!e) return false;
    r.easy = e;
    const auto& s = r.settings;
    api->easy_setopt(e, CURLOPT_URL, r.url.c_str());
    api->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    api->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, redirectProtocols(r.url));
    api->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    // Curl reads this variadic argument as a long, so the int has to be widened; the LARGE options
    // below take curl_off_t for the same reason.
    api->easy_setopt(e, CURLOPT_MAXREDIRS, long(s.maxRedirects));
    api->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    api->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!s.caFile.empty()) api->easy_setopt(e, CURLOPT_CAINFO, s.caFile.c_str());
    api->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, s.connectTimeoutMs);
    api->easy_setopt(e, CURLOPT_TIMEOUT_MS, s.totalTimeoutMs);
    // Refuses a reply whose announced length is over the cap; onBody covers bodies that come
    // without one.
    api->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(s.maxBodyBytes));
    // Keeps curl from using signals for its timeouts, which does not suit a process with several
    // threads.
    api->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    api->easy_setopt(e, CURLOPT_ERRORBUFFER, r.error);
    api->easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    api->easy_setopt(e, CURLOPT_WRITEDATA, &r);
    api->easy_setopt(e, CURLOPT_PRIVATE, &r);
    if (r.method == kTypePost) {
        api->easy_setopt(e, CURLOPT_POST, 1L);
        // The explicit size lets the body hold zero bytes. Curl does not copy POSTFIELDS, so
        // postBody must not change before the transfer ends.
        api->easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.postBody.size()));
        api->easy_setopt(e, CURLOPT_POSTFIELDS, r.postBody.data());
    }
    if (api->multi_add_handle(multi, e) != CURLM_OK) {
        api->easy_cleanup(e);
        r.easy = nullptr;
        return false;
    }
    return true;
}

// Posts one reply for the request. An HTTP error such as 404 still arrives as CURLE_OK, so it goes
// out with its status and body; the path below is for requests without a usable reply.
void HttpTools::Worker::finish(Request& r, CURLcode result) {
    long status = 0;
    if (r.easy) api->easy_getinfo(r.easy, CURLINFO_RESPONSE_CODE, &status);
    if (result == CURLE_OK && !r.tooBig && status > 0) {
        post(int(status), r);
        return;
    }
    // An abort by onBody arrives as a write error, so tooBig is tested first to log the real
    // reason. Curl's detailed text comes next, then the general text for the code.
    std::string why = r.tooBig || result == CURLE_FILESIZE_EXCEEDED
                          ? "reply over " + std::to_string(r.settings.maxBodyBytes) + " bytes"
                      : r.error[0] ? std::string(r.error)
                                   : std::string(api->easy_strerror(result));
    // Logged before post, which moves the tag out of r.
    yr::log("HttpTools: tag=" + yr::logEscape(r.tag) + " url=" + yr::logEscape(loggableUrl(r.url)) +
            " failed: " + yr::logEscape(why));
    r.body.clear();
    post(kNoReply, r);
}

void HttpTools::Worker::run() {
    // The library opens once the first frame is on screen, or after a second without one.
    yr::StartupGate::waitOpen(std::chrono::seconds(1), [this] { return stop.load(); });
    // The wait also ends when the tool is being destroyed; the library is then not opened at all.
    if (stop) return;
    api = yr::curl();
    CURLM* m = api ? api->multi_init() : nullptr;
    if (!m) {
        refuseAll();
        return;
    }
    // Like a browser: a few connections per server; further requests wait their turn.
    api->multi_setopt(m, CURLMOPT_MAX_HOST_CONNECTIONS, 8L);
    {
        std::lock_guard<std::mutex> lock(mu);
        // Requests pushed before this point wait in incoming for the first pass of transfer; later
        // ones wake the poll.
        multi = m;
    }
    transfer();
}

// Without the network library every request fails at once, as one that cannot connect.
void HttpTools::Worker::refuseAll() {
    for (;;) {
        std::deque<std::unique_ptr<Request>> batch;
        {
            std::unique_lock<std::mutex> lock(mu);
            wake.wait(lock, [&] { return stop || !incoming.empty(); });
            if (stop) return;
            batch.swap(incoming);
        }
        for (auto& r : batch) {
            // api may be null here. Filling error keeps finish away from easy_strerror, and the
            // null easy handle keeps it away from easy_getinfo.
            std::snprintf(r->error, sizeof r->error, "the network library is not available");
            finish(*r, CURLE_FAILED_INIT);
        }
    }
}

// Each pass starts the queued requests, lets curl work, finishes what is done and sleeps. The map
// owns the running requests, keyed by the handle under which curl reports them.
void HttpTools::Worker::transfer() {
    std::unordered_map<CURL*, std::unique_ptr<Request>> active;
    for (;;) {
        std::deque<std::unique_ptr<Request>> batch;
        {
            std::lock_guard<std::mutex> lock(mu);
            if (stop) break;
            // Taking the whole queue at once lets begin and finish run without mu, so push is not
            // held up.
            batch.swap(incoming);
        }
        for (auto& r : batch) {
            if (r->method != kTypeGet && r->method != kTypePost) {
                std::snprintf(r->error, sizeof r->error, "unknown method %d", r->method);
                finish(*r, CURLE_UNSUPPORTED_PROTOCOL);
            } else if (!begin(*r)) {
                finish(*r, CURLE_OUT_OF_MEMORY);
            } else {
                CURL* e = r->easy;
                active.emplace(e, std::move(r));
            }
        }
        int running = 0;
        api->multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* m = api->multi_info_read(multi, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            auto it = active.find(m->easy_handle);
            if (it == active.end()) continue;
            // Copied out because the message does not survive the removal of its handle.
            CURLcode result = m->data.result;
            // The order matters: finish reads the status from the handle, and the handle must be
            // cleaned up before the Request it points into is erased.
            finish(*it->second, result);
            api->multi_remove_handle(multi, it->first);
            api->easy_cleanup(it->first);
            active.erase(it);
        }
        // A wakeup sent before the poll starts is not lost, as it makes the next poll return at
        // once.
        api->multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Easy handles have to leave the multi handle before the destructor cleans that up.
    for (auto& [e, r] : active) {
        api->multi_remove_handle(multi, e);
        api->easy_cleanup(e);
    }
}

HttpTools* HttpTools::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new HttpTools());
    return slot.get();
}

void HttpTools::destroyInstance() {
    instanceSlot().reset();
}

HttpTools::HttpTools() {
    // The timeouts of the build configuration (its defaults when none was loaded).
    const YRGameConfig* cfg = YRGameConfig::getInstance();
    // A value of 15 gives 15000 ms; zero or less keeps the default from Settings.
    if (cfg->getHttpConnectTimeoutSec() > 0)
        settings_.connectTimeoutMs = cfg->getHttpConnectTimeoutSec() * 1000L;
    if (cfg->getHttpTimeoutSec() > 0) settings_.totalTimeoutMs = cfg->getHttpTimeoutSec() * 1000L;
    uint64_t serial = ++g_serial;
    worker_ = std::make_unique<Worker>([serial](int status, Request& r) {
        yr::MainThreadQueue::instance().post([serial, status, tag = std::move(r.tag),
                                              body = std::move(r.body),
                                              onReply = std::move(r.onReply)]() mutable {
            // A reply of a tool that was destroyed meanwhile is dropped.
            auto& slot = instanceSlot();
            // The serial alone is not enough: after a destroy without a new tool it still matches,
            // and only the empty slot tells. With a new tool, a reply of serial 1 meets g_serial 2
            // and is dropped.
            if (!slot || g_serial != serial) return;
            if (onReply)
                onReply(status, tag, body);
            else
                slot->deliver(status, tag, body);
        });
    });
}

HttpTools::~HttpTools() {
    worker_.reset();
}

void HttpTools::deliver(int status, const std::string& tag, const std::string& body) {
    // Calls a copy, so a callback may replace callback_ through setReplyCallback while it runs.
    ReplyCallback cb = callback_;
    if (cb) cb(status, tag, body);
}

void HttpTools::setReplyCallback(ReplyCallback cb) {
    callback_ = std::move(cb);
}

void HttpTools::send(const std::string& url, int method, const std::string& tag,
                     const char* userData, size_t length) {
    submit(url, method, tag, userData, length, nullptr);
}

void HttpTools::sendWithReply(const std::string& url, int method, ReplyCallback onReply) {
    submit(url, method, "native", nullptr, 0, std::move(onReply));
}

void HttpTools::submit(const std::string& url, int method, const std::string& tag,
                       const char* userData, size_t length, ReplyCallback onReply) {
    auto r = std::make_unique<Request>();
    r->url = url;
    r->tag = tag;
    r->method = method;
    if (userData && length > 0) r->postBody.assign(userData, length);
    r->settings = settings();
    r->onReply = std::move(onReply);
    worker_->push(std::move(r));
}

void HttpTools::setSettings(const Settings& s) {
    std::lock_guard<std::mutex> lock(settingsMu_);
    settings_ = s;
}

HttpTools::Settings HttpTools::settings() const {
    std::lock_guard<std::mutex> lock(settingsMu_);
    return settings_;
}

std::string_view HttpTools::loggableUrl(std::string_view url) {
    return url.substr(0, url.find_first_of("?#"));
}

const char* HttpTools::redirectProtocols(std::string_view url) {
    constexpr std::string_view https = "https://";
    bool secure = url.size() >= https.size();
    for (size_t i = 0; secure && i < https.size(); ++i)
        secure = std::tolower(static_cast<unsigned char>(url[i])) == https[i];
    return secure ? "https" : "http,https";
}
