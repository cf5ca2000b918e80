/*
 * Moves a container node behind a fixed view box in answer to touches, timers and calls from code.
 * A touch goes through began, moved and ended or cancelled; a released drag passes to startFling,
 * while a touch that never became a drag may end in onTap. Drags, flings and animations set the
 * offset through moveContainer, which also updates the arrows, calls onOffsetChanged and reports
 * event 3. Fling and animation share motionTimer_, so starting one stops the other.
 */
#include "platform/native/YRScrollView.h"

#include <cmath>

#include "platform/engine/Director.h"
#include "platform/render/Renderer.h"

namespace yr {
namespace {

constexpr float kDragThreshold = 8;           // points before a touch becomes a drag
// Raised to the elapsed frames: a fling at 300 points per second inside the range drops below
// kMinFlingSpeed after about 45 frames, or 0.75 s.
constexpr float kFlingDecayPerFrame = 0.95f;  // velocity kept per 1/60 s
constexpr float kMinFlingSpeed = 30;          // points per second
constexpr float kBounceSeconds = 0.2f;
constexpr float kAnimateSeconds = 0.15f;

float clampAxis(float v, float lo, float hi) {
    // With content smaller than the view lo > hi: the content is held at lo.
    if (v > hi) v = hi;
    // The low bound is tested last so that it wins when lo > hi: a view of 300 with content of 200
    // gives lo 100 and hi 0, and v = 50 goes to 0, then to 100.
    if (v < lo) v = lo;
    return v;
}

}  // namespace

YRScrollView::Ptr YRScrollView::create(Size viewSize) {
    return std::make_shared<YRScrollView>(viewSize);
}

YRScrollView::YRScrollView(Size viewSize) {
    // The Node:: calls are needed here: this class's own setContentSize and addChild forward to
    // container_, which is still null at this point.
    Node::setContentSize(viewSize);
    container_ = Node::create();
    container_->setContentSize(viewSize);
    Node::addChild(container_, 0, -1);
    touch_.setPhases(
        this, {[this](Vec2 p) { return onTouchBegan(p); }, [this](Vec2 p) { onTouchMoved(p); },
               [this](Vec2 p) { onTouchEnded(p); }, [this](Vec2 p) { onTouchCancelled(p); }});
}

YRScrollView::~YRScrollView() = default;

void YRScrollView::setDirection(int direction) {
    if (direction < kYRScrollViewDirectionHorizontal || direction > kYRScrollViewDirectionBoth)
        direction = kYRScrollViewDirectionBoth;
    direction_ = direction;
}

void YRScrollView::setContainer(const Node::Ptr& container) {
    if (container_ == container) return;
    if (container_) Node::removeChild(container_.get(), true);
    // A null argument becomes an empty node, so container_ can be used without a null check
    // elsewhere. The new container's own position becomes the content offset; nothing is clamped
    // or reported here.
    container_ = container ? container : Node::create();
    container_->removeFromParentAndCleanup(false);
    container_->setAnchorPoint({0, 0});
    Node::addChild(container_, 0, -1);
    updateIndicators();
}

void YRScrollView::addChild(const Node::Ptr& child, int localZOrder, int tag) {
    if (!child) {
        logNilChild("YRScrollView::addChild");
        return;
    }
    container_->addChild(child, localZOrder, tag);
}
void YRScrollView::addChild(const Node::Ptr& child) {
    // A null child is passed on with default order and tag, so that the three-argument overload
    // does the logging.
    addChild(child, child ? child->getLocalZOrder() : 0, child ? child->getTag() : -1);
}
void YRScrollView::addChild(const Node::Ptr& child, int localZOrder) {
    addChild(child, localZOrder, child ? child->getTag() : -1);
}

void YRScrollView::setContentSize(Size s) {
    container_->setContentSize(s);
    updateIndicators();
}

Size YRScrollView::getContainerSize() const {
    return container_->getContentSize();
}

void YRScrollView::setViewSize(Size s) {
    Node::setContentSize(s);
    updateIndicators();
}

Vec2 YRScrollView::getContentOffset() const {
    return container_->getPosition();
}

// Counts the container's scale: a view of height 300 over content of 1000 gives -700, and at scale
// 0.5 it gives -200.
Vec2 YRScrollView::minContainerOffset() const {
    Size v = getViewSize();
    Size c = container_->getContentSize();
    return {v.width - c.width * container_->getScaleX(),
            v.height - c.height * container_->getScaleY()};
}

Vec2 YRScrollView::clampOffset(Vec2 o) const {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    return {clampAxis(o.x, lo.x, hi.x), clampAxis(o.y, lo.y, hi.y)};
}

// The offset is taken as given, without clamping. A running motion is stopped first, or its next
// tick would overwrite the new offset. Only the animated form ends with event 5.
void YRScrollView::setContentOffset(Vec2 offset, bool animated) {
    stopMotion();
    if (animated) {
        startAnimation(offset, kAnimateSeconds);
        return;
    }
    moveContainer(offset, true);
}

void YRScrollView::updateInset() {
    // A drag may hold the content past an end on purpose; the settling after its release brings it
    // back.
    if (dragging_) return;
    Vec2 o = getContentOffset();
    Vec2 c = clampOffset(o);
    if (!(c == o)) moveContainer(c, true);
    updateIndicators();
}

// The position is set before the hook and the handler run, so both read the new offset, and a
// subclass has reacted before the handler hears of it. NaN or infinite offsets are dropped without
// a report.
void YRScrollView::moveContainer(Vec2 offset, bool report) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) return;
    container_->setPosition(offset);
    updateIndicators();
    onOffsetChanged();
    if (report) fire(kYRScrollEventDidScroll, offset);
}

