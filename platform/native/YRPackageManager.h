#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

namespace yr {

namespace vdx {
class Reader;
}
class FileProvider;

// Merge event codes given to the patch delegate's handler.
enum PatchEvent : int { eOnPatchProgress = 1, eOnSuccess = 2, eOnError = 3 };

// Merge error codes (the second value of an eOnError event).
enum PatchError : int {
    ePatchNone = 0,
    ePatchBadName = 1,      // the queued name is not "download//" + one plain file name
    ePatchUnreadable = 2,   // the patch file is missing, malformed or its signature fails
    ePatchNoTarget = 3,     // the package it targets is not in the storage folder
    ePatchMismatch = 4,     // target name, main version or from-version differ
    ePatchWriteFailed = 5,  // the merged file could not be written (space, rights)
    ePatchBadResult = 6,    // the merged file does not verify against its signed index
};

// What addPackageName gives: both 0 when there is no such package (or it does not verify).
struct PackageVersion {
    uint32_t mainVersion = 0;
    uint32_t subVersion = 0;
    bool operator==(const PackageVersion&) const = default;
};

// The patch delegate: made by the caller with a handler, owned by the package manager once set.
// The handler gets (event code, error code, current, total) on the main thread.
class YRPackageDelegate {
public:
    using Handler = std::function<void(int event, int errorCode, int64_t current, int64_t total)>;
    explicit YRPackageDelegate(Handler h = nullptr) : handler_(std::move(h)) {}
    void setHandler(Handler h) { handler_ = std::move(h); }
    void notify(int event, int errorCode, int64_t current, int64_t total) const {
        if (handler_) handler_(event, errorCode, current, total);
    }

private:
    Handler handler_;
};

// Mounts the signed packages of the storage folder and merges patches into them. Look-ups go
// through the mounted packages in mount order: when two hold one path, the first mounted wins.
// Everything is called on the main thread; merge events arrive there through the main-thread
// queue.
class YRPackageManager {
public:
    static YRPackageManager* Instance();

    // The folder holding "base.vdx", "extend.vdx" and "download/" (default: the storage
    // folder of YRGameHelper).
    void setStoragePath(const std::string& dir);
    std::string storagePath() const;
    // The Ed25519 public key packages must be signed with (32 bytes, or 64 hex digits).
    // Unset, the build configuration's "packagePublicKey" is used; without a key nothing mounts.
    void setPublicKey(const std::array<unsigned char, 32>& key);
    bool setPublicKeyHex(const std::string& hex);

    // Mounts the package file of that name from the storage folder (when not mounted yet) and
    // gives its versions; {0, 0} when absent, malformed or not signed with the key (logged).
    PackageVersion addPackageName(const std::string& name);
    // Unmounts every package.
    void releaseLoadPackage();
    bool isMounted(const std::string& name) const;
    std::vector<std::string> mountedNames() const;

    // Queues one downloaded patch, "download//" + its file name, relative to the storage folder.
    void mergePackage(const std::string& path);
    void setPackageDelegateProtocl(std::unique_ptr<YRPackageDelegate> delegate);
    // Merges the queued patches on a worker: one eOnError per failed patch, progress events,
    // then always one final eOnSuccess.
    void startMerge();
    // Waits for the merge to end and mounts the merged files in place of the old ones.
    void completePackage();
    bool isMerging() const { return merging_.load(); }

    // Look-ups through the mounted packages (entry hash checked on every read).
    bool hasFile(const std::string& path) const;
    std::optional<std::string> readFile(const std::string& path) const;
    int64_t fileSize(const std::string& path) const;
    // Reads from one mounted package only.
    std::optional<std::string> readFileFrom(const std::string& package, const std::string& path) const;

    // Tests: unmounts, drops queued patches and the delegate, forgets the key and the folder.
    void reset();
    // Registers the mounted packages with the engine's file look-ups (again after the file
    // utilities were reset).
    void installFileProvider();

    ~YRPackageManager();

private:
    YRPackageManager();
    struct Mounted {
        std::string name;
        std::shared_ptr<vdx::Reader> reader;
    };
    std::array<unsigned char, 32> publicKey() const;
    void runMerge(std::vector<std::string> patches, unsigned generation,
                  std::shared_ptr<YRPackageDelegate> delegate);
    void post(const std::shared_ptr<YRPackageDelegate>& delegate, int event, int errorCode,
              int64_t current, int64_t total, unsigned generation);

    mutable std::shared_mutex mu_;
    std::vector<Mounted> mounted_;
    std::string storage_;
    std::array<unsigned char, 32> key_{};
    bool hasKey_ = false;

    std::vector<std::string> queued_;
    std::shared_ptr<YRPackageDelegate> delegate_;
    std::thread worker_;
    std::atomic<bool> merging_{false};
    std::atomic<unsigned> generation_{1};
    std::vector<std::string> merged_;  // package names replaced by the last merge
    std::mutex mergedMu_;
    std::shared_ptr<FileProvider> provider_;
};

// Tests: called right before a merge renames its file into place; returning false stops the
// merge there, as a kill at that point would (no event, the temporary file left behind).
void setMergeBeforeRenameHookForTest(std::function<bool()> hook);

}  // namespace yr
