#include "src/test/DemoDriver.h"

#include "platform/engine/Director.h"
#include "platform/engine/Log.h"
#include "platform/native/YRGameConfig.h"
#include "src/LoginWorld.h"
#include "src/gameevent/GameEvent.h"
#include "src/object/manager/LoginManager.h"
#include "src/object/manager/ServerMgr.h"

namespace {
LoginManager* lm() { return LoginWorld::Instance ? LoginWorld::Instance->getLoginManager() : nullptr; }
ServerMgr* servers() { return LoginWorld::Instance ? LoginWorld::Instance->getServerMgr() : nullptr; }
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
    on(GameEvent::EVENT_SELECT_ROLE_UI, [](const yr::ValueList&) {
        if (!lm()) return;
        auto role = lm()->getLoginHeroList().getLoginHeroObj(yr::Value(1));
        if (!role) return;
        auto size = yr::Director::getInstance().getVisibleSize();
        lm()->requestCharactorLogin(role->getCharacterId(), int(size.width), int(size.height));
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
