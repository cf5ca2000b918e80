// The role login message and the enter-game sequence; the handler's bindings and wiring.
#include <chrono>

#include "platform/engine/Director.h"
#include "platform/engine/Log.h"
#include "platform/engine/TextureCache.h"
#include "platform/native/YRGameAnalyzer.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRLoginManager.h"
#include "protocol/MessageIds.h"
#include "src/LoginWorld.h"
#include "src/SdkRoleReport.h"
#include "src/actionEvent/LoginActionHandler.h"
#include "src/actionEvent/RoleLoginMessage.h"
#include "src/common/GlobalFlags.h"
#include "src/gameevent/EventSystem.h"
#include "src/gameevent/GameEvent.h"
#include "src/object/manager/LoginManager.h"
#include "src/object/manager/LoginUi.h"
#include "src/object/manager/StatisticsMgr.h"
#include "src/object/res/ResManager.h"
#include "src/scene/SceneManager.h"
#include "src/utils/PropertyDictionary.h"
#include "src/utils/PropertyDictionaryReader.h"

namespace {
using yr::Value;
using A = protocol::ActionEvents;
MainGameCalls& game() { return MainGameCalls::current(); }
void fire(const std::string& name, const yr::ValueList& args = {}) {
    if (GlobalEventSystem) GlobalEventSystem->Fire(name, args);
}
yr::Scheduler& sched() { return yr::Director::getInstance().scheduler(); }

LoginActionHandler::Services defaultServices() {
    LoginActionHandler::Services s;
    s.loginManager = [] { return LoginWorld::Instance ? LoginWorld::Instance->getLoginManager() : nullptr; };
    s.inLoginScene = [] { return SceneManager::isInLoginScene(); };
    s.nowSeconds = [] {
        return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count());
    };
    s.setNeedExtend = [](bool f) {
        if (ResManager::Instance) ResManager::Instance->setNeedExtend(f);
    };
    s.requestStepStatistics = [](int step) {
        if (LoginWorld::Instance && LoginWorld::Instance->getStatisticsMgr())
            LoginWorld::Instance->getStatisticsMgr()->requestStepStatistics(step);
    };
    s.requestCanGetReward = [] {
        if (ResManager::Instance) ResManager::Instance->requestCanGetReward();
    };
    s.submitUserData = [](const std::string& action) { gSubmitUserData(action); };
    s.switchScene = [](const std::string& name) { SceneManager::switchTo(name); };
    s.sdkPath = [] { return YRGameConfig::getInstance()->getPlatform() != "win32" && Flags::isSdkLogin; };
    s.logLoginServer = [](const std::string& serverId) {
        if (auto id = game().first(MainGameOp::analyzeId, {Value("LoginServer")}))
            YRGameAnalyzer::logGameEvent(id->toString(), "serverId=" + serverId);
    };
    s.setPlayerName = [](const std::string& name) {
        YRLoginManager::getInstance()->setPlayerName(name);
        YRLoginManager::getInstance()->initPaymentObserver();
    };
    s.loadTexture = [](const std::string& picture) {
        yr::TextureCache::getInstance().addImage(picture);
    };
    s.setSdkPauseHandler = [](std::function<void()> fn) {
        YRLoginManager::getInstance()->setSdkPauseHandler(std::move(fn));
        return true;
    };
    return s;
}
}  // namespace

LoginActionHandler::LoginActionHandler() : LoginActionHandler(defaultServices()) {}

LoginActionHandler::LoginActionHandler(Services services, bool bind) : services_(std::move(services)) {
    if (!bind) return;
    auto add = [this](int id, Observer fn) {
        handles_.push_back(Bind(id, std::move(fn)));
        ids_.push_back(id);
    };
    add(A::G2C_Result, [this](iBinaryReader& r) { onLoginResult(r); });
    add(A::G2C_Charactor_Get, [this](iBinaryReader& r) {
        if (services_.inLoginScene()) onCharacterGet(r);
    });
    add(A::G2C_Charactor_Login, [this](iBinaryReader& r) {
        auto* lm = services_.loginManager();
        if (services_.inLoginScene() || (lm && lm->isReconnect())) onCharacterLogin(r);
    });
    add(A::G2C_Character_Delete, [this](iBinaryReader& r) {
        if (services_.inLoginScene()) onCharacterDelete(r);
    });
}

