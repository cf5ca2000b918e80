// The login manager's default wiring to the rest of the system and the platform.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRGameHelper.h"
#include "src/HttpToolsSend.h"
#include "src/LoginWorld.h"
#include "src/VdxUtils.h"
#include "src/common/GlobalFlags.h"
#include "src/object/manager/LoginManager.h"
#include "src/object/manager/LoginResources.h"
#include "src/object/manager/NotifyManager.h"
#include "src/object/manager/StatisticsMgr.h"
#include "src/object/res/ResManager.h"
#include "src/object/server/ResVersion.h"

namespace {

// Returns nullptr while there is no LoginWorld. The lambdas below ask again on each call, so the
// services can be built before the world exists, and a statistic or notice sent too early is
// simply dropped.
StatisticsMgr* stats() { return LoginWorld::Instance ? LoginWorld::Instance->getStatisticsMgr() : nullptr; }
NotifyManager* notices() { return LoginWorld::Instance ? LoginWorld::Instance->getNotifyManager() : nullptr; }

// The first line of "kestanTestServer.key", honoured only when test markers are enabled and the
// line is an http(s) address.
std::optional<std::string> testServerLine() {
    // This test comes first so that the storage path is not even looked at when markers are
    // disabled.
    if (!YRGameConfig::getInstance()->getTestMarkersEnabled()) return std::nullopt;
    std::ifstream in(YRGameHelper::getExtStoragePath() + "/kestanTestServer.key");
    if (!in) return std::nullopt;
    std::string line;
    // An empty file has no first line and counts as no marker.
    if (!std::getline(in, line)) return std::nullopt;
    // getline removes only the line feed, so a file with Windows line ends would leave a carriage
    // return at the end of the address.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("http://", 0) != 0 && line.rfind("https://", 0) != 0) {
        yr::log("test server marker ignored: its first line is no http(s) address");
        return std::nullopt;
    }
    return line;
}

}  // namespace

// The lambdas capture nothing and look up their singletons when called, so the result can be
// copied freely and made at any time. Where ResManager is missing, the void calls do nothing and
// the yes/no queries that need it answer false.
LoginManager::Services defaultLoginServices() {
    LoginManager::Services s;
    s.http = [](const std::string& url, int method, const std::string& tag) {
        HttpToolsSend(yr::Value(url), method, tag);
    };
    s.paserVersionData = [](const std::string& body) {
        // Without a ResManager the whole reply body goes to ResVersion; with one, only its
        // "resVer" member is handed on.
        if (!ResManager::Instance) return ResVersion::accept(body);
        // The last argument turns parse exceptions off. Malformed text gives a discarded value
        // that is no object, so it ends in the same refusal as a reply without "resVer".
        auto j = nlohmann::json::parse(body, nullptr, false);
        if (!j.is_object() || !j.contains("resVer")) {
            yr::log("resVer missing");
            return false;
        }
        return ResManager::Instance->paserVersionData(j["resVer"]);
    };
    s.isResInitSuccess = [] { return ResManager::Instance && ResManager::Instance->isInitSuccess(); };
    s.basePackVersion = [] { return VdxUtils::getPackVersion("base.vdx").text; };
    s.needReadAppResources = [] { return VdxUtils::needReadAppResources(); };
    s.releaseVdx = [] {
        if (ResManager::Instance) ResManager::Instance->releaseVdx();
    };
    // Without a ResManager this answers false, which the caller reads as no resource update being
    // needed.
    s.checkResVersion = [] {
        return ResManager::Instance && ResManager::Instance->checkResVersion();
    };
    s.requestUpdateRes = [](const std::string& serverId, const std::string& tag) {
        if (ResManager::Instance)
            ResManager::Instance->requestUpdateRes(serverId, std::nullopt, std::nullopt, tag);
    };
    s.loadScript = [] {
        if (ResManager::Instance) ResManager::Instance->loadScript();
    };
    s.requestInstallStatistics = [] {
        if (auto* m = stats()) m->requestInstallStatistics();
    };
    s.requestStepStatistics = [](int step) {
        if (auto* m = stats()) m->requestStepStatistics(step);
    };
    s.requestAppVersionTypeStatistics = [](int t) {
        if (auto* m = stats()) m->requestAppVersionTypeStatistics(t);
    };
    s.setBagUpdate = [](bool f) {
        if (auto* n = notices()) n->setBagUpdate(f);
    };
    s.deleteLoginRes = [] { LoginResources::deleteLoginRes(); };
    // Both conditions are read on each call, so a change of the SDK flag takes effect without
    // wiring the services again.
    s.sdkPath = [] { return YRGameConfig::getInstance()->getPlatform() != "win32" && Flags::isSdkLogin; };
    s.platform = [] { return YRGameConfig::getInstance()->getPlatform(); };
    s.clientVersion = [] { return YRGameHelper::getClientVersion(); };
    s.network = [] { return YRGameHelper::getCurrentNetWork(); };
    s.updateClient = [](const std::string& url, const std::string& version, bool force) {
        YRGameHelper::updateClient(url, version, force);
    };
    // std::exit does not return. It runs the destructors of static objects but not those of locals
    // still on the stack.
    s.exitApp = [](int status) { std::exit(status); };
    // This is wall-clock time cut to whole seconds, so 1999 ms give 1. It can jump backwards when
    // the system clock is set, so differences between two readings may be negative.
    s.nowSeconds = [] {
        return static_cast<int64_t>(
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count());
    };
    // The function itself is stored, not its result, so the marker file is read again on each
    // call.
    s.testServerAddress = testServerLine;
    return s;
}
