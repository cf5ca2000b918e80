#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Geometry.h"
#include "platform/engine/Scheduler.h"

namespace yr {

class Renderer;
class Action;

// Draw state handed down the tree while visiting.
struct DrawState {
    AffineTransform transform;  // node space -> screen space (y up, origin bottom-left)
    float opacity = 1.0f;       // 0..1, product of the ancestors' opacities
};

// A node of the scene graph. Nodes are shared: a parent holds its children, and whoever runs a
// node's callback holds it too, so a node removed inside its own callback is destroyed after the
// callback returns. Coordinates: x right, y up; `position` is where the anchor point stands in
// the parent's space.
class Node : public std::enable_shared_from_this<Node> {
public:
    using Ptr = std::shared_ptr<Node>;

    static std::shared_ptr<Node> create();
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Tree. Adding a null child logs two "ERROR" lines and is ignored.
    virtual void addChild(const Ptr& child);
    virtual void addChild(const Ptr& child, int localZOrder);
    virtual void addChild(const Ptr& child, int localZOrder, int tag);
    // cleanup: stop the child's timers and actions (and its children's) for good; without it
    // they are only paused until the child is attached again.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeAllChildren(bool cleanup = true);
    Node* getParent() const { return parent_; }
    // Children in drawing order (z-order, then order of adding).
    const std::vector<Ptr>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Ptr getChildByTag(int tag) const;
    Ptr getChildByName(const std::string& name) const;
    Ptr ptr() { return shared_from_this(); }

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return z_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& getName() const { return name_; }

    // Geometry.
    virtual void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    virtual void setAnchorPoint(Vec2 a);
    Vec2 getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(Size s);
    // Virtual for views whose content is not their own area (a scroll view's container).
    virtual Size getContentSize() const { return size_; }
    void setScale(float s) { setScaleX(s), setScaleY(s); }
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise, about the anchor point.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    void setVisible(bool v);
    bool isVisible() const { return visible_; }
    // 0..255 like the engine's API.
    virtual void setOpacity(uint8_t o);
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(Color3B c);
    Color3B getColor() const { return color_; }

    // Box of the node in its parent's space (content size after scaling, wherever the anchor).
    Rect getBoundingBox() const;
    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;

    // Life cycle: a node is running while it hangs under the running scene.
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();
    // Stops this node's timers and actions and its children's.
    virtual void cleanup();

    // Timers owned by this node (paused while it is detached, removed on cleanup).
    TimerId schedule(Scheduler::Callback fn, float interval);
    TimerId scheduleOnce(std::function<void()> fn, float delay);
    void unschedule(TimerId id);
    void unscheduleAll();

    // Actions (run by the Director's ActionManager; paused while detached, stopped on cleanup).
    std::shared_ptr<Action> runAction(std::shared_ptr<Action> action);
    void stopAllActions();
    void stopAction(const std::shared_ptr<Action>& action);
    void stopActionByTag(int tag);
    std::shared_ptr<Action> getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Drawing. Overriding visit lets a node wrap its subtree (a clipping view pushes a clip).
    virtual void visit(Renderer& r, const DrawState& parent);
    virtual void draw(Renderer& r, const DrawState& state);

    // Free slot for whoever owns the node (views keep themselves here).
    std::any& userData() { return userData_; }

protected:
    // Subclasses call this when what they draw changed (the idle loop then draws a frame).
    void markDirty();
    void sortChildren() const;

private:
    void detachChild(const Ptr& child, bool cleanup);

    Node* parent_ = nullptr;
    mutable std::vector<Ptr> children_;
    mutable bool dirtyOrder_ = false;
    uint64_t arrival_ = 0;
    int z_ = 0;
    int tag_ = -1;
    std::string name_;
    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool running_ = false;
    std::any userData_;
};

// Logs the nil-child guard's two lines (the handler's, when one is set).
void logNilChild(const char* where);
// Replaces the two lines of the nil-child guard (the system's entry installs its own form).
void setNilChildHandler(std::function<void()> handler);

// Whether the node and all its ancestors are visible.
bool isShownWithAncestors(const Node* n);
// The first node named `name` under `root` (depth first, in drawing order) that is shown, or
// null; with onlyShown false, hidden ones count too.
Node* findNamed(Node* root, const std::string& name, bool onlyShown = true);

}  // namespace yr
