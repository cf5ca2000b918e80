#include "src/object/manager/LoginManager.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Director.h"
#include "platform/engine/Log.h"
#include "platform/native/HttpTools.h"
#include "platform/native/YRDeviceInfo.h"
#include "platform/native/YRDownload.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRGameHelper.h"
#include "platform/native/YRLoginManager.h"
#include "src/LoginGameDef.h"
#include "src/LoginWorld.h"
#include "src/actionEvent/HttpHandler.h"
#include "src/common/StoredLogin.h"
#include "src/common/XDebug.h"
#include "src/config/LoginWords.h"
#include "src/config/UserDefaultKey.h"
#include "src/data/userName/UserNameData.h"
#include "src/gameevent/EventSystem.h"
#include "src/gameevent/GameEvent.h"
#include "src/object/manager/LoginUi.h"
#include "src/object/manager/ServerMgr.h"
#include "src/scene/SceneManager.h"
#include "src/utils/JsonDecode.h"
#include "src/utils/TextFormat.h"

LastErrorInfo g_lastErrorInfo;

namespace {

using json = nlohmann::json;
using yr::Value;

constexpr int kStepGameStart = 10000;
constexpr int kStepGetServerListFinish = 10030;
constexpr int kStepLoginSDKSuccess = 10040;
constexpr int kStepAppDownloadStart = 19010;
constexpr int kStepAppDownloadFinish = 19020;
constexpr int kStepAppDownloadException = 19030;

void fire(const char* name, const yr::ValueList& args = {}) {
    if (GlobalEventSystem) GlobalEventSystem->Fire(std::string(name), args);
}

LoginUi& ui() { return LoginUi::current(); }
MainGameCalls& game() { return MainGameCalls::current(); }

using Config::word;

Value jsonToValue(const json& j) {
    if (j.is_string()) return Value(j.get<std::string>());
    if (j.is_boolean()) return Value(j.get<bool>());
    if (j.is_number_integer()) return Value(static_cast<long long>(j.get<int64_t>()));
    if (j.is_number_unsigned()) return Value(static_cast<double>(j.get<uint64_t>()));
    if (j.is_number_float()) return Value(j.get<double>());
    return Value();
}

std::string valueText(const Value& v) { return v.isNil() ? std::string() : v.toString(); }

// Overwrites a secret before letting it go.
void forget(std::string& secret) {
    std::fill(secret.begin(), secret.end(), '\0');
    secret.clear();
}

}  // namespace

// ---- construction --------------------------------------------------------------------------

LoginManager::Services defaultLoginServices();  // LoginManagerServices.cpp

LoginManager::LoginManager()
    : LoginManager(defaultLoginServices(), nullptr, ConnectionService::Native{}, RoleRequests::Send{}) {}

LoginManager::LoginManager(Services services, ServerMgr* servers, ConnectionService::Native native,
                           RoleRequests::Send send)
    : serverListErrCode(ServerListCode::Waiting),
      services_(std::move(services)),
      servers_(servers),
      roles_(send ? RoleRequests(std::move(send)) : RoleRequests()) {
    registerNativeCallbacks();
    connectionService = native.connect ? std::make_unique<ConnectionService>(std::move(native))
                                       : std::make_unique<ConnectionService>();
    connectionService->setCallback([this](int code) { tcpEventHandler(Value(code)); });
    bindEvents();
    if (servers_ || (LoginWorld::Instance && LoginWorld::Instance->getServerMgr()))
        this->servers().services().connectServer = [this](const Value& ip, const Value& port, const Value& id) {
            connectServer(ip, port, id);
        };
    HttpHandler::setRoute(eHttpReqTag::ServerListTag,
                          [this](int st, const std::string&, const std::string& b) { handleServerList(st, b); });
    HttpHandler::setRoute(eHttpReqTag::BridgeAuthTag,
                          [this](int st, const std::string&, const std::string& b) { handleBridgeAuth(st, b); });
}

