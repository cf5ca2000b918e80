#pragma once
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/Action.h"
#include "platform/engine/Director.h"

namespace yr {

// Runs the actions of every node. It listens to the Director: a detached node's actions pause
// until it is attached again, a cleaned-up or destroyed node's actions stop. Each frame, after
// the timers, every running action advances by the frame's delta; an action started during a
// frame (by a timer, a touch or another action) takes its first step on the next frame.
// Reached through Director::getInstance().actionManager().
class ActionManager : public TargetListener {
  public:
    ActionManager() = default;
    ~ActionManager() override;

    // Starts the action on the node (paused when the node is not running). An action that
    // already runs elsewhere is refused with a log line.
    void addAction(const Action::Ptr& action, Node* target);
    void removeAction(const Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    // Every action of every node (tests, reset).
    void removeAllActions();
    Action::Ptr getActionByTag(int tag, const Node* target) const;
    size_t numberOfRunningActionsInTarget(const Node* target) const;
    bool isTargetPaused(const Node* target) const { return paused_.count(target) != 0; }

    // TargetListener
    void pauseTarget(const Node* n) override;
    void resumeTarget(const Node* n) override;
    void cleanupTarget(const Node* n) override { removeAllActionsFromTarget(n); }
    void update(int64_t dtMicros) override;
    bool busy() const override;
    bool busyOnScreen() const override;

  private:
    struct Slot {
        Action::Ptr action;
        uint64_t startFrame;  // frame during which it was added (0: between frames)
        bool removed = false;
    };
    struct Target {
        std::vector<Slot> slots;
        size_t live = 0;      // slots not removed
        uint64_t serial = 0;  // tells a new node at a reused address from the old one
    };
    void removeSlot(Target& t, Slot& s);
    // Drops removed slots and empty targets (not while stepping).
    void sweep(const Node* target);
    void sweepAll();

    std::unordered_map<const Node*, Target> targets_;
    // Targets in the order they got their first action: the stepping order.
    std::vector<std::pair<const Node*, uint64_t>> order_;
    std::unordered_set<const Node*> paused_;
    uint64_t nextSerial_ = 1;
    int updating_ = 0;
};

}  // namespace yr