// For events 3 and 5 the point is the content offset; for the touch events it is the touch
// position in the view.
void YRScrollView::fire(int event, Vec2 p) {
    if (!handler_) return;
    auto self = std::static_pointer_cast<YRScrollView>(ptr());  // alive through the handler
    handler_(this, event, p.x, p.y);
}

void YRScrollView::setClippingToBounds(bool on) {
    clipping_ = on;
    markDirty();
}

void YRScrollView::setIndicator(const Node::Ptr& head, const Node::Ptr& tail) {
    for (auto* n : {head_.get(), tail_.get()})
        if (n) Node::removeChild(n, true);
    head_ = head;
    tail_ = tail;
    for (auto& n : {head_, tail_})
        if (n) {
            n->removeFromParentAndCleanup(false);
            // Node::addChild keeps the arrow fixed to the view, as the class's own addChild would
            // put it into the moving container. Order 100 draws it above the container at 0.
            Node::addChild(n, 100, -1);
        }
    updateIndicators();
}

void YRScrollView::setIndicatorVisible(bool shown) {
    indicatorVisible_ = shown;
    updateIndicators();
}

void YRScrollView::updateIndicators() {
    if (!head_ && !tail_) return;
    Size v = getViewSize();
    Vec2 o = getContentOffset(), lo = minContainerOffset();
    // Direction "both" follows the horizontal rule. The half point of slack below hides an arrow
    // when rounding leaves the offset just short of an end. Vertical view 300, content 1000,
    // offset -700: lo is -700, so only the tail shows.
    bool vertical = direction_ == kYRScrollViewDirectionVertical;
    // More content before the start (top / left) and after the end (bottom / right).
    bool before = vertical ? o.y > lo.y + 0.5f : o.x < -0.5f;
    bool after = vertical ? o.y < -0.5f : o.x > lo.x + 0.5f;
    if (head_) {
        head_->setAnchorPoint({0.5f, 0.5f});
        head_->setPosition(vertical ? Vec2(v.width / 2, v.height) : Vec2(0, v.height / 2));
        head_->setVisible(indicatorVisible_ && before);
    }
    if (tail_) {
        tail_->setAnchorPoint({0.5f, 0.5f});
        tail_->setPosition(vertical ? Vec2(v.width / 2, 0) : Vec2(v.width, v.height / 2));
        tail_->setVisible(indicatorVisible_ && after);
    }
}

