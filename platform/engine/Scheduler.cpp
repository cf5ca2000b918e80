/*
 * Keeps timers in a map ordered by id and fires them from update(), per-frame timers first, then
 * interval timers in due order. Removal sets a flag, which active() checks before each firing; the
 * map entries themselves are erased at once outside update(), or by sweep() when the outermost
 * update() ends. Pausing is kept per owner node, not per timer, so it affects all timers of that
 * node together.
 */
#include "platform/engine/Scheduler.h"

#include <algorithm>
#include <vector>

#include "platform/engine/CallbackGuard.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Node.h"

namespace yr {

TimerId Scheduler::schedule(Callback fn, float intervalSeconds, Node* owner) {
    if (!fn) return kNoTimer;
    auto t = std::make_shared<Timer>();
    t->id = nextId_++;
    t->fn = std::move(fn);
    // A negative interval becomes 0, which makes the timer a per-frame one.
    t->interval = std::max<int64_t>(0, secondsToMicros(intervalSeconds));
    t->owner = owner;
    // A timer for a node that is not running starts paused and waits for resumeTarget().
    if (owner && !owner->isRunning()) paused_.insert(owner);
    timers_.emplace(t->id, t);
    return t->id;
}

TimerId Scheduler::scheduleOnce(std::function<void()> fn, float delaySeconds, Node* owner) {
    if (!fn) return kNoTimer;
    TimerId id = schedule([fn = std::move(fn)](float) { fn(); }, delaySeconds, owner);
    // The entry exists, since schedule() refuses just an empty callback and the lambda is never
    // empty.
    timers_[id]->once = true;
    return id;
}

void Scheduler::unschedule(TimerId id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    // The flag also silences the timer in lists update() has already collected, which hold their
    // own references.
    it->second->removed = true;
    if (!updating_) timers_.erase(it);
}

void Scheduler::unscheduleAllFor(const Node* owner) {
    if (!owner) return;
    for (auto& [id, t] : timers_)
        if (t->owner == owner) t->removed = true;
    // The set is keyed by address, so a stale entry could pause a new node allocated at the same
    // place.
    paused_.erase(owner);
    if (!updating_) sweep();
}

void Scheduler::unscheduleAll() {
    for (auto& [id, t] : timers_) t->removed = true;
    paused_.clear();
    if (!updating_) sweep();
}

void Scheduler::pauseTarget(const Node* owner) {
    if (owner) paused_.insert(owner);
}

void Scheduler::resumeTarget(const Node* owner) { paused_.erase(owner); }

bool Scheduler::isTargetPaused(const Node* owner) const { return paused_.count(owner) != 0; }

bool Scheduler::isScheduled(TimerId id) const {
    auto it = timers_.find(id);
    return it != timers_.end() && !it->second->removed;
}

size_t Scheduler::count() const {
    return static_cast<size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const auto& p) { return !p.second->removed; }));
}

bool Scheduler::active(const Timer& t) const {
    return !t.removed && !(t.owner && paused_.count(t.owner));
}

void Scheduler::fire(const std::shared_ptr<Timer>& t, int64_t dtMicros) {
    // Flagged before the call, so a one-shot cannot fire again through a nested update().
    if (t->once) t->removed = true;
    // Keep the callback alive while it runs, even if it unschedules itself.
    auto keep = t;
    guardCallback([&] { keep->fn(static_cast<float>(dtMicros) / 1e6f); });
}

void Scheduler::sweep() {
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->second->removed)
            it = timers_.erase(it);
        else
            ++it;
    }
}

void Scheduler::update(int64_t dtMicros) {
    if (dtMicros < 0) dtMicros = 0;
    ++updating_;
    // Per-frame timers present at the start of the frame fire once.
    std::vector<std::shared_ptr<Timer>> frame;
    // Collecting first means a per-frame timer added by a callback waits for the next update().
    for (auto& [id, t] : timers_)
        if (t->interval == 0 && active(*t)) frame.push_back(t);
    // An earlier callback may have removed or paused this one.
    for (auto& t : frame)
        if (active(*t)) fire(t, dtMicros);

    // Interval timers fire in the order they fall due within the frame.
    int64_t remaining = dtMicros;
    std::vector<std::shared_ptr<Timer>> due;
    // Each pass jumps to the nearest due time. With intervals of 200000 and 300000 and an update
    // of 600000, the steps are 200000, 100000, 100000 and 200000; both timers fire at the last,
    // lower id first. An interval timer added by a callback joins in with the time still
    // remaining.
    for (;;) {
        int64_t step = -1;
        for (auto& [id, t] : timers_) {
            if (t->interval == 0 || !active(*t)) continue;
            int64_t left = std::max<int64_t>(0, t->interval - t->elapsed);
            if (step < 0 || left < step) step = left;
        }
        // Nothing more falls due, so the leftover time is credited towards the next update().
        if (step < 0 || step > remaining) {
            for (auto& [id, t] : timers_)
                if (t->interval > 0 && active(*t)) t->elapsed += remaining;
            break;
        }
        due.clear();
        for (auto& [id, t] : timers_) {
            if (t->interval == 0 || !active(*t)) continue;
            t->elapsed += step;
            if (t->elapsed >= t->interval) due.push_back(t);
        }
        remaining -= step;
        for (auto& t : due) {
            if (!active(*t)) continue;
            int64_t dt = t->elapsed;
            // Reset before firing, so a nested update() does not find the timer still due.
            t->elapsed = 0;
            fire(t, dt);
        }
    }
    --updating_;
    if (!updating_) sweep();
}

int64_t Scheduler::microsUntilNextDue() const {
    int64_t best = -1;
    for (auto& [id, t] : timers_) {
        if (!active(*t)) continue;
        if (t->interval == 0) return 0;
        int64_t left = std::max<int64_t>(0, t->interval - t->elapsed);
        if (best < 0 || left < best) best = left;
    }
    return best;
}

}  // namespace yr
