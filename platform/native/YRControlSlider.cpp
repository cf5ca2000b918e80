/*
 * Turns touches on a bar into a value and draws that value as a thumb position and a progress
 * width. A touch goes through valueFromPoint to setValue, which clamps and calls place; code that
 * sets the value or a limit takes the same path without the handler. The range is kept with min_
 * <= max_ throughout, which the clamping relies on.
 */
#include "platform/native/YRControlSlider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ControlButton.h"

namespace yr {

YRControlSlider::Ptr YRControlSlider::create(Scale9Sprite::Ptr background,
                                             Scale9Sprite::Ptr progress, Sprite::Ptr thumb,
                                             Size size) {
    if (!background || !thumb) return nullptr;
    return std::make_shared<YRControlSlider>(std::move(background), std::move(progress),
                                             std::move(thumb), size);
}

YRControlSlider::YRControlSlider(Scale9Sprite::Ptr background, Scale9Sprite::Ptr progress,
                                 Sprite::Ptr thumb, Size size)
    : background_(std::move(background)), progress_(std::move(progress)), thumb_(std::move(thumb)) {
    Node::setAnchorPoint({0.5f, 0.5f});
    setContentSize(size);
    background_->setPreferredSize(size);
    background_->setAnchorPoint({0, 0});
    addChild(background_, 0);
    if (progress_) {
        progress_->setAnchorPoint({0, 0});
        addChild(progress_, 1);
    }
    thumb_->setAnchorPoint({0.5f, 0.5f});
    addChild(thumb_, 2);
    touch_.setPriority(kControlDefaultTouchPriority);
    touch_.setPhases(
        this, {[this](Vec2 p) { return onTouchBegan(p); }, [this](Vec2 p) { onTouchMoved(p); },
               [this](Vec2) { tracking_ = false; }, [this](Vec2) { tracking_ = false; }});
    // Puts the thumb and progress at the starting value; without it they would stay unplaced until
    // the first setValue.
    place();
}

void YRControlSlider::setMinimumValue(float v) {
    if (!std::isfinite(v)) return;
    min_ = v;
    // A minimum above the maximum drags the maximum along: with 0 to 1, a minimum of 5 gives 5 to
    // 5 and the value becomes 5.
    max_ = std::max(max_, min_);
    setValue(value_);
}

void YRControlSlider::setMaximumValue(float v) {
    if (!std::isfinite(v)) return;
    max_ = v;
    min_ = std::min(min_, max_);
    setValue(value_);
}

void YRControlSlider::setValue(float v) {
    // std::clamp is undefined when its low bound exceeds its high one, hence the ordering kept by
    // both limit setters. NaN and infinities fall back to the minimum.
    value_ = std::isfinite(v) ? std::clamp(v, min_, max_) : min_;
    place();
}

void YRControlSlider::place() {
    Size s = getContentSize();
    // An empty range would divide by zero, so it counts as fraction 0. With 10 to 20, value 15 and
    // width 200, f is 0.5 and the thumb stands at x 100.
    float f = max_ > min_ ? (value_ - min_) / (max_ - min_) : 0;
    if (progress_) {
        progress_->setPreferredSize({s.width * f, s.height});
        progress_->setVisible(f > 0);
    }
    thumb_->setPosition(s.width * f, s.height / 2);
}

void YRControlSlider::valueFromPoint(Vec2 world) {
    float w = getContentSize().width;
    float x = convertToNodeSpace(world).x;
    // The inverse of place: with 10 to 20 and width 200, a touch at x 50 gives 0.25 and so 12.5.
    // Touches beyond the ends stick to the limits.
    float f = w > 0 ? std::clamp(x / w, 0.f, 1.f) : 0;
    float old = value_;
    setValue(min_ + f * (max_ - min_));
    // A drag that leaves the value unchanged stays silent. keep and the handler copy survive a
    // handler that removes the slider or sets another handler.
    if (value_ != old && handler_) {
        auto keep = ptr();
        Handler h = handler_;
        h(this, value_);
    }
}

bool YRControlSlider::onTouchBegan(Vec2 world) {
    if (!touch_.isEnabled() || !ControlTouch::isShownOnScreen(this)) return false;
    Vec2 p = getParent() ? getParent()->convertToNodeSpace(world) : world;
    Rect box = getBoundingBox();
    // The thumb may stand half outside the bar at either end.
    Rect area(box.getMinX() - thumb_->getContentSize().width / 2, box.getMinY(),
              box.size.width + thumb_->getContentSize().width, box.size.height);
    if (!area.containsPoint(p)) return false;
    tracking_ = true;
    valueFromPoint(world);
    return true;
}

void YRControlSlider::onTouchMoved(Vec2 world) {
    if (tracking_) valueFromPoint(world);
}

void YRControlSlider::onEnter() {
    Node::onEnter();
    touch_.attach();
}

void YRControlSlider::onExit() {
    touch_.detach();
    // A slider taken off the scene in mid-drag must not go on following that touch when it
    // returns.
    tracking_ = false;
    Node::onExit();
}

}  // namespace yr
