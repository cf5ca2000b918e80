#pragma once
#include <memory>

#include "platform/engine/Action.h"

namespace yr {

// Runs an inner action on a bent time line: progress t becomes ease(t), with ease(0) = 0 and
// ease(1) = 1, so the inner action still starts and ends where it would.
class ActionEase : public ActionInterval {
  public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    virtual float ease(float t) const = 0;
    const FiniteTimeAction::Ptr& inner() const { return inner_; }

  protected:
    explicit ActionEase(FiniteTimeAction::Ptr inner);
    FiniteTimeAction::Ptr inner_;
};

// t^rate: slow start.
class EaseIn : public ActionEase {
  public:
    static std::shared_ptr<EaseIn> create(FiniteTimeAction::Ptr inner, float rate);
    EaseIn(FiniteTimeAction::Ptr inner, float rate) : ActionEase(std::move(inner)), rate_(rate) {}
    float ease(float t) const override;

  private:
    float rate_;
};

// t^(1/rate): slow end.
class EaseOut : public ActionEase {
  public:
    static std::shared_ptr<EaseOut> create(FiniteTimeAction::Ptr inner, float rate);
    EaseOut(FiniteTimeAction::Ptr inner, float rate) : ActionEase(std::move(inner)), rate_(rate) {}
    float ease(float t) const override;

  private:
    float rate_;
};

// Slow start and slow end: the first half is EaseIn, the second EaseOut, meeting at (0.5, 0.5).
class EaseInOut : public ActionEase {
  public:
    static std::shared_ptr<EaseInOut> create(FiniteTimeAction::Ptr inner, float rate);
    EaseInOut(FiniteTimeAction::Ptr inner, float rate)
        : ActionEase(std::move(inner)), rate_(rate) {}
    float ease(float t) const override;

  private:
    float rate_;
};

}  // namespace yr
