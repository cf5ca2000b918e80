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

  private:
    struct Slot {
        Action::Ptr action;
        Node* target;
        uint64_t startFrame;  // frame during which it was added (0: between frames)
        bool removed = false;
    };
    void removeSlot(Slot& s);
    void sweep();

    std::vector<Slot> slots_;
    std::unordered_map<const Node*, size_t> live_;  // running (not removed) actions per node
    std::unordered_set<const Node*> paused_;
    int updating_ = 0;
};

}  // namespace yr
