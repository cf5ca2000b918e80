#include "src/scene/LoginScene.h"

#include "src/scene/SceneUI.h"

LoginScene::LoginScene() {
    makeScene(SceneIdentify::LoginScene);
    scene->addSceneEventHandler(SceneEventEnter,
                                [](YRGameScene* s, int, const std::string&) { attachUIRoots(s); });
    scene->addSceneEventHandler(SceneEventExit, [](YRGameScene*, int, const std::string&) {
        if (SceneUI* ui = SceneUI::current()) {
            ui->clear(true);
            ui->showLoadingSence(10);
        }
    });
    // Accepts every touch and lets it go on to the handlers after it.
    scene->registerScriptTouchHandler([](const std::string&, float, float) { return 1; }, false,
                                      -128, false);
}
