#pragma once
#include <memory>

#include "platform/engine/Node.h"
#include "platform/engine/TouchDispatcher.h"

namespace yr {

// The root of what the Director shows: a node of the window's size, anchored at its lower left.
// A scene can hold a touch handler of its own (asked while it is the running scene).
class Scene : public Node {
  public:
    static std::shared_ptr<Scene> create();
    Scene();
    ~Scene() override;

    void registerScriptTouchHandler(ScriptTouchCallback fn, bool multi = false, int priority = 0,
                                    bool swallow = false);
    void unregisterScriptTouchHandler();
    TouchHandlerId touchHandlerId() const { return handler_; }

  private:
    TouchHandlerId handler_ = kNoTouchHandler;
};

}  // namespace yr