LoginManager::~LoginManager() {
    // The native layer keeps no callback into a destroyed manager.
    auto* sdk = YRLoginManager::getInstance();
    sdk->setLoginDoneHandler(nullptr);
    sdk->setLoginFailedHandler(nullptr);
    sdk->setWaitViewHandler(nullptr);
    sdk->setLogOutHandler(nullptr);
    YRGameHelper::setAppCallback(nullptr);
    HttpHandler::setRoute(eHttpReqTag::ServerListTag, nullptr);
    HttpHandler::setRoute(eHttpReqTag::BridgeAuthTag, nullptr);
    if (heroEnterHandle_ && GlobalEventSystem) GlobalEventSystem->UnBind(heroEnterHandle_);
    auto& sch = yr::Director::getInstance().scheduler();
    if (reconnectSchId != yr::kNoTimer) sch.unschedule(reconnectSchId);
    if (loginDoneSchId_ != yr::kNoTimer) sch.unschedule(loginDoneSchId_);
    loginHeroList.removeLoginHeroList();
    connectionService.reset();
}

void LoginManager::registerNativeCallbacks() {
    auto* sdk = YRLoginManager::getInstance();
    sdk->setLoginDoneHandler([this] {
        // The SDK may call from outside the engine's flow: the work runs on the next frame.
        if (loginDoneSchId_ != yr::kNoTimer) return;
        loginDoneSchId_ = yr::Director::getInstance().scheduler().schedule(
            [this](float) { onSdkLoginDone(); }, 0);
    });
    // A failed SDK login would leave the fetch screen without a way on: a box asks again.
    sdk->setLoginFailedHandler([this] {
        ui().msgBox(word(Config::kWordSdkLoginFailed), {{word(340), 0}},
                    [this](int) { requestLogin(); });
    });
    sdk->setWaitViewHandler([](const std::string& opt, double seconds) {
        if (opt == "show") ui().showLoadingHUD(static_cast<float>(seconds));
        else ui().hideLoadingHUD();
    });
    YRGameHelper::setAppCallback([this](const std::string& tag, int state) { onAppCallback(tag, state); });
}

void LoginManager::bindEvents() {
    if (!GlobalEventSystem) return;
    heroEnterHandle_ = GlobalEventSystem->Bind(std::string(GameEvent::EventHeroEnterGame),
                                               [this](const yr::ValueList&) { onHeroEnterGame(); });
}

ServerMgr& LoginManager::servers() const {
    if (servers_) return *servers_;
    return *LoginWorld::Instance->getServerMgr();
}

// ---- server list ---------------------------------------------------------------------------

void LoginManager::requestServerList() {
    testListSwitches_ = 0;
    std::string url = YRGameConfig::getInstance()->getLoginSettingUrl();
    if (services_.testServerAddress) {
        if (auto line = services_.testServerAddress()) {
            url = *line;
            yr::log("use test enviorment:" + yr::YRDownload::urlForLog(url));
        }
    }
    requestServerListWithUrl(url);
}

void LoginManager::requestServerListWithUrl(const std::string& url) {
    XDEBUG("login", "LoginManager:requestServerListWithUrl(", yr::YRDownload::urlForLog(url));
    serverListErrCode = ServerListCode::Waiting;
    services_.http(url, kTypeGet, eHttpReqTag::ServerListTag);
}

void LoginManager::handleServerList(int status, const std::string& body) {
    if (!checkHttpState(status)) {
        serverListErrMsg = body;
        serverListErrCode = ServerListCode::NetworkError;
    } else {
        // The list is emptied first, so a refused reply leaves nothing behind for a retry.
        servers().clear();
        bool accepted = servers().parseData(body) && services_.paserVersionData(body);
        if (!accepted) {
            serverListErrCode = ServerListCode::FormatError;
        } else {
            if (isFitTestStatic()) return;
            serverListErrCode = ServerListCode::Success;
            serverListJson = body;
            if (services_.isResInitSuccess()) {
                services_.requestInstallStatistics();
                services_.requestStepStatistics(kStepGameStart);
                services_.requestStepStatistics(kStepGetServerListFinish);
            }
        }
    }
    fire(GameEvent::EventGetServerListState, {Value(serverListErrCode)});
}

