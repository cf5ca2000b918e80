#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace yr {

// One background thread for file operations. Each job runs on the worker; its completion is
// posted to the main-thread queue. Jobs run in order.
class FileWorker {
public:
    static FileWorker& instance();
    ~FileWorker();

    void run(std::function<void()> job, std::function<void()> done);
    void waitIdle();

private:
    FileWorker();
    void loop();

    std::mutex mu_;
    std::condition_variable cv_, idle_;
    std::deque<std::pair<std::function<void()>, std::function<void()>>> jobs_;
    bool busy_ = false, stop_ = false;
    std::thread thread_;
};

// Commits a filled temp file: fsync, close, rename onto `to`, fsync of the folder. `err` is what
// already failed while filling it ("" for nothing). Gives "" on success, else what failed; the
// temp file is then removed and `to` is untouched. Closes fd in every case.
std::string commitTempFile(int fd, const std::string& tmpName, const std::string& to,
                           std::string err);

// Fsyncs the folder holding `path`, so that a rename or unlink there survives a crash.
void syncFolderOf(const std::string& path);

// Copies a file durably: temp file beside the target, fsync, rename, fsync of the folder.
// Gives "" on success, else what failed (the target is then untouched).
std::string copyFileAtomic(const std::string& from, const std::string& to);
// Writes a text durably the same way.
std::string writeFileAtomic(const std::string& path, std::string_view content);

}  // namespace yr
