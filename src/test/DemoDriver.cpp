#include "src/test/DemoDriver.h"

#include "platform/engine/Director.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/TouchDispatcher.h"
#include "platform/native/YRGameConfig.h"
#include "src/LoginWorld.h"
#include "src/gameevent/GameEvent.h"
#include "src/object/manager/LoginManager.h"
#include "src/object/manager/ServerMgr.h"

namespace {
LoginManager* lm() { return LoginWorld::Instance ? LoginWorld::Instance->getLoginManager() : nullptr; }
ServerMgr* servers() { return LoginWorld::Instance ? LoginWorld::Instance->getServerMgr() : nullptr; }

// The first shown node with that name under the node, depth first.
yr::Node* shownNamed(yr::Node* n, const std::string& name) {
    if (!n || !n->isVisible()) return nullptr;
    if (n->getName() == name) return n;
    for (const auto& c : n->getChildren())
        if (auto* hit = shownNamed(c.get(), name)) return hit;
    return nullptr;
}

// A tap on the centre of the shown node with that name, through the touch dispatcher.
bool tapNamed(const std::string& name) {
    auto& d = yr::Director::getInstance();
    yr::Node* n = shownNamed(d.getRunningScene().get(), name);
    if (!n) return false;
    yr::Size s = n->getContentSize();
    d.touchDispatcher().tap(n->convertToWorldSpace(yr::Vec2(s.width / 2, s.height / 2)));
    return true;
}
}  // namespace

std::string DemoDriver::account() { return YRGameConfig::getInstance()->getStringConfig("demoAccount"); }

void DemoDriver::on(const char* event, EventFunc fn) {
    if (GlobalEventSystem) handles_.push_back(GlobalEventSystem->Bind(std::string(event), std::move(fn)));
}

DemoDriver::DemoDriver() {
    yr::log("demo: driving the login with account " + account());
    on(GameEvent::EVENT_LOGIN_UI, [](const yr::ValueList&) {
        if (!lm()) return;
        lm()->login(account(), "");
        lm()->setSaveUserNameAndPwd(false);
    });
    on(GameEvent::EVENT_SELECTSIGNSERVER_UI, [](const yr::ValueList&) {
        auto* s = servers();
        auto server = s ? s->getRecommendLoginServer() : nullptr;
        if (!server && s) server = s->getCanUseServer();
        if (!server) return yr::log("demo: no server to enter");
        yr::log("demo: entering server " + server->getServerId().toString());
        s->handleServerLogin(server);
    });
    on(GameEvent::EVENT_CREATE_ROLE_UI, [](const yr::ValueList&) {
        if (lm()) lm()->requestCharactoCreate(1, 1, yr::Value("Demo" + std::to_string(std::rand() % 9000 + 1000)));
    });
    on(GameEvent::EventUpdateHeroName, [](const yr::ValueList&) {
        if (lm()) lm()->requestCharactoCreate(1, 1, yr::Value("Demo" + std::to_string(std::rand() % 9000 + 1000)));
    });
    // The selection opens with the first role in the centre: tap enter, as a player would.
    on(GameEvent::EVENT_SELECT_ROLE_UI, [](const yr::ValueList&) {
        yr::Director::getInstance().scheduler().scheduleOnce(
            [] {
                if (!tapNamed("enterGameBtn")) yr::log("demo: no role to enter on the selection");
            },
            0.5f);
    });
    on(GameEvent::EventHeroEnterGame, [this](const yr::ValueList&) {
        if (entered_) return;
        entered_ = true;
        yr::log("demo: the sample game scene is reached");
    });
}

DemoDriver::~DemoDriver() {
    if (!GlobalEventSystem) return;
    for (auto& h : handles_) GlobalEventSystem->UnBind(h);
}
