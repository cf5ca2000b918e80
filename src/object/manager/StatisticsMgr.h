#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Value.h"

// The login steps reported to the statistics service.
namespace GameStep {
inline constexpr int GameStart = 10000, StartCopyRes = 10010, CopyResFinish = 10020,
                     GetServerListFinish = 10030, LoginSDKSuccess = 10040, StartEnterGame = 10050,
                     AppDownloadStart = 19010, AppDownloadFinish = 19020, AppDownloadException = 19030,
                     ResDownloadStart = 10060, ResDownloadFinish = 10070, ResMergerStart = 10080,
                     ResMergerFinish = 10090, CreateRoleStart = 10100, CreateRoleFinish = 10110,
                     EnterGameFinish = 10120, EnterScene = 10130;
}

// Reports the install, the step EnterScene and the app updater's update type to the services
// address of the server list, as POSTs whose data is all in the query. Every key and value is
// percent-encoded (Base64 values included); replies are not read.
class StatisticsMgr {
public:
    // Key and value texts (numbers as Value::toString gives them).
    using Params = std::vector<std::pair<std::string, std::string>>;
    struct Services {
        std::function<void(const std::string& url, const std::string& tag)> post;
        std::function<std::string()> servicesUrl;  // "" when the list had none
        std::function<std::string()> userId;       // "" when unknown
        std::function<std::string()> targetVersion;  // selected server's client version
        std::function<bool()> hasBaseInApp;
        std::function<void(const std::string& name, const std::string& text)> postEvent;
        std::function<std::string()> serverName;  // the selected server's, "" without one
        std::function<std::string()> heroName;    // the main game's hero, "" without one
    };
    StatisticsMgr();
    explicit StatisticsMgr(Services s) : services_(std::move(s)) {}

    // The statistics URL, nothing without a services address.
    std::optional<std::string> buildRequestUrl(const std::string& action, const Params& params) const;
    void requestInstallStatistics();
    void requestStepStatistics(int step);
    void requestAppVersionTypeStatistics(int ttype);
    void requestErrorLogUpload(const yr::Value& log, const yr::Value& playerName = {});
    void openWebpage(const std::string& url);
    // An event for the native layer's postEvent, when it offers one; otherwise nothing.
    void postEvent(const std::string& eventName, const std::string& arg);
    void sendEmail(const std::string& emailUrl, const std::string& title, const std::string& content);
    // The mail body: content, the version, the server and the hero's name when there are, a
    // line break and the device line.
    std::string buildEmailContent(const std::string& content) const;
    // Hands the hero's data to the login SDK once (on the SDK path); later calls do nothing.
    void submitExtendData();
    bool hasSubmit = false;

    static std::string installKey(const std::string& gameKey, const std::string& qdKey,
                                  const std::string& packageKey) {
        return gameKey + qdKey + packageKey;
    }

private:
    Params common() const;
    Services services_;
};
