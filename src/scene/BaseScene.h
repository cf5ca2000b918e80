#pragma once
#include <memory>
#include <string>

#include "platform/native/YRGamePresenter.h"

// Scene names and the codes of the native scene events.
namespace SceneIdentify {
inline constexpr const char* LoginScene = "LoginScene";
inline constexpr const char* GameScene = "GameScene";
}  // namespace SceneIdentify

inline constexpr int SceneEventEnter = 1;
inline constexpr int SceneEventExit = 2;

// Base of the two scene classes; its hooks are empty and nothing calls them.
class BaseScene {
public:
    virtual ~BaseScene() = default;
    virtual void onEnter(YRGameScene*, int /*event*/, const std::string& /*name*/) {}
    virtual void onExit(YRGameScene*, int /*event*/, const std::string& /*name*/) {}

    // The native scene the game presenter gave for the class's name.
    std::shared_ptr<YRGameScene> scene;

protected:
    // Asks the presenter for the named scene and places it at the visible origin.
    void makeScene(const std::string& name);
    // Attaches the UI manager's game root, UI root and dialog root to the scene, in this order.
    static void attachUIRoots(YRGameScene* scene);
};
