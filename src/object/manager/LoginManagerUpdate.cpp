// The client update check of the login manager.
#include "platform/engine/Log.h"
#include "platform/native/YRDownload.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRGameHelper.h"
#include "src/VdxUtils.h"
#include "src/common/GlobalFlags.h"
#include "src/config/LoginWords.h"
#include "src/object/manager/LoginManager.h"
#include "src/object/manager/LoginUi.h"
#include "src/object/manager/ServerMgr.h"

namespace {
using yr::Value;
// Stands for both versions when there is no server, so callers get a readable pair and no null
// case.
constexpr const char* kNoVersion = "0.0.0.0";
}  // namespace

// Replaces the last part of a dotted version with the SDK number. A version that is not text, an
// SDK number that is not numeric or an unreadable version gives the empty text.
std::string LoginManager::getQDVersion(const Value& version, const Value& sdkNumber) {
    if (!version.isString() || !sdkNumber.isNumber()) return "";
    auto n = VdxUtils::toVersionCount(version.asString());
    if (!n) return "";
    uint64_t v = *n - (*n % 256) + static_cast<uint64_t>(std::max<int64_t>(0, sdkNumber.asInt()));
    if (v > UINT32_MAX) return "";  // past 255.255.255.255: no version
    return VdxUtils::numberVersionToString(static_cast<uint32_t>(v));
}

std::pair<std::string, std::string> LoginManager::getServerClientVer(const ServerObject* server) const {
    if (!server) return {kNoVersion, kNoVersion};
    bool ios = services_.platform() == "ios";
    auto sdk = ios ? servers().getIosSDKVersion() : servers().getSDKVersion();
    Value number(sdk.value_or(0.0));
    Value ver = ios ? server->getIosVer() : server->getAndroidVer();
    Value mini = ios ? server->getIosMiniVer() : server->getAndroidMiniVer();
    return {getQDVersion(ver, number), getQDVersion(mini, number)};
}

// The result is empty only when no server is selected. Whenever forced is set, due is set too, so
// callers can test due alone to learn whether to update.
std::optional<LoginManager::UpdateCheck> LoginManager::checkUpdateVersion() const {
    auto server = servers().getSelectServer();
    if (!server) return std::nullopt;
    auto [ver, mini] = getServerClientVer(server.get());
    std::string current = Flags::_d_download ? Flags::_d_curVer : services_.clientVersion();
    // A version the rule cannot read means no update (the rule itself logs the text).
    if (!VdxUtils::toVersionCount(current) || !VdxUtils::toVersionCount(ver) || !VdxUtils::toVersionCount(mini)) {
        yr::log("client update check: unreadable version, no update (client " + current + ")");
        return UpdateCheck{false, false, ver};
    }
    UpdateCheck c;
    c.version = ver;
    // The minimum version is tested first, because it alone decides forced; the wanted version
    // matters only to a client that passes it.
    c.forced = VdxUtils::compareVersion(current, mini);
    if (c.forced) {
        c.due = true;
        yr::log("---------------- ForceUpdate ---------------------");
    } else {
        c.due = VdxUtils::compareVersion(current, ver);
        if (c.due) yr::log("---------------- HotUpdate ---------------------");
    }
    return c;
}

std::string LoginManager::fillTemplate(const std::string& tmpl, const std::map<std::string, std::string>& values) {
    std::string out;
    size_t i = 0;
    while (i < tmpl.size()) {
        size_t open = tmpl.find('{', i);
        if (open == std::string::npos) break;
        size_t close = tmpl.find('}', open + 1);
        if (close == std::string::npos) break;
        out.append(tmpl, i, open - i);
        auto it = values.find(tmpl.substr(open + 1, close - open - 1));
        if (it != values.end()) out += it->second;
        else out.append(tmpl, open, close - open + 1);
        i = close + 1;
    }
    // When the template ends in a placeholder, i equals its size and this adds nothing.
    out.append(tmpl, std::min(i, tmpl.size()), std::string::npos);
    return out;
}

std::string LoginManager::getPackageUpdateUrl(const std::string& tmpl) const {
    auto* cfg = YRGameConfig::getInstance();
    auto [ver, mini] = getServerClientVer(servers().getSelectServer().get());
    return fillTemplate(tmpl, {{"gameKey", cfg->getGameKey()},
                               {"platform", cfg->getPlatform()},
                               {"qdKey", cfg->getQDKey()},
                               {"version", ver},
                               {"suffix", cfg->getSuffix()}});
}

// Fills fewer names than getPackageUpdateUrl: {platform} or {suffix} in an iOS template stays in
// the address.
std::string LoginManager::getIOSPackageUpdateUrl(const std::string& tmpl) const {
    auto* cfg = YRGameConfig::getInstance();
    auto [ver, mini] = getServerClientVer(servers().getSelectServer().get());
    return fillTemplate(tmpl, {{"gameKey", cfg->getGameKey()}, {"qdKey", cfg->getQDKey()}, {"version", ver}});
}

// True means an update was started or the player was asked about one. The check and the version in
// the address use the selected server, while the address template comes from the server passed in,
// so the two match only when both are the same server.
bool LoginManager::updateClient(const ServerObject* server) {
    auto check = checkUpdateVersion();
    if (!server || !check || !check->due) return false;
    bool ios = services_.platform() == "ios";
    Value tmpl = ios ? server->getIosClentUpdateUrl() : server->getClientUpdateUrl();
    if (!tmpl.isString() || tmpl.asString().empty()) {
        yr::log(check->forced ? "client update forced but the server gives no update address; stopped"
                              : "client update due but the server gives no update address; going on");
        return false;
    }
    std::string url = ios ? getIOSPackageUpdateUrl(tmpl.asString()) : getPackageUpdateUrl(tmpl.asString());
    yr::log("updateUrl============" + yr::YRDownload::urlForLog(url));
    // Address, version and flag are captured by value because the notice may run this after
    // updateClient has returned. The manager itself is held by plain pointer and must still exist
    // then.
    auto start = [this, url, version = check->version, forced = check->forced] {
        services_.updateClient(url, version, forced);
    };
    if (services_.network() != YRGameHelper::kWifi) updateClientNotice(start);
    else start();
    return true;
}

void LoginManager::updateClientNotice(std::function<void()> start) {
    LoginUi::current().msgBox(std::string(Config::LoginWords[14010]),
                              {{std::string(Config::LoginWords[10043]), 0}, {std::string(Config::LoginWords[10045]), 1}},
                              [start](int id) {
                                  // Only the first button starts the update; the other one, id 1,
                                  // does nothing here.
                                  if (id == 0 && start) start();
                              });
}
