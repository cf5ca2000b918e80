#include "src/object/res/DownloadManager.h"

#include <filesystem>
#include <memory>

#include "platform/engine/Director.h"
#include "platform/engine/Log.h"
#include "platform/native/Vdx.h"
#include "platform/native/YRGameHelper.h"
#include "platform/native/YRPackageManager.h"
#include "src/VdxUtils.h"
#include "src/object/manager/StatisticsMgr.h"

DownloadManager* DownloadManager::Instance = nullptr;

namespace {

namespace fs = std::filesystem;

// (main, sub) of a package file, read from its header without mounting; nothing when unreadable.
std::optional<std::pair<uint32_t, uint32_t>> fileVersion(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return std::nullopt;
    std::string err;
    auto r = yr::vdx::Reader::open(path, nullptr, &err);
    if (!r) return std::nullopt;
    return std::make_pair(r->mainVersion(), r->subVersion());
}

}  // namespace

DownloadManager::DownloadManager() {
    Instance = this;
}

DownloadManager::~DownloadManager() {
    *alive_ = false;
    callBack = nullptr;
    downloadPath.clear();
    if (download) download->stopDownLoad();
    download.reset();
    if (Instance == this) Instance = nullptr;
}

void DownloadManager::checkDownloadPath(const std::string& path) {
    if (!YRGameHelper::isDirExist(path)) YRGameHelper::createDir(path);
    // What a killed run left behind: partial downloads, downloaded packages never moved in
    // (they come again with the next list), split patch sections and merges never finished.
    auto endsWith = [](const std::string& n, const std::string& tail) {
        return n.size() > tail.size() && n.compare(n.size() - tail.size(), tail.size(), tail) == 0;
    };
    auto sweep = [&](const std::string& folder,
                     const std::function<bool(const std::string&)>& stale) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec)) {
            std::string n = e.path().filename().string();
            if (!e.is_regular_file(ec) || !stale(n)) continue;
            yr::log("update: removing the stale " + n);
            fs::remove(e.path(), ec);
        }
    };
    sweep(path, [&](const std::string& n) {
        return endsWith(n, ".part") || n.find(".section") != std::string::npos ||
               (VdxUtils::tempNameToRealName(n) && n.find('_') != std::string::npos &&
                (n.rfind("base_", 0) == 0 || n.rfind("extend_", 0) == 0));
    });
    sweep(yr::YRPackageManager::Instance()->storagePath(), [&](const std::string& n) {
        return endsWith(n, ".merge") || endsWith(n, ".merge.part") || endsWith(n, ".part");
    });
}

void DownloadManager::startDownloadURL(const std::vector<ResManager::DownloadItem>& items) {
    if (bDownload) return;
    if (!download) {
        download = yr::YRDownload::create();
        download->setConnectionTimeout(2);
    } else {
        download->stopDownLoad();
    }
    downloadList.clear();
    items_ = items;
    for (const auto& item : items) {
        yr::log("download " + yr::YRDownload::urlForLog(item.url));
        std::string file = item.name;
        if (file.rfind("download//", 0) == 0) file = file.substr(10);
        download->addPackageUrl(item.url, item.md5, file);
        downloadList.push_back(item.name);
    }
    if (!downloadPath.empty()) {
        checkDownloadPath(downloadPath);
        download->setStoragePath(downloadPath);
    }
    if (callBack) {
        std::weak_ptr<bool> alive = alive_;
        auto delegate = std::make_unique<yr::YRDownloadDelegate>(
            [this, alive](int code, int64_t whole, const std::string& text, double real) {
                if (alive.expired()) return;
                if (callBack) callBack(code, whole, text, real);
                if (code == yr::kOnComplete) {
                    ResManager::reportStep(GameStep::ResDownloadFinish);
                    bDownload = false;
                }
            });
        download->setDelegate(std::move(delegate));
    }
    ResManager::reportStep(GameStep::ResDownloadStart);
    download->startDownload();
    bDownload = true;
}

void DownloadManager::stop() {
    if (!download) return;
    auto d = std::move(download);
    d->stopDownLoad();
    d.reset();
    bDownload = false;
}

void DownloadManager::moveDownloadedFile(std::function<void(MoveResult)> done) {
    struct Pending {
        MoveResult result;
        int left = 0;
        std::function<void(MoveResult)> done;
    };
    auto pending = std::make_shared<Pending>();
    pending->done = std::move(done);
    std::string storage = yr::YRPackageManager::Instance()->storagePath();
    struct Move {
        std::string from, real;
        std::pair<uint32_t, uint32_t> version;
    };
    std::vector<Move> moves;
    for (const auto& item : items_) {
        if (!item.package) continue;
        auto real = VdxUtils::tempNameToRealName(item.name);
        if (!real || !ResManager::isPlainName(item.name) || !ResManager::isPlainName(*real))
            continue;
        std::string from = downloadPath + "/" + item.name;
        auto fresh = fileVersion(from);
        if (!fresh) {
            yr::log("download: " + item.name + " is not there as a package; not moved");
            pending->result.ok = false;
            continue;
        }
        auto old = fileVersion(storage + *real);
        if (old && *fresh < *old && !allowOlder_) {
            yr::log("download: " + item.name + " is older than the package in place; not moved");
            pending->result.ok = false;
            continue;
        }
        moves.push_back({from, *real, *fresh});
    }
    pending->left = static_cast<int>(moves.size());
    auto finish = [pending] {
        if (pending->done) pending->done(pending->result);
    };
    for (const auto& m : moves) {
        std::string to = storage + m.real;
        std::error_code ec;
        auto size = fs::file_size(m.from, ec);
        YRGameHelper::moveFile(
            m.from, to,
            [pending, from = m.from, to, real = m.real, version = m.version, size, finish] {
                std::error_code e;
                if (fileVersion(to) == version && !fs::exists(from, e)) {
                    pending->result.moved.push_back(real);
                } else {
                    yr::log("download: moving " + real + " into place failed");
                    pending->result.ok = false;
                    if (YRGameHelper::getRomFreeSpace() < static_cast<int64_t>(size))
                        pending->result.noSpace = true;
                }
                if (--pending->left == 0) finish();
            });
    }
    if (moves.empty()) finish();
    delayStop();
}

void DownloadManager::delayStop() {
    std::weak_ptr<bool> alive = alive_;
    yr::Director::getInstance().scheduler().scheduleOnce(
        [this, alive] {
            if (!alive.expired()) stop();
        },
        0.0f);
}
