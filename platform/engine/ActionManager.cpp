#include "platform/engine/ActionManager.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"

namespace yr {

ActionManager::~ActionManager() {
    // Actions may hold the last reference to nodes; let them go without calling back into us.
    auto slots = std::move(slots_);
    slots_.clear();
    live_.clear();
}

void ActionManager::addAction(const Action::Ptr& action, Node* target) {
    if (!action || !target) {
        log("[ERROR] ActionManager::addAction: no action or no target");
        return;
    }
    if (action->isRunning()) {
        log("[ERROR] ActionManager::addAction: the action already runs");
        return;
    }
    auto& director = Director::getInstance();
    if (!target->isRunning()) paused_.insert(target);
    slots_.push_back({action, target, director.inFrame() ? director.frameIndex() : 0});
    ++live_[target];
    action->startWithTarget(target);
}

void ActionManager::removeSlot(Slot& s) {
    if (s.removed) return;
    s.removed = true;
    auto it = live_.find(s.target);
    if (it != live_.end() && --it->second == 0) live_.erase(it);
    auto keep = s.action;
    if (keep->isRunning()) keep->stop();
}

void ActionManager::sweep() {
    if (updating_) return;
    std::erase_if(slots_, [](const Slot& s) { return s.removed; });
}

void ActionManager::removeAction(const Action* action) {
    for (auto& s : slots_)
        if (!s.removed && s.action.get() == action) {
            removeSlot(s);
            break;
        }
    sweep();
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    for (auto& s : slots_)
        if (!s.removed && s.target == target && s.action->getTag() == tag) {
            removeSlot(s);
            break;
        }
    sweep();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    if (!target) return;
    paused_.erase(target);
    if (!live_.count(target)) return;
    // Indexes: stopping an action may add actions (slots_ may grow).
    for (size_t i = 0; i < slots_.size(); ++i)
        if (!slots_[i].removed && slots_[i].target == target) removeSlot(slots_[i]);
    sweep();
}

void ActionManager::removeAllActions() {
    for (size_t i = 0; i < slots_.size(); ++i) removeSlot(slots_[i]);
    paused_.clear();
    sweep();
}

Action::Ptr ActionManager::getActionByTag(int tag, const Node* target) const {
    for (auto& s : slots_)
        if (!s.removed && s.target == target && s.action->getTag() == tag) return s.action;
    return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    auto it = live_.find(target);
    return it == live_.end() ? 0 : it->second;
}

void ActionManager::pauseTarget(const Node* n) {
    if (n) paused_.insert(n);
}

void ActionManager::resumeTarget(const Node* n) {
    paused_.erase(n);
}

void ActionManager::update(int64_t dtMicros) {
    uint64_t frame = Director::getInstance().frameIndex();
    ++updating_;
    // Slots added while stepping are not stepped in this frame (their startFrame is this frame).
    size_t n = slots_.size();
    for (size_t i = 0; i < n; ++i) {
        if (slots_[i].removed || slots_[i].startFrame == frame || paused_.count(slots_[i].target))
            continue;
        Action::Ptr action = slots_[i].action;
        // The node stays alive while its action steps, also if the step removes it.
        std::shared_ptr<Node> keepNode = slots_[i].target->weak_from_this().lock();
        action->step(dtMicros);
        // slots_ may have grown (reallocated): index again.
        if (!slots_[i].removed && action->isDone()) removeSlot(slots_[i]);
    }
    --updating_;
    sweep();
}

bool ActionManager::busy() const {
    for (auto& s : slots_)
        if (!s.removed && !paused_.count(s.target)) return true;
    return false;
}

}  // namespace yr
