#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "platform/engine/Scheduler.h"
#include "platform/engine/Value.h"
#include "src/object/manager/ConnectionService.h"
#include "src/object/manager/LoginHeroList.h"
#include "src/object/manager/RoleRequests.h"
#include "src/gameevent/EventSystem.h"
#include "src/object/server/ServerObject.h"

class ServerMgr;

// The purpose of the current game-server connection.
struct ConnectMode {
    enum : int { Normal = 0, Reconnect = 1 };
};

// The record of the last server result (written by the result handling, read and emptied by the
// disconnect message). id is the 64-bit result code.
struct LastErrorInfo {
    int64_t time = -1;
    std::string timeStr;
    int64_t id = -1;
};
extern LastErrorInfo g_lastErrorInfo;

// The login session: the server list, the account or SDK login, the bridge authentication, the
// game-server connection with its reconnect window during play, the client update check, the
// role requests and the way back to the first screen. One instance for the run (LoginWorld).
class LoginManager {
public:
    static constexpr int MaxReconnectTime = 10;
    static constexpr float kConnectSpinnerSeconds = 10.0f;

    // What the login needs of the packages, statistics, notices and the platform; the default
    // constructor wires the system's own objects.
    struct Services {
        std::function<void(const std::string& url, int method, const std::string& tag)> http;
        // The resource side.
        std::function<bool(const std::string& replyBody)> paserVersionData;
        std::function<bool()> isResInitSuccess;
        std::function<std::string()> basePackVersion;  // version text of "base.vdx"
        std::function<bool()> needReadAppResources;
        std::function<void()> releaseVdx;
        std::function<bool()> checkResVersion;  // true: resources must be updated
        std::function<void(const std::string& serverId, const std::string& tag)> requestUpdateRes;
        std::function<void()> loadScript;
        // Statistics and notices.
        std::function<void()> requestInstallStatistics;
        std::function<void(int step)> requestStepStatistics;
        std::function<void(int state)> requestAppVersionTypeStatistics;
        std::function<void(bool)> setBagUpdate;
        std::function<void()> deleteLoginRes;
        // The SDK path at this moment (platform not "win32" and isSdkLogin).
        std::function<bool()> sdkPath;
        std::function<std::string()> platform;
        std::function<std::string()> clientVersion;
        std::function<int()> network;  // YRGameHelper::kWifi etc.
        std::function<void(const std::string& url, const std::string& version, bool force)> updateClient;
        std::function<void(int status)> exitApp;
        std::function<int64_t()> nowSeconds;  // seconds since the epoch
        // The first line of the test-server marker file, when it is honoured.
        std::function<std::optional<std::string>()> testServerAddress;
    };

    LoginManager();
    LoginManager(Services services, ServerMgr* servers, ConnectionService::Native native,
                 RoleRequests::Send send);
    ~LoginManager();
    LoginManager(const LoginManager&) = delete;
    LoginManager& operator=(const LoginManager&) = delete;

    // Server list.
    void requestServerList();
    void requestServerListWithUrl(const std::string& url);
    void handleServerList(int status, const std::string& body);
    int getServerListErrCode() const { return serverListErrCode; }
    bool isFitTestStatic();
    // Login.
    void requestLogin();
    void login(const std::string& name, const std::string& password);
    void connectServer(const yr::Value& ip, const yr::Value& port, const yr::Value& serverId);
    void requestBridgeAuth(const yr::Value& serverId);
    void handleBridgeAuth(int status, const std::string& body);
    void userAuth(const std::map<std::string, yr::Value>& reply);
    void _connectServer();
    void handleServerConnected();
    void handleUseAuthSuccess();
    void handleLogOut(bool fromSdk = false);
    void clearAndReturnLogin();
    static bool checkHttpState(int status) { return status == 200; }
    void saveUserAndPwd(bool remember);
    void setSaveUserNameAndPwd(bool flag) { bSave = flag; }
    std::optional<bool> isSaveUserNameAndPwd() const { return bSave; }
    ConnectionService* getConnectionService() { return connectionService.get(); }
    // The one-frame hop of the SDK's login-done callback.
    void onSdkLoginDone();
    void onAppCallback(const std::string& tag, int state);

