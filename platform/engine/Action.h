#pragma once
#include <cstdint>
#include <memory>

namespace yr {

class Node;

// Something that changes a node over time. An action runs on one node at a time (through
// Node::runAction); the ActionManager steps it with each frame's delta until it is done.
// Time is kept in whole microseconds, so a 0.5 s delay at 60 frames a second ends on the same
// frame on every run.
class Action : public std::enable_shared_from_this<Action> {
  public:
    using Ptr = std::shared_ptr<Action>;
    static constexpr int kInvalidTag = -1;

    Action() = default;
    virtual ~Action() = default;
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    // Called once before the first step: records the target and the start values.
    virtual void startWithTarget(Node* target);
    // Ends the action early or after its last step; the target is forgotten.
    virtual void stop();
    virtual bool isDone() const = 0;
    // Moves the action forward by dt microseconds.
    virtual void step(int64_t dtMicros) = 0;

    Node* getTarget() const { return target_; }
    // Null while the action does not run (never started, stopped or done).
    bool isRunning() const { return target_ != nullptr; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    Node* target_ = nullptr;

  private:
    int tag_ = kInvalidTag;
};

// An action with a known length (0 for instant ones): what sequences, spawns and repeats hold.
class FiniteTimeAction : public Action {
  public:
    using Ptr = std::shared_ptr<FiniteTimeAction>;
    int64_t durationMicros() const { return duration_; }
    float getDuration() const { return static_cast<float>(duration_) / 1e6f; }
    // Moves to elapsed microseconds since the start (never backwards; clamped to the length).
    virtual void seek(int64_t elapsedMicros) = 0;
    int64_t elapsedMicros() const { return elapsed_; }
    bool isDone() const override;
    void step(int64_t dtMicros) override { seek(elapsed_ + dtMicros); }
    void startWithTarget(Node* target) override;

  protected:
    explicit FiniteTimeAction(float seconds);
    int64_t duration_ = 0;
    int64_t elapsed_ = 0;
    bool finished_ = false;
};

// An action spread over a duration: subclasses say what the node looks like at progress t.
class ActionInterval : public FiniteTimeAction {
  public:
    using Ptr = std::shared_ptr<ActionInterval>;
    void seek(int64_t elapsedMicros) override;
    // t runs from 0 to 1 (1 exactly on the last step).
    virtual void update(float t) = 0;

  protected:
    explicit ActionInterval(float seconds) : FiniteTimeAction(seconds) {}
};

// An action without duration: it acts once, on its first step.
class ActionInstant : public FiniteTimeAction {
  public:
    void seek(int64_t elapsedMicros) override;

  protected:
    ActionInstant() : FiniteTimeAction(0) {}
    virtual void execute() = 0;
};

}  // namespace yr
