#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace yr {

// Download event codes given to the delegate's handler.
enum DownloadEvent : int {
    kOnDownloadSpeed = 1,  // real: KB/s
    kOnError = 2,          // whole: error code
    kOnProgress = 3,       // whole: bytes received so far over all files
    kOnFilesize = 4,       // text: the file now being downloaded
    kOnAllFilesSize = 5,   // whole: total bytes of all queued files
    kOnSuccess = 6,        // text: one file is complete and its MD5 verified
    kOnComplete = 7,       // all files are complete
};

// Error codes of kOnError.
enum DownloadError : int {
    kCreateFile = 1,    // a file cannot be created or written (no space, no rights)
    kNetworkError = 2,  // connection failed, timed out or was cut
    kHttpStatus = 3,    // the server answered with a status other than 200
    kMd5Mismatch = 4,   // the file's MD5 differs from the expected one
    kRefused = 5,       // the URL (scheme, redirect) or the file name is refused
};

// The download delegate: made by the caller, given a handler, owned by the downloader once set.
// The handler gets (event code, whole value, text value, real value) on the main thread.
class YRDownloadDelegate {
  public:
    using Handler =
        std::function<void(int code, int64_t whole, const std::string& text, double real)>;
    YRDownloadDelegate() = default;
    explicit YRDownloadDelegate(Handler h) : handler_(std::move(h)) {}
    void setHandler(Handler h) { handler_ = std::move(h); }
    void notify(int code, int64_t whole, const std::string& text, double real) const {
        if (handler_) handler_(code, whole, text, real);
    }

  private:
    Handler handler_;
};

// Downloads queued files over http/https on one worker thread (an https URL follows https
// redirects only). Each file is written as
// "<name>.part", checked against its MD5, fsynced, renamed to its name (the folder fsynced), then
// kOnSuccess; kOnAllFilesSize
// comes before the first kOnProgress and kOnComplete once after the last file. A failed file
// gives one kOnError and ends the download. Events reach the delegate through the main-thread
// queue; after stopDownLoad none of this download's events is delivered.
class YRDownload {
  public:
    static std::unique_ptr<YRDownload> create();
    ~YRDownload();
    YRDownload(const YRDownload&) = delete;
    YRDownload& operator=(const YRDownload&) = delete;

    // Caps of one file: its announced size, or this maximum when none is announced; a transfer
    // below kMinSpeed bytes/s for kMinSpeedSeconds fails; the whole file must come within
    // kBaseTimeoutSeconds + its cap / kTimeoutBytesPerSecond.
    static constexpr int64_t kMaxFileBytes = int64_t{1} << 30;
    static constexpr long kMinSpeed = 1024;
    static constexpr long kMinSpeedSeconds = 20;
    static constexpr int64_t kBaseTimeoutSeconds = 60;
    static constexpr int64_t kTimeoutBytesPerSecond = 64 * 1024;

    // Connection timeout in seconds.
    void setConnectionTimeout(int seconds);
    // A PEM file of the CA certificates that TLS peers are verified against; empty (the
    // default): the system's.
    void setCaFile(const std::string& path) { caFile_ = path; }
    // Queues one file: its URL (http or https), the expected MD5 as hex text, and the plain file
    // name it is stored under. False (logged) when the URL or the name is refused.
    bool addPackageUrl(const std::string& url, const std::string& md5, const std::string& name);
    void setStoragePath(const std::string& dir);
    void setDelegate(std::unique_ptr<YRDownloadDelegate> delegate);
    // Starts the queued files in the background (a second start while running does nothing;
    // after a stop it starts anew).
    void startDownload();
    // Sets the cancel flag and returns at once; idempotent.
    void stopDownLoad();
    bool isRunning() const { return running_.load(); }

    // Checks used by addPackageUrl (exposed for the callers' own checks).
    static bool isAllowedUrl(const std::string& url);
    static bool isPlainFileName(const std::string& name);
    // The URL up to its first "?" (for logs).
    static std::string urlForLog(const std::string& url);

  private:
    YRDownload() = default;
    struct Item {
        std::string url, md5, name;
    };
    struct Shared;
    void run(std::vector<Item> items, std::string dir, long timeout, std::string caFile,
             std::shared_ptr<Shared> shared);

    std::vector<Item> items_;
    std::string dir_;
    long timeout_ = 10;
    std::string caFile_;
    std::shared_ptr<Shared> shared_;
    std::shared_ptr<YRDownloadDelegate> pendingDelegate_;
    std::thread worker_;
    std::atomic<bool> running_{false};
};

}  // namespace yr
