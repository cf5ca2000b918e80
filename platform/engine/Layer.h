#pragma once
#include <memory>

#include "platform/engine/Node.h"
#include "platform/engine/TouchDispatcher.h"

namespace yr {

// A node of the window's size (at creation) that can take touches through one script touch
// handler. Registering the handler turns touches on; setTouchEnabled(false) mutes it without
// forgetting it. The handler is asked only while the layer is running and visible.
class Layer : public Node {
  public:
    static std::shared_ptr<Layer> create();
    Layer();
    ~Layer() override;

    // Replaces an earlier handler of this layer.
    void registerScriptTouchHandler(ScriptTouchCallback fn, bool multi = false, int priority = 0,
                                    bool swallow = false);
    // The phase-and-touch form (controls that need the touch id or the start point).
    void registerTouchHandler(TouchCallback fn, bool multi = false, int priority = 0,
                              bool swallow = false);
    void unregisterScriptTouchHandler();
    TouchHandlerId touchHandlerId() const { return handler_; }

    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchPriority(int priority);

  private:
    TouchHandlerId handler_ = kNoTouchHandler;
    bool touchEnabled_ = false;
};

}  // namespace yr
