/*
 * Turns touch phases into button state, looks and control events. The phases reach the onTouch
 * methods through touch_, which is registered between onEnter and onExit; they update the tracking
 * and highlight flags first and then send events to handlers and observers. Setters that affect
 * the look store their value and run needsLayout, which derives size, title and visible background
 * afresh from the stored fields. One touch is followed at a time, and stopTracking ends it on
 * every path.
 */
#include "platform/engine/ControlButton.h"

#include <algorithm>

namespace yr {
namespace {
constexpr float kZoom = 1.1f;
}

ControlButton::Ptr ControlButton::create(Scale9Sprite::Ptr normalBackground) {
    return create(Label::Ptr(), std::move(normalBackground));
}

ControlButton::Ptr ControlButton::create(Label::Ptr title, Scale9Sprite::Ptr normalBackground) {
    auto b = std::make_shared<ControlButton>();
    if (title) b->setTitleLabel(std::move(title));
    if (normalBackground)
        b->setBackgroundSpriteForState(std::move(normalBackground), ControlState::Normal);
    return b;
}

ControlButton::Ptr ControlButton::create(const std::string& title, const std::string& fontName,
                                         float fontSize) {
    return create(Label::create(title, fontName, fontSize), Scale9Sprite::create());
}

ControlButton::ControlButton() {
    // The zoom and the layout both work around the centre, so the anchor is set before anything
    // else.
    Node::setAnchorPoint({0.5f, 0.5f});
    touch_.setPriority(kControlDefaultTouchPriority);
    // The closures hold a bare this; that works because touch_ is a member and takes its
    // registration back when it is destroyed with the button.
    touch_.setPhases(
        this, {[this](Vec2 p) { return onTouchBegan(p); }, [this](Vec2 p) { onTouchMoved(p); },
               [this](Vec2 p) { onTouchEnded(p); }, [this](Vec2 p) { onTouchCancelled(p); }});
}

ControlButton::~ControlButton() = default;

void ControlButton::setBackgroundSpriteForState(Scale9Sprite::Ptr sprite, ControlState state) {
    auto it = backgrounds_.find(state);
    // The old sprite leaves the node tree first, otherwise it would stay a child that needsLayout
    // no longer reaches and could not hide.
    if (it != backgrounds_.end() && it->second) removeChild(it->second.get(), true);
    if (!sprite) {
        backgrounds_.erase(state);
    } else {
        // Takes the sprite out of a parent it may still have, without cleanup, because it is about
        // to be used again.
        sprite->removeFromParentAndCleanup(false);
        backgrounds_[state] = sprite;
        // Backgrounds sit at z -1 and the title at 1, so the title is drawn on top whatever the
        // order of the calls.
        addChild(sprite, -1);
    }
    needsLayout();
}

Scale9Sprite::Ptr ControlButton::getBackgroundSpriteForState(ControlState state) const {
    auto it = backgrounds_.find(state);
    return it == backgrounds_.end() ? nullptr : it->second;
}

void ControlButton::setTitleForState(const std::string& title, ControlState state) {
    titles_[state] = title;
    // On a button without a label, the first title set also becomes the Normal one: setTitleLabel
    // copies the new label's text if Normal has no entry. Setting "Go" for Highlighted alone thus
    // shows "Go" in every state.
    if (!title_) setTitleLabel(Label::create(title, "Arial", 20));
    needsLayout();
}

std::string ControlButton::getTitleForState(ControlState state) const {
    auto it = titles_.find(state);
    if (it != titles_.end()) return it->second;
    it = titles_.find(ControlState::Normal);
    return it != titles_.end() ? it->second : std::string();
}

void ControlButton::setTitleColorForState(Color3B color, ControlState state) {
    titleColors_[state] = color;
    needsLayout();
}

void ControlButton::setTitleLabel(Label::Ptr label) {
    if (title_) removeChild(title_.get(), true);
    title_ = std::move(label);
    if (title_) {
        title_->removeFromParentAndCleanup(false);
        // Text and colour of the label only fill gaps; Normal entries set earlier win, and
        // needsLayout writes them into the new label.
        if (!titles_.count(ControlState::Normal))
            titles_[ControlState::Normal] = title_->getString();
        if (!titleColors_.count(ControlState::Normal))
            titleColors_[ControlState::Normal] = title_->getColor();
        addChild(title_, 1);
    }
    needsLayout();
}

std::string ControlButton::getCurrentTitle() const {
    return getTitleForState(getState());
}

void ControlButton::setPreferredSize(Size s) {
    preferred_ = s;
    needsLayout();
}

void ControlButton::setAdjustBackgroundImage(bool on) {
    adjust_ = on;
    needsLayout();
}

void ControlButton::setMargins(float horizontal, float vertical) {
    marginH_ = horizontal;
    marginV_ = vertical;
    needsLayout();
}

void ControlButton::setTouchAreaDelta(float left, float right, float top, float bottom) {
    deltaLeft_ = left, deltaRight_ = right, deltaTop_ = top, deltaBottom_ = bottom;
}

ControlState ControlButton::getState() const {
    // The order is the precedence: a disabled button reports Disabled even while selected, and a
    // press hides the selected look until it ends.
    if (!enabled_) return ControlState::Disabled;
    if (highlighted_) return ControlState::Highlighted;
    if (selected_) return ControlState::Selected;
    return ControlState::Normal;
}

// Must run after each change to state, title, background or size, since nothing else updates the
// children.
void ControlButton::needsLayout() {
    const ControlState state = getState();
    Size size = preferred_;
    auto normal = getBackgroundSpriteForState(ControlState::Normal);
    // One missing dimension is enough to take both from the normal background: a preferred 200 x 0
    // with a 64 x 32 sprite gives 64 x 32.
    if ((size.width <= 0 || size.height <= 0) && normal) size = normal->getOriginalSize();
    if (title_) {
        // The text goes in before the label is measured below, because each state may have a title
        // of another width.
        title_->setString(getTitleForState(state));
        auto c = titleColors_.find(state);
        if (c == titleColors_.end()) c = titleColors_.find(ControlState::Normal);
        if (c != titleColors_.end()) title_->setColor(c->second);
        if (adjust_) {
            Size t = title_->getContentSize();
            // Grows only, per axis. With margins 24 and 12, a 100 x 20 title needs 148 x 44, so a
            // preferred 120 x 50 becomes 148 x 50.
            size.width = std::max(size.width, t.width + 2 * marginH_);
            size.height = std::max(size.height, t.height + 2 * marginV_);
        }
        title_->setAnchorPoint({0.5f, 0.5f});
        title_->setPosition(size.width / 2, size.height / 2);
    }
    Node::setContentSize(size);
    auto shown = getBackgroundSpriteForState(state);
    // A selected tab without a look of its own shows the pressed one.
    if (!shown && state == ControlState::Selected)
        shown = getBackgroundSpriteForState(ControlState::Highlighted);
    if (!shown) shown = normal;
    // Hidden backgrounds are resized too, and only the chosen one is left visible.
    for (auto& [st, bg] : backgrounds_) {
        bg->setPreferredSize(size);
        bg->setAnchorPoint({0.5f, 0.5f});
        bg->setPosition(size.width / 2, size.height / 2);
        bg->setVisible(bg == shown);
    }
}

void ControlButton::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The touch is dropped without a cancel event; later phases of it find tracking_ false and do
    // nothing.
    if (!on) stopTracking();
    needsLayout();
}

