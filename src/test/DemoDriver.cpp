#include "src/test/DemoDriver.h"

#include "platform/engine/ControlButton.h"
#include "platform/engine/Director.h"
#include "platform/engine/EditBox.h"
#include "platform/engine/Log.h"
#include "platform/engine/TouchDispatcher.h"
#include "platform/native/YRGameConfig.h"
#include "platform/render/Renderer.h"
#include "src/LoginWorld.h"
#include "src/gameevent/GameEvent.h"
#include "src/object/manager/LoginManager.h"
#include "src/utils/RandomSource.h"

namespace {
yr::Node* named(const std::string& name) {
    return yr::findNamed(yr::Director::getInstance().getRunningScene().get(), name);
}

// A finger on the node's centre, through the touch dispatcher like a player's.
void tap(const std::string& name) {
    yr::Node* n = named(name);
    if (!n) return yr::log("demo: nothing named " + name + " to press");
    yr::Size s = n->getContentSize();
    yr::Director::getInstance().touchDispatcher().tap(
        n->convertToWorldSpace({s.width / 2, s.height / 2}));
}
}  // namespace

void DemoDriver::later(const std::string& screen, float delay, std::function<void()> act) {
    std::weak_ptr<bool> alive = alive_;
    yr::Director::getInstance().scheduler().scheduleOnce(
        [alive, screen, act = std::move(act)]() mutable {
            if (alive.expired()) return;
            std::string dir = YRGameConfig::getInstance()->getStringConfig("demoScreens");
            if (auto* r = yr::Director::getInstance().renderer(); r && !dir.empty()) {
                r->requestScreenshot(dir + "/" + screen + ".png");
                yr::Director::getInstance().drawFrame();  // written now, before the finger comes
            }
            yr::log("demo: on " + screen);
            // The shot is taken at the end of this frame; the finger comes a little later.
            yr::Director::getInstance().scheduler().scheduleOnce(
                [alive, act = std::move(act)] {
                    if (!alive.expired()) act();
                },
                0.2f);
        },
        delay);
}

std::string DemoDriver::account() {
    return YRGameConfig::getInstance()->getStringConfig("demoAccount");
}

void DemoDriver::on(const char* event, EventFunc fn) {
    if (GlobalEventSystem)
        handles_.push_back(GlobalEventSystem->Bind(std::string(event), std::move(fn)));
}

DemoDriver::DemoDriver() {
    yr::log("demo: driving the login with account " + account());
    // The account screen: the account typed, a throwaway password (the account path sends
    // none), the remember box cleared, then the login button.
    on(GameEvent::EVENT_LOGIN_UI, [this](const yr::ValueList&) {
        later("LoginView", 0.3f, [] {
            auto* name = dynamic_cast<yr::EditBox*>(named("loginAccountBox"));
            auto* password = dynamic_cast<yr::EditBox*>(named("loginPasswordBox"));
            if (!name || !password) return yr::log("demo: the account screen has no fields");
            name->setText(account());
            password->setText("demo-only");
            auto* remember = dynamic_cast<yr::ControlButton*>(named("loginRememberBox"));
            if (remember && remember->isSelected()) tap("loginRememberBox");
            tap("loginBtn");
        });
    });
    // The server entry screen: enter the server it shows.
    on(GameEvent::EVENT_SELECTSIGNSERVER_UI, [this](const yr::ValueList&) {
        later("SignServerView", 0.3f, [] {
            if (!named("signServerItem")) yr::log("demo: no server to enter");
            tap("enterGameBtn");
        });
    });
    // The creation screen: a random head, the drawn name, the create button. A name the server
    // finds taken is redrawn by the screen; the demo presses create again.
    on(GameEvent::EVENT_CREATE_ROLE_UI, [this](const yr::ValueList&) {
        later("CreateNewRoleView", 0.3f, [] {
            tap("roleHead" + std::to_string(RandomSource::draw(1, 6)));
            tap("createRoleBtn");
        });
    });
    on(GameEvent::EventUpdateHeroName, [this](const yr::ValueList&) {
        later("CreateNewRoleView", 0.3f, [] { tap("createRoleBtn"); });
    });
    // The selection opens with the first role in the centre: tap enter, as a player would.
    on(GameEvent::EVENT_SELECT_ROLE_UI, [this](const yr::ValueList&) {
        later("SelectRoleView", 0.5f, [] {
            if (!named("roleFigure1")) return yr::log("demo: no role to enter on the selection");
            tap("enterGameBtn");
        });
    });
    // In the game: press the sample game's log out button; the fetch screen comes back and the
    // screens above run again. The second entry ends the demo. (A reconnect enters again too.)
    on(GameEvent::EventHeroEnterGame, [this](const yr::ValueList&) {
        if (round_ == Round::First) {
            round_ = Round::LoggingOut;
            yr::log("demo: the sample game scene is reached; pressing its log out button");
            later("GameScene", 0.5f, [] { tap("sampleLogoutBtn"); });
        } else if (round_ == Round::Again) {
            round_ = Round::Done;
            later("GameSceneAgain", 0.5f, [] {
                yr::log("demo: the sample game scene is reached again after logging out");
            });
        }
    });
    on(GameEvent::EventShowGetServerListHUD, [this](const yr::ValueList&) {
        if (round_ != Round::LoggingOut) return;
        round_ = Round::Again;
        later("GetServerListHUDView", 0.05f, [] {});
    });
}

DemoDriver::~DemoDriver() {
    if (!GlobalEventSystem) return;
    for (auto& h : handles_) GlobalEventSystem->UnBind(h);
}