bool LoginManager::isFitTestStatic() {
    bool switched = false;
    const Value& testVersion = servers().getTestVersion();
    const Value& addr = servers().getTestStaticUrl();
    if (testVersion.isString() && services_.basePackVersion() == testVersion.asString() &&
        addr.isString() && !addr.asString().empty()) {
        if (testListSwitches_ == 0) {
            ++testListSwitches_;
            std::string url = addr.asString();
            servers().clear();
            requestServerListWithUrl(url);
            switched = true;
        } else {
            // A test list that names itself again: taken as it is, not requested forever.
            yr::log("test server list names a test list again; using it");
        }
    }
    if (services_.needReadAppResources()) services_.releaseVdx();
    return switched;
}

// ---- login ---------------------------------------------------------------------------------

void LoginManager::requestLogin() {
    XDEBUG("login", "LoginManager:requestLogin()");
    if (sdkPath()) {
        YRLoginManager::getInstance()->getServerListSuccess(serverListJson.value_or(""));
        YRLoginManager::getInstance()->setLogOutHandler([this] { handleLogOut(true); });
    } else {
        fire(GameEvent::EVENT_LOGIN_UI);
    }
}

void LoginManager::login(const std::string& name, const std::string& password) {
    userName = name;
    passWord = password;
    auto* cfg = YRGameConfig::getInstance();
    // The account name is encoded so that it cannot add pairs to the query.
    std::string n = YRGameHelper::urlEncode(name);
    authData = "uid=" + n + "&userName=" + n + "&sign=" + YRGameHelper::urlEncode(cfg->getAccountSign()) +
               "&tstamp=0&gameKey=" + YRGameHelper::urlEncode(cfg->getGameKey());
    fire(GameEvent::EVENT_SELECTSIGNSERVER_UI);
}

void LoginManager::connectServer(const Value& ip, const Value& port, const Value& id) {
    if (ip.isNil() || port.isNil() || id.isNil()) return;
    connectionService->slientDisConnect();
    connectMode = ConnectMode::Normal;
    servers().setSelectServer(ip, port, id);
    XDEBUG("login", "LoginManager:connectServer", ip, port, id);
    if (auto check = checkUpdateVersion(); check && check->due) {
        // A forced update without an address stops here too (updateClient logs it).
        if (updateClient(servers().getSelectServer().get()) || check->forced) return;
    }
    ui().showLoadingHUD(kConnectSpinnerSeconds);
    if (services_.checkResVersion()) {
        services_.setBagUpdate(true);
        services_.requestUpdateRes(valueText(id), eHttpReqTag::ResUpdateTag);
        return;
    }
    services_.loadScript();
    requestBridgeAuth(id);
}

void LoginManager::requestBridgeAuth(const Value& id) {
    XDEBUG("login", "LoginManager:requestBridgeAuth()", id);
    std::string query = authData;
    if (sdkPath()) {
        query = YRLoginManager::getInstance()->getAuthData();
        if (query.empty()) {
            yr::log("requestBridgeAuth");
            requestLogin();
            return;
        }
    }
    std::string url = YRGameConfig::getInstance()->getBridgeUrl() + "?" + query + "&serverId=" +
                      YRGameHelper::urlEncode(valueText(id));
    services_.http(url, kTypePost, eHttpReqTag::BridgeAuthTag);
    serverId = id;
}

