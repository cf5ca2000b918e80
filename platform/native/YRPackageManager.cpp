/*
 * Mounts package files, serves reads from them and merges downloaded patches into them. Mounted
 * readers are searched in mount order, both by direct calls and by the engine's file look-ups
 * through a provider. Merging has three stages: mergePackage() queues names, startMerge() works
 * through them on a worker thread, and completePackage() waits for it and reopens the packages
 * that changed. Progress and errors reach the delegate through the main-thread queue. mu_ guards
 * the mounted list, key and storage path, but not queued_ and delegate_, so calls that touch those
 * belong on one thread.
 */
#include "platform/native/YRPackageManager.h"

#include <unistd.h>

#include "platform/engine/CrashPoint.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/native/Vdx.h"
#include "platform/native/VdxMulti.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRGameHelper.h"

namespace yr {
namespace {

// Accepted names are appended to the storage path, so separators, "." and ".." must not get in. An
// embedded NUL would cut the path short at c_str().
bool plainName(const std::string& n) {
    return !n.empty() && n.size() <= 255 && n != "." && n != ".." &&
           n.find('/') == std::string::npos && n.find('\\') == std::string::npos &&
           n.find('\0') == std::string::npos;
}

// "download//name" (or "download/name") -> "name"; "" when it is not that form.
std::string patchFileName(const std::string& path) {
    // The longer prefix goes first: "download/" also matches "download//a" and would leave "/a",
    // which plainName() refuses.
    for (std::string_view prefix : {"download//", "download/"}) {
        if (path.compare(0, prefix.size(), prefix) == 0) {
            std::string rest = path.substr(prefix.size());
            return plainName(rest) ? rest : std::string();
        }
    }
    return {};
}

std::function<bool()>& beforeRenameHook() {
    static std::function<bool()> hook;
    return hook;
}

// The engine's file look-ups see the mounted packages through this provider.
class PackageFileProvider : public FileProvider {
public:
    explicit PackageFileProvider(const YRPackageManager* pm) : pm_(pm) {}
    std::string prefix() const override { return "vdx:"; }
    int64_t fileSize(const std::string& path) const override { return pm_->fileSize(path); }
    std::optional<std::string> readFile(const std::string& path) const override {
        return pm_->readFile(path);
    }

private:
    // Not owned: the manager holds the provider and must outlive its use.
    const YRPackageManager* pm_;
};

}  // namespace

// Tests: stops a merge right before its rename, as a kill there would.
void setMergeBeforeRenameHookForTest(std::function<bool()> hook) {
    beforeRenameHook() = std::move(hook);
}

YRPackageManager* YRPackageManager::Instance() {
    static YRPackageManager manager;
    return &manager;
}

YRPackageManager::YRPackageManager() { installFileProvider(); }

void YRPackageManager::installFileProvider() {
    auto& files = FileUtils::getInstance();
    // reset() runs this again, so the earlier provider goes first; otherwise look-ups would ask
    // this manager twice.
    if (provider_) files.removeProvider(provider_.get());
    provider_ = std::make_shared<PackageFileProvider>(this);
    files.addProvider(provider_);
}

YRPackageManager::~YRPackageManager() {
    // Destroying a std::thread that is still joinable ends the program.
    if (worker_.joinable()) worker_.join();
}

void YRPackageManager::setStoragePath(const std::string& dir) {
    std::unique_lock lock(mu_);
    storage_ = dir;
    // Paths are built by plain appending, so "/data" is kept as "/data/".
    if (!storage_.empty() && storage_.back() != '/') storage_ += '/';
}

std::string YRPackageManager::storagePath() const {
    std::shared_lock lock(mu_);
    if (!storage_.empty()) return storage_;
    // The helper is called without holding mu_; only storage_ needed it.
    lock.unlock();
    std::string dir = YRGameHelper::getExtStoragePath();
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

void YRPackageManager::setPublicKey(const std::array<unsigned char, 32>& key) {
    std::unique_lock lock(mu_);
    key_ = key;
    hasKey_ = true;
}

bool YRPackageManager::setPublicKeyHex(const std::string& hex) {
    std::array<unsigned char, 32> k{};
    if (!vdx::fromHex(hex, k.data(), k.size())) {
        log("package public key is not 64 hex digits; no package will mount");
        // Locked in this branch only: setPublicKey() takes mu_ itself, and it is not recursive.
        std::unique_lock lock(mu_);
        hasKey_ = false;
        return false;
    }
    setPublicKey(k);
    return true;
}

std::array<unsigned char, 32> YRPackageManager::publicKey() const {
    std::shared_lock lock(mu_);
    return key_;
}

PackageVersion YRPackageManager::addPackageName(const std::string& name) {
    {
        // A name already mounted just returns its version. The lock ends with this block, since
        // storagePath() and the key setters below take mu_ themselves.
        std::shared_lock lock(mu_);
        for (const auto& m : mounted_)
            if (m.name == name) return {m.reader->mainVersion(), m.reader->subVersion()};
    }
    if (!plainName(name)) {
        log("package name refused: " + name);
        return {};
    }
    std::string path = storagePath() + name;
    // A missing file gives the default version without a log line.
    if (::access(path.c_str(), F_OK) != 0) return {};
    bool hasKey;
    vdx::PublicKey key;
    {
        std::shared_lock lock(mu_);
        hasKey = hasKey_;
        key = key_;
    }
    if (!hasKey) {
        // The key of the build configuration, unless one was set.
        const std::string& configured = YRGameConfig::getInstance()->getPackagePublicKey();
        // On success the configured key is stored, so later mounts skip this step.
        if (configured.empty() || !setPublicKeyHex(configured)) {
            log("package " + name + " not mounted: no public key configured");
            return {};
        }
        key = publicKey();
    }
    std::string error;
    auto reader = vdx::Reader::open(path, &key, &error);
    if (!reader || reader->kind() != vdx::Kind::Package) {
        log("package " + name + " not mounted: " + (reader ? "not a package" : error));
        return {};
    }
    // Read before the reader is moved into the list below.
    PackageVersion v{reader->mainVersion(), reader->subVersion()};
    std::unique_lock lock(mu_);
    // Added at the end: when two packages hold the same path, the one mounted first wins.
    mounted_.push_back({name, std::move(reader)});
    return v;
}

void YRPackageManager::releaseLoadPackage() {
    std::unique_lock lock(mu_);
    // A readFile() in progress has its own references, so its readers live until it returns.
    mounted_.clear();
}

bool YRPackageManager::isMounted(const std::string& name) const {
    std::shared_lock lock(mu_);
    for (const auto& m : mounted_)
        if (m.name == name) return true;
    return false;
}

std::vector<std::string> YRPackageManager::mountedNames() const {
    std::shared_lock lock(mu_);
    std::vector<std::string> out;
    for (const auto& m : mounted_) out.push_back(m.name);
    return out;
}

bool YRPackageManager::hasFile(const std::string& path) const {
    std::shared_lock lock(mu_);
    for (const auto& m : mounted_)
        if (m.reader->find(path)) return true;
    return false;
}

int64_t YRPackageManager::fileSize(const std::string& path) const {
    std::shared_lock lock(mu_);
    for (const auto& m : mounted_)
        if (auto e = m.reader->find(path)) return static_cast<int64_t>(e->size);
    return -1;
}

std::optional<std::string> YRPackageManager::readFile(const std::string& path) const {
    // References are copied so that mu_ is not held during the reads, and mounting or releasing
    // need not wait for them.
    std::vector<std::shared_ptr<vdx::Reader>> readers;
    {
        std::shared_lock lock(mu_);
        for (const auto& m : mounted_) readers.push_back(m.reader);
    }
    for (const auto& r : readers) {
        std::string error;
        auto e = r->find(path, &error);
        if (!e) {
            // An error text ends the search: a later package must not answer in place of a broken
            // one. A plain miss goes on to the next.
            if (!error.empty()) {
                log("package " + r->name() + ": " + error);
                return std::nullopt;
            }
            continue;
        }
        auto data = r->readEntry(*e, &error);
        if (!data) log("package " + r->name() + ": " + error);
        // The first package with the entry decides, even when reading it failed.
        return data;
    }
    return std::nullopt;
}

std::optional<std::string> YRPackageManager::readFileFrom(const std::string& package,
                                                          const std::string& path) const {
    std::shared_ptr<vdx::Reader> reader;
    {
        std::shared_lock lock(mu_);
        for (const auto& m : mounted_)
            if (m.name == package) reader = m.reader;
    }
    if (!reader) return std::nullopt;
    std::string error;
    auto data = reader->read(path, &error);
    // A failure without error text returns nothing and is not logged.
    if (!data && !error.empty()) log("package " + package + ": " + error);
    return data;
}

// Nothing is read or checked until startMerge().
void YRPackageManager::mergePackage(const std::string& path) { queued_.push_back(path); }

void YRPackageManager::setPackageDelegateProtocl(std::unique_ptr<YRPackageDelegate> delegate) {
    // Shared, because a running merge and queued events hold the old delegate after it is
    // replaced.
    delegate_ = std::shared_ptr<YRPackageDelegate>(std::move(delegate));
}

void YRPackageManager::post(const std::shared_ptr<YRPackageDelegate>& delegate, int event,
                            int errorCode, int64_t current, int64_t total, unsigned generation) {
    MainThreadQueue::instance().post([this, delegate, event, errorCode, current, total, generation] {
        // Tested on delivery, so events queued before a reset() are dropped even though they were
        // posted in time.
        if (generation != generation_.load() || !delegate) return;
        delegate->notify(event, errorCode, current, total);
    });
}

void YRPackageManager::startMerge() {
    if (merging_.load()) {
        log("merge already running");
        return;
    }
    // A finished thread stays joinable until joined, and assigning over it would end the program.
    if (worker_.joinable()) worker_.join();
    std::vector<std::string> patches;
    // Takes the whole queue; names added from now on wait for the next startMerge().
    patches.swap(queued_);
    // Set before the thread starts: set afterwards, it could overwrite the worker's final false
    // and block later merges.
    merging_ = true;
    unsigned gen = generation_.load();
    // The delegate is captured here, so one set during the run hears only later runs.
    worker_ = std::thread([this, patches = std::move(patches), gen, delegate = delegate_]() mutable {
        runMerge(std::move(patches), gen, delegate);
    });
}

void YRPackageManager::runMerge(std::vector<std::string> patches, unsigned generation,
                                std::shared_ptr<YRPackageDelegate> delegate) {
    auto post = [&](int event, int code, int64_t current, int64_t total, unsigned gen) {
        this->post(delegate, event, code, current, total, gen);
    };
    // Each patch counts 100: three patches report 0, 100 and 200 of 300, then 300 at the end.
    const int64_t total = static_cast<int64_t>(patches.size()) * 100;
    // Storage path and key are copied once, so changing them during the run does not affect it.
    std::string storage = storagePath();
    vdx::PublicKey key = publicKey();
    bool hasKey;
    {
        std::shared_lock lock(mu_);
        hasKey = hasKey_;
    }
    for (size_t i = 0; i < patches.size(); ++i) {
        int64_t done = static_cast<int64_t>(i) * 100;
        post(eOnPatchProgress, ePatchNone, done, total, generation);
        std::string file = patchFileName(patches[i]);
        if (file.empty()) {
            log("patch name refused: " + patches[i]);
            post(eOnError, ePatchBadName, done, total, generation);
            // A refused patch is reported and the others still run.
            continue;
        }
        std::string error;
        // A multi-target patch merges section by section; a section whose target is absent or
        // already at its new version (a run killed between two targets) is skipped.
        auto sections = vdx::splitMultiPatch(storage + "download/" + file, &error);
        // Null means the file could not be read. An empty list means an ordinary patch, which
        // becomes its own single section below.
        if (!sections) {
            log("patch " + file + " refused: " + error);
            post(eOnError, ePatchUnreadable, done, total, generation);
            continue;
        }
        bool multi = !sections->empty();
        if (!multi) sections->push_back(storage + "download/" + file);
        bool stopped = false;
        for (const auto& sectionPath : *sections) {
            auto patch = hasKey ? vdx::Reader::open(sectionPath, &key, &error) : nullptr;
            // The target name comes from inside the patch and is joined to the storage path, so it
            // must be a plain name too.
            if (!patch || patch->kind() != vdx::Kind::Patch || !plainName(patch->patch().target)) {
                log("patch " + file + " refused: " + (hasKey ? error : "no public key"));
                post(eOnError, ePatchUnreadable, done, total, generation);
                continue;
            }
            std::string target = storage + patch->patch().target;
            // An ordinary patch skips this test and goes straight to mergePatch(), whose result is
            // reported. Here, a section leading to version 1.5 is passed over when the target
            // already is 1.5.
            if (multi) {
                std::string ignored;
                auto current = vdx::Reader::open(target, &key, &ignored);
                if (!current || (current->mainVersion() == patch->patch().targetMain &&
                                 current->subVersion() == patch->patch().toSub)) {
                    log("patch " + file + ": section for " + patch->patch().target +
                        (current ? " already done" : " has no target") + "; skipped");
                    continue;
                }
            }
            auto result =
                vdx::mergePatch(target, *patch, key, target + ".merge", &error, beforeRenameHook());
            // Indexed by the number of the MergeResult, so the order must follow that enum.
            // Stopped and Ok are handled apart and never looked up.
            static const PatchError codes[] = {ePatchNone,     ePatchUnreadable,  ePatchNoTarget,
                                               ePatchMismatch, ePatchWriteFailed, ePatchBadResult,
                                               ePatchNone};
            if (result == vdx::MergeResult::Stopped) {
                stopped = true;
                break;
            }
            if (result != vdx::MergeResult::Ok) {
                log("patch " + file + " failed: " + error);
                post(eOnError, codes[static_cast<int>(result)], done, total, generation);
                continue;
            }
            log("patch " + file + " merged into " + patch->patch().target);
            // Guards merged_ against completePackage(), which takes the list under the same mutex.
            std::lock_guard<std::mutex> lock(mergedMu_);
            merged_.push_back(patch->patch().target);
        }
        // For split patches only: in an ordinary one the list holds the downloaded file itself.
        // Section files go whether their merge worked, failed or was stopped.
        if (multi)
            for (const auto& sectionPath : *sections) {
                crashpoint::step();
                ::unlink(sectionPath.c_str());
            }
        if (stopped) {
            // A stopped run ends without the final progress and success events, as a killed one
            // would.
            merging_ = false;
            return;
        }
    }
    post(eOnPatchProgress, ePatchNone, total, total, generation);
    // Marks the end of the run, not that every patch merged: two refused patches give two eOnError
    // events and still end with 200 of 200 and this event.
    post(eOnSuccess, ePatchNone, total, total, generation);
    // Cleared last, so a following run cannot queue its events before these.
    merging_ = false;
}

void YRPackageManager::completePackage() {
    // Blocks the caller until a running merge has ended.
    if (worker_.joinable()) worker_.join();
    std::vector<std::string> merged;
    {
        std::lock_guard<std::mutex> lock(mergedMu_);
        merged.swap(merged_);
    }
    if (merged.empty()) return;
    // Mounted copies of merged packages still read the old file: open the new one in place.
    std::string storage = storagePath();
    // Both getters lock mu_, so they must run before the exclusive lock below.
    vdx::PublicKey key = publicKey();
    std::unique_lock lock(mu_);
    for (auto it = mounted_.begin(); it != mounted_.end();) {
        bool was = false;
        for (const auto& n : merged) was = was || n == it->name;
        if (!was) {
            ++it;
            continue;
        }
        std::string error;
        auto reader = vdx::Reader::open(storage + it->name, &key, &error);
        if (reader) {
            // Replaced in place, which keeps the package's rank in the search order.
            it->reader = std::move(reader);
            ++it;
        } else {
            log("package " + it->name + " not mounted after merge: " + error);
            // Without a usable new file the package is unmounted, and its paths are no longer
            // found through it.
            it = mounted_.erase(it);
        }
    }
}

void YRPackageManager::reset() {
    // Joined before mu_ is taken: the worker locks mu_ itself, so waiting for it with the lock
    // held could deadlock.
    if (worker_.joinable()) worker_.join();
    // Outdates events still in the queue, so they reach no delegate after the reset.
    ++generation_;
    std::unique_lock lock(mu_);
    mounted_.clear();
    queued_.clear();
    delegate_.reset();
    storage_.clear();
    hasKey_ = false;
    key_ = {};
    merged_.clear();
    lock.unlock();
    installFileProvider();
}

}  // namespace yr
