/*
 * Turns one touch into a direction and strength for the handler. A touch is accepted in
 * onTouchBegan(), and tracking_ then lets moves and the end through; a cancelled touch ends like a
 * lifted one. Knob and base share this node's coordinates, and release() puts both back at home_.
 */
#include "platform/native/YRJoyRocker.h"

#include <cmath>
#include <numbers>

namespace yr {

YRJoyRocker::Ptr YRJoyRocker::create(float radius, Node::Ptr knob, Node::Ptr base, bool follow) {
    // Written as !(radius > 0) so that NaN is refused too.
    if (!knob || !base || !(radius > 0)) return nullptr;
    return std::make_shared<YRJoyRocker>(radius, std::move(knob), std::move(base), follow);
}

YRJoyRocker::YRJoyRocker(float radius, Node::Ptr knob, Node::Ptr base, bool follow)
    : radius_(radius), knob_(std::move(knob)), base_(std::move(base)), follow_(follow) {
    Node::setAnchorPoint({0.5f, 0.5f});
    Size bs = base_->getContentSize();
    Size s(std::max(bs.width, 2 * radius_), std::max(bs.height, 2 * radius_));
    setContentSize(s);
    home_ = {s.width / 2, s.height / 2};
    for (auto* n : {base_.get(), knob_.get()}) {
        n->setAnchorPoint({0.5f, 0.5f});
        n->setPosition(home_);
    }
    addChild(base_, 0);
    addChild(knob_, 1);
    touch_.setPhases(
        this, {[this](Vec2 p) { return onTouchBegan(p); }, [this](Vec2 p) { onTouchMoved(p); },
               [this](Vec2 p) { onTouchEnded(p); }, [this](Vec2 p) { onTouchEnded(p); }});
}

Vec2 YRJoyRocker::getKnobOffset() const {
    return knob_->getPosition() - base_->getPosition();
}

bool YRJoyRocker::onTouchBegan(Vec2 world) {
    if (tracking_ || !touch_.isEnabled() || !ControlTouch::isShownOnScreen(this)) return false;
    Vec2 p = convertToNodeSpace(world);
    Size s = getContentSize();
    if (follow_) {
        if (p.x < 0 || p.y < 0 || p.x > s.width || p.y > s.height) return false;
        // The base jumps under the finger, so the first report has strength 0.
        base_->setPosition(p);
    } else {
        Vec2 d = p - base_->getPosition();
        if (std::hypot(d.x, d.y) > radius_) return false;
    }
    tracking_ = true;
    moveKnob(p);
    return true;
}

void YRJoyRocker::onTouchMoved(Vec2 world) {
    if (tracking_) moveKnob(convertToNodeSpace(world));
}

void YRJoyRocker::onTouchEnded(Vec2) {
    if (tracking_) release();
}

void YRJoyRocker::moveKnob(Vec2 p) {
    Vec2 d = p - base_->getPosition();
    float len = std::hypot(d.x, d.y);
    // Radius 50 and offset (60, 80): length 100, so the knob stops at (30, 40) with strength 1.
    if (len > radius_) d = d * (radius_ / len), len = radius_;
    knob_->setPosition(base_->getPosition() + d);
    if (handler_) {
        float deg = len > 0 ? std::atan2(d.y, d.x) * 180 / std::numbers::pi_v<float> : 0;
        // atan2 gives -180 to 180; straight down, -90 becomes 270.
        if (deg < 0) deg += 360;
        // The handler may drop the last outside reference to the rocker or set another handler,
        // hence keep and the copy.
        auto keep = ptr();
        Handler h = handler_;
        h(this, deg, len / radius_);
    }
}

void YRJoyRocker::release() {
    tracking_ = false;
    base_->setPosition(home_);
    knob_->setPosition(home_);
    if (handler_) {
        auto keep = ptr();
        Handler h = handler_;
        h(this, 0, 0);
    }
}

void YRJoyRocker::onEnter() {
    Node::onEnter();
    touch_.attach();
}

void YRJoyRocker::onExit() {
    touch_.detach();
    // Leaving the scene mid-touch still reports strength 0, so the handler is not left with the
    // last direction.
    if (tracking_) release();
    Node::onExit();
}

}  // namespace yr
