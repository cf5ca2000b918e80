/*
 * Moves, scales, turns and fades nodes over time, and combines actions in order, side by side or
 * in rounds. The To and By actions read the node's start value when they start and then set an
 * absolute value on each update, so a skipped frame loses nothing. The combining actions start
 * their children, seek them on the child's own clock and stop them when done. After each child
 * seek they look at target_ again, because a callback inside the child may have stopped the
 * parent.
 */
#include "platform/engine/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"

namespace yr {
namespace {

// In floats a + (b - a) can miss b slightly, so the move, scale and rotate updates use the stored
// end value once t reaches 1.
float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

std::vector<FiniteTimeAction::Ptr> withoutNulls(std::vector<FiniteTimeAction::Ptr> v,
                                                const char* where) {
    size_t before = v.size();
    // Nulls go here because the constructors and seek loops use the children without a test.
    std::erase(v, nullptr);
    if (v.size() != before) log(std::string("[ERROR] ") + where + ": a null action was dropped");
    return v;
}

}  // namespace

std::shared_ptr<DelayTime> DelayTime::create(float seconds) {
    return std::make_shared<DelayTime>(seconds);
}

// --- MoveTo / MoveBy ---

std::shared_ptr<MoveTo> MoveTo::create(float seconds, Vec2 to) {
    return std::make_shared<MoveTo>(seconds, to);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getPosition();
}

void MoveTo::update(float t) {
    target_->setPosition(t >= 1.0f ? to_ : Vec2(lerp(from_.x, to_.x, t), lerp(from_.y, to_.y, t)));
}

std::shared_ptr<MoveBy> MoveBy::create(float seconds, Vec2 delta) {
    return std::make_shared<MoveBy>(seconds, delta);
}

void MoveBy::startWithTarget(Node* target) {
    MoveTo::startWithTarget(target);
    // The end is worked out at each start, so repeating a move by (5, 0) from (10, 0) ends at (15,
    // 0), then at (20, 0).
    to_ = from_ + delta_;
}

// --- ScaleTo / ScaleBy ---

std::shared_ptr<ScaleTo> ScaleTo::create(float seconds, float sx, float sy) {
    return std::make_shared<ScaleTo>(seconds, sx, sy);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    fromX_ = target->getScaleX();
    fromY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    target_->setScaleX(t >= 1.0f ? toX_ : lerp(fromX_, toX_, t));
    target_->setScaleY(t >= 1.0f ? toY_ : lerp(fromY_, toY_, t));
}

std::shared_ptr<ScaleBy> ScaleBy::create(float seconds, float sx, float sy) {
    return std::make_shared<ScaleBy>(seconds, sx, sy);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The factors apply to the scale found at the start: 2 scaled by 1.5 ends at 3.
    toX_ = fromX_ * byX_;
    toY_ = fromY_ * byY_;
}

// --- RotateTo / RotateBy ---

std::shared_ptr<RotateTo> RotateTo::create(float seconds, float degrees) {
    return std::make_shared<RotateTo>(seconds, degrees);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getRotation();
}

void RotateTo::update(float t) {
    target_->setRotation(t >= 1.0f ? to_ : lerp(from_, to_, t));
}

std::shared_ptr<RotateBy> RotateBy::create(float seconds, float degrees) {
    return std::make_shared<RotateBy>(seconds, degrees);
}

void RotateBy::startWithTarget(Node* target) {
    RotateTo::startWithTarget(target);
    // The sum is not wrapped: 350 turned by 20 heads for 370, which keeps the turn going the same
    // way.
    to_ = from_ + by_;
}

// --- FadeTo ---

std::shared_ptr<FadeTo> FadeTo::create(float seconds, uint8_t opacity) {
    return std::make_shared<FadeTo>(seconds, opacity);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    float o = lerp(from_, to_, std::min(t, 1.0f));
    // Rounds instead of cutting off: halfway from 255 to 0 is 127.5, which becomes 128. The clamp
    // keeps the cast within a byte.
    target_->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(o), 0L, 255L)));
}

// --- Bezier ---

