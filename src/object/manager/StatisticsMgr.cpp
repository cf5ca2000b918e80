#include "src/object/manager/StatisticsMgr.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Director.h"
#include "platform/engine/Log.h"
#include "platform/engine/UserDefault.h"
#include "platform/native/HttpTools.h"
#include "platform/native/YRDeviceInfo.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRGameHelper.h"
#include "platform/native/YRLoginManager.h"
#include "src/HttpToolsSend.h"
#include "src/LoginGameDef.h"
#include "src/LoginWorld.h"
#include "src/VdxUtils.h"
#include "src/actionEvent/HttpHandler.h"
#include "src/common/GlobalFlags.h"
#include "src/common/MainGame.h"
#include "src/config/LoginWords.h"
#include "src/object/manager/LoginManager.h"
#include "src/object/manager/ServerMgr.h"
#include "src/utils/PropertyDictionary.h"
#include "src/utils/TextFormat.h"

namespace {
using yr::Value;
constexpr const char* kCurVersionKey = "Cur_Version_Key";
std::string b64(const std::string& s) { return YRGameHelper::base64Encode(s); }
std::string num(double v) { return Value(v).toString(); }
}  // namespace

StatisticsMgr::StatisticsMgr() {
    services_.post = [](const std::string& url, const std::string& tag) {
        HttpToolsSend(Value(url), kTypePost, tag);
    };
    auto servers = [] { return LoginWorld::Instance ? LoginWorld::Instance->getServerMgr() : nullptr; };
    services_.servicesUrl = [servers] {
        auto* s = servers();
        return s && s->getServicesUrl().isString() ? s->getServicesUrl().asString() : std::string();
    };
    services_.userId = [] {
        auto* w = LoginWorld::Instance;
        return w && w->getLoginManager() ? w->getLoginManager()->getUserId() : std::string();
    };
    services_.targetVersion = [servers] {
        auto* s = servers();
        auto sel = s ? s->getSelectServer() : nullptr;
        const std::string& p = YRGameConfig::getInstance()->getPlatform();
        if (!sel || (p != "ios" && p != "android")) return std::string("0.0.0.0");
        Value v = p == "ios" ? sel->getIosVer() : sel->getAndroidVer();
        return v.isString() ? v.asString() : std::string("0.0.0.0");
    };
    services_.hasBaseInApp = [] { return VdxUtils::hasThisFile("base.vdx"); };
    services_.postEvent = [](const std::string& n, const std::string& t) { YRGameHelper::postEvent(n, t); };
    services_.serverName = [servers] {
        auto* s = servers();
        auto sel = s ? s->getSelectServer() : nullptr;
        return sel ? sel->getServerName().toString() : std::string();
    };
    services_.heroName = [] {
        auto hero = MainGame::getHero();
        if (!hero) return std::string();
        auto it = hero->props.find("name");
        return it == hero->props.end() ? std::string() : it->second.toString();
    };
    if (auto* s = servers()) s->services().requestStepStatistics = [this](int step) { requestStepStatistics(step); };
}

std::optional<std::string> StatisticsMgr::buildRequestUrl(const std::string& action, const Params& params) const {
    std::string base = services_.servicesUrl ? services_.servicesUrl() : "";
    if (base.empty()) return std::nullopt;
    std::string url = base + "?action=" + YRGameHelper::urlEncode(action);
    for (const auto& [k, v] : params)
        url += "&" + YRGameHelper::urlEncode(k) + "=" + YRGameHelper::urlEncode(v);
    return url;
}

StatisticsMgr::Params StatisticsMgr::common() const {
    auto* cfg = YRGameConfig::getInstance();
    return {{"uuid", YRDeviceInfo::getUUid()},
            {"gameKey", cfg->getGameKey()},
            {"qdKey", cfg->getQDKey()},
            {"packageKey", YRGameHelper::getClientVersion()}};
}

void StatisticsMgr::requestInstallStatistics() {
    auto* cfg = YRGameConfig::getInstance();
    std::string gameKey = cfg->getGameKey(), qdKey = cfg->getQDKey(), packageKey = YRGameHelper::getClientVersion();
    auto& ud = yr::UserDefault::getInstance();
    std::string key = installKey(gameKey, qdKey, packageKey);
    if (ud.getBoolForKey(key, false)) return;
    std::string old = ud.getStringForKey(kCurVersionKey, "");
    int installType = !old.empty() ? 3 : (!services_.hasBaseInApp() ? 2 : 1);
    if (services_.postEvent) services_.postEvent(AF_Event_ID::Install, "");
    auto size = yr::Director::getInstance().getWinSize();
    std::string maker = YRDeviceInfo::getManuFactuer(), model = YRDeviceInfo::getModel(),
                os = YRDeviceInfo::getSystemVer();
    yr::log("manufacture = " + maker + "model =  " + model + "   os = " + os);
    Params p = common();
    p.insert(p.end(), {{"widthPixels", num(size.width)},
                       {"heightPixels", num(size.height)},
                       {"density", num(YRDeviceInfo::getDensity())},
                       {"densityDPI", num(YRDeviceInfo::getDensityDpi())},
                       {"manufacture", b64(maker)},
                       {"model", b64(model)},
                       {"os", b64(os)},
                       {"oldPackageKey", old},
                       {"installType", std::to_string(installType)}});
    auto url = buildRequestUrl("install", p);
    if (!url) {
        yr::log("url install error");
        return;
    }
    // Its own tag: the reply must not reach the notice list.
    services_.post(*url, eHttpReqTag::InstallStatistics);
    if (gameKey.empty() || qdKey.empty() || packageKey.empty()) return;
    ud.setBoolForKey(key, true);
    ud.setStringForKey(kCurVersionKey, packageKey);
    ud.flush();
}

