/*
 * Runs the engine one frame at a time. A tick drains the main-thread queue, advances the timers,
 * updates the registered listeners and last frees the nodes parked in the release pool. The action
 * manager and the touch dispatcher are registered as listeners on construction, and pausing,
 * resuming or cleaning up a node goes to the scheduler first and then to the listeners. Drawing is
 * separate from ticking: drawFrame() visits the running scene and clears the dirty flag that a new
 * scene or size sets.
 */
#include "platform/engine/Director.h"

#include <algorithm>

#include "platform/engine/ActionManager.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/TouchDispatcher.h"
#include "platform/render/Renderer.h"

namespace yr {

Director& Director::getInstance() {
    static Director d;
    return d;
}

Director::Director()
    : clock_(&steady_),
      actions_(std::make_unique<ActionManager>()),
      touches_(std::make_unique<TouchDispatcher>()) {
    lastTick_ = clock_->nowMicros();
    addTargetListener(actions_.get());
    addTargetListener(touches_.get());
}

Director::~Director() {
    // The list holds raw pointers, so it is emptied first: an onNodeDestroyed() call made while
    // the pool and scene are freed then finds no listener to reach.
    listeners_.clear();
    releasePool_.clear();
    scene_.reset();
}

void Director::setClock(Clock* clock) {
    clock_ = clock ? clock : &steady_;
    // Starts again from the new clock's time, so the next tickByClock() does not subtract a
    // reading of the old clock.
    lastTick_ = clock_->nowMicros();
}

void Director::replaceScene(const Node::Ptr& scene) {
    Node::Ptr old = scene_;
    if (old == scene) return;
    if (old) {
        old->onExit();
        old->cleanup();
        // The pool keeps the old scene alive until it is drained, so a scene can be replaced from
        // within one of its own callbacks.
        releaseLater(old);
    }
    scene_ = scene;
    if (scene_) scene_->onEnter();
    markDirty();
}

void Director::setWinSize(Size s) {
    winSize_ = s;
    markDirty();
}

void Director::tick(int64_t dtMicros) {
    ++frame_;
    inFrame_ = true;
    MainThreadQueue::instance().drain();
    scheduler_.update(dtMicros);
    // Walks a copy because an update may add or remove listeners. The look-up skips one removed
    // earlier in this pass; one added now waits for the next frame.
    auto ls = listeners_;
    for (auto* l : ls)
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end())
            l->update(dtMicros);
    drainReleasePool();
    inFrame_ = false;
}

void Director::advance(double seconds, double frameSeconds) {
    int64_t total = secondsToMicros(seconds);
    // At least 1 microsecond, or a zero frame length would never use up the total. A total of
    // 50000 with a frame of 20000 ticks by 20000, 20000 and 10000.
    int64_t frame = std::max<int64_t>(1, secondsToMicros(frameSeconds));
    auto* manual = dynamic_cast<ManualClock*>(clock_);
    while (total > 0) {
        int64_t step = std::min(total, frame);
        if (manual) manual->advanceMicros(step);
        lastTick_ = clock_->nowMicros();
        tick(step);
        total -= step;
    }
}

void Director::tickByClock() {
    int64_t now = clock_->nowMicros();
    // A clock that went backwards gives a step of 0, not a negative one.
    int64_t dt = std::max<int64_t>(0, now - lastTick_);
    lastTick_ = now;
    tick(dt);
}

void Director::releaseLater(Node::Ptr node) {
    if (node) releasePool_.push_back(std::move(node));
}

void Director::drainReleasePool() {
    // Destroying a node may release more; loop until empty.
    while (!releasePool_.empty()) {
        // The nodes die in a local vector, so a destructor that calls releaseLater() adds to the
        // emptied member and not to the vector being cleared.
        auto pool = std::move(releasePool_);
        releasePool_.clear();
        pool.clear();
    }
}

bool Director::busy() const {
    for (auto* l : listeners_)
        if (l->busy()) return true;
    return false;
}

bool Director::busyOnScreen() const {
    for (auto* l : listeners_)
        if (l->busyOnScreen()) return true;
    return false;
}

void Director::addTargetListener(TargetListener* l) {
    if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end())
        listeners_.push_back(l);
}

void Director::removeTargetListener(TargetListener* l) { std::erase(listeners_, l); }

void Director::pauseTarget(const Node* n) {
    scheduler_.pauseTarget(n);
    for (auto* l : listeners_) l->pauseTarget(n);
}

void Director::resumeTarget(const Node* n) {
    scheduler_.resumeTarget(n);
    for (auto* l : listeners_) l->resumeTarget(n);
}

void Director::cleanupTarget(const Node* n) {
    scheduler_.unscheduleAllFor(n);
    for (auto* l : listeners_) l->cleanupTarget(n);
}

void Director::onNodeDestroyed(const Node* n) {
    scheduler_.unscheduleAllFor(n);
    for (auto* l : listeners_) l->targetDestroyed(n);
}

void Director::drawFrame() {
    if (!renderer_) return;
    renderer_->beginFrame();
    if (scene_) scene_->visit(*renderer_, DrawState{});
    renderer_->endFrame();
    dirty_ = false;
}

void Director::reset() {
    if (scene_) {
        scene_->onExit();
        scene_->cleanup();
    }
    scene_.reset();
    scheduler_.unscheduleAll();
    actions_->removeAllActions();
    touches_->reset();
    MainThreadQueue::instance().drain();
    // Comes after the other steps, so nodes they released are freed too.
    drainReleasePool();
    dirty_ = true;
}

}  // namespace yr