std::shared_ptr<BezierBy> BezierBy::create(float seconds, const BezierConfig& c) {
    return std::make_shared<BezierBy>(seconds, c);
}

std::shared_ptr<BezierTo> BezierTo::create(float seconds, const BezierConfig& c) {
    return std::make_shared<BezierTo>(seconds, c);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void BezierBy::update(float t) {
    // Points relative to the start: BezierTo's absolute points are turned into offsets.
    Vec2 base = absolute_ ? start_ : Vec2();
    // For an absolute end of (300, 0) and a start of (100, 0), p3 is (200, 0), so adding start_
    // lands on (300, 0).
    Vec2 p1 = config_.controlPoint1 - base, p2 = config_.controlPoint2 - base,
         p3 = config_.endPosition - base;
    if (t >= 1.0f) {
        target_->setPosition(start_ + p3);
        return;
    }
    // At t = 0.5 the weights are 0.375, 0.375 and 0.125; the missing 0.125 belongs to the origin
    // and adds nothing.
    float u = 1 - t;
    // B(t) = 3u^2 t P1 + 3u t^2 P2 + t^3 P3 (P0 = origin)
    float b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
    target_->setPosition(start_ + p1 * b1 + p2 * b2 + p3 * b3);
}

// --- Sequence ---

std::shared_ptr<Sequence> Sequence::create(std::vector<FiniteTimeAction::Ptr> actions) {
    return std::make_shared<Sequence>(std::move(actions));
}

Sequence::Sequence(std::vector<FiniteTimeAction::Ptr> actions)
    : FiniteTimeAction(0), actions_(withoutNulls(std::move(actions), "Sequence")) {
    // The length is summed once, here, so it relies on the children keeping their durations.
    for (auto& a : actions_) duration_ += a->durationMicros();
}

void Sequence::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    current_ = 0;
    currentStart_ = 0;
    currentStarted_ = false;
}

void Sequence::seek(int64_t elapsedMicros) {
    if (finished_ || !target_) return;
    elapsed_ = std::clamp(elapsedMicros, elapsed_, duration_);
    Node* target = target_;
    // One seek can pass through several children. With lengths 100, 0 and 200, a seek to 150
    // finishes the first, fires the second and moves the third to 50.
    while (current_ < actions_.size()) {
        auto a = actions_[current_];  // kept alive while it runs
        int64_t local = elapsed_ - currentStart_;
        if (local < 0) break;
        // A child starts only when its turn comes, so a MoveTo after another move reads the
        // position that move left behind.
        if (!currentStarted_) {
            a->startWithTarget(target);
            currentStarted_ = true;
        }
        a->seek(std::min(local, a->durationMicros()));
        // The step may have stopped this sequence (a call that stops the node's actions).
        if (!target_) return;
        if (!a->isDone()) break;
        // Stopping clears the child's target, so stop() below does not reach it again and a later
        // run can start it afresh.
        a->stop();
        currentStart_ += a->durationMicros();
        ++current_;
        currentStarted_ = false;
    }
    // Completion follows the children, not the clock, so a zero-length action at the end still
    // runs. An empty sequence is done on its first seek.
    if (current_ >= actions_.size()) finished_ = true;
}

void Sequence::stop() {
    if (current_ < actions_.size() && currentStarted_ && actions_[current_]->isRunning())
        actions_[current_]->stop();
    FiniteTimeAction::stop();
}

// --- Spawn ---

std::shared_ptr<Spawn> Spawn::create(std::vector<FiniteTimeAction::Ptr> actions) {
    return std::make_shared<Spawn>(std::move(actions));
}

Spawn::Spawn(std::vector<FiniteTimeAction::Ptr> actions)
    : FiniteTimeAction(0), actions_(withoutNulls(std::move(actions), "Spawn")) {
    // Lasts as long as its longest child; shorter ones end earlier and wait.
    for (auto& a : actions_) duration_ = std::max(duration_, a->durationMicros());
}

void Spawn::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    for (auto& a : actions_) a->startWithTarget(target);
}

