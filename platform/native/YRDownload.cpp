/*
 * Fetches queued files on a worker thread and reports events through the main-thread queue. The
 * worker first asks for all sizes, then takes the files in turn: curl hands data to onWrite, which
 * pushes it into a FileSink, whose two threads hash and write it. Only after the sink has finished
 * are the result, status and MD5 checked and the part file renamed. The cancel flag in Shared
 * links the owner, the worker and the events still waiting in the queue.
 */
#include "platform/native/YRDownload.h"

#include <curl/curl.h>
#include <fcntl.h>
// The low-level MD5 hashes with OpenSSL's assembly without starting its provider tables.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/md5.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>

#include "platform/engine/CrashPoint.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogEscape.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/native/CurlApi.h"
#include "platform/native/FileWorker.h"
#include "platform/native/HttpTools.h"

namespace yr {

// The state of one start, held by the worker and by its queued events, so it outlives the
// YRDownload if need be. cancel is never cleared; a new start makes a new Shared instead. Events
// read delegate on the main thread without a lock, so it must be replaced there too.
struct YRDownload::Shared {
    std::atomic<bool> cancel{false};
    std::shared_ptr<YRDownloadDelegate> delegate;
};

namespace {

using Clock = std::chrono::steady_clock;

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Hands received blocks to two threads, one hashing and one writing, so that receiving,
// hashing and writing overlap. Write-back of the file starts as it grows, so the final fsync has
// little left to do.
class FileSink {
  public:
    // The sink borrows fd: the caller closes it, and only after finish has joined both threads.
    explicit FileSink(int fd) : fd_(fd) {
        MD5_Init(&md_);
        hasher_ = std::thread([this] {
            consume(hashQ_, [this](const std::string& b) {
                MD5_Update(&md_, b.data(), b.size());
                return true;
            });
        });
        writer_ = std::thread(
            [this] { consume(writeQ_, [this](const std::string& b) { return writeBlock(b); }); });
    }
    ~FileSink() { finish(); }
    // False once a write has failed.
    bool push(const char* p, size_t n) {
        std::unique_lock<std::mutex> lock(mu_);
        if (failed_) return false;
        if (!cur_) {
            cur_ = std::make_shared<std::string>();
            cur_->reserve(kBlock);
        }
        cur_->append(p, n);
        if (cur_->size() >= kBlock) {
            // Bounds memory when disk or hashing is slower than the network: both queues share the
            // same blocks, so about 17 MiB at most is held. The wait must also end on failed_,
            // because the consumers stop emptying their queues then.
            cv_.wait(lock, [&] {
                return (hashQ_.size() < kMaxQueued && writeQ_.size() < kMaxQueued) || failed_;
            });
            if (failed_) return false;
            flushLocked();
        }
        return true;
    }
    // Waits for every block; false when a write failed.
    bool finish() {
        std::unique_lock<std::mutex> lock(mu_);
        // done_ makes a second call, such as the destructor's, skip straight to the result.
        if (!done_) {
            if (cur_ && !cur_->empty()) flushLocked();
            done_ = true;
            cv_.notify_all();
            // The consumers need mu_ to drain their queues, so joining with the lock held would
            // deadlock.
            lock.unlock();
            if (hasher_.joinable()) hasher_.join();
            if (writer_.joinable()) writer_.join();
            lock.lock();
        }
        return !failed_;
    }
    // Set by the writer thread without the lock; read it only after finish has joined that thread.
    int error() const { return errno_; }
    // Call once, after finish: MD5_Final closes the context, and before the join the hasher may
    // still be updating it.
    std::string md5Hex() {
        unsigned char d[MD5_DIGEST_LENGTH];
        MD5_Final(d, &md_);
        const unsigned n = MD5_DIGEST_LENGTH;
        static const char* digits = "0123456789abcdef";
        std::string out;
        for (unsigned i = 0; i < n; ++i) {
            // High half first, then low half: byte 175 (0xAF) gives "af". The lowercase digits
            // match the lowered MD5 kept by addPackageUrl.
            out += digits[d[i] >> 4];
            out += digits[d[i] & 15];
        }
        return out;
    }

