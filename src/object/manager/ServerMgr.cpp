/*
 * Holds the server list of the last accepted reply, finds servers in it, remembers the recent ones
 * and starts the entry to one. parseData replaces lists and URLs together, and the lookups then
 * search serverList_. The recent servers live as "&"-ended entries under two storage keys, one by
 * address and one by id. Storage, notices and connection are reached through services_, whose
 * callbacks are tested before use.
 */
#include "src/object/manager/ServerMgr.h"

#include <cmath>
#include <cstdlib>

#include "platform/engine/Log.h"
#include "src/config/UserDefaultKey.h"
#include "src/utils/stringUtils.h"

namespace {

std::string text(const yr::Value& v) {
    return v.isNil() ? std::string() : v.toString();
}

}  // namespace

// A state that is no number counts as Busy, even the text "2", and so do 1.5 and 3. Busy does not
// block entry; only Maintenance does, in handleServerLogin.
ServerMgr::StateKind ServerMgr::stateKind(const yr::Value& state) {
    if (!state.isNumber()) return StateKind::Busy;
    double s = state.asReal();
    if (s == -1 || s == 0 || s == 1) return StateKind::Maintenance;
    return s == 2 ? StateKind::Good : StateKind::Busy;
}

// Splits at the first "=": "serverid=12" gives "12", "serverid=" gives an empty id, and an entry
// with another key gives nothing.
std::optional<std::string> ServerMgr::recentEntryId(std::string_view entry) {
    size_t eq = entry.find('=');
    if (eq == std::string_view::npos || entry.substr(0, eq) != "serverid") return std::nullopt;
    return std::string(entry.substr(eq + 1));
}

ServerMgr::ServerMgr(Services services) : services_(std::move(services)) {}

// A refused reply returns before clear, so the former lists and URLs stay in use.
bool ServerMgr::parseData(std::string_view replyBody) {
    ServerListParse parsed = parser_.parse(replyBody, whitelistHolds());
    if (!parsed.reply) {
        yr::log("ServerMgr:parseData refused: " + parsed.error);
        return false;
    }
    ServerListReply& r = *parsed.reply;
    clear();
    serverList_ = std::move(r.servers);
    recommendServerList_ = std::move(r.recommended);
    resourceCheckUrl_ = std::move(r.resourceCheckUrl);
    rechargeChannelUrl_ = std::move(r.rechargeChannelUrl);
    gameNoticeUrl_ = std::move(r.gameNoticeUrl);
    gameNoticeListUrl_ = std::move(r.gameNoticeListUrl);
    servicesUrl_ = std::move(r.servicesUrl);
    testVersion_ = std::move(r.testVersion);
    testStaticUrl_ = std::move(r.testStaticUrl);
    sdkVersion_ = std::move(r.sdkVersion);
    iosSdkVersion_ = std::move(r.iosSdkVersion);
    groupId_ = std::move(r.groupId);
    return true;
}

void ServerMgr::clear() {
    serverList_.clear();
    recommendServerList_.clear();
}

ServerMgr::ServerPtr ServerMgr::getServerById(const yr::Value& id) const {
    if (!id.isString()) return nullptr;
    for (const auto& s : serverList_)
        if (s->textFormEquals("id", id.asString())) return s;
    return nullptr;
}

// An ip that is not a string never matches. The port is compared in its text form, so the caller
// passes it as text.
ServerMgr::ServerPtr ServerMgr::getServer(std::string_view ip, std::string_view portText) const {
    for (const auto& s : serverList_)
        if (s->value("ip").isString() && s->textFormEquals("ip", ip) &&
            s->textFormEquals("port", portText))
            return s;
    return nullptr;
}

ServerMgr::ServerPtr ServerMgr::getServerByShowOrder(const yr::Value& n) const {
    if (!n.isNumber()) return nullptr;
    // The sort numbers the list N down to 1, so show order n stands at place N - n.
    double want = n.asReal(), size = double(serverList_.size());
    // The range and whole-number tests guard the index below. With 5 servers, order 5 reads place
    // 0 and order 2 reads place 3.
    if (want >= 1 && want <= size && want == double(static_cast<long long>(want))) {
        const auto& s = serverList_[static_cast<size_t>(size - want)];
        // The place is only a guess: when the orders have gaps or duplicates another server may
        // stand there, and the scan below searches for the number itself.
        if (s->numberIs("showOrders", want)) return s;
    }
    for (const auto& s : serverList_)
        if (s->numberIs("showOrders", n.asReal())) return s;
    return nullptr;
}

// Returns the first server in list order whose numeric state is 2 or more. A text state is passed
// over here, although stateKind calls it Busy.
ServerMgr::ServerPtr ServerMgr::getCanUseServer() const {
    for (const auto& s : serverList_)
        if (s->isNumber("state") && s->number("state") >= 2) return s;
    return nullptr;
}

ServerMgr::ServerPtr ServerMgr::getRecommendLoginServer() const {
    return recommendServerList_.empty() ? nullptr : recommendServerList_.front();
}

