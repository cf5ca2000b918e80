#pragma once
#include <functional>

#include "platform/engine/Geometry.h"

namespace yr {

class Node;
class Renderer;
struct DrawState;

// Priority of controls unless set: ahead of the views' root layers (-127).
constexpr int kControlDefaultTouchPriority = -128;

// The touch registration of one control: enabled flag, priority and swallowing, registered with
// the touch dispatcher between the owner's onEnter and onExit (the dispatcher asks it only
// while the owner is running and visible). The phases arrive in world
// coordinates; a control claims a touch by returning true from `began`.
class ControlTouch {
  public:
    struct Phases {
        std::function<bool(Vec2)> began;
        std::function<void(Vec2)> moved, ended, cancelled;
    };

    ControlTouch() = default;
    ~ControlTouch();
    ControlTouch(const ControlTouch&) = delete;
    ControlTouch& operator=(const ControlTouch&) = delete;

    void setPhases(Node* owner, Phases phases);
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    // A lower number is asked first.
    void setPriority(int p);
    int getPriority() const { return priority_; }
    void setSwallow(bool on);

    // The owner's onEnter/onExit.
    void attach();
    void detach();

    // Sees the start of every touch before anyone else, claiming nothing (an edit box being
    // edited ends on a touch elsewhere). Returns an id for unwatch.
    static int watchBegins(std::function<void(Vec2)> fn);
    static void unwatch(int id);

    // Whether the owner and every ancestor are visible (hidden controls take no touch).
    static bool isShownOnScreen(const Node* n);

  private:
    void reRegister();

    Node* owner_ = nullptr;
    Phases phases_;
    bool enabled_ = true;
    bool attached_ = false;
    bool swallow_ = true;
    int priority_ = kControlDefaultTouchPriority;
    int handle_ = -1;
};

// Visits a node's subtree clipped to the node's own area (scroll views, edit boxes).
void visitClipped(Node& node, Renderer& r, const DrawState& parent);

}  // namespace yr
