#pragma once
#include <functional>
#include <memory>

#include "platform/engine/ControlTouch.h"
#include "platform/engine/Node.h"

namespace yr {

enum YRScrollViewDirection : int {
    kYRScrollViewDirectionHorizontal = 0,
    kYRScrollViewDirectionVertical = 1,
    kYRScrollViewDirectionBoth = 2,
};

// Events handed to the scroll handler as (view, event, x, y); x, y are in the view's own space.
enum YRScrollEvent : int {
    kYRScrollEventTouchBegan = 1,
    kYRScrollEventTouchMoved = 2,
    kYRScrollEventDidScroll = 3,      // the offset changed (drag, animation, set by code)
    kYRScrollEventTouchEnded = 4,     // a touch that began inside the view ended
    kYRScrollEventScrollStopped = 5,  // the offset settled after a fling or a bounce
};

// A clipped view onto a container node that the player drags. The view's box is the view size;
// its content size is the container's, the scrollable content. The container's position is
// the content offset: (0, viewH - contentH) shows the top of vertical content.
class YRScrollView : public Node {
  public:
    using Ptr = std::shared_ptr<YRScrollView>;
    using Handler = std::function<int(YRScrollView* view, int event, float x, float y)>;

    static Ptr create(Size viewSize);
    explicit YRScrollView(Size viewSize);
    ~YRScrollView() override;

    void setDirection(int direction);
    int getDirection() const { return direction_; }

    // Replaces the container (nullptr gives an empty one); the old one is removed.
    void setContainer(const Node::Ptr& container);
    Node::Ptr getContainer() const { return container_; }
    // Children added to the scroll view go into the container.
    using Node::addChild;
    void addChild(const Node::Ptr& child, int localZOrder, int tag) override;
    void addChild(const Node::Ptr& child) override;
    void addChild(const Node::Ptr& child, int localZOrder) override;
    // The container's size (the scrollable content); the view size stays, and the view's box
    // (placement, touches, clipping) is the view size.
    void setContentSize(Size s) override;
    Size getContentSize() const override { return getContainerSize(); }
    Size getContainerSize() const;

    Size getViewSize() const { return Node::getContentSize(); }
    void setViewSize(Size s);

    Vec2 getContentOffset() const;
    // Animated: eased over a short time, reporting event 3 on the way and 5 at the end.
    void setContentOffset(Vec2 offset, bool animated = false);
    // Offsets the container can take: min shows the end of the content (top for vertical
    // content), max is (0, 0); with content smaller than the view, min is where it is held.
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const { return {}; }
    // After the container's size changed: brings the offset back into range.
    void updateInset();

    // On: a released drag settles on the nearest whole page (view size); off: free scrolling.
    void setPageEnable(bool on) { pageEnabled_ = on; }
    bool isPageEnabled() const { return pageEnabled_; }
    void setBounceable(bool on) { bounceable_ = on; }
    void setTouchEnabled(bool on) { touch_.setEnabled(on); }
    bool isTouchEnabled() const { return touch_.isEnabled(); }
    void setTouchPriority(int p) { touch_.setPriority(p); }
    void setHandler(Handler h) { handler_ = std::move(h); }
    void setClippingToBounds(bool on);
    bool isClippingToBounds() const { return clipping_; }
    bool isDragging() const { return dragging_; }

    // Arrows at the two ends, shown where more content lies in that direction.
    void setIndicator(const Node::Ptr& head, const Node::Ptr& tail);
    void setIndicatorVisible(bool shown);

    // Touch phases (world coordinates), driven by the touch dispatcher or by tests.
    bool onTouchBegan(Vec2 world);
    void onTouchMoved(Vec2 world);
    void onTouchEnded(Vec2 world);
    void onTouchCancelled(Vec2 world);

    void onEnter() override;
    void onExit() override;
    // Clips the subtree to the view's own area.
    void visit(Renderer& r, const DrawState& parent) override;

  protected:
    // Subclasses hear about offset changes and taps.
    virtual void onOffsetChanged() {}
    virtual void onTap(Vec2 /*viewPoint*/) {}
    void fire(int event, Vec2 viewPoint);
    Vec2 clampOffset(Vec2 o) const;
    bool scrollsX() const { return direction_ != kYRScrollViewDirectionVertical; }
    bool scrollsY() const { return direction_ != kYRScrollViewDirectionHorizontal; }

  private:
    void moveContainer(Vec2 offset, bool report);
    void stopMotion();
    Vec2 nearestPage(Vec2 o) const;
    void startFling();
    void startAnimation(Vec2 to, float seconds);
    void updateIndicators();
    Vec2 toView(Vec2 world) const { return convertToNodeSpace(world); }

    Node::Ptr container_;
    int direction_ = kYRScrollViewDirectionBoth;
    bool pageEnabled_ = false;
    bool bounceable_ = true;
    bool clipping_ = true;
    Handler handler_;
    ControlTouch touch_;

    // touch state
    bool tracking_ = false;
    bool dragging_ = false;
    Vec2 touchStart_, touchLast_;
    int64_t lastMoveMicros_ = 0;
    Vec2 velocity_;  // points per second
    // motion
    TimerId motionTimer_ = kNoTimer;
    Vec2 animFrom_, animTo_;
    float animTime_ = 0, animDuration_ = 0;

    Node::Ptr head_, tail_;
    bool indicatorVisible_ = false;
};

}  // namespace yr
