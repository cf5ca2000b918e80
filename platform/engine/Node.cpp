/*
 * Implements the scene tree: linking and unlinking children, transforms, the enter and exit life
 * cycle, and drawing. Adding or removing a child passes the running state down its subtree, while
 * timers and actions are delegated to the Director's scheduler and action manager with the node as
 * their target. Children are sorted only when their order is needed, and setters ask the Director
 * for a new frame through markDirty.
 */
#include "platform/engine/Node.h"

#include <algorithm>

#include <cmath>

#include "platform/engine/ActionManager.h"
#include "platform/engine/Director.h"
#include "platform/engine/Log.h"

namespace yr {
namespace {
// Grows with each successful addChild and breaks ties between equal z-orders, so a child that is
// removed and added again goes behind its equals in the list and is drawn over them.
uint64_t g_arrival = 0;
}

namespace {
std::function<void()>& nilChildHandler() {
    static std::function<void()> h;
    return h;
}
}  // namespace

// An empty function brings the two default log lines back.
void setNilChildHandler(std::function<void()> handler) { nilChildHandler() = std::move(handler); }

void logNilChild(const char* where) {
    if (nilChildHandler()) {
        nilChildHandler()();
        return;
    }
    log(std::string("[ERROR] ") + where + ": child is nil");
    log("[ERROR] addChild ignored");
}

std::shared_ptr<Node> Node::create() { return std::make_shared<Node>(); }

Node::Node() = default;

Node::~Node() {
    Director::getInstance().scheduler().unscheduleAllFor(this);
    Director::getInstance().onNodeDestroyed(this);
    // Children may outlive the parent through other shared pointers, and parent_ is a raw pointer,
    // so it must be cleared here.
    for (auto& c : children_) c->parent_ = nullptr;
}

// The short forms pass null on with neutral values, so the three-argument form is the one place
// that checks and reports it.
void Node::addChild(const Ptr& child) { addChild(child, child ? child->z_ : 0); }

void Node::addChild(const Ptr& child, int localZOrder) {
    addChild(child, localZOrder, child ? child->tag_ : -1);
}

void Node::addChild(const Ptr& child, int localZOrder, int tag) {
    if (!child) {
        logNilChild("Node::addChild");
        return;
    }
    // A child hangs under one parent at a time; it must be removed from the old one first, or the
    // call changes nothing.
    if (child->parent_) {
        log("[ERROR] Node::addChild: child already has a parent");
        return;
    }
    child->parent_ = this;
    child->z_ = localZOrder;
    child->tag_ = tag;
    child->arrival_ = ++g_arrival;
    children_.push_back(child);
    dirtyOrder_ = true;
    // Entered only after linking, so an onEnter override already sees its parent, z-order and tag.
    if (running_) child->onEnter();
    markDirty();
}

void Node::detachChild(const Ptr& child, bool cleanup) {
    // Exit and cleanup run while parent_ is still set, so overrides can reach the parent. The
    // callers have already taken the child out of children_.
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const Ptr& c) { return c.get() == child; });
    if (it == children_.end()) return;
    Ptr keep = *it;  // destroyed after the caller's frame at the earliest
    children_.erase(it);
    detachChild(keep, cleanup);
    Director::getInstance().releaseLater(keep);
    markDirty();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (auto c = getChildByTag(tag)) removeChild(c.get(), cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // Moving the list out first means that callbacks run by detachChild see an empty children_ and
    // cannot disturb this loop.
    auto old = std::move(children_);
    children_.clear();
    for (auto& c : old) {
        detachChild(c, cleanup);
        Director::getInstance().releaseLater(c);
    }
    markDirty();
}

// Const because it only reorders mutable state. Children added with z 1, 0, 0 come out as second,
// third, first. The flag makes repeated calls cheap.
void Node::sortChildren() const {
    if (!dirtyOrder_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Ptr& a, const Ptr& b) {
        if (a->z_ != b->z_) return a->z_ < b->z_;
        return a->arrival_ < b->arrival_;
    });
    dirtyOrder_ = false;
}

const std::vector<Node::Ptr>& Node::getChildren() const {
    sortChildren();
    return children_;
}

Node::Ptr Node::getChildByTag(int tag) const {
    // Looks at direct children only and does not sort first; with duplicate tags the first in the
    // present storage order is returned.
    for (auto& c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node::Ptr Node::getChildByName(const std::string& name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (z_ == z) return;
    z_ = z;
    // Only flags the parent, so children_ is not reordered under a loop that is running over it.
    if (parent_) parent_->dirtyOrder_ = true;
    markDirty();
}

void Node::setPosition(Vec2 p) {
    position_ = p;
    markDirty();
}
void Node::setAnchorPoint(Vec2 a) {
    anchor_ = a;
    markDirty();
}
void Node::setContentSize(Size s) {
    size_ = s;
    markDirty();
}
void Node::setScaleX(float s) {
    scaleX_ = s;
    markDirty();
}
void Node::setScaleY(float s) {
    scaleY_ = s;
    markDirty();
}
void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markDirty();
}
void Node::setVisible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    // Tests the parent, not this node: after hiding, the node itself no longer counts as shown,
    // and the frame that erases it would not be requested.
    if (isShownWithAncestors(parent_)) Director::getInstance().markDirty();  // shown or gone
}
void Node::setOpacity(uint8_t o) {
    opacity_ = o;
    markDirty();
}
void Node::setColor(Color3B c) {
    color_ = c;
    markDirty();
}