void LoginManager::handleBridgeAuth(int status, const std::string& body) {
    if (body.empty()) {
        ui().tip("服务器验证下发数据为空");
        ui().hideLoadingHUD();
        return;
    }
    if (!checkHttpState(status)) {
        ui().hideLoadingHUD();
        ui().tip(word(337));
        return;
    }
    JsonDecoded decoded = decodeJson(body);
    if (!decoded.value) {
        ui().tip("Error:  " + decoded.error);
        yr::log("Decode BridgeAuth Fail:" + decoded.error);
        ui().hideLoadingHUD();
        return;
    }
    const json& reply = *decoded.value;
    auto member = [&reply](const char* key) -> const json* {
        if (!reply.is_object()) return nullptr;
        auto it = reply.find(key);
        return it == reply.end() ? nullptr : &*it;
    };
    const json* code = member("code");
    if (code && code->is_number() && code->get<double>() == 0) {
        isRetryBridge = false;
        if (sdkPath()) {
            auto* sdk = YRLoginManager::getInstance();
            sdk->bridgeAuthSuccess(body);
            if (auto* v = member("serverId")) sdk->setServerId(valueText(jsonToValue(*v)));
            if (auto* v = member("identityId")) sdk->setPlayerId(valueText(jsonToValue(*v)));
        }
        std::map<std::string, Value> m;
        for (auto it = reply.begin(); it != reply.end(); ++it) m[it.key()] = jsonToValue(it.value());
        userAuth(m);
        _connectServer();
        return;
    }
    if (const json* msg = member("msg"); msg && !msg->is_null()) {
        // A msg that is no text or number shows as an empty text.
        ui().msgBox(valueText(jsonToValue(*msg)), {{word(10043), 0}}, [](int) {});
        ui().hideLoadingHUD();
        return;
    }
    // The code is the server's: logged by its kind or a short prefix, never whole.
    yr::log("handleBridgeAuth error:" + (code ? jsonForLog(*code) : std::string("absent")));
    if (!isRetryBridge) {
        isRetryBridge = true;
        requestBridgeAuth(serverId);
        return;
    }
    ui().msgBox(word(352), {{word(10043), 0}}, [this](int) {
        isRetryBridge = false;
        requestLogin();
    });
    ui().hideLoadingHUD();
    connectionService->slientDisConnect();
}

void LoginManager::userAuth(const std::map<std::string, Value>& reply) {
    gameServerAuthData = reply;
    for (const char* k : {"identityName", "userName"}) {
        auto it = gameServerAuthData.find(k);
        if (it != gameServerAuthData.end() && it->second.isString())
            it->second = Value(YRGameHelper::urlDecode(it->second.asString()));
    }
    auto* cfg = YRGameConfig::getInstance();
    gameServerAuthData["uuid"] = Value(YRDeviceInfo::getUUid());
    gameServerAuthData["qdCode1"] = Value(cfg->getQDCode1());
    gameServerAuthData["qdCode2"] = Value(cfg->getQDCode2());
}

void LoginManager::_connectServer() {
    auto server = servers().getSelectServer();
    if (!server) {
        yr::log("Warning!!Can't find the server to connect");
        return;
    }
    connectionService->slientDisConnect();
    connectionService->connect(server->getServerIp(), server->getServerPort());
}

void LoginManager::handleServerConnected() {
    if (game().truthy(MainGameOp::worldExists) && !game().truthy(MainGameOp::hasScheduler))
        game().call(MainGameOp::startScheduler);
    requestUserAuth();
    // A server that takes the connection but never answers the login: give up after the
    // spinner's time and leave the screen to try again.
    if (SceneManager::isInLoginScene())
        connectionService->startReplyWatch(kConnectSpinnerSeconds, [this] {
            ui().hideLoadingHUD();
            ui().tip(std::string(Config::LoginWords[Config::kWordServerSilent]));
        });
}

void LoginManager::handleUseAuthSuccess() {
    bool hero = game().truthy(MainGameOp::worldExists) && game().truthy(MainGameOp::heroExists);
    if (connectMode == ConnectMode::Normal || !hero) {
        requestCharactorGet();
        fire(GameEvent::EventSaveUserNameAndPwd);
        return;
    }
    Value id;
    if (auto first = game().first(MainGameOp::heroId)) id = *first;
    auto size = yr::Director::getInstance().getVisibleSize();
    requestCharactorLogin(id, static_cast<int>(size.width), static_cast<int>(size.height));
}

void LoginManager::handleLogOut(bool fromSdk) {
    connectionService->slientDisConnect();
    game().call(MainGameOp::haltWorld);
    if (!fromSdk && sdkPath()) YRLoginManager::getInstance()->logout();
    clearAndReturnLogin();
}

void LoginManager::clearAndReturnLogin() {
    // A reconnect window left open would show its exit box over the login and cut the next
    // connection.
    endReconnectSchedule();
    forget(passWord);
    forget(authData);
    gameServerAuthData.clear();
    game().call(MainGameOp::clearWorld);
    if (SceneManager::getCurrentGameSceneName() != std::optional<std::string>("LoginScene"))
        SceneManager::switchTo("LoginScene");
    servers().clear();
    requestServerList();
    fire(GameEvent::EventShowGetServerListHUD);
}

