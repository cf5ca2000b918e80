#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Action.h"
#include "platform/engine/Geometry.h"

namespace yr {

// Waits.
class DelayTime : public ActionInterval {
  public:
    static std::shared_ptr<DelayTime> create(float seconds);
    explicit DelayTime(float seconds) : ActionInterval(seconds) {}
    void update(float) override {}
};

// Moves the node's position to a point / by an offset from where it stood at the start.
class MoveTo : public ActionInterval {
  public:
    static std::shared_ptr<MoveTo> create(float seconds, Vec2 to);
    MoveTo(float seconds, Vec2 to) : ActionInterval(seconds), to_(to) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    Vec2 from_, to_;
};

class MoveBy : public MoveTo {
  public:
    static std::shared_ptr<MoveBy> create(float seconds, Vec2 delta);
    MoveBy(float seconds, Vec2 delta) : MoveTo(seconds, {}), delta_(delta) {}
    void startWithTarget(Node* target) override;

  private:
    Vec2 delta_;
};

// Scales to the given factors / multiplies the start scale by them.
class ScaleTo : public ActionInterval {
  public:
    static std::shared_ptr<ScaleTo> create(float seconds, float s) { return create(seconds, s, s); }
    static std::shared_ptr<ScaleTo> create(float seconds, float sx, float sy);
    ScaleTo(float seconds, float sx, float sy) : ActionInterval(seconds), toX_(sx), toY_(sy) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

class ScaleBy : public ScaleTo {
  public:
    static std::shared_ptr<ScaleBy> create(float seconds, float s) { return create(seconds, s, s); }
    static std::shared_ptr<ScaleBy> create(float seconds, float sx, float sy);
    ScaleBy(float seconds, float sx, float sy) : ScaleTo(seconds, sx, sy), byX_(sx), byY_(sy) {}
    void startWithTarget(Node* target) override;

  private:
    float byX_, byY_;
};

// Turns to an angle / by an angle, in degrees, clockwise.
class RotateTo : public ActionInterval {
  public:
    static std::shared_ptr<RotateTo> create(float seconds, float degrees);
    RotateTo(float seconds, float degrees) : ActionInterval(seconds), to_(degrees) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    float from_ = 0, to_;
};

class RotateBy : public RotateTo {
  public:
    static std::shared_ptr<RotateBy> create(float seconds, float degrees);
    RotateBy(float seconds, float degrees) : RotateTo(seconds, 0), by_(degrees) {}
    void startWithTarget(Node* target) override;

  private:
    float by_;
};

// Opacity (0..255) from its start value to the given one; FadeIn ends at 255, FadeOut at 0.
class FadeTo : public ActionInterval {
  public:
    static std::shared_ptr<FadeTo> create(float seconds, uint8_t opacity);
    FadeTo(float seconds, uint8_t opacity) : ActionInterval(seconds), to_(opacity) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    uint8_t from_ = 255, to_;
};

struct FadeIn {
    static std::shared_ptr<FadeTo> create(float seconds) { return FadeTo::create(seconds, 255); }
};
struct FadeOut {
    static std::shared_ptr<FadeTo> create(float seconds) { return FadeTo::create(seconds, 0); }
};

// Cubic Bezier path: from the start position through two control points to the end point.
// BezierBy's points are offsets from the start position, BezierTo's are positions.
struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

class BezierBy : public ActionInterval {
  public:
    static std::shared_ptr<BezierBy> create(float seconds, const BezierConfig& c);
    BezierBy(float seconds, const BezierConfig& c) : ActionInterval(seconds), config_(c) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    BezierConfig config_;
    Vec2 start_;
    bool absolute_ = false;
};

class BezierTo : public BezierBy {
  public:
    static std::shared_ptr<BezierTo> create(float seconds, const BezierConfig& c);
    BezierTo(float seconds, const BezierConfig& c) : BezierBy(seconds, c) { absolute_ = true; }
};

// Runs its actions one after the other; an instant action runs on the frame its turn comes.
class Sequence : public FiniteTimeAction {
  public:
    static std::shared_ptr<Sequence> create(std::vector<FiniteTimeAction::Ptr> actions);
    template <class... A>
    static std::shared_ptr<Sequence> create(std::shared_ptr<A>... actions) {
        return create(std::vector<FiniteTimeAction::Ptr>{std::move(actions)...});
    }
    explicit Sequence(std::vector<FiniteTimeAction::Ptr> actions);
    void startWithTarget(Node* target) override;
    void seek(int64_t elapsedMicros) override;
    void stop() override;

  private:
    std::vector<FiniteTimeAction::Ptr> actions_;
    size_t current_ = 0;
    int64_t currentStart_ = 0;
    bool currentStarted_ = false;
};

// Runs its actions together; it lasts as long as the longest.
class Spawn : public FiniteTimeAction {
  public:
    static std::shared_ptr<Spawn> create(std::vector<FiniteTimeAction::Ptr> actions);
    template <class... A>
    static std::shared_ptr<Spawn> create(std::shared_ptr<A>... actions) {
        return create(std::vector<FiniteTimeAction::Ptr>{std::move(actions)...});
    }
    explicit Spawn(std::vector<FiniteTimeAction::Ptr> actions);
    void startWithTarget(Node* target) override;
    void seek(int64_t elapsedMicros) override;
    void stop() override;

  private:
    std::vector<FiniteTimeAction::Ptr> actions_;
};

// Runs an action a number of times (restarting it from the node's state at each round).
class Repeat : public FiniteTimeAction {
  public:
    static std::shared_ptr<Repeat> create(FiniteTimeAction::Ptr action, unsigned times);
    Repeat(FiniteTimeAction::Ptr action, unsigned times);
    void startWithTarget(Node* target) override;
    void seek(int64_t elapsedMicros) override;
    void stop() override;
    unsigned roundsDone() const { return round_; }

  private:
    FiniteTimeAction::Ptr inner_;
    unsigned times_;
    unsigned round_ = 0;
};

// Runs an action again and again until stopped. An inner action without duration runs once
// per frame.
class RepeatForever : public Action {
  public:
    static std::shared_ptr<RepeatForever> create(FiniteTimeAction::Ptr action);
    explicit RepeatForever(FiniteTimeAction::Ptr action) : inner_(std::move(action)) {}
    void startWithTarget(Node* target) override;
    void step(int64_t dtMicros) override;
    bool isDone() const override { return false; }
    void stop() override;

  private:
    FiniteTimeAction::Ptr inner_;
    int64_t elapsedInRound_ = 0;
};

}  // namespace yr