  private:
    using Block = std::shared_ptr<const std::string>;
    static constexpr size_t kBlock = 1 << 20;
    static constexpr size_t kMaxQueued = 16;
    static constexpr off_t kSyncStep = 32 << 20;

    void flushLocked() {
        // One block goes into both queues by shared pointer, without a copy; the last consumer to
        // release it frees it.
        Block b = std::move(cur_);
        cur_.reset();
        hashQ_.push_back(b);
        writeQ_.push_back(b);
        cv_.notify_all();
    }
    template <typename Fn>
    void consume(std::deque<Block>& q, Fn fn) {
        while (true) {
            Block b;
            {
                std::unique_lock<std::mutex> lock(mu_);
                // done_ alone doesn't end the loop while blocks remain, so the tail of the file is
                // still handled. A failure ends both consumers at once and drops what is queued.
                cv_.wait(lock, [&] { return !q.empty() || done_ || failed_; });
                if (q.empty() || failed_) return;
                b = q.front();
            }
            // Runs without the lock so that receiving goes on meanwhile. The block stays at the
            // front until it is done, so it still counts towards kMaxQueued.
            bool ok = fn(*b);
            std::lock_guard<std::mutex> lock(mu_);
            q.pop_front();
            if (!ok) failed_ = true;
            cv_.notify_all();
        }
    }
    bool writeBlock(const std::string& block) {
        const char* p = block.data();
        size_t n = block.size();
        while (n > 0) {
            ssize_t w = ::write(fd_, p, crashpoint::allow(n));
            crashpoint::wrote(w);
            // An interrupted write is repeated, and a short one continues from where it stopped.
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                // A write of 0 bytes sets no errno, so it is reported as a full disk.
                errno_ = w < 0 ? errno : ENOSPC;
                return false;
            }
            p += w;
            n -= static_cast<size_t>(w);
        }
        written_ += static_cast<off_t>(block.size());
        // With 1 MiB blocks this starts write-back about every 32 blocks, for the new range only.
        // It speeds up the later fsync but doesn't replace it.
        if (written_ - synced_ >= kSyncStep) {
            ::sync_file_range(fd_, synced_, written_ - synced_, SYNC_FILE_RANGE_WRITE);
            synced_ = written_;
        }
        return true;
    }

    int fd_;
    MD5_CTX md_;
    std::thread hasher_, writer_;
    std::mutex mu_;
    std::condition_variable cv_;
    std::deque<Block> hashQ_, writeQ_;
    std::shared_ptr<std::string> cur_;
    bool done_ = false;
    bool failed_ = false;
    int errno_ = 0;
    off_t written_ = 0, synced_ = 0;
};

// Links curl's callbacks to run. The callbacks can only abort, so the flags record why, and run
// reads them afterwards.
struct Transfer {
    FileSink* sink = nullptr;
    bool writeFailed = false;
    const std::atomic<bool>* cancel = nullptr;
    std::function<void(int64_t)> progress;
    int64_t cap = 0;  // bytes the file may have; 0 = none
    int64_t received = 0;
    bool overCap = false;
};

size_t onWrite(char* p, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    // Returning fewer bytes than were given makes curl abort with a write error.
    if (t->cancel->load()) return 0;
    t->received += static_cast<int64_t>(size * n);
    // Counts the bytes that really arrive, which also covers a server that sends no length or a
    // wrong one.
    if (t->cap > 0 && t->received > t->cap) {
        t->overCap = true;
        return 0;
    }
    if (!t->sink->push(p, size * n)) {
        t->writeFailed = true;
        return 0;
    }
    return size * n;
}

int onProgress(void* user, curl_off_t, curl_off_t now, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    // A nonzero result aborts the transfer. curl calls this even when no data flows, so a stop
    // also ends a stalled transfer.
    if (t->cancel->load()) return 1;
    if (t->progress) t->progress(static_cast<int64_t>(now));
    return 0;
}

// Must follow each easy_reset, which clears all options but keeps open connections for reuse.
void setCommon(const CurlApi& api, CURL* c, const std::string& url, long timeout,
               const std::string& caFile) {
    api.easy_setopt(c, CURLOPT_URL, url.c_str());
    api.easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    api.easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, HttpTools::redirectProtocols(url));
    api.easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    api.easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    api.easy_setopt(c, CURLOPT_CONNECTTIMEOUT, timeout);
    // Keeps curl from using signals for timeouts, which doesn't work reliably outside a
    // single-threaded program.
    api.easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    api.easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    api.easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty()) api.easy_setopt(c, CURLOPT_CAINFO, caFile.c_str());
    // A transfer below the minimum speed for a while is a network error, never a hang.
    api.easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, YRDownload::kMinSpeed);
    api.easy_setopt(c, CURLOPT_LOW_SPEED_TIME, YRDownload::kMinSpeedSeconds);
}

}  // namespace