void LoginManager::saveUserAndPwd(bool remember) {
    // The password goes to the credential store only; the plain user-default entry is blanked.
    StoredLogin::save(userName, remember ? std::optional<std::string>(passWord) : std::nullopt);
    forget(passWord);
}

void LoginManager::onSdkLoginDone() {
    // The scene is tested once, before anything else runs in this tick.
    bool inLogin = SceneManager::getCurrentGameSceneName() == std::optional<std::string>("LoginScene");
    if (loginDoneSchId_ != yr::kNoTimer) {
        yr::Director::getInstance().scheduler().unschedule(loginDoneSchId_);
        loginDoneSchId_ = yr::kNoTimer;
    }
    if (!inLogin) handleLogOut(false);
    services_.requestStepStatistics(kStepLoginSDKSuccess);
    if (inLogin) fire(GameEvent::EVENT_SELECTSIGNSERVER_UI);
}

void LoginManager::onAppCallback(const std::string& tag, int state) {
    if (tag == "appStatistics") {
        if (state == 1 || state == 2) services_.requestAppVersionTypeStatistics(state);
    } else if (tag == "appDownloadState") {
        services_.requestStepStatistics(state == 1   ? kStepAppDownloadStart
                                        : state == 2 ? kStepAppDownloadFinish
                                                     : kStepAppDownloadException);
    }
}

// ---- role requests -------------------------------------------------------------------------

bool LoginManager::requestUserAuth() {
    GameServerAuthData a;
    auto get = [this](const char* k) {
        auto it = gameServerAuthData.find(k);
        return it == gameServerAuthData.end() ? Value() : it->second;
    };
    a.identityId = valueText(get("identityId"));
    a.userName = valueText(get("userName"));
    a.tstamp = get("tstamp").asInt();
    a.sign = valueText(get("sign"));
    a.uuid = valueText(get("uuid"));
    a.qdCode1 = static_cast<int32_t>(get("qdCode1").asInt());
    a.qdCode2 = static_cast<int32_t>(get("qdCode2").asInt());
    return roles_.requestUserAuth(a);
}
bool LoginManager::requestCharactorGet() { return roles_.requestCharactorGet(); }
bool LoginManager::requestCharactorLogin(const Value& roleId, int w, int h) {
    return roles_.requestCharactorLogin(roleId, w, h);
}
bool LoginManager::requestCharactoCreate(int profession, int gender, const Value& name) {
    return roles_.requestCharactoCreate(profession, gender, name);
}
bool LoginManager::requestCharactoRemoveRole(const Value& roleId) {
    return roles_.requestCharactoRemoveRole(roleId);
}
bool LoginManager::sendUserInfo() {
    ClientInfoSources src;
    src.heroExists = game().truthy(MainGameOp::heroExists);
    src.channelId = [](const std::string& code, const std::string& platform) -> std::optional<std::string> {
        auto r = game().call(MainGameOp::channelId, {code, platform});
        if (!r || !r->front().isString()) return std::nullopt;
        return r->front().asString();
    };
    if (auto s = servers().getSelectServer()) src.serverId = valueText(s->getServerId());
    auto it = gameServerAuthData.find("userId");
    if (it != gameServerAuthData.end()) src.userId = it->second;
    auto size = yr::Director::getInstance().getWinSize();
    src.frameWidth = static_cast<int>(size.width);
    src.frameHeight = static_cast<int>(size.height);
    return roles_.sendUserInfo(src);
}
std::string LoginManager::getUserId() const {
    auto it = gameServerAuthData.find("userId");
    return it == gameServerAuthData.end() ? std::string() : valueText(it->second);
}
std::string LoginManager::getIdentityName() const {
    auto it = gameServerAuthData.find("identityName");
    return it == gameServerAuthData.end() ? std::string() : valueText(it->second);
}
void LoginManager::deleteLoginRes() {
    if (services_.deleteLoginRes) services_.deleteLoginRes();
}

void LoginManager::removeUserNameInfo() {
    GameData::familyName().release();
    GameData::maleName().release();
    GameData::femaleName().release();
}

bool LoginManager::getIsOverSeasSDK() { return YRGameConfig::getInstance()->getQDKey() == "hk"; }
