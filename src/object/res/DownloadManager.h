#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/native/YRDownload.h"
#include "src/common/BaseObj.h"
#include "src/object/res/ResManager.h"

// Drives the native downloader over the download items and moves whole packages into place
// once every file is in. A singleton for the run, made after PatchManager.
class DownloadManager : public BaseObj {
  public:
    static DownloadManager* Instance;
    using Handler = ResManager::DownloadHandler;
    // The outcome of a move: the final names moved, and whether every move succeeded (a failed
    // one names its cause: no space, or another error).
    struct MoveResult {
        std::vector<std::string> moved;
        bool ok = true;
        bool noSpace = false;
    };

    DownloadManager();
    ~DownloadManager() override;
    DownloadManager(const DownloadManager&) = delete;
    DownloadManager& operator=(const DownloadManager&) = delete;

    void registerCallBack(Handler f) { callBack = std::move(f); }
    void unregisterCallBack() { callBack = nullptr; }
    bool hasCallBack() const { return static_cast<bool>(callBack); }
    void setDownloadPath(const std::string& path) { downloadPath = path; }
    const std::string& getDownloadPath() const { return downloadPath; }
    static void checkDownloadPath(const std::string& path);
    void startDownloadURL(const std::vector<ResManager::DownloadItem>& items);
    bool isDownload() const { return bDownload; }
    const std::vector<std::string>& getDownloadList() const { return downloadList; }
    void stop();
    // Moves the downloaded packages into place; done gets what was moved and how it went.
    void moveDownloadedFile(std::function<void(MoveResult)> done);
    void delayStop();
    // The downloader of the running download (nothing when none; tests read its state).
    yr::YRDownload* downloader() const { return download.get(); }

    // An older package than the one mounted moves only with one of the delete keys, which the
    // caller gives here before the move.
    void setAllowOlder(bool allow) { allowOlder_ = allow; }

  private:
    std::unique_ptr<yr::YRDownload> download;
    Handler callBack;
    std::string downloadPath;
    std::vector<std::string> downloadList;
    std::vector<ResManager::DownloadItem> items_;
    bool bDownload = false;
    bool allowOlder_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
