/*
 * Sizes a scene to the window and ties its single touch handler to its lifetime, so the dispatcher
 * does not keep a handler for a destroyed scene.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/Director.h"

namespace yr {

std::shared_ptr<Scene> Scene::create() {
    return std::make_shared<Scene>();
}

Scene::Scene() {
    setContentSize(Director::getInstance().getWinSize());
}

Scene::~Scene() {
    unregisterScriptTouchHandler();
}

void Scene::registerScriptTouchHandler(ScriptTouchCallback fn, bool multi, int priority,
                                       bool swallow) {
    // Dropping the previous handler first matters because handler_ holds one id; the old one could
    // no longer be removed.
    unregisterScriptTouchHandler();
    handler_ = Director::getInstance().touchDispatcher().addScriptHandler(this, std::move(fn),
                                                                          multi, priority, swallow);
}

void Scene::unregisterScriptTouchHandler() {
    if (handler_ == kNoTouchHandler) return;
    Director::getInstance().touchDispatcher().removeHandler(handler_);
    handler_ = kNoTouchHandler;
}

}  // namespace yr