void StatisticsMgr::requestStepStatistics(int step) {
    if (step != GameStep::EnterScene) return;
    Params p = common();
    p.emplace_back("step", std::to_string(step));
    std::string uid = services_.userId ? services_.userId() : "";
    if (!uid.empty()) {
        p.emplace_back("userId", b64(uid));
        yr::log("enterScene userId = " + uid);
    }
    auto url = buildRequestUrl("step", p);
    if (!url) return yr::log("url step error");
    services_.post(*url, kNoTag);
}

void StatisticsMgr::requestAppVersionTypeStatistics(int ttype) {
    yr::log("auto install");
    if (ttype != 1 && ttype != 2) return;
    yr::log("aoto install type = " + std::to_string(ttype));
    Params p = common();
    p.emplace_back("targetKey", services_.targetVersion ? services_.targetVersion() : "0.0.0.0");
    p.emplace_back("updateType", std::to_string(ttype));
    auto url = buildRequestUrl("versionUpdate", p);
    if (!url) return yr::log("url update error");
    services_.post(*url, kNoTag);
}

void StatisticsMgr::requestErrorLogUpload(const Value& log, const Value& playerName) {
    if (!log.isString()) return;
    Params p{{"content", b64(log.asString())}};
    if (!playerName.isNil()) p.emplace_back("playerName", b64(playerName.toString()));
    if (auto url = buildRequestUrl("upload", p)) services_.post(*url, eHttpReqTag::ErrorLogUpload);
}

void StatisticsMgr::openWebpage(const std::string& url) {
    if (services_.postEvent) services_.postEvent(AF_Event_ID::OpenWebPage, "WebSite=" + url);
}

void StatisticsMgr::postEvent(const std::string& eventName, const std::string& arg) {
    if (services_.postEvent) services_.postEvent(eventName, arg);
}

std::string StatisticsMgr::buildEmailContent(const std::string& content) const {
    const auto& w = Config::LoginWords;
    std::string body = content + formatText(w[10519], {Value(YRGameHelper::getClientVersion())}) + "-";
    std::string server = services_.serverName ? services_.serverName() : "";
    if (!server.empty()) body += formatText(w[10520], {Value(server)}) + "-";
    std::string hero = services_.heroName ? services_.heroName() : "";
    if (!hero.empty()) body += formatText(w[10521], {Value(hero)});
    body += "\n" + formatText(w[10522], {Value(YRDeviceInfo::getManuFactuer())}) + "-" +
            formatText(w[10523], {Value(YRDeviceInfo::getModel())}) + "-" +
            formatText(w[10524], {Value(YRDeviceInfo::getSystemVer())});
    return body;
}

void StatisticsMgr::sendEmail(const std::string& emailUrl, const std::string& title, const std::string& content) {
    if (!services_.postEvent) return;
    services_.postEvent(AF_Event_ID::SendEmail,
                        "Email_Url=" + emailUrl + "|Title=" + title + "|Content=" + buildEmailContent(content));
}

namespace {
// A value in the JSON form of its kind: numbers stay numbers, texts texts.
nlohmann::json jsonOf(const Value& v) {
    if (v.isInt()) return v.asInt();
    if (v.isReal()) return v.asReal();
    if (v.isString()) return v.asString();
    if (v.isBool()) return v.asBool();
    return v.isNil() ? std::string() : v.toString();
}
}  // namespace

void StatisticsMgr::submitExtendData() {
    if (hasSubmit) return;
    auto* s = LoginWorld::Instance ? LoginWorld::Instance->getServerMgr() : nullptr;
    if (!s || !s->getSelectServer()) return;
    auto sel = s->getSelectServer();
    auto hero = MainGame::getHero();
    const PropertyTable props = hero ? hero->props : PropertyTable{};
    using PD = PropertyDictionary;
    nlohmann::json j = {{"roleId", jsonOf(hero ? hero->id : Value())},
                        {"unbindGold", jsonOf(PD::get_unbindedGold(props))},
                        {"roleName", jsonOf(PD::get_name(props))},
                        {"roleLevel", jsonOf(PD::get_level(props))},
                        {"unionName", jsonOf(PD::get_unionName(props))},
                        {"viplevel", MainGame::getVipLevel().value_or(0)},
                        {"zoneId", jsonOf(sel->getServerId())},
                        {"zoneName", jsonOf(sel->getServerName())}};
    if (YRGameConfig::getInstance()->getPlatform() != "win32" && Flags::isSdkLogin)
        YRLoginManager::getInstance()->submitExtendData(
            j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    hasSubmit = true;
}
