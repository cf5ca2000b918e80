#include "platform/native/FileWorker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/engine/CrashPoint.h"
#include "platform/engine/MainThreadQueue.h"

namespace yr {

FileWorker& FileWorker::instance() {
    // The queue is made first so that it outlives the worker's last post.
    MainThreadQueue::instance();
    static FileWorker w;
    return w;
}

FileWorker::FileWorker() : thread_([this] { loop(); }) {}

FileWorker::~FileWorker() {
    {
        std::lock_guard<std::mutex> lock(mu_);
        stop_ = true;
    }
    cv_.notify_all();
    thread_.join();
}

void FileWorker::run(std::function<void()> job, std::function<void()> done) {
    {
        std::lock_guard<std::mutex> lock(mu_);
        jobs_.emplace_back(std::move(job), std::move(done));
    }
    cv_.notify_all();
}

void FileWorker::waitIdle() {
    std::unique_lock<std::mutex> lock(mu_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void FileWorker::loop() {
    std::unique_lock<std::mutex> lock(mu_);
    for (;;) {
        cv_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping with nothing left to do
        auto [job, done] = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        if (job) job();
        if (done) MainThreadQueue::instance().post(std::move(done));
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

namespace {

std::string errnoText(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

void syncFolder(const std::string& dir) {
    crashpoint::step();
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool writeAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, crashpoint::allow(n));
        crashpoint::wrote(w);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

}  // namespace

void syncFolderOf(const std::string& path) {
    syncFolder(folderOf(path));
}

std::string commitTempFile(int fd, const std::string& tmpName, const std::string& to,
                           std::string err) {
    if (err.empty()) crashpoint::step();
    if (err.empty() && ::fsync(fd) != 0) err = errnoText("cannot sync", tmpName);
    if (::close(fd) != 0 && err.empty()) err = errnoText("cannot close", tmpName);
    if (err.empty()) crashpoint::step();
    if (err.empty() && ::rename(tmpName.c_str(), to.c_str()) != 0)
        err = errnoText("cannot rename onto", to);
    if (!err.empty()) {
        ::unlink(tmpName.c_str());
        return err;
    }
    syncFolder(folderOf(to));
    return "";
}

namespace {

// Makes the temp file beside `to`, lets fill() write it, then commits it.
template <typename Fill>
std::string replaceDurably(const std::string& to, Fill fill) {
    std::string tmp = to + ".tmp-XXXXXX";
    std::vector<char> name(tmp.begin(), tmp.end());
    name.push_back('\0');
    crashpoint::step();
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return errnoText("cannot create a temporary file for", to);
    std::string tmpName(name.data());
    return commitTempFile(fd, tmpName, to, fill(fd));
}

}  // namespace

std::string copyFileAtomic(const std::string& from, const std::string& to) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errnoText("cannot open", from);
    struct stat st {};
    if (::fstat(in, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(in);
        return "cannot copy a folder: " + from;
    }
    std::string err = replaceDurably(to, [&](int out) -> std::string {
        ::fchmod(out, st.st_mode & 0777);
        std::vector<char> buf(1 << 16);
        for (;;) {
            ssize_t r = ::read(in, buf.data(), buf.size());
            if (r < 0) {
                if (errno == EINTR) continue;
                return errnoText("cannot read", from);
            }
            if (r == 0) return "";
            if (!writeAll(out, buf.data(), static_cast<size_t>(r)))
                return errnoText("cannot write the copy of", from);
        }
    });
    ::close(in);
    return err;
}

std::string writeFileAtomic(const std::string& path, std::string_view content) {
    return replaceDurably(path, [&](int out) -> std::string {
        if (!writeAll(out, content.data(), content.size())) return errnoText("cannot write", path);
        return "";
    });
}

}  // namespace yr