// Follows one touch at a time: a second one is refused while tracking_ is set. A refused touch
// changes no state and stops no motion.
bool YRScrollView::onTouchBegan(Vec2 world) {
    if (!touch_.isEnabled() || !ControlTouch::isShownOnScreen(this) || tracking_) return false;
    Vec2 p = toView(world);
    Size v = getViewSize();
    if (p.x < 0 || p.y < 0 || p.x > v.width || p.y > v.height) return false;
    stopMotion();
    tracking_ = true;
    dragging_ = false;
    touchStart_ = touchLast_ = p;
    velocity_ = {};
    lastMoveMicros_ = Director::getInstance().clock().nowMicros();
    fire(kYRScrollEventTouchBegan, p);
    return true;
}

void YRScrollView::onTouchMoved(Vec2 world) {
    if (!tracking_) return;
    Vec2 p = toView(world);
    Vec2 d = p - touchLast_;
    if (!scrollsX()) d.x = 0;
    if (!scrollsY()) d.y = 0;
    // touchLast_ stays at the start until the threshold is passed, so the first drag step covers
    // the whole way: moves to 5 and then 9 points shift the content by 0 and then 9.
    if (!dragging_) {
        Vec2 total = p - touchStart_;
        // Only scrollable axes count, so a sideways swipe on a vertical view stays at distance 0
        // and never becomes a drag.
        float dist = std::hypot(scrollsX() ? total.x : 0.f, scrollsY() ? total.y : 0.f);
        if (dist < kDragThreshold) return;
        dragging_ = true;
    }
    int64_t now = Director::getInstance().clock().nowMicros();
    // The floor avoids a division by zero and limits the speed from closely spaced events: 10
    // points in 1 ms count as 1200 points per second, not 10000.
    float dt = std::max(1.0f / 120, float(now - lastMoveMicros_) / 1e6f);
    lastMoveMicros_ = now;
    velocity_ = d * (1 / dt);
    touchLast_ = p;
    Vec2 o = getContentOffset() + d;
    Vec2 c = clampOffset(o);
    // Each axis is treated alone. With the offset at -2 and a step of 10, o.x is 8 and the clamped
    // value 0, so the content moves by 5 to 3.
    if (bounceable_) {
        // Past an end the content follows at half speed.
        if (o.x != c.x) o.x = getContentOffset().x + d.x / 2;
        if (o.y != c.y) o.y = getContentOffset().y + d.y / 2;
    } else {
        o = c;
    }
    moveContainer(o, true);
    fire(kYRScrollEventTouchMoved, p);
}

