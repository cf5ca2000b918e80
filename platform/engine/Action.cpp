/*
 * Keeps the clock of finite actions: a start zeroes it, seeks move it forward, and once the action
 * is finished or stopped further seeks do nothing.
 */
#include "platform/engine/Action.h"

#include <algorithm>

#include "platform/engine/Clock.h"

namespace yr {

void Action::startWithTarget(Node* target) {
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

FiniteTimeAction::FiniteTimeAction(float seconds)
    : duration_(std::max<int64_t>(0, secondsToMicros(seconds))) {}

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    finished_ = false;
}

bool FiniteTimeAction::isDone() const {
    return finished_;
}

void ActionInterval::seek(int64_t elapsedMicros) {
    if (finished_ || !target_) return;
    // With length 500000 and elapsed 400000, a seek to 300000 stays at 400000 and one to 600000
    // ends at 500000.
    elapsed_ = std::clamp(elapsedMicros, elapsed_, duration_);
    if (elapsed_ >= duration_) finished_ = true;
    float t =
        duration_ == 0
            ? 1.0f
            : static_cast<float>(static_cast<double>(elapsed_) / static_cast<double>(duration_));
    update(finished_ ? 1.0f : t);
}

void ActionInstant::seek(int64_t) {
    if (finished_ || !target_) return;
    // Set before execute, so a nested seek returns at once.
    finished_ = true;
    execute();
}

}  // namespace yr
