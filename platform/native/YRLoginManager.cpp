/*
 * Logs a device account in over HTTP and keeps what the reply gives for later calls.
 * getServerListSuccess() builds the URL and sends it through the installed transport or HttpTools;
 * the reply comes back to handleSdkLoginReply(), which stores the result and runs the done or
 * failed handler. loggingIn_ allows one login at a time, and attempt_ tells a current reply from
 * one that logout() or reset() has outdated. The remaining calls store values, log, or pass an SDK
 * event to its handler.
 */
#include "platform/native/YRLoginManager.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/native/HttpTools.h"
#include "platform/native/YRDeviceInfo.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRGameHelper.h"

YRLoginManager* YRLoginManager::getInstance() {
    static YRLoginManager manager;
    return &manager;
}

void YRLoginManager::setLoginDoneHandler(Fn fn) { loginDone_ = std::move(fn); }
void YRLoginManager::setLoginFailedHandler(Fn fn) { loginFailed_ = std::move(fn); }
void YRLoginManager::setWaitViewHandler(WaitViewFn fn) { waitView_ = std::move(fn); }
void YRLoginManager::setLogOutHandler(Fn fn) { logOut_ = std::move(fn); }
void YRLoginManager::setSdkPauseHandler(Fn fn) { pause_ = std::move(fn); }

void YRLoginManager::showWait(bool show) {
    // Asks for the spinner with 10 seconds; hiding passes 0.
    if (waitView_) waitView_(show ? "show" : "hide", show ? 10.0 : 0.0);
}

void YRLoginManager::getServerListSuccess(const std::string& serverListJson) {
    (void)serverListJson;  // the stand-in needs nothing of the list
    auto* config = YRGameConfig::getInstance();
    const std::string& base = config->getSdkLoginUrl();
    if (base.empty()) {
        yr::log("YRLoginManager: no \"sdkLoginUrl\" in the build configuration, no SDK login");
        // No handler runs on this path, neither done nor failed.
        return;
    }
    // A second call during a login is ignored; the running one reports for both.
    if (loggingIn_) return;
    std::string account = config->getSdkAccount();
    if (account.empty()) account = "dev-" + YRDeviceInfo::getUUid().substr(0, 12);
    // A base that already has a query is extended with "&", otherwise "?" starts one.
    std::string url = base + (base.find('?') == std::string::npos ? "?" : "&") +
                      "account=" + YRGameHelper::urlEncode(account) +
                      "&deviceId=" + YRGameHelper::urlEncode(YRDeviceInfo::getUUid()) +
                      "&gameKey=" + YRGameHelper::urlEncode(config->getGameKey());
    // Cut at "?" to keep the query out of the log.
    yr::log("YRLoginManager: SDK login at " + base.substr(0, base.find('?')));
    // Set before the request goes out, because the reply handler clears it.
    loggingIn_ = true;
    showWait(true);
    // A reply to an attempt that a logout or reset ended is dropped.
    auto done = [this, attempt = ++attempt_](int status, const std::string& body) {
        if (attempt == attempt_) handleSdkLoginReply(status, body);
    };
    if (transport_) {
        transport_(url, done);
        return;
    }
    HttpTools* http = HttpTools::getInstance();
    if (!http) {
        // Reported like a failed request, later, as a reply would be.
        yr::MainThreadQueue::instance().post([done] { done(HttpTools::kNoReply, ""); });
        return;
    }
    http->sendWithReply(url, kTypeGet,
                        [done](int status, const std::string&, const std::string& body) {
                            done(status, body);
                        });
}

std::optional<YRLoginManager::SdkLogin> YRLoginManager::parseSdkLoginReply(
    int status, const std::string& body) {
    if (status != 200) {
        yr::log("YRLoginManager: SDK login failed, status " + std::to_string(status));
        return std::nullopt;
    }
    // The last argument turns exceptions off: bad JSON gives a discarded value, which is_object()
    // refuses.
    auto reply = nlohmann::json::parse(body, nullptr, false);
    // The checks run left to right, so each value's type is known before get() reads it. A code of
    // 0.0 is refused, being no integer.
    if (!reply.is_object() || !reply.contains("code") || !reply["code"].is_number_integer() ||
        reply["code"].get<int64_t>() != 0 || !reply.contains("authData") ||
        !reply["authData"].is_string() || reply["authData"].get<std::string>().empty()) {
        yr::log("YRLoginManager: SDK login refused or unreadable reply");
        return std::nullopt;
    }
    // A user name of another kind reads as none.
    const auto name = reply.find("sdkUserName");
    return SdkLogin{reply["authData"].get<std::string>(),
                    name != reply.end() && name->is_string() ? name->get<std::string>() : std::string()};
}

void YRLoginManager::handleSdkLoginReply(int status, const std::string& body) {
    // Cleared before the handlers run, so that the failed handler can start a new login at once.
    loggingIn_ = false;
    showWait(false);
    auto login = parseSdkLoginReply(status, body);
    if (!login) {
        if (loginFailed_) loginFailed_();
        return;
    }
    // Stored before the done handler, which can then already read getAuthData().
    authData_ = login->authData;
    sdkUserName_ = login->sdkUserName;
    yr::log("YRLoginManager: SDK login done for " + sdkUserName_);
    if (loginDone_) loginDone_();
}

std::string YRLoginManager::getAuthData() const { return authData_; }

void YRLoginManager::bridgeAuthSuccess(const std::string& body) {
    (void)body;
    yr::log("YRLoginManager: bridge authentication reported");
}

void YRLoginManager::setServerId(const std::string& id) { serverId_ = id; }
void YRLoginManager::setPlayerId(const std::string& identityId) { playerId_ = identityId; }

void YRLoginManager::logout() {
    yr::log("YRLoginManager: logout");
    // Outdates a reply still on its way, which would otherwise log the player in again.
    ++attempt_;
    // The dropped reply will not hide the spinner, so it is hidden here.
    if (loggingIn_) showWait(false);
    loggingIn_ = false;
    authData_.clear();
    sdkUserName_.clear();
    // The server id, player name and submitted data stay; only reset() clears them.
    playerId_.clear();
}

void YRLoginManager::setPlayerName(const std::string& name) { playerName_ = name; }

void YRLoginManager::initPaymentObserver() {
    yr::log("YRLoginManager: payment observer ready (no payments on the desktop)");
}

void YRLoginManager::submitUserData(const std::string& json) { userData_ = json; }
void YRLoginManager::submitExtendData(const std::string& json) { extendData_ = json; }

std::string YRLoginManager::getSdkInfo() const {
    nlohmann::json info = {{"sdkUserName", sdkUserName_},
                           {"deviceId", YRDeviceInfo::getUUid()},
                           {"ipAddr", "127.0.0.1"}};
    return info.dump();
}

void YRLoginManager::sdkLogout() {
    // Comes first, so the handler finds the session data already empty.
    logout();
    if (logOut_) logOut_();
}

void YRLoginManager::sdkPause() {
    if (pause_) pause_();
}

void YRLoginManager::reset() {
    loginDone_ = loginFailed_ = logOut_ = pause_ = nullptr;
    // Gone without a "hide" call, even when a login was running. An installed transport stays.
    waitView_ = nullptr;
    authData_.clear();
    sdkUserName_.clear();
    serverId_.clear();
    playerId_.clear();
    playerName_.clear();
    userData_.clear();
    extendData_.clear();
    loggingIn_ = false;
    // Bumped, not zeroed: a restarted count could match an old reply.
    ++attempt_;
}
