/*
 * Collects the selected server, the hero and the current time into one input struct, turns that
 * into a flat JSON text and hands it to the login SDK. gSubmitUserData does the gathering and
 * gives up before building anything when the server or the hero is missing. buildSdkRoleReport
 * takes its values from the struct, so it can be run on hand-made input.
 */
#include "src/SdkRoleReport.h"

#include <ctime>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRLoginManager.h"
#include "src/LoginWorld.h"
#include "src/common/GlobalFlags.h"
#include "src/object/manager/ServerMgr.h"
#include "src/utils/PropertyDictionary.h"

namespace {

// Nil turns into an empty string, so a property the hero lacks still gives a text member and not a
// JSON null.
std::string text(const yr::Value& v) { return v.isNil() ? std::string() : v.toString(); }

}  // namespace

std::string buildSdkRoleReport(const SdkRoleReportInput& in) {
    using PD = PropertyDictionary;
    const PropertyTable& p = in.hero.props;
    std::string party = text(PD::get_unionName(p));
    nlohmann::json j = nlohmann::json::object();
    j["action"] = in.action;
    j["serverID"] = text(in.serverId);
    j["serverName"] = text(in.serverName);
    j["balance"] = text(PD::get_unbindedGold(p));
    j["vipLevel"] = std::to_string(in.vipLevel);
    j["partyName"] = party.empty() ? "unKnown" : party;
    j["roleID"] = text(in.hero.id);
    j["roleName"] = text(PD::get_name(p));
    j["gender"] = text(PD::get_gender(p));
    j["roleLevel"] = text(PD::get_level(p));
    // Integer division cuts the last three digits: a stored 1999 is reported as "1".
    j["roleCTime"] = std::to_string(PD::get_birthday(p).asInt() / 1000);
    j["roleLevelUpTime"] = in.action == "updateLevel" ? std::to_string(in.nowSeconds) : "0";
    j["professionId"] = text(PD::get_professionId(p));
    j["professionName"] = in.professionName;
    j["power"] = text(PD::get_fightValue(p));
    // The replace handler swaps invalid UTF-8, for instance in a role name, for U+FFFD; the
    // default strict handler would throw here.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<std::string> gSubmitUserData(const std::string& action) {
    ServerMgr* servers = LoginWorld::Instance ? LoginWorld::Instance->getServerMgr() : nullptr;
    auto server = servers ? servers->getSelectServer() : nullptr;
    if (!server) {
        yr::log("gSubmitUserData " + action + ": no selected server, nothing reported");
        return std::nullopt;
    }
    auto hero = MainGame::getHero();
    if (!hero) {
        yr::log("gSubmitUserData " + action + ": no hero, nothing reported");
        return std::nullopt;
    }
    // The hero is copied into the struct. The last three values are placeholders, set just below.
    SdkRoleReportInput in{action, server->getServerId(), server->getServerName(), *hero, 0, "", 0};
    in.vipLevel = MainGame::getVipLevel().value_or(0);
    in.professionName =
        MainGame::getProfessionNameById(PropertyDictionary::get_professionId(hero->props).asInt())
            .value_or("");
    in.nowSeconds = static_cast<int64_t>(std::time(nullptr));
    std::string report = buildSdkRoleReport(in);
    if (YRGameConfig::getInstance()->getPlatform() != "win32" && Flags::isSdkLogin)
        YRLoginManager::getInstance()->submitUserData(report);
    return report;
}
