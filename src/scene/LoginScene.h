#pragma once
#include "src/scene/BaseScene.h"

// The login scene: entering attaches the UI roots (game, UI, dialog); leaving clears the UI,
// detaches them and puts up the 10 s loading cover for the next scene.
class LoginScene : public BaseScene {
public:
    LoginScene();
};
