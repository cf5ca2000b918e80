#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Scheduler.h"
#include "platform/native/YRLabel.h"
#include "src/object/res/DownloadManager.h"
#include "src/object/res/ResManager.h"
#include "src/ui/LoginBaseUI.h"

// The full-screen view shown while packages download and patches merge. It has no close
// button: every way out leads to the server entry screen or to a further update. The handlers
// only store; two 1 s ticks on the main thread act on what they stored.
class ResourcesUpdateView : public LoginBaseUI {
  public:
    using Ptr = std::shared_ptr<ResourcesUpdateView>;
    using Items = std::vector<ResManager::DownloadItem>;
    static Ptr create();
    ResourcesUpdateView();
    ~ResourcesUpdateView() override;

    bool hasOnEnter() const override { return true; }
    void onEnter(const yr::Value& arg) override;

    void setSpeed(const yr::Value& text);
    void setProgress(const yr::Value& text);
    void startDownload(const Items& items, ResManager::DownloadCallBack after);
    void startPatch(const std::vector<std::string>& names, std::function<void()> after);
    void handleDownloadDelegate(int code, int64_t whole, const std::string& text, double real);
    void handlePatchDelegate(int code, int errorCode, int64_t current, int64_t total);
    void setCurrentNumAndAllNum(const std::string& name, int64_t percent, int64_t size);

    // The background picture for a channel code.
    static std::string backgroundFor(int qdCode1);
    // "当前进度：" + the percent, taken up to a whole number and held between 0 and 100.
    static std::string progressText(double percent);

    // Shared by every instance for the run.
    static int64_t total;
    static double percentage;
    static std::string fileName;
    static constexpr int maxErrorCount = 3;
    static std::string lastName;

    int errorCount = 0;
    int errCode = -1;
    bool finish = false;
    bool dowloadError = false;
    double speed = 0;
    int64_t current = 0, patchTotal = 0;
    bool patchFinish = false, patchError = false;
    bool mergeFailed = false;  // an eOnError of the running merge, kept until it ends

    yr::YRLabel::Ptr speedLabel, progressLabel, fileNameLabel;

    // The delay from the end of a download to the step after it (the spinner shows meanwhile).
    static constexpr float kAfterDownloadDelay = 1.5f;

  private:
    void downloadTick();
    void patchTick();
    void showErrorBox();
    void afterDownload(const DownloadManager::MoveResult& result);
    void stepAfterDownload(const DownloadManager::MoveResult& result);
    void failTo(int wordId);
    void cancelTimer(yr::TimerId& id);
    void buildBars(const yr::Node::Ptr& frame);

    Items items_;
    ResManager::DownloadCallBack after_;
    std::string versionAtStart_;
    yr::TimerId downloadTickId_ = yr::kNoTimer, patchTickId_ = yr::kNoTimer,
                stepTimerId_ = yr::kNoTimer;
    std::function<void()> patchAfter_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Back to the server entry screen.
void gotoServerEntry();
