/*
 * Ties a window-sized node to the Director's touch dispatcher through one handler id. Both
 * register calls drop the old handler, keep the new id and switch it on; muting, priority changes
 * and removal then go through that id. The destructor removes the handler too, because it was
 * registered with this layer's raw pointer.
 */
#include "platform/engine/Layer.h"

#include "platform/engine/Director.h"

namespace yr {

std::shared_ptr<Layer> Layer::create() {
    return std::make_shared<Layer>();
}

Layer::Layer() {
    setContentSize(Director::getInstance().getWinSize());
}

Layer::~Layer() {
    unregisterScriptTouchHandler();
}

void Layer::registerScriptTouchHandler(ScriptTouchCallback fn, bool multi, int priority,
                                       bool swallow) {
    unregisterScriptTouchHandler();
    handler_ = Director::getInstance().touchDispatcher().addScriptHandler(this, std::move(fn),
                                                                          multi, priority, swallow);
    // This also undoes an earlier mute, since touchEnabled_ is not reset when a handler is
    // removed.
    setTouchEnabled(true);
}

void Layer::registerTouchHandler(TouchCallback fn, bool multi, int priority, bool swallow) {
    unregisterScriptTouchHandler();
    handler_ = Director::getInstance().touchDispatcher().addHandler(this, std::move(fn), multi,
                                                                    priority, swallow);
    setTouchEnabled(true);
}

void Layer::unregisterScriptTouchHandler() {
    if (handler_ == kNoTouchHandler) return;
    Director::getInstance().touchDispatcher().removeHandler(handler_);
    handler_ = kNoTouchHandler;
}

void Layer::setTouchEnabled(bool on) {
    touchEnabled_ = on;
    Director::getInstance().touchDispatcher().setHandlerEnabled(handler_, on);
}

void Layer::setTouchPriority(int priority) {
    Director::getInstance().touchDispatcher().setHandlerPriority(handler_, priority);
}

}  // namespace yr