std::unique_ptr<YRDownload> YRDownload::create() {
    return std::unique_ptr<YRDownload>(new YRDownload());
}

YRDownload::~YRDownload() {
    // Cancel comes before the join, so the wait lasts only until the worker notices the flag;
    // destroying a thread that is still joinable would end the program.
    if (shared_) shared_->cancel = true;
    if (worker_.joinable()) worker_.join();
}

bool YRDownload::isAllowedUrl(const std::string& url) {
    std::string l = lower(url.substr(0, 8));
    bool scheme = l.rfind("http://", 0) == 0 || l.rfind("https://", 0) == 0;
    if (!scheme || url.size() > 8192) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool YRDownload::isPlainFileName(const std::string& name) {
    // The explicit length 3 puts the NUL into the set of refused characters; without it the string
    // would end before the NUL.
    return !name.empty() && name.size() <= 255 && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::string YRDownload::urlForLog(const std::string& url) {
    // Keeps query values out of the log: "a/b?c=1" gives "a/b". Without a "?", find returns npos
    // and the whole URL is kept.
    return url.substr(0, url.find('?'));
}

void YRDownload::setConnectionTimeout(int seconds) {
    // curl takes 0 as its own default timeout, so the least value is 1.
    timeout_ = std::max(1, seconds);
}

bool YRDownload::addPackageUrl(const std::string& url, const std::string& md5,
                               const std::string& name) {
    if (!isAllowedUrl(url)) {
        log("download refused, not an http or https URL: " + logEscape(urlForLog(url)));
        return false;
    }
    if (!isPlainFileName(name)) {
        log("download refused, not a plain file name: " + logEscape(name));
        return false;
    }
    // run compares MD5 texts exactly, hence the lowering. A file added during a download waits for
    // the next start, since the worker has its own list.
    items_.push_back({url, lower(md5), name});
    return true;
}

void YRDownload::setStoragePath(const std::string& dir) {
    dir_ = dir;
    while (dir_.size() > 1 && dir_.back() == '/') dir_.pop_back();
}

void YRDownload::setDelegate(std::unique_ptr<YRDownloadDelegate> delegate) {
    pendingDelegate_ = std::shared_ptr<YRDownloadDelegate>(std::move(delegate));
    // A running download switches too: events already queued look up the delegate when delivered
    // and so reach the new one.
    if (shared_) shared_->delegate = pendingDelegate_;
}

void YRDownload::startDownload() {
    if (running_ && !(shared_ && shared_->cancel)) {
        log("download already running");
        return;
    }
    // A stopped transfer ends at its next progress check; its events are already dropped.
    if (worker_.joinable()) worker_.join();
    // A fresh Shared keeps the cancel flag of the stopped download set, so its late events stay
    // dropped while the new ones pass.
    shared_ = std::make_shared<Shared>();
    shared_->delegate = pendingDelegate_;
    std::vector<Item> items;
    items.swap(items_);
    // Set before the thread starts; set afterwards, it could overwrite the false of a worker that
    // had already finished.
    running_ = true;
    // The worker gets its own copies, so the setters can be called meanwhile without touching this
    // download.
    worker_ = std::thread([this, items = std::move(items), dir = dir_, timeout = timeout_,
                           caFile = caFile_, shared = shared_]() mutable {
        run(std::move(items), std::move(dir), timeout, std::move(caFile), std::move(shared));
        running_ = false;
    });
}

void YRDownload::stopDownLoad() {
    if (shared_) shared_->cancel = true;
}

void YRDownload::run(std::vector<Item> items, std::string dir, long timeout, std::string caFile,
                     std::shared_ptr<Shared> shared) {
    auto post = [shared](int code, int64_t whole, std::string text, double real) {
        // Checked here and again at delivery: the second check catches a stop made while the event
        // was waiting in the queue.
        if (shared->cancel) return;
        MainThreadQueue::instance().post([shared, code, whole, text = std::move(text), real] {
            if (shared->cancel || !shared->delegate) return;
            shared->delegate->notify(code, whole, text, real);
        });
    };
    const CurlApi* api = curl();
    CURL* c = api ? api->easy_init() : nullptr;
    if (!c) {
        post(kOnError, kNetworkError, "", 0);
        return;
    }
    // Sizes first, so that the total comes before the first progress. A stop ends this pass
    // too, at its next progress check.
    int64_t total = 0;
    std::vector<int64_t> announced(items.size(), 0);
    for (size_t i = 0; i < items.size(); ++i) {
        if (shared->cancel) break;
        Transfer probe;
        probe.cancel = &shared->cancel;
        api->easy_reset(c);
        setCommon(*api, c, items[i].url, timeout, caFile);
        api->easy_setopt(c, CURLOPT_NOBODY, 1L);
        api->easy_setopt(c, CURLOPT_TIMEOUT, timeout * 5);
        api->easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
        api->easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
        api->easy_setopt(c, CURLOPT_XFERINFODATA, &probe);
        // Stays -1 when no length is announced. Such a file adds nothing to the total, so the
        // progress can exceed it.
        curl_off_t len = -1;
        if (api->easy_perform(c) == CURLE_OK &&
            api->easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &len) == CURLE_OK && len > 0) {
            announced[i] = static_cast<int64_t>(len);
            total += static_cast<int64_t>(len);
        }
    }
    // Nothing is on disk yet, so a stop in the size pass only has to free the handle.
    if (shared->cancel) {
        api->easy_cleanup(c);
        return;
    }
    post(kOnAllFilesSize, total, "", 0);

    int64_t doneBefore = 0;
    auto lastProgress = Clock::now();
    auto lastSpeed = Clock::now();
    int64_t speedBytes = 0;
    for (size_t index = 0; index < items.size(); ++index) {
        const Item& it = items[index];
        if (shared->cancel) break;
        post(kOnFilesize, 0, it.name, 0);
        std::string finalPath = dir + "/" + it.name;
        std::string part = finalPath + ".part";
        crashpoint::step();
        // A leftover part file is emptied, not resumed. It lies in the target folder, so the later
        // rename stays within one file system.
        int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            log("download cannot create " + logEscape(part) + ": " + std::strerror(errno));
            post(kOnError, kCreateFile, it.name, 0);
            api->easy_cleanup(c);
            return;
        }
        Transfer t;
        FileSink sink(fd);
        t.sink = &sink;
        t.cancel = &shared->cancel;
        // At most the announced size (or the fixed maximum), within a time that grows with it.
        t.cap = announced[index] > 0 ? announced[index] : kMaxFileBytes;
        // A cap of 64 MiB gives 60 + 1024 = 1084 seconds; the 1 GiB maximum gives 16444.
        long totalTimeout = static_cast<long>(kBaseTimeoutSeconds + t.cap / kTimeoutBytesPerSecond);
        t.progress = [&](int64_t now) {
            auto tnow = Clock::now();
            // The clocks live outside the file loop, so many small files don't flood the main
            // thread either.
            if (tnow - lastProgress >= std::chrono::milliseconds(100)) {
                lastProgress = tnow;
                post(kOnProgress, doneBefore + now, "", 0);
            }
            double secs = std::chrono::duration<double>(tnow - lastSpeed).count();
            if (secs >= 1.0) {
                // Bytes since the last report, across file borders: 3 MiB in 1.5 seconds gives
                // 2048 KB/s.
                int64_t bytes = doneBefore + now - speedBytes;
                post(kOnDownloadSpeed, 0, "", static_cast<double>(bytes) / 1024.0 / secs);
                speedBytes = doneBefore + now;
                lastSpeed = tnow;
            }
        };
        api->easy_reset(c);
        setCommon(*api, c, it.url, timeout, caFile);
        api->easy_setopt(c, CURLOPT_BUFFERSIZE, 512L * 1024);
        api->easy_setopt(c, CURLOPT_WRITEFUNCTION, onWrite);
        api->easy_setopt(c, CURLOPT_WRITEDATA, &t);
        api->easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
        api->easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
        api->easy_setopt(c, CURLOPT_XFERINFODATA, &t);
        // Lets curl refuse a larger announced length before any data comes; onWrite covers the
        // cases without one.
        api->easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.cap));
        api->easy_setopt(c, CURLOPT_TIMEOUT, totalTimeout);
        CURLcode rc = api->easy_perform(c);
        long status = 0;
        api->easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
        // Blocks may still be queued when easy_perform returns, so the fsync and close must wait
        // for this.
        bool written = sink.finish();
        if (written) crashpoint::step();
        bool synced = written && ::fsync(fd) == 0;
        ::close(fd);
        // Frees the curl handle, so the caller must return right after it.
        auto failWith = [&](int code, const std::string& why) {
            ::unlink(part.c_str());
            log("download of " + logEscape(it.name) + " failed: " + logEscape(why) + " (" +
                logEscape(urlForLog(it.url)) + ")");
            post(kOnError, code, it.name, 0);
            api->easy_cleanup(c);
        };
        // Comes before the error checks, because a cancelled transfer also ends with a curl error
        // and must not be reported as one.
        if (shared->cancel) {
            ::unlink(part.c_str());
            break;
        }
        // An abort by onWrite shows up in rc as a plain write error, so the recorded causes are
        // checked before rc.
        if (t.overCap || rc == CURLE_FILESIZE_EXCEEDED) {
            failWith(kRefused, "more bytes than the " + std::to_string(t.cap) + " allowed");
            return;
        }
        if (t.writeFailed || !written || !synced) {
            // A failed fsync leaves the sink's error at 0, and EIO stands in for it.
            failWith(kCreateFile, std::strerror(sink.error() ? sink.error() : EIO));
            return;
        }
        if (rc == CURLE_UNSUPPORTED_PROTOCOL) {
            failWith(kRefused, "redirect to a refused scheme (https is never left for http)");
            return;
        }
        if (rc != CURLE_OK) {
            failWith(kNetworkError, api->easy_strerror(rc));
            return;
        }
        if (status != 200) {
            failWith(kHttpStatus, "status " + std::to_string(status));
            return;
        }
        std::string md5 = sink.md5Hex();
        if (md5 != it.md5) {
            failWith(kMd5Mismatch, "MD5 " + md5 + " expected " + it.md5);
            return;
        }
        // Only data that is verified and synced gets the final name; the rename replaces an
        // existing file in one step, so readers see either the old or the new one.
        crashpoint::step();
        if (::rename(part.c_str(), finalPath.c_str()) != 0) {
            failWith(kCreateFile, std::strerror(errno));
            return;
        }
        // The file is complete under its name only once its folder is synced too.
        syncFolderOf(finalPath);
        curl_off_t got = 0;
        api->easy_getinfo(c, CURLINFO_SIZE_DOWNLOAD_T, &got);
        doneBefore += static_cast<int64_t>(got);
        // Sent without the 100 ms limit, so the full count arrives before kOnSuccess even for a
        // tiny file.
        post(kOnProgress, doneBefore, "", 0);
        post(kOnSuccess, 0, it.name, 0);
    }
    api->easy_cleanup(c);
    // An empty queue gets here too: it reports a total of 0 and then completion.
    if (!shared->cancel) post(kOnComplete, 0, "", 0);
}

}  // namespace yr
