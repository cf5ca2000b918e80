#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Value.h"
#include "platform/native/BinaryStream.h"
#include "src/VdxUtils.h"
#include "src/common/BaseObj.h"

// The resource packages' singleton: the first-run copy, mounting, the one run of the main
// game's entry script and the life-cycle flags. Created once by start-up; lives for the run.
class ResManager : public BaseObj {
  public:
    static ResManager* Instance;

    // One download item of an update. `package` is set when the item was built as a whole
    // package (its file is moved into place), clear for a patch (merged); never guessed from
    // the name.
    struct DownloadItem {
        std::string url, md5, name;
        bool package = false;
    };
    // The selected server as the version check reads it.
    struct SelectedServer {
        std::string id;
        yr::Value resourceVer;  // currentResourceVer
        yr::Value mainVer;      // currentMainVer
    };
    using Done = std::function<void()>;
    using DownloadCallBack = std::function<void(Done)>;
    using DownloadHandler =
        std::function<void(int code, int64_t whole, const std::string& text, double real)>;
    // What the update side needs of the rest of the system; the default constructor wires the
    // system's own objects.
    struct Services {
        std::function<std::optional<SelectedServer>()> selectedServer;
        std::function<std::string()> resourceCheckUrl;
        std::function<void(const std::string& url, const std::string& tag)> httpGet;
        std::function<int()> network;  // YRGameHelper::kWifi etc.
        std::function<void(const std::string& text)> tip;
        // A two-button box (ids 0 and 1); f gets the pressed id.
        std::function<void(const std::string& text, std::function<void(int id)> f)> askBox;
        std::function<void(const std::string& event, const yr::ValueList& args)> fire;
        std::function<std::optional<int64_t>()> heroLevel;  // while the main game has a hero
        // Sends a game message with an optional one-string body; false when it could not go.
        std::function<bool(int id, const std::optional<std::string>& body)> sendMessage;
        // The reward rows {refId, number} of a package in the main game's GameData.ResDownload;
        // nothing without that table, an empty list when the key has no row.
        std::function<std::optional<std::vector<std::pair<std::string, int64_t>>>(
            const std::string& key)>
            resDownloadRewards;
        std::function<void()> hideLoadingHUD;
        // While the update screen shows: back to the server entry screen (a list that failed,
        // a Cancel), so the screen always has a way out.
        std::function<void()> leaveUpdateScreen;
    };
    // What resourceInit's callback gets: nothing when no copy was needed, else the copy result
    // (needed and free bytes only for NoSpace).
    struct CopyOutcome {
        int error;
        std::optional<int64_t> needed, freeBytes;
    };
    using InitCallback = std::function<void(std::optional<CopyOutcome>)>;

    ResManager();
    explicit ResManager(Services services);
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

    // ---- version check and update list ----
    // Reads the resource version block of a server-list reply. An accepted block replaces the
    // URLs, the package version and the MD5 records whole; a refused one changes nothing.
    bool paserVersionData(const nlohmann::json& resVer);
    bool checkResVersion();
    void requestUpdateRes(const std::string& serverId, const std::optional<std::string>& version,
                          const std::optional<std::string>& key, const std::string& tag);
    void handleResUpdateList(int state, const std::string& body, const std::string& tag);
    bool paserResJson(const nlohmann::json& json);
    const std::vector<DownloadItem>& getPatchUrlList() const { return patchUrlList; }
    DownloadCallBack getDownloadCallBack() const { return downloadCallBack; }
    void setDownloadCallBack(DownloadCallBack f) {
        if (f) downloadCallBack = std::move(f);
    }
    void downloadExtend(bool isSilent, const std::optional<std::string>& key = std::nullopt,
                        const std::optional<std::string>& version = std::nullopt);
    bool hasLevelRes(std::optional<int> lvl = std::nullopt) const;
    bool hasfullExtend() const;
    void setLevel(int lvl) { level = lvl; }
    int getLevel() const { return level; }
    bool needDownLoadExtend() const;
    static std::string getSupportFormat();
    std::string getServerPackageMD5(const std::optional<std::string>& key) const;
    std::string getServerBaseMD5() const { return getServerPackageMD5(std::string("base")); }
    std::string getPackageUrl(const std::optional<std::string>& key) const;
    const std::string& getDownloadKey() const { return downloadkey; }
    void setDownloadKey(const std::string& key) { downloadkey = key; }
    const std::string& getCurrentVersion() const { return currentVersion; }
    // The key the last list was built with (the key itself goes back to "other").
    const std::string& getListKey() const { return listKey; }
    const Services& getServices() const { return services_; }
    // The off-wifi question, then EventDownload on OK.
    void showDownloadNotify(bool silent);
    void showDownloadMessage(const std::string& message, std::function<void()> f);

    // ---- extend-download reward ----
    void requestCanGetReward();
    void requestGetReward(const std::optional<std::string>& rewardId);
    void setResRewardData(const std::vector<std::string>& names);
    bool canGetReward() const;
    bool hasResrewardFeedBack() const { return hasRewardFeedBack; }
    const std::optional<std::string>& getResDownloadRewardKey() const { return rewardKey; }
    const std::optional<std::vector<std::pair<std::string, int64_t>>>& getReward() const {
        return reward;
    }

    // ---- downloads and files (with DownloadManager and PatchManager) ----
    // Starts the download of the current list into the download folder; events go to f.
    void startDownload(DownloadHandler f);
    void deleteFiles(const std::vector<std::string>& names, Done done);
    void removePatch(const std::vector<std::string>& names, Done done);
    void clearPatchList() { patchUrlList.clear(); }
    bool needPatch() const;
    // The download folder: the storage folder followed by "download".
    static std::string downloadFolder();

    // A server name that may go into a path: one plain file name (logged when refused).
    static bool isPlainName(const std::string& name);
    // A version text: one to four whole parts of 0..255 (logged when refused).
    static bool isVersionText(const std::string& text);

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
    std::string listKey = VdxUtils::DownloadKey::other;
    std::string currentVersion = VdxUtils::defaultVersion;
    std::vector<DownloadItem> patchUrlList;
    bool isSlient = false;
    DownloadCallBack downloadCallBack;
    std::map<std::string, bool> rewardList;
    bool hasRewardFeedBack = false;
    std::optional<std::vector<std::pair<std::string, int64_t>>> reward;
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

    static void reportStep(int step);
    // The reward message as sent: id, then the body text when there is one; none when the
    // text cannot be written.
    static std::optional<BinaryWriter> writeRewardMessage(int id,
                                                          const std::optional<std::string>& body);

  private:
    Services services_;
    void packExtend(int lvl, bool allPresent);
    void addPackageItem(const std::string& key);
};

// The system's own wiring of the update side.
ResManager::Services defaultResServices();
