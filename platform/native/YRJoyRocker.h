#pragma once
#include <functional>
#include <memory>

#include "platform/engine/ControlTouch.h"
#include "platform/engine/Node.h"

namespace yr {

// A virtual joystick: a knob over a base. A touch on the base (anywhere on the rocker's box when
// it follows the finger, the base then jumping under it) drags the knob, held within the
// radius; the handler hears the direction (degrees, 0 = right, counter-clockwise) and the
// strength (0..1) on each move, and strength 0 when the touch ends.
class YRJoyRocker : public Node {
  public:
    using Ptr = std::shared_ptr<YRJoyRocker>;
    using Handler = std::function<void(YRJoyRocker* rocker, float degrees, float strength)>;

    // Null without a knob or base, or with a radius that is not positive.
    static Ptr create(float radius, Node::Ptr knob, Node::Ptr base, bool follow);
    YRJoyRocker(float radius, Node::Ptr knob, Node::Ptr base, bool follow);

    void setHandler(Handler h) { handler_ = std::move(h); }
    void setTouchPriority(int p) { touch_.setPriority(p); }
    Vec2 getKnobOffset() const;  // knob position relative to the base centre
    float getRadius() const { return radius_; }

    bool onTouchBegan(Vec2 world);
    void onTouchMoved(Vec2 world);
    void onTouchEnded(Vec2 world);
    void onEnter() override;
    void onExit() override;

  private:
    void moveKnob(Vec2 local);
    void release();

    float radius_;
    Node::Ptr knob_, base_;
    bool follow_;
    Vec2 home_;
    bool tracking_ = false;
    Handler handler_;
    ControlTouch touch_;
};

}  // namespace yr