LoginActionHandler::~LoginActionHandler() {
    stopSequence();
    for (size_t i = 0; i < handles_.size(); ++i) UnBind(handles_[i], ids_[i]);
}

void LoginActionHandler::stopSequence() {
    if (onCharacterLoginSchId == yr::kNoTimer) return;
    sched().unschedule(onCharacterLoginSchId);
    onCharacterLoginSchId = yr::kNoTimer;
}

void LoginActionHandler::onCharacterLogin(iBinaryReader& r) {
    // The whole message is read and checked before a running sequence is touched.
    auto parsed = parseRoleLoginHead(r);
    if (!parsed.head) {
        yr::log("G2C_Charactor_Login dropped: " + parsed.error);
        return;
    }
    Entry e;
    e.newRole = r.ReadShort();
    if (r.failed()) {
        yr::log("G2C_Charactor_Login dropped: message too short");
        return;
    }
    e.heroId = std::move(parsed.head->heroId);
    e.props = std::move(parsed.head->props);
    e.cellX = std::move(parsed.head->cellX);
    e.cellY = std::move(parsed.head->cellY);
    e.sceneId = std::move(parsed.head->sceneId);
    entry_ = std::move(e);
    count = 0;
    stopSequence();
    onCharacterLoginSchId = sched().schedule([this](float) { tick(); }, kTickSeconds);
    if (services_.setSdkPauseHandler) {
        yr::log("set sdk pause handler");
        services_.setSdkPauseHandler([] { game().call(MainGameOp::pauseGame); });
    }
}

void LoginActionHandler::tick() {
    ++count;
    if (count >= kEnterTick) {
        // Off first: the sequence never runs on after this tick, whatever happens inside it.
        stopSequence();
        enterGame();
        return;
    }
    for (const auto& [t, modules] : moduleBatches()) {
        if (t != count) continue;
        for (const auto& m : modules) game().call(MainGameOp::loadModule, {Value(m)});
    }
}

void LoginActionHandler::enterGame() {
    auto* lm = services_.loginManager();
    const Entry& e = entry_;
    game().call(MainGameOp::newOrClearWorld);
    yr::ValueList flat;
    for (const auto& [k, v] : e.props) {
        flat.emplace_back(k);
        flat.push_back(v);
    }
    game().call(MainGameOp::createHero, {e.heroId, Value(flat), e.cellX, e.cellY});
    services_.requestStepStatistics(GameStep::EnterGameFinish);
    game().call(MainGameOp::startTime);
    services_.requestCanGetReward();
    if (lm) lm->deleteLoginRes();
    LoginUi::current().clearSystemTips();
    if (e.newRole == 1) services_.submitUserData("createRole");
    if (services_.inLoginScene()) services_.switchScene("GameScene");
    Value previous;
    if (auto map = game().first(MainGameOp::getMapRefId)) previous = *map;
    game().call(MainGameOp::loadMap, {e.sceneId});
    if (auto n = GameEvent::lookup("EVENT_MAIN_UI")) fire(*n);
    game().call(MainGameOp::setActivityArrowBtn, {previous, e.sceneId});
    if (lm && lm->isReconnect()) {
        game().call(MainGameOp::clearServerEntity);
        auto current = game().first(MainGameOp::getCurrentMapRefId);
        if (current && *current == e.sceneId) game().call(MainGameOp::sendSceneReady);
        if (lm->isReConnectHandup()) {
            game().call(MainGameOp::startHandup);
            lm->clearReConnectHandup();
        }
    }
    game().call(MainGameOp::centreView);
    services_.requestStepStatistics(GameStep::EnterScene);
    if (services_.sdkPath())
        services_.setPlayerName(PropertyDictionary::get_name(e.props).toString());
    game().call(MainGameOp::resetConfigFor, {e.heroId});
    game().call(MainGameOp::prepareManagers);
    game().call(MainGameOp::checkHeroDeathState);
    services_.loadTexture("ui/ui_img/common/kraft_bg.pvr");
    game().call(MainGameOp::requestGameLists);
    if (lm) lm->sendUserInfo();
    services_.submitUserData("enterServer");
    game().call(MainGameOp::enterMap);
    fire(GameEvent::EventHeroEnterGame);
    if (lm && lm->getConnectionService()->getState() == ConnectState::Disconnect) {
        lm->getConnectionService()->slientDisConnect();
        lm->getConnectionService()->notifyNetworkEvent(Value(ConnectState::Disconnect));
    }
}
