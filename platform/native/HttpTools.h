#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

// Methods of HttpTools::send.
enum HttpMethod { kTypeGet = 0, kTypePost = 1 };

// The HTTP client: one worker thread runs every request (libcurl multi); each reply reaches the
// one registered callback on the main thread, through the main-thread queue, never inside send.
// Only http and https; TLS peers are verified. A request made over https follows https
// redirects only; one made over http follows http and https.
class HttpTools {
  public:
    // status: the HTTP status of the reply (200 success, anything else failure), or 0 when no
    // usable reply came (refused scheme, transport failure, timeout, reply over the body cap);
    // then body is empty. tag: the text given to send, unchanged.
    using ReplyCallback =
        std::function<void(int status, const std::string& tag, const std::string& body)>;

    struct Settings {
        long connectTimeoutMs = 10'000;
        long totalTimeoutMs = 30'000;
        size_t maxBodyBytes = 16u << 20;
        int maxRedirects = 5;
        // A PEM file of the CA certificates that TLS peers are verified against; empty: the
        // system's.
        std::string caFile;
    };

    static constexpr int kNoReply = 0;

    // Never null once curl is set up; null only when it could not be.
    static HttpTools* getInstance();
    // Stops the worker; requests in flight are dropped without a reply. The next getInstance
    // makes a new tool (settings and callback start over).
    static void destroyInstance();

    // The one reply callback (registered once at start).
    void setReplyCallback(ReplyCallback cb);

    // method kTypeGet or kTypePost. The request data travels in the URL's query; userData with
    // length > 0 is sent as the POST body (callers pass none and 0).
    void send(const std::string& url, int method, const std::string& tag,
              const char* userData = nullptr, size_t length = 0);

    // A request of the native layer itself (the stand-in login SDK): same worker and rules, but
    // its reply goes to onReply (with the tag "native"), on the main thread, never to the
    // registered callback.
    void sendWithReply(const std::string& url, int method, ReplyCallback onReply);

    // A new tool takes its timeouts from the build configuration (httpConnectTimeout,
    // httpTimeout). Applies to requests sent after the call.
    void setSettings(const Settings& s);
    Settings settings() const;

    // "scheme://host/path" of a URL: what logs may show (the query never).
    static std::string_view loggableUrl(std::string_view url);
    // The schemes a request to url may be redirected to (curl's protocol list): "https" for an
    // https URL (no way back to plain http), else "http,https".
    static const char* redirectProtocols(std::string_view url);

    ~HttpTools();
    HttpTools(const HttpTools&) = delete;
    HttpTools& operator=(const HttpTools&) = delete;

  private:
    struct Worker;
    HttpTools();
    void submit(const std::string& url, int method, const std::string& tag, const char* userData,
                size_t length, ReplyCallback onReply);
    void deliver(int status, const std::string& tag, const std::string& body);

    ReplyCallback callback_;
    mutable std::mutex settingsMu_;
    Settings settings_;
    std::unique_ptr<Worker> worker_;
};
