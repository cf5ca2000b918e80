#include "src/test/DemoDriver.h"

#include "platform/engine/Director.h"
#include "platform/engine/Log.h"
#include "platform/engine/TouchDispatcher.h"
#include "platform/native/YRGameConfig.h"
#include "src/LoginWorld.h"
#include "src/gameevent/GameEvent.h"
#include "src/object/manager/LoginManager.h"
#include "src/object/manager/ServerMgr.h"
#include "src/utils/RandomSource.h"

namespace {
LoginManager* lm() { return LoginWorld::Instance ? LoginWorld::Instance->getLoginManager() : nullptr; }
ServerMgr* servers() { return LoginWorld::Instance ? LoginWorld::Instance->getServerMgr() : nullptr; }

bool shownChain(const yr::Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

yr::Node* findShown(yr::Node* n, const std::string& name) {
    if (!n) return nullptr;
    if (n->getName() == name && shownChain(n)) return n;
    for (const auto& c : n->getChildren())
        if (yr::Node* hit = findShown(c.get(), name)) return hit;
    return nullptr;
}

// A tap through the touch dispatcher on the centre of the shown node of that name.
void tapNamed(const std::string& name) {
    auto& d = yr::Director::getInstance();
    yr::Node* n = findShown(d.getRunningScene().get(), name);
    if (!n) return yr::log("demo: no shown node " + name);
    yr::Size s = n->getContentSize();
    d.touchDispatcher().tap(n->convertToWorldSpace(yr::Vec2(s.width / 2, s.height / 2)));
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
    // Role creation by touches on the screen: a random head, the drawn name, the create button.
    // A name the server finds taken is redrawn by the screen; the demo presses create again.
    on(GameEvent::EVENT_CREATE_ROLE_UI, [this](const yr::ValueList&) {
        later([] {
            tapNamed("roleHead" + std::to_string(RandomSource::draw(1, 6)));
            tapNamed("createRoleBtn");
        });
    });
    on(GameEvent::EventUpdateHeroName,
       [this](const yr::ValueList&) { later([] { tapNamed("createRoleBtn"); }); });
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

void DemoDriver::later(std::function<void()> fn) {
    std::weak_ptr<bool> alive = alive_;
    yr::Director::getInstance().scheduler().scheduleOnce(
        [alive, fn = std::move(fn)] {
            if (alive.lock()) fn();
        },
        kTouchDelay);
}

DemoDriver::~DemoDriver() {
    if (!GlobalEventSystem) return;
    for (auto& h : handles_) GlobalEventSystem->UnBind(h);
}
