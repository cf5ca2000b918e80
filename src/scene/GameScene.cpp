/*
 * Builds the native game scene and connects its enter, exit and touch callbacks to the UI roots,
 * the map set-up and the native map.
 */
#include "src/scene/GameScene.h"

#include "platform/engine/Director.h"
#include "platform/native/YRMapService.h"
#include "src/scene/SceneUI.h"

namespace {

GameScene::MapInit& mapInit() {
    static GameScene::MapInit fn;
    return fn;
}

int onTouch(const std::string& phase, float x, float y) {
    YRMap* map = YRMapService::instance()->getShareMap();
    // Flips the vertical axis: in a window 640 high, y 600 becomes 40.
    float mapY = yr::Director::getInstance().getWinSize().height - y;
    if (phase == "began")
        map->injectTouchBegin(x, mapY);
    else if (phase == "ended" || phase == "cancelled")
        map->injectTouchEnd(x, mapY);
    // Phases that inject nothing, such as a move, return 1 as well.
    return 1;
}

}  // namespace

void GameScene::setMapInitializer(MapInit fn) { mapInit() = std::move(fn); }

GameScene::GameScene() {
    makeScene(SceneIdentify::GameScene);
    scene->addSceneEventHandler(SceneEventEnter, [](YRGameScene* s, int, const std::string&) {
        SceneUI* ui = SceneUI::current();
        if (ui && !ui->getGameRootNode()->getParent()) attachUIRoots(s);
        // Looked up on each entry, so an initializer set after the scene was made still runs.
        if (mapInit()) mapInit()(s);
    });
    scene->addSceneEventHandler(SceneEventExit, [](YRGameScene*, int, const std::string&) {
        if (SceneUI* ui = SceneUI::current()) ui->clear(true);
    });
    scene->registerScriptTouchHandler(onTouch, false, -50, false);
}
