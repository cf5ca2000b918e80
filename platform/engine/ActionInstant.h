#pragma once
#include <functional>
#include <memory>

#include "platform/engine/Action.h"
#include "platform/engine/Geometry.h"

namespace yr {

// Calls a function once. The node it runs on stays alive until the call returns, also when the
// function removes the node from its parent.
class CallFunc : public ActionInstant {
  public:
    static std::shared_ptr<CallFunc> create(std::function<void()> fn);
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}

  protected:
    void execute() override;

  private:
    std::function<void()> fn_;
};

// Calls a function with the node the action runs on.
class CallFuncN : public ActionInstant {
  public:
    static std::shared_ptr<CallFuncN> create(std::function<void(Node*)> fn);
    explicit CallFuncN(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}

  protected:
    void execute() override;

  private:
    std::function<void(Node*)> fn_;
};

class Show : public ActionInstant {
  public:
    static std::shared_ptr<Show> create() { return std::make_shared<Show>(); }

  protected:
    void execute() override;
};

class Hide : public ActionInstant {
  public:
    static std::shared_ptr<Hide> create() { return std::make_shared<Hide>(); }

  protected:
    void execute() override;
};

// Puts the node at a position at once.
class Place : public ActionInstant {
  public:
    static std::shared_ptr<Place> create(Vec2 p) { return std::make_shared<Place>(p); }
    explicit Place(Vec2 p) : pos_(p) {}

  protected:
    void execute() override;

  private:
    Vec2 pos_;
};

// Removes the node from its parent (with cleanup); it is destroyed after the frame.
class RemoveSelf : public ActionInstant {
  public:
    static std::shared_ptr<RemoveSelf> create() { return std::make_shared<RemoveSelf>(); }

  protected:
    void execute() override;
};

}  // namespace yr