// Scales, then rotates, then shifts so that the anchor point lands on position_. With size 100x50,
// anchor (0.5, 0.5), scale 2 and position (200, 100), the anchor is at (50, 25) locally and the
// shift is (200 - 100, 100 - 50) = (100, 50).
AffineTransform Node::nodeToParentTransform() const {
    AffineTransform t;
    t.a = scaleX_;
    t.d = scaleY_;
    if (rotation_ != 0) {
        // Clockwise in a y-up space.
        float rad = rotation_ * 3.14159265358979f / 180.0f;
        // At 90 degrees c is 0 and s is 1, so local (1, 0) maps to (0, -1): right turns to down.
        float c = std::cos(rad), s = std::sin(rad);
        t.a = c * scaleX_;
        t.b = -s * scaleX_;
        t.c = s * scaleY_;
        t.d = c * scaleY_;
    }
    float ax = anchor_.x * size_.width, ay = anchor_.y * size_.height;
    t.tx = position_.x - (t.a * ax + t.c * ay);
    t.ty = position_.y - (t.b * ax + t.d * ay);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor is multiplied on the left, so the node's own transform applies first. With
    // zero sizes, a child at (5, 0) under a parent at (10, 0) with scale 2 has its origin at (20,
    // 0).
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }

Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }

Rect Node::getBoundingBox() const {
    return nodeToParentTransform().applyRect(Rect(0, 0, size_.width, size_.height));
}

void Node::onEnter() {
    running_ = true;
    Director::getInstance().resumeTarget(this);
    sortChildren();
    // The copy keeps the loop valid when an onEnter changes the list. A child added meanwhile is
    // entered by addChild, as running_ is already true.
    auto kids = children_;
    for (auto& c : kids)
        if (!c->running_) c->onEnter();
}

// Mirrors onEnter: children leave first, while this node still counts as running.
void Node::onExit() {
    auto kids = children_;
    for (auto& c : kids)
        if (c->running_) c->onExit();
    running_ = false;
    Director::getInstance().pauseTarget(this);
}

void Node::cleanup() {
    Director::getInstance().cleanupTarget(this);
    auto kids = children_;
    for (auto& c : kids) c->cleanup();
}

TimerId Node::schedule(Scheduler::Callback fn, float interval) {
    // Passing this as the target is what lets pausing, cleanup and the destructor find the timer.
    return Director::getInstance().scheduler().schedule(std::move(fn), interval, this);
}

TimerId Node::scheduleOnce(std::function<void()> fn, float delay) {
    return Director::getInstance().scheduler().scheduleOnce(std::move(fn), delay, this);
}

void Node::unschedule(TimerId id) { Director::getInstance().scheduler().unschedule(id); }

void Node::unscheduleAll() { Director::getInstance().scheduler().unscheduleAllFor(this); }

std::shared_ptr<Action> Node::runAction(std::shared_ptr<Action> action) {
    Director::getInstance().actionManager().addAction(action, this);
    return action;
}

void Node::stopAllActions() {
    Director::getInstance().actionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(const std::shared_ptr<Action>& action) {
    // An action that runs on another node is left alone.
    if (action && action->getTarget() == this)
        Director::getInstance().actionManager().removeAction(action.get());
}

void Node::stopActionByTag(int tag) {
    Director::getInstance().actionManager().removeActionByTag(tag, this);
}

std::shared_ptr<Action> Node::getActionByTag(int tag) const {
    return Director::getInstance().actionManager().getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance().actionManager().numberOfRunningActionsInTarget(this);
}

void Node::visit(Renderer& r, const DrawState& parent) {
    // A hidden node ends the walk here, so its whole subtree is skipped.
    if (!visible_) return;
    DrawState st;
    st.transform = parent.transform * nodeToParentTransform();
    st.opacity = parent.opacity * (opacity_ / 255.0f);
    sortChildren();
    size_t i = 0;
    // Children with negative z are drawn before the node's own content and so lie behind it; those
    // with z 0 or more follow on top.
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(r, st);
    draw(r, st);
    for (; i < children_.size(); ++i) children_[i]->visit(r, st);
}

void Node::draw(Renderer&, const DrawState&) {}

// A change to a node that is not shown (it or an ancestor hidden) changes no pixel: a spinner
// turning inside a hidden group does not make the idle screen redraw.
void Node::markDirty() {
    Director& d = Director::getInstance();
    // The flag is tested first, so once a frame is due, further changes skip the walk up the
    // ancestors.
    if (!d.isDirty() && isShownWithAncestors(this)) d.markDirty();
}

// Null counts as shown, which ends the walk above a root. Whether that root belongs to the running
// scene is not checked.
bool isShownWithAncestors(const Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

Node* findNamed(Node* root, const std::string& name, bool onlyShown) {
    if (!root) return nullptr;
    // A hidden match does not end the search; later nodes of the same name are still tried.
    if (root->getName() == name && (!onlyShown || isShownWithAncestors(root))) return root;
    for (const auto& c : root->getChildren())
        if (Node* hit = findNamed(c.get(), name, onlyShown)) return hit;
    return nullptr;
}

}  // namespace yr