// All three values must match one entry; otherwise the former selection stays.
void ServerMgr::setSelectServer(const yr::Value& ip, const yr::Value& port, const yr::Value& id) {
    for (const auto& s : serverList_) {
        if (s->getServerIp() == ip && s->getServerPort() == port && s->getServerId() == id) {
            selectServer_ = s;
            return;
        }
    }
}

// Nil counts as 0, but an empty or blank text is no number. " 12 " gives 12, while "12a" gives
// nothing because strtod must use up the whole trimmed text.
std::optional<double> ServerMgr::numberOf(const yr::Value& v) {
    if (v.isNil()) return 0.0;
    if (v.isNumber()) return v.asReal();
    if (!v.isString()) return std::nullopt;
    const std::string& s = v.asString();
    size_t b = s.find_first_not_of(" \t\n\r"), e = s.find_last_not_of(" \t\n\r");
    if (b == std::string::npos) return std::nullopt;
    std::string t = s.substr(b, e - b + 1);
    char* end = nullptr;
    double d = std::strtod(t.c_str(), &end);
    // "nan", "inf" and overflowing texts are no number.
    if (end != t.c_str() + t.size() || !std::isfinite(d)) return std::nullopt;
    return d;
}

// --- recent servers ---------------------------------------------------------------------

std::string ServerMgr::getRecentServers() const {
    return services_.getString ? services_.getString(Config::UserDefaultKey::Recent_Server) : "";
}

std::string ServerMgr::getRecentId() const {
    return services_.getString ? services_.getString(Config::UserDefaultKey::Recent_Id) : "";
}

// An unchanged text is neither written nor flushed.
void ServerMgr::store(const char* key, const std::string& old, const std::string& text) {
    if (text == old || !services_.setString) return;
    services_.setString(key, text);
    if (services_.flush) services_.flush();
}

// Entries are compared whole (between "&"s), so "serverid=1" never takes "serverid=11".
void ServerMgr::putFirst(const char* key, const std::string& entry) {
    const std::string old = services_.getString ? services_.getString(key) : "";
    std::string text = entry + "&";
    // The new entry already counts as one. If the limit were 3, two older entries would follow it
    // and the third would end the loop. An older copy of the entry is skipped without counting, so
    // it moves to the front.
    int kept = 1;
    for (const auto& e : stringUtils::split(old, "&")) {
        if (e == entry) continue;
        if (kept++ >= MaxRecentServerCount) break;
        text += e + "&";
    }
    store(key, old, text);
}

void ServerMgr::removeEntry(const char* key, const std::string& entry) {
    const std::string old = services_.getString ? services_.getString(key) : "";
    std::string text;
    for (const auto& e : stringUtils::split(old, "&"))
        if (e != entry) text += e + "&";
    store(key, old, text);
}

// Each server goes into both lists, by address and by id, and the two are trimmed separately.
void ServerMgr::saveLastTimeServer(const yr::Value& ip, const yr::Value& port,
                                   const yr::Value& id) {
    putFirst(Config::UserDefaultKey::Recent_Server, "ip=" + text(ip) + ",port=" + text(port));
    putFirst(Config::UserDefaultKey::Recent_Id, "serverid=" + text(id));
}

// The nil arguments choose the case: no first argument empties both lists, no port removes an id
// entry, and both given remove an address entry. Removing from one list leaves the other
// untouched.
void ServerMgr::removeRecentServer(const yr::Value& ipOrId, const yr::Value& port) {
    if (ipOrId.isNil()) {
        store(Config::UserDefaultKey::Recent_Server, getRecentServers(), "");
        store(Config::UserDefaultKey::Recent_Id, getRecentId(), "");
    } else if (port.isNil()) {
        removeEntry(Config::UserDefaultKey::Recent_Id, "serverid=" + text(ipOrId));
    } else {
        removeEntry(Config::UserDefaultKey::Recent_Server,
                    "ip=" + text(ipOrId) + ",port=" + text(port));
    }
}

// --- entering a server -------------------------------------------------------------------

void ServerMgr::handleServerLogin(const ServerPtr& server) {
    if (!server) return;
    if (services_.requestStepStatistics) services_.requestStepStatistics(kStepStartEnterGame);
    // This comes before setNeedShowMaintainView because it starts a new notice cycle and decides
    // whether a list is pending; the maintenance tip depends on that.
    if (services_.requireServerNotifyUrlList)
        services_.requireServerNotifyUrlList(server->idText());
    // When whitelistHolds is true the maintenance state is ignored and the login goes ahead.
    if (!whitelistHolds() && stateKind(server->getServerState()) == StateKind::Maintenance) {
        if (services_.setNeedShowMaintainView) services_.setNeedShowMaintainView(true);
        return;
    }
    login(server);
    if (services_.setNeedShowMaintainView) services_.setNeedShowMaintainView(false);
}

void ServerMgr::login(const ServerPtr& server) {
    if (!server) return;
    if (services_.connectServer)
        services_.connectServer(server->getServerIp(), server->getServerPort(),
                                server->getServerId());
    else
        yr::log("ServerMgr:login no login manager to connect with");
}
