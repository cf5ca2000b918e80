/*
 * Frees what the login screens loaded once the game is entered. deleteLoginRes drops the atlases
 * and the name lists first, then uses the UI manager to detach touch handlers and release the
 * views. The two tables decide which atlases and views are covered, so a new login view or atlas
 * is freed only when it is listed there.
 */
#include "src/object/manager/LoginResources.h"

#include <set>

#include "platform/engine/Director.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/engine/TextureCache.h"
#include "platform/engine/TouchDispatcher.h"
#include "src/config/FontConfig.h"
#include "src/object/manager/LoginManager.h"
#include "src/ui/UIManager.h"

// These paths are compared as exact text with the files in Config::UIImage; a different spelling
// would leave the texture unfound.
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
        "LoginView",      "SelectRoleView",      "CreateNewRoleView",    "AllServerView",
        "SignServerView", "ResourcesUpdateView", "GetServerListHUDView",
    };
    return v;
}

void LoginResources::releaseAtlases() {
    auto& frames = yr::SpriteFrameCache::getInstance();
    auto& textures = yr::TextureCache::getInstance();
    for (const auto& plist : plistTable()) {
        if (!frames.isSpriteFramesWithFileLoaded(plist)) continue;
        // The atlas's texture, found through the frames its rows name.
        std::set<const yr::Texture2D*> sheet;
        for (const auto& [name, file] : Config::UIImage)
            if (file == plist)
                if (auto f = frames.getSpriteFrameByName(name); f && f->texture)
                    sheet.insert(f->texture.get());
        // Textures are collected before this call because the lookup goes through the loaded
        // frames. The set holds a texture shared by many frames once, so it is removed once.
        frames.removeSpriteFramesFromFile(plist);
        for (const auto* t : sheet) textures.removeTexture(t);
    }
}

void LoginResources::deleteLoginRes() {
    releaseAtlases();
    LoginManager::removeUserNameInfo();
    UIManager* ui = UIManager::Instance;
    if (!ui) return;
    auto& touches = yr::Director::getInstance().touchDispatcher();
    for (const auto& name : loginViews())
        if (auto view = ui->getViewByName(name); view && view->getRootNode())
            touches.removeHandlersUnder(view->getRootNode().get());
    // Handlers go first, in a loop of their own, since finding them needs each view's root node.
    for (const auto& name : loginViews()) ui->releaseUI(name);
}