void Spawn::seek(int64_t elapsedMicros) {
    if (finished_ || !target_) return;
    elapsed_ = std::clamp(elapsedMicros, elapsed_, duration_);
    // The copied pointers hold the children through the loop, even if a callback stops this spawn.
    auto keep = actions_;
    bool all = true;
    for (auto& a : keep) {
        // A child that finished in an earlier seek was stopped then; skipping it here keeps an
        // instant action from acting on later frames.
        if (!a->isRunning()) continue;
        a->seek(std::min(elapsed_, a->durationMicros()));
        if (!target_) return;
        if (a->isDone())
            a->stop();
        else
            all = false;
    }
    // Stays true when no child is left running, which also ends an empty spawn at once.
    if (all) finished_ = true;
}

void Spawn::stop() {
    for (auto& a : actions_)
        if (a->isRunning()) a->stop();
    FiniteTimeAction::stop();
}

// --- Repeat ---

std::shared_ptr<Repeat> Repeat::create(FiniteTimeAction::Ptr action, unsigned times) {
    if (!action) log("[ERROR] Repeat::create: no action");
    return std::make_shared<Repeat>(std::move(action), times);
}

// A null action forces the count to 0, so the loop in seek never touches the missing inner action.
Repeat::Repeat(FiniteTimeAction::Ptr action, unsigned times)
    : FiniteTimeAction(0), inner_(std::move(action)), times_(inner_ ? times : 0) {
    if (inner_) duration_ = inner_->durationMicros() * times_;
}

void Repeat::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    round_ = 0;
    if (inner_ && times_ > 0) inner_->startWithTarget(target);
}

void Repeat::seek(int64_t elapsedMicros) {
    if (finished_ || !target_) return;
    elapsed_ = std::clamp(elapsedMicros, elapsed_, duration_);
    Node* target = target_;
    auto inner = inner_;
    int64_t d = inner ? inner->durationMicros() : 0;
    // With rounds of 200 and times_ = 3, a seek to 450 completes rounds 0 and 1 and puts round 2
    // at 50. If the inner length is 0, all rounds run within one seek.
    while (round_ < times_) {
        int64_t local = elapsed_ - static_cast<int64_t>(round_) * d;
        inner->seek(std::min(local, d));
        if (!target_) return;
        if (!inner->isDone()) break;
        inner->stop();
        ++round_;
        // A restart makes the inner action read its start values again; after the last round it
        // stays stopped.
        if (round_ < times_) inner->startWithTarget(target);
    }
    if (round_ >= times_) finished_ = true;
}

void Repeat::stop() {
    if (inner_ && inner_->isRunning()) inner_->stop();
    FiniteTimeAction::stop();
}

// --- RepeatForever ---

std::shared_ptr<RepeatForever> RepeatForever::create(FiniteTimeAction::Ptr action) {
    if (!action) log("[ERROR] RepeatForever::create: no action");
    return std::make_shared<RepeatForever>(std::move(action));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsedInRound_ = 0;
    if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::step(int64_t dtMicros) {
    if (!target_ || !inner_) return;
    Node* target = target_;
    auto inner = inner_;
    int64_t d = inner->durationMicros();
    elapsedInRound_ += dtMicros;
    // A round without duration runs once per frame; otherwise as many rounds as fit.
    for (;;) {
        // With rounds of 300, 250 already elapsed and a step of 400, the total of 650 ends two
        // rounds and leaves 50 in the third, so no time is lost between rounds.
        inner->seek(std::min(elapsedInRound_, d));
        // Without this return, a callback that stopped the action would see the inner one started
        // again below.
        if (!target_) return;
        if (!inner->isDone()) break;
        inner->stop();
        inner->startWithTarget(target);
        // Each new zero-length round would finish at once, so without this break the loop would
        // never end.
        if (d == 0) break;
        elapsedInRound_ -= d;
    }
    // No round length was subtracted in this case, so the frame time would pile up.
    if (d == 0) elapsedInRound_ = 0;
}

void RepeatForever::stop() {
    // The inner action is between its start and its end whenever this one runs, so it has to be
    // stopped too.
    if (inner_ && inner_->isRunning()) inner_->stop();
    Action::stop();
}

}  // namespace yr
