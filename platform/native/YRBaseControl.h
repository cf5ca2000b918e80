#pragma once
#include <memory>

#include "platform/engine/ControlTouch.h"
#include "platform/engine/Node.h"

namespace yr {

// The bare control (the radio-button placeholder): a node with the enabled, selected and
// touch-priority state that controls share. It claims no touches of its own.
class YRBaseControl : public Node {
  public:
    using Ptr = std::shared_ptr<YRBaseControl>;
    static Ptr create() { return std::make_shared<YRBaseControl>(); }
    YRBaseControl() { Node::setAnchorPoint({0.5f, 0.5f}); }

    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    void setSelected(bool on) { selected_ = on; }
    bool isSelected() const { return selected_; }
    void setTouchPriority(int p) { priority_ = p; }
    int getTouchPriority() const { return priority_; }

  private:
    bool enabled_ = true, selected_ = false;
    int priority_ = 0;
};

}  // namespace yr
