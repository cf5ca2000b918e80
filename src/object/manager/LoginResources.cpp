#include "src/object/manager/LoginResources.h"

#include "platform/engine/Director.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/engine/TouchDispatcher.h"

const std::vector<std::string>& LoginResources::plistTable() {
    static const std::vector<std::string> t = {
        "loginUi/ui_login/ui_login_role.plist", "loginUi/ui_login/ui_login_server.plist",
        "loginUi/login_common_4444.plist",      "loginUi/login_common_bg1.plist",
        "loginUi/login_common8888.plist",       "loginUi/login_game_hero.plist",
    };
    return t;
}

const std::vector<std::string>& LoginResources::loginViews() {
    static const std::vector<std::string> v = {
        "LoginView",     "SelectRoleView",      "CreateNewRoleView",   "AllServerView",
        "SignServerView", "ResourcesUpdateView", "GetServerListHUDView",
    };
    return v;
}

void LoginResources::deleteLoginRes(const Hooks& hooks) {
    for (const auto& plist : plistTable())
        yr::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(plist);
    auto& touches = yr::Director::getInstance().touchDispatcher();
    for (const auto& name : loginViews())
        if (yr::Node* root = hooks.viewRoot ? hooks.viewRoot(name) : nullptr)
            touches.removeHandlersUnder(root);
    if (hooks.removeUserNameInfo) hooks.removeUserNameInfo();
    if (hooks.releaseUI)
        for (const auto& name : loginViews()) hooks.releaseUI(name);
}