void YRScrollView::onTouchEnded(Vec2 world) {
    if (!tracking_) return;
    tracking_ = false;
    Vec2 p = toView(world);
    bool wasDrag = dragging_;
    dragging_ = false;
    // Members are still used after the handler returns, and fire holds its own reference only
    // until then.
    auto self = ptr();
    fire(kYRScrollEventTouchEnded, p);
    if (wasDrag) {
        // A pause before the release means no fling.
        int64_t now = Director::getInstance().clock().nowMicros();
        if (now - lastMoveMicros_ > 100'000) velocity_ = {};
        startFling();
    } else {
        Size v = getViewSize();
        if (p.x >= 0 && p.y >= 0 && p.x <= v.width && p.y <= v.height) onTap(p);
    }
}

// Sends no touch event. With zero velocity startFling settles at once, which pulls content left
// past an end back into range.
void YRScrollView::onTouchCancelled(Vec2) {
    if (!tracking_) return;
    tracking_ = false;
    dragging_ = false;
    velocity_ = {};
    startFling();
}

void YRScrollView::stopMotion() {
    if (motionTimer_ != kNoTimer) unschedule(motionTimer_);
    motionTimer_ = kNoTimer;
}

void YRScrollView::startAnimation(Vec2 to, float seconds) {
    stopMotion();
    animFrom_ = getContentOffset();
    animTo_ = to;
    animTime_ = 0;
    animDuration_ = seconds;
    motionTimer_ = schedule(
        [this](float dt) {
            animTime_ += dt;
            float t = animDuration_ > 0 ? std::min(1.0f, animTime_ / animDuration_) : 1.0f;
            // Halfway through the time (t = 0.5) the content has gone 0.75 of the way.
            float e = 1 - (1 - t) * (1 - t);  // ease out
            moveContainer(animFrom_ + (animTo_ - animFrom_) * e, true);
            if (t >= 1) {
                // Stopped before the event, so that a new motion started by the handler is not
                // cancelled here.
                stopMotion();
                fire(kYRScrollEventScrollStopped, getContentOffset());
            }
        },
        0);
}

// Horizontal pages count from offset 0. Vertical example: view 300, content 700, lo -400; offset
// -150 is 250 / 300 of a page from the top, rounds to 1 and gives -100. The last page may pass the
// end, so the caller clamps the result.
Vec2 YRScrollView::nearestPage(Vec2 o) const {
    Size v = getViewSize();
    if (scrollsX() && v.width > 0) o.x = std::round(o.x / v.width) * v.width;
    if (scrollsY() && v.height > 0) {
        // Pages count from the top of vertical content.
        float lo = minContainerOffset().y;
        o.y = lo + std::round((o.y - lo) / v.height) * v.height;
    }
    return o;
}

void YRScrollView::startFling() {
    stopMotion();
    if (!scrollsX()) velocity_.x = 0;
    if (!scrollsY()) velocity_.y = 0;
    // Either branch leads to event 5: at once when the content already rests in place, otherwise
    // at the end of the animation.
    auto settle = [this] {
        Vec2 c = clampOffset(pageEnabled_ ? nearestPage(getContentOffset()) : getContentOffset());
        if (c == getContentOffset()) {
            stopMotion();
            fire(kYRScrollEventScrollStopped, c);
        } else {
            startAnimation(c, kBounceSeconds);
        }
    };
    // Paging skips the free fling whatever the speed; the page is chosen from the offset at
    // release.
    if (pageEnabled_ || std::hypot(velocity_.x, velocity_.y) < kMinFlingSpeed) {
        settle();
        return;
    }
    motionTimer_ = schedule(
        [this, settle](float dt) {
            Vec2 o = getContentOffset() + velocity_ * dt;
            Vec2 c = clampOffset(o);
            // The exponent makes the decay follow time, not ticks: one tick of 1/30 s keeps 0.95
            // squared, about 0.9025, the same as two of 1/60 s.
            float decay = std::pow(kFlingDecayPerFrame, dt * 60);
            if (!(c == o)) decay *= 0.5f;  // past an end: stop quickly, then bounce back
            velocity_ = velocity_ * decay;
            if (!bounceable_) o = c;
            moveContainer(o, true);
            if (std::hypot(velocity_.x, velocity_.y) < kMinFlingSpeed) settle();
        },
        0);
}

void YRScrollView::onEnter() {
    Node::onEnter();
    touch_.attach();
}

void YRScrollView::onExit() {
    touch_.detach();
    // Without this tracking_ would stay set after the view leaves, and onTouchBegan would refuse
    // later touches.
    if (tracking_) onTouchCancelled({});
    Node::onExit();
}

void YRScrollView::visit(Renderer& r, const DrawState& parent) {
    if (clipping_)
        visitClipped(*this, r, parent);
    else
        Node::visit(r, parent);
}

}  // namespace yr
