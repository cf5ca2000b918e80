#pragma once
#include <memory>
#include <optional>
#include <string>

#include "src/scene/GameScene.h"
#include "src/scene/LoginScene.h"

class YRGamePresenter;

// Makes the two scenes and switches the game presenter between them by name. One current
// scene name per process (switchTo is a class-level call).
class SceneManager {
public:
    SceneManager();
    ~SceneManager();
    static SceneManager* Instance;

    void initLoginScene();
    // Makes the game scene once; later calls change nothing.
    void initGameScene();

    // Switches the presenter, then records the name. The switch to "GameScene" makes the game
    // scene first when it does not exist yet, so the presenter always knows it.
    static void switchTo(const std::string& sceneName);
    static std::optional<std::string> getCurrentGameSceneName();
    static bool isInLoginScene();
    static YRGamePresenter* getCurrentGameScene();
    // Tests: forget the current name.
    static void resetCurrentName();

    std::unique_ptr<LoginScene> logiScene;
    std::unique_ptr<GameScene> gameScene;
};
