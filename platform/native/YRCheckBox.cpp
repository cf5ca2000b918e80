/*
 * Toggles a box on a completed tap and lays its two pictures over each other. onEnter attaches the
 * touch handler and onExit detaches it. In between, onTouchBegan arms pressing_ and onTouchEnded
 * flips the state if the finger lifts inside. Both taps and initControl go through setSelect, so
 * the flag and the visible picture stay in step.
 */
#include "platform/native/YRCheckBox.h"

#include "platform/engine/ControlButton.h"
#include "platform/engine/Log.h"
#include "platform/engine/SpriteFrameCache.h"

namespace yr {

Sprite::Ptr spriteOfFrameOrFile(const std::string& name) {
    if (name.empty()) return nullptr;
    if (auto s = Sprite::createWithSpriteFrameName(name)) return s;
    return Sprite::create(name);
}

YRCheckBox::Ptr YRCheckBox::create() {
    return std::make_shared<YRCheckBox>();
}

YRCheckBox::YRCheckBox() {
    Node::setAnchorPoint({0.5f, 0.5f});
    touch_.setPriority(kControlDefaultTouchPriority);
    touch_.setPhases(this,
                     {[this](Vec2 p) { return onTouchBegan(p); }, nullptr,
                      [this](Vec2 p) { onTouchEnded(p); }, [this](Vec2) { pressing_ = false; }});
}

bool YRCheckBox::initControl(const std::string& normalFrame, const std::string& selectedFrame,
                             Action action) {
    // A repeated initControl must drop the old sprites first, or they would stay as children under
    // the new ones.
    for (auto* s : {normal_.get(), selectedSprite_.get()})
        if (s) removeChild(s, true);
    normal_ = spriteOfFrameOrFile(normalFrame);
    selectedSprite_ = spriteOfFrameOrFile(selectedFrame);
    action_ = std::move(action);
    if (!normal_) {
        log("YRCheckBox::initControl: no picture " + normalFrame);
        setContentSize(selectedSprite_ ? selectedSprite_->getContentSize() : Size());
    } else {
        setContentSize(normal_->getContentSize());
    }
    Size s = getContentSize();
    for (auto& sp : {normal_, selectedSprite_})
        if (sp) {
            sp->setAnchorPoint({0.5f, 0.5f});
            sp->setPosition(s.width / 2, s.height / 2);
            addChild(sp, sp == normal_ ? 0 : 1);
        }
    // Applies the kept state to the new sprite: a setSelect(true) made before initControl could
    // only store the flag.
    setSelect(selected_);
    return normal_ != nullptr;
}

void YRCheckBox::setSelect(bool on) {
    selected_ = on;
    if (selectedSprite_) selectedSprite_->setVisible(on);
}

bool YRCheckBox::inside(Vec2 world) const {
    // The bounding box is in the parent's coordinates, so the point is converted to the parent's
    // space, not this node's.
    Vec2 p = getParent() ? getParent()->convertToNodeSpace(world) : world;
    return getBoundingBox().containsPoint(p);
}

bool YRCheckBox::onTouchBegan(Vec2 world) {
    pressing_ = touch_.isEnabled() && ControlTouch::isShownOnScreen(this) && inside(world);
    return pressing_;
}

void YRCheckBox::onTouchEnded(Vec2 world) {
    if (!pressing_) return;
    pressing_ = false;
    if (!inside(world)) return;
    setSelect(!selected_);
    if (action_) {
        // The action may remove the box from its parent or replace action_ through initControl;
        // keep and the copy hold both alive until the call returns.
        auto keep = ptr();
        Action a = action_;
        a(this);
    }
}

void YRCheckBox::onEnter() {
    Node::onEnter();
    touch_.attach();
}

void YRCheckBox::onExit() {
    touch_.detach();
    pressing_ = false;
    Node::onExit();
}

}  // namespace yr