void ControlButton::setSelected(bool on) {
    selected_ = on;
    needsLayout();
}

void ControlButton::setHighlighted(bool on) {
    highlighted_ = on;
    // zoomed_ keeps the zoom from compounding: the scale is saved once per press, so 2 becomes 2.2
    // and returns to exactly 2.
    if (on && zoomOnTouchDown_ && !zoomed_) {
        zoomed_ = true;
        zoomFromX_ = getScaleX(), zoomFromY_ = getScaleY();
        setScaleX(zoomFromX_ * kZoom);
        setScaleY(zoomFromY_ * kZoom);
    } else if (!on && zoomed_) {
        zoomed_ = false;
        setScaleX(zoomFromX_);
        setScaleY(zoomFromY_);
    }
    needsLayout();
}

void ControlButton::stopTracking() {
    tracking_ = false;
    inside_ = false;
    if (highlighted_) setHighlighted(false);
}

void ControlButton::addHandleOfControlEvent(Handler fn, int events) {
    // Walks the single bits, so a mask of 1 | 32 stores the same function under keys 1 and 32. An
    // empty function erases those entries, which is how removal works.
    for (int bit = 1; bit <= kControlEventValueChanged; bit <<= 1)
        if (events & bit) {
            if (fn)
                handlers_[bit] = fn;
            else
                handlers_.erase(bit);
        }
}

