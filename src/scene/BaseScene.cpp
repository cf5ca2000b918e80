/*
 * Gives both scenes their shared set-up and keeps the process-wide pointer to the UI manager whose
 * roots they attach.
 */
#include "src/scene/BaseScene.h"

#include "platform/engine/Director.h"
#include "platform/native/YRGamePresenter.h"
#include "src/scene/SceneUI.h"

namespace {
// Not owned; while it is null, attachUIRoots does nothing.
SceneUI* g_ui = nullptr;
}

SceneUI* SceneUI::current() { return g_ui; }
void SceneUI::setCurrent(SceneUI* ui) { g_ui = ui; }

void BaseScene::makeScene(const std::string& name) {
    scene = YRGamePresenter::shared()->addAndGetScene(name);
    scene->setPosition(yr::Director::getInstance().getVisibleOrigin());
}

void BaseScene::attachUIRoots(YRGameScene* s) {
    SceneUI* ui = SceneUI::current();
    if (!ui || !s) return;
    s->addUILayer(ui->getGameRootNode());
    s->addUILayer(ui->getUIRootNode());
    s->addUILayer(ui->getDialogRootNode());
}
