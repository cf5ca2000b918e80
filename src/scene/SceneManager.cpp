/*
 * Creates the scenes on demand and passes switches to the shared presenter. The current name lives
 * outside the instances, so the static calls work without one.
 */
#include "src/scene/SceneManager.h"

#include "platform/native/YRGamePresenter.h"
#include "platform/native/YRGamePresenter.h"

SceneManager* SceneManager::Instance = nullptr;

namespace {
std::optional<std::string>& currentName() {
    static std::optional<std::string> name;
    return name;
}
}  // namespace

SceneManager::SceneManager() { Instance = this; }

SceneManager::~SceneManager() {
    // A newer manager may have taken over Instance, which then stays as it is.
    if (Instance == this) Instance = nullptr;
}

void SceneManager::initLoginScene() {
    if (!logiScene) logiScene = std::make_unique<LoginScene>();
}

void SceneManager::initGameScene() {
    if (!gameScene) gameScene = std::make_unique<GameScene>();
}

void SceneManager::switchTo(const std::string& sceneName) {
    // Without an Instance no game scene is made here, but the switch still goes ahead.
    if (sceneName == SceneIdentify::GameScene && Instance) Instance->initGameScene();
    getCurrentGameScene()->switchTo(sceneName);
    currentName() = sceneName;
}

std::optional<std::string> SceneManager::getCurrentGameSceneName() { return currentName(); }

// False before the first switch, since an empty optional equals no name.
bool SceneManager::isInLoginScene() { return currentName() == SceneIdentify::LoginScene; }

YRGamePresenter* SceneManager::getCurrentGameScene() {
    return YRGamePresenter::shared();
}

void SceneManager::resetCurrentName() { currentName().reset(); }