    // Connection events, reconnect and disconnect.
    void tcpEventHandler(const yr::Value& code);
    void handleLoginSceneNetworkEvent(int code);
    void handleGameSceneNetworkEvent(int code);
    void startReconnectSchedule(const yr::Value& seconds);
    void endReconnectSchedule();
    bool isReconnect() const { return connectMode == ConnectMode::Reconnect; }
    void setReConnectHandup(bool flag) { isHanduping = flag; }
    bool isReConnectHandup() const { return isHanduping.value_or(false); }
    void clearReConnectHandup() { isHanduping.reset(); }
    void handleLoginDisconnect();
    void handleGameDisconnect();
    std::string constructDisconectMsg() const;
    static std::string sec2str(const yr::Value& seconds);
    void onHeroEnterGame();

    // Client update check.
    std::pair<std::string, std::string> getServerClientVer(const ServerObject* server) const;
    static std::string getQDVersion(const yr::Value& version, const yr::Value& sdkNumber);
    struct UpdateCheck {
        bool due = false;
        bool forced = false;
        std::string version;
    };
    std::optional<UpdateCheck> checkUpdateVersion() const;
    static std::string fillTemplate(const std::string& tmpl,
                                    const std::map<std::string, std::string>& values);
    std::string getPackageUpdateUrl(const std::string& tmpl) const;
    std::string getIOSPackageUpdateUrl(const std::string& tmpl) const;
    bool updateClient(const ServerObject* server);
    void updateClientNotice(std::function<void()> start);

    // Role requests and the role list.
    bool requestUserAuth();
    bool requestCharactorGet();
    bool requestCharactorLogin(const yr::Value& roleId, int width, int height);
    bool requestCharactoCreate(int profession, int gender, const yr::Value& name);
    bool requestCharactoRemoveRole(const yr::Value& roleId);
    bool sendUserInfo();
    LoginHeroList& getLoginHeroList() { return loginHeroList; }
    // The role at a position (1 to 3) of the role list, nullptr for an empty one.
    LoginHeroList::RolePtr getLoginHeroObj(const yr::Value& index) const { return loginHeroList.getLoginHeroObj(index); }
    void setIsCreateNewRole(bool flag) { isCreateNewRole = flag; }
    bool getIsCreateNewRole() const { return isCreateNewRole; }
    // Frees the random-name lists (the next draw loads them again); the keywords stay.
    static void removeUserNameInfo();
    // True when the build's channel key is "hk".
    static bool getIsOverSeasSDK();
    std::string getUserId() const;
    std::string getIdentityName() const;
    void deleteLoginRes();

    // Fields (names as the system has them).
    std::string userName, passWord;
    LoginHeroList loginHeroList;
    std::map<std::string, yr::Value> gameServerAuthData;
    std::string authData;
    int serverListErrCode;
    std::string serverListErrMsg;
    bool isCreateNewRole = false;
    bool isRetryBridge = false;
    std::unique_ptr<ConnectionService> connectionService;
    int connectMode = ConnectMode::Normal;
    yr::TimerId reconnectSchId = yr::kNoTimer;
    std::optional<std::string> serverListJson;
    yr::Value serverId;
    std::optional<bool> bSave;
    std::optional<bool> isHanduping;

private:
    void registerNativeCallbacks();
    void bindEvents();
    ServerMgr& servers() const;
    bool sdkPath() const { return services_.sdkPath && services_.sdkPath(); }

    Services services_;
    ServerMgr* servers_ = nullptr;  // nullptr: the login world's
    RoleRequests roles_;
    yr::TimerId loginDoneSchId_ = yr::kNoTimer;
    std::optional<EventHandle> heroEnterHandle_;
    int testListSwitches_ = 0;  // switches made since the last requestServerList
};
