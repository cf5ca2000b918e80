#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_set>

namespace yr {

class Node;

using TimerId = int;
constexpr TimerId kNoTimer = -1;

// Repeating callbacks by interval. Time is advanced by update(); within one update the timers
// fire in the order in which they fall due, so a 0.05 s timer fires 12 times in an update of
// 0.6 s. Interval 0 means once per frame. A timer tied to an owner node is paused while the
// node is detached and removed when the node is cleaned up. Unscheduling inside a callback
// (its own or another's) is safe.
class Scheduler {
public:
    using Callback = std::function<void(float dt)>;

    TimerId schedule(Callback fn, float intervalSeconds, Node* owner = nullptr);
    // Fires once after the delay, then removes itself.
    TimerId scheduleOnce(std::function<void()> fn, float delaySeconds, Node* owner = nullptr);
    void unschedule(TimerId id);
    void unscheduleAllFor(const Node* owner);
    // Every timer (Director::reset).
    void unscheduleAll();
    void pauseTarget(const Node* owner);
    void resumeTarget(const Node* owner);
    bool isTargetPaused(const Node* owner) const;
    bool isScheduled(TimerId id) const;
    size_t count() const;

    void update(int64_t dtMicros);
    // Microseconds until the next interval timer falls due: 0 when a per-frame timer exists,
    // -1 when nothing is scheduled or everything is paused.
    int64_t microsUntilNextDue() const;

private:
    struct Timer {
        TimerId id;
        Callback fn;
        int64_t interval;
        int64_t elapsed = 0;
        const Node* owner;
        bool once = false;
        bool removed = false;
    };
    bool active(const Timer& t) const;
    void fire(const std::shared_ptr<Timer>& t, int64_t dtMicros);
    void sweep();

    std::map<TimerId, std::shared_ptr<Timer>> timers_;
    std::unordered_set<const Node*> paused_;
    TimerId nextId_ = 1;
    int updating_ = 0;
};

}  // namespace yr
