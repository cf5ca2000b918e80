#include "src/object/guaji/LoginGuajiScreens.h"

#include <filesystem>

#include "platform/engine/Director.h"
#include "platform/engine/Log.h"
#include "platform/native/YRGameConfig.h"
#include "platform/render/Renderer.h"
#include "src/gameevent/GameEvent.h"
#include "src/object/guaji/LoginGuajiMgr.h"

namespace {

struct Shot {
    const char* event;
    const char* key;
    float
        delay;  // the screen's own entry is over by then (the game scene's 10 s loading cover too)
};
constexpr Shot kShots[] = {
    {GameEvent::EVENT_SELECTSIGNSERVER_UI, "SignServerView", LoginGuajiScreens::kShotDelay},
    {GameEvent::EVENT_SELECTALLSERVER_UI, "AllServerView", LoginGuajiScreens::kShotDelay},
    {GameEvent::EVENT_SELECT_ROLE_UI, "SelectRoleView", LoginGuajiScreens::kShotDelay},
    {GameEvent::EVENT_CREATE_ROLE_UI, "CreateNewRoleView", LoginGuajiScreens::kShotDelay},
    {GameEvent::EventHeroEnterGame, "GameScene", LoginGuajiScreens::kGameShotDelay},
};

}  // namespace

std::string LoginGuajiScreens::folder() {
    return YRGameConfig::getInstance()->getStringConfig("robotScreens");
}

LoginGuajiScreens::LoginGuajiScreens() {
    std::error_code ec;
    std::filesystem::create_directories(folder(), ec);
    if (!GlobalEventSystem) return;
    for (const Shot& s : kShots)
        handles_.push_back(GlobalEventSystem->Bind(
            std::string(s.event), [this, key = std::string(s.key), delay = s.delay](
                                      const yr::ValueList&) { shootLater(key, delay); }));
}

LoginGuajiScreens::~LoginGuajiScreens() {
    if (!GlobalEventSystem) return;
    for (auto& h : handles_) GlobalEventSystem->UnBind(h);
}

void LoginGuajiScreens::shootLater(const std::string& key, float delay) {
    int slot = LoginGuajiMgr::Instance ? LoginGuajiMgr::Instance->index : 1;
    std::string path = folder() + "/slot" + std::to_string(slot) + "-" + key + ".png";
    std::weak_ptr<bool> alive = alive_;
    yr::Director::getInstance().scheduler().scheduleOnce(
        [alive, path] {
            auto* r = yr::Director::getInstance().renderer();
            if (alive.expired() || !r) return;
            r->requestScreenshot(path);
            yr::Director::getInstance().drawFrame();
            yr::log("LoginGuajiMgr: screen written: " + path);
        },
        delay);
}
