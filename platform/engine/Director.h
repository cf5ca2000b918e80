#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Geometry.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scheduler.h"

namespace yr {

class Renderer;
class ActionManager;
class TouchDispatcher;

// Told when a node's timers and actions must pause, resume or stop (actions, touch handlers).
class TargetListener {
public:
    virtual ~TargetListener() = default;
    virtual void pauseTarget(const Node* n) = 0;
    virtual void resumeTarget(const Node* n) = 0;
    virtual void cleanupTarget(const Node* n) = 0;
    // The node is being destroyed (after its cleanup, if any).
    virtual void targetDestroyed(const Node* n) { cleanupTarget(n); }
    // Per-frame work after the timers (actions advance here).
    virtual void update(int64_t /*dtMicros*/) {}
    // True while something animates: the loop keeps its frame rate.
    virtual bool busy() const { return false; }
    // True while something animates on screen: the loop keeps drawing.
    virtual bool busyOnScreen() const { return busy(); }
};

// The engine's frame driver: one clock, one scheduler, the running scene, deferred releases.
class Director {
public:
    static Director& getInstance();

    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actionManager() { return *actions_; }
    TouchDispatcher& touchDispatcher() { return *touches_; }

    // The clock is not owned; nullptr restores the steady clock.
    void setClock(Clock* clock);
    Clock& clock() { return *clock_; }
    int64_t nowMillis() const { return clock_->nowMillis(); }

    void runWithScene(const Node::Ptr& scene) { replaceScene(scene); }
    // The old scene exits (and is cleaned up) before the new one enters.
    void replaceScene(const Node::Ptr& scene);
    Node::Ptr getRunningScene() const { return scene_; }

    // Design resolution of the UI (visible area, origin bottom-left).
    void setWinSize(Size s);
    Size getWinSize() const { return winSize_; }
    Size getVisibleSize() const { return winSize_; }
    Vec2 getVisibleOrigin() const { return {}; }

    // One frame: main-thread queue, timers, listeners (actions) by dt, deferred releases.
    void tick(int64_t dtMicros);
    // Moves a ManualClock forward and ticks in frames of at most frameSeconds (tests).
    void advance(double seconds, double frameSeconds = 1.0 / 60.0);
    // Reads the clock and ticks by the time since the last call (the real frame loop).
    void tickByClock();
    // Number of the frame being ticked (or last ticked); inFrame() is true during tick().
    uint64_t frameIndex() const { return frame_; }
    bool inFrame() const { return inFrame_; }

    // Keeps a removed node alive until the end of the current frame.
    void releaseLater(Node::Ptr node);
    void drainReleasePool();

    void markDirty() { dirty_ = true; }
    bool isDirty() const { return dirty_; }
    void clearDirty() { dirty_ = false; }
    bool busy() const;
    bool busyOnScreen() const;

    void addTargetListener(TargetListener* l);
    void removeTargetListener(TargetListener* l);
    void pauseTarget(const Node* n);
    void resumeTarget(const Node* n);
    void cleanupTarget(const Node* n);
    void onNodeDestroyed(const Node* n);

    // Drawing: not owned. drawFrame visits the running scene into the renderer.
    void setRenderer(Renderer* r) { renderer_ = r; }
    Renderer* renderer() const { return renderer_; }
    void drawFrame();

    // Tests: forget the scene, timers, queued work and released nodes.
    void reset();

private:
    Director();
    ~Director();
    SteadyClock steady_;
    Clock* clock_;
    int64_t lastTick_ = 0;
    Scheduler scheduler_;
    Node::Ptr scene_;
    Size winSize_{960, 640};
    std::vector<Node::Ptr> releasePool_;
    std::vector<TargetListener*> listeners_;
    Renderer* renderer_ = nullptr;
    bool dirty_ = true;
    uint64_t frame_ = 0;
    bool inFrame_ = false;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<TouchDispatcher> touches_;
};

}  // namespace yr
