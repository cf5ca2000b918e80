/*
 * Bends time for an inner action: the outer interval turns its progress into an eased one and
 * seeks the inner action to that share of its length. The wrapper also starts and stops the inner
 * action, which no one else steps.
 */
#include "platform/engine/ActionEase.h"

#include <cmath>

#include "platform/engine/Log.h"

namespace yr {

ActionEase::ActionEase(FiniteTimeAction::Ptr inner)
    : ActionInterval(inner ? inner->getDuration() : 0), inner_(std::move(inner)) {
    // Takes the exact microseconds, since the float seconds passed above can round a long
    // duration.
    if (inner_) duration_ = inner_->durationMicros();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void ActionEase::stop() {
    if (inner_ && inner_->isRunning()) inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    if (!inner_) return;
    // Pins the end, so float error in a curve cannot leave the inner action unfinished.
    float e = t >= 1.0f ? 1.0f : ease(t);
    inner_->seek(static_cast<int64_t>(
        std::llround(static_cast<double>(e) * static_cast<double>(inner_->durationMicros()))));
}

std::shared_ptr<EaseIn> EaseIn::create(FiniteTimeAction::Ptr inner, float rate) {
    if (!inner) log("[ERROR] EaseIn::create: no inner action");
    return std::make_shared<EaseIn>(std::move(inner), rate);
}

float EaseIn::ease(float t) const {
    return std::pow(t, rate_);
}

std::shared_ptr<EaseOut> EaseOut::create(FiniteTimeAction::Ptr inner, float rate) {
    if (!inner) log("[ERROR] EaseOut::create: no inner action");
    return std::make_shared<EaseOut>(std::move(inner), rate);
}

float EaseOut::ease(float t) const {
    // Rate 0 would divide by zero, so it runs linearly.
    return rate_ == 0 ? t : std::pow(t, 1.0f / rate_);
}

std::shared_ptr<EaseInOut> EaseInOut::create(FiniteTimeAction::Ptr inner, float rate) {
    if (!inner) log("[ERROR] EaseInOut::create: no inner action");
    return std::make_shared<EaseInOut>(std::move(inner), rate);
}

float EaseInOut::ease(float t) const {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate_);
    // With rate 2, t = 0.75 doubles to 1.5 and gives 1 - 0.5 * 0.25 = 0.875.
    return 1.0f - 0.5f * std::pow(2 - t, rate_);
}

}  // namespace yr
