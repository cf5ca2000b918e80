#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// The platform login SDK. On the desktop a stand-in: it logs a device account in at the
// devserver's SDK endpoint (the config's "sdkLoginUrl") and hands out the bridge query it got.
// All calls and callbacks on the main thread.
class YRLoginManager {
public:
    using Fn = std::function<void()>;
    // (opt, seconds): "show" asks for the loading spinner, anything else hides it.
    using WaitViewFn = std::function<void(const std::string& opt, double seconds)>;

    static YRLoginManager* getInstance();

    // Registered by the login manager at creation, on every build.
    void setLoginDoneHandler(Fn fn);
    // Runs when an SDK login ends without a login (refused, unreadable or no answer).
    void setLoginFailedHandler(Fn fn);
    void setWaitViewHandler(WaitViewFn fn);

    // Starts the SDK login with the server-list reply text ("" when none). When it has
    // finished, the login-done handler runs (never inside this call).
    void getServerListSuccess(const std::string& serverListJson);
    void setLogOutHandler(Fn fn);
    // The bridge-auth query text; "" while the SDK has none.
    std::string getAuthData() const;
    void bridgeAuthSuccess(const std::string& body);
    // The bridge reply gives these as a number or a text.
    void setServerId(const std::string& id);
    void setServerId(long long id) { setServerId(std::to_string(id)); }
    void setPlayerId(const std::string& identityId);
    void setPlayerId(long long identityId) { setPlayerId(std::to_string(identityId)); }
    // Ends the SDK session: the query is forgotten. The logout handler is for logouts the SDK
    // starts itself (see sdkLogout).
    void logout();
    void setPlayerName(const std::string& name);
    void initPaymentObserver();
    void setSdkPauseHandler(Fn fn);
    void submitUserData(const std::string& json);
    void submitExtendData(const std::string& json);
    // What an accepted reply of the SDK login endpoint gives: status 200 and a JSON object with
    // the whole number code 0 and a non-empty text authData; nothing for any other reply.
    struct SdkLogin {
        std::string authData, sdkUserName;
    };
    static std::optional<SdkLogin> parseSdkLoginReply(int status, const std::string& body);
    // JSON object with "sdkUserName", "deviceId", "ipAddr".
    std::string getSdkInfo() const;

    // The SDK logging the player out by itself (tests drive it): calls the logout handler.
    void sdkLogout();
    // The SDK pausing the game: calls the pause handler.
    void sdkPause();
    // What the stand-in keeps (tests).
    const std::string& serverId() const { return serverId_; }
    const std::string& playerId() const { return playerId_; }
    const std::string& playerName() const { return playerName_; }
    const std::string& lastUserData() const { return userData_; }
    const std::string& lastExtendData() const { return extendData_; }
    // Tests: forget every handler and value.
    void reset();

    // How the stand-in reaches its endpoint: GET url, reply (status, body) later on the main
    // thread. The default (none installed) goes through HttpTools.
    using ReplyFn = std::function<void(int status, const std::string& body)>;
    using Transport = std::function<void(const std::string& url, ReplyFn reply)>;
    void setTransport(Transport t) { transport_ = std::move(t); }

private:
    YRLoginManager() = default;
    void showWait(bool show);
    void handleSdkLoginReply(int status, const std::string& body);
    Transport transport_;

    Fn loginDone_, loginFailed_, logOut_, pause_;
    WaitViewFn waitView_;
    std::string authData_, sdkUserName_;
    std::string serverId_, playerId_, playerName_, userData_, extendData_;
    bool loggingIn_ = false;
    uint64_t attempt_ = 0;
};