void ControlButton::removeHandleOfControlEvent(int events) {
    addHandleOfControlEvent(nullptr, events);
}

void ControlButton::addControlObserver(Handler fn, int events) {
    if (fn) observers_.emplace_back(events, std::move(fn));
}

void ControlButton::sendActionsForControlEvents(int events) {
    auto self = ptr();  // a handler may remove or release the button
    for (int bit = 1; bit <= kControlEventValueChanged; bit <<= 1) {
        if (!(events & bit)) continue;
        auto it = handlers_.find(bit);
        if (it != handlers_.end()) {
            // Called through a copy, since the handler may replace or remove its own map entry
            // while it runs.
            Handler fn = it->second;
            fn(this, bit);
        }
        // Copied for the same reason: an observer added during the loop would otherwise invalidate
        // the iteration. It is first heard with the next bit or call.
        auto observers = observers_;
        for (auto& [mask, fn] : observers)
            if (mask & bit) fn(this, bit);
    }
}

Rect ControlButton::touchArea() const {
    Rect box = getBoundingBox();
    // Y points up, so the bottom delta lowers the origin. A box at (100, 50) of 80 x 40 with left
    // 10, right 20, top 5, bottom 15 gives (90, 35) and 110 x 60.
    return {box.getMinX() - deltaLeft_, box.getMinY() - deltaBottom_,
            box.size.width + deltaLeft_ + deltaRight_, box.size.height + deltaTop_ + deltaBottom_};
}

bool ControlButton::isTouchInside(Vec2 world) const {
    Vec2 p = getParent() ? getParent()->convertToNodeSpace(world) : world;
    return touchArea().containsPoint(p);
}

bool ControlButton::onTouchBegan(Vec2 world) {
    // A second finger is refused while the first is tracked, as the flags describe one touch only.
    if (tracking_ || !enabled_ || !ControlTouch::isShownOnScreen(this) || !isTouchInside(world))
        return false;
    tracking_ = true;
    inside_ = true;
    setHighlighted(true);
    sendActionsForControlEvents(kControlEventTouchDown);
    return true;
}

void ControlButton::onTouchMoved(Vec2 world) {
    if (!tracking_) return;
    if (!enabled_ || !ControlTouch::isShownOnScreen(this)) {
        stopTracking();
        return;
    }
    bool inside = isTouchInside(world);
    bool was = inside_;
    // inside_ is updated before the event goes out; was and inside together pick it: out to in is
    // DragEnter, in to out DragExit, and no change gives DragInside or DragOutside.
    inside_ = inside;
    if (inside != highlighted_) setHighlighted(inside);
    sendActionsForControlEvents(
        inside ? (was ? kControlEventTouchDragInside : kControlEventTouchDragEnter)
               : (was ? kControlEventTouchDragExit : kControlEventTouchDragOutside));
}

void ControlButton::onTouchEnded(Vec2 world) {
    if (!tracking_) return;
    bool live = enabled_ && ControlTouch::isShownOnScreen(this);
    // Tested before stopTracking, which undoes the press zoom and lays the button out again.
    bool inside = live && isTouchInside(world);
    // Tracking ends before the event, so a handler sees a released button, and one that removes it
    // from the scene causes no extra cancel in onExit.
    stopTracking();
    if (!live) return;
    sendActionsForControlEvents(inside ? kControlEventTouchUpInside : kControlEventTouchUpOutside);
}

void ControlButton::onTouchCancelled(Vec2) {
    if (!tracking_) return;
    stopTracking();
    sendActionsForControlEvents(kControlEventTouchCancel);
}

void ControlButton::onEnter() {
    Node::onEnter();
    touch_.attach();
}

void ControlButton::onExit() {
    touch_.detach();
    // A press still open when the button leaves the scene ends with a cancel event, so it cannot
    // stay highlighted or zoomed on its return.
    if (tracking_) onTouchCancelled({});
    Node::onExit();
}

}  // namespace yr
