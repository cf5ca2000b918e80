#pragma once
#include <functional>

#include "src/scene/BaseScene.h"

// The game scene: entering attaches the UI roots when the game root hangs nowhere and has the
// main game initialise its map on the scene; leaving clears the UI. Touches go to the native map
// in map coordinates (origin top left).
class GameScene : public BaseScene {
public:
    GameScene();

    // The main game's map set-up on the scene (its world's map manager); none before the main
    // game is loaded.
    using MapInit = std::function<void(YRGameScene*)>;
    static void setMapInitializer(MapInit fn);
};
