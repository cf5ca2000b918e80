#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/VdxUtils.h"
#include "src/common/BaseObj.h"

// The resource packages' singleton: the first-run copy, mounting, the one run of the main
// game's entry script and the life-cycle flags. Created once by start-up; lives for the run.
class ResManager : public BaseObj {
  public:
    static ResManager* Instance;

    // One download item of an update (filled by the version check).
    struct DownloadItem {
        std::string url, md5, name;
    };
    // What resourceInit's callback gets: nothing when no copy was needed, else the copy result
    // (needed and free bytes only for NoSpace).
    struct CopyOutcome {
        int error;
        std::optional<int64_t> needed, freeBytes;
    };
    using InitCallback = std::function<void(std::optional<CopyOutcome>)>;

    ResManager();
    ~ResManager() override;
    ResManager(const ResManager&) = delete;
    ResManager& operator=(const ResManager&) = delete;

    bool needCopy() const { return VdxUtils::needCopy(); }
    VdxUtils::PackVersion getPackVersion(const std::string& name) const {
        return VdxUtils::getPackVersion(name);
    }
    // Runs the first-run copy when one is needed (true), else calls back at once (false).
    bool resourceInit(InitCallback callback);
    bool isCopying() const { return bCopying; }
    bool isInitSuccess() const { return bInitSuccess; }
    void setInitSuccess() { bInitSuccess = true; }
    std::string loadVdx();
    // Unmounts every package.
    void releaseVdx();
    // Mounts again after the named packages were moved into place.
    void reloadVdx(const std::vector<std::string>& names);
    // Runs the main game's entry script from the base package, once per run.
    void loadScript();
    void setNeedExtend(bool flag) { needExtend = flag; }

    // Part-by-part comparison: true when `first` is newer than `second`.
    static bool compareVersion(const std::string& first, const std::string& second);

    // The statistics step reports of the copy (StartCopyRes 10010, CopyResFinish 10020). The
    // start-up glue connects them to the statistics manager; without it they are logged.
    static constexpr int kStepStartCopyRes = 10010;
    static constexpr int kStepCopyResFinish = 10020;
    static void setStepReporter(std::function<void(int step)> reporter);
    // Asked on a remount with extends, when the main game's world exists.
    static void setMapReloadHook(std::function<void()> hook);

    // Fields (names as the system has them).
    bool bCopying = false;
    bool bInitSuccess = false;
    bool loadMainScript = false;
    bool needExtend = false;
    std::string baseVersion = VdxUtils::defaultVersion;
    std::string downloadkey = VdxUtils::DownloadKey::other;
    std::string currentVersion = VdxUtils::defaultVersion;
    std::vector<DownloadItem> patchUrlList;
    bool isSlient = false;
    std::function<void(std::function<void()>)> downloadCallBack;
    std::map<std::string, bool> rewardList;
    bool hasRewardFeedBack = false;
    std::vector<std::pair<std::string, int64_t>> reward;
    std::optional<std::string> rewardKey;
    int level = -1;
    std::map<std::string, std::string> packageUrl;

  private:
    // Callers of resourceInit waiting for the running copy.
    std::vector<InitCallback> copyWaiters_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  public:
    std::string packageVersion;
    std::map<std::string, std::map<std::string, std::string>> packageMD5;

  private:
    void reportStep(int step);
};
