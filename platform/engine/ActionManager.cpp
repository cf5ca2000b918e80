/*
 * Keeps one table entry per node with its list of action slots, and steps those slots once per
 * frame in the order the nodes were added. Removal has two phases: a slot is first marked and its
 * action stopped, then a sweep erases it. Sweeps do nothing while update() runs, so references and
 * indexes into the table survive whatever a step adds or removes. The paused set is separate, so a
 * node can be paused without having actions.
 */
#include "platform/engine/ActionManager.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"

namespace yr {

// The moved table dies at the end of this body, while the members still exist, so a node destroyed
// with it that calls back finds an empty map. Actions are released here without stop().
ActionManager::~ActionManager() {
    // Actions may hold the last reference to nodes; let them go without calling back into us.
    auto targets = std::move(targets_);
    targets_.clear();
    order_.clear();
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
    auto [it, inserted] = targets_.try_emplace(target);
    if (inserted) {
        it->second.serial = nextSerial_++;
        order_.emplace_back(target, it->second.serial);
    }
    // The slot is stored before startWithTarget() runs, so the action can already be found or
    // removed from there.
    it->second.slots.push_back({action, director.inFrame() ? director.frameIndex() : 0});
    ++it->second.live;
    action->startWithTarget(target);
}

// Marking comes before stop(), so a nested removal of the same slot returns early and live drops
// only once. The local copy keeps the action alive even if stop() makes the slot vector
// reallocate.
void ActionManager::removeSlot(Target& t, Slot& s) {
    if (s.removed) return;
    s.removed = true;
    --t.live;
    auto keep = s.action;
    if (keep->isRunning()) keep->stop();
}

void ActionManager::sweep(const Node* target) {
    if (updating_) return;
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    std::erase_if(it->second.slots, [](const Slot& s) { return s.removed; });
    // The entry in order_ goes at the next full sweep (its serial no longer matches).
    if (it->second.slots.empty()) targets_.erase(it);
}

void ActionManager::sweepAll() {
    if (updating_) return;
    for (auto it = targets_.begin(); it != targets_.end();) {
        std::erase_if(it->second.slots, [](const Slot& s) { return s.removed; });
        it = it->second.slots.empty() ? targets_.erase(it) : std::next(it);
    }
    // Must follow the loop above, because an order entry is judged by whether its target is still
    // in the table.
    std::erase_if(order_, [this](const auto& e) {
        auto it = targets_.find(e.first);
        return it == targets_.end() || it->second.serial != e.second;
    });
}

void ActionManager::removeAction(const Action* action) {
    if (!action) return;
    const Node* target = action->getTarget();
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    for (auto& s : it->second.slots)
        if (!s.removed && s.action.get() == action) {
            removeSlot(it->second, s);
            break;
        }
    sweep(target);
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    for (auto& s : it->second.slots)
        if (!s.removed && s.action->getTag() == tag) {
            removeSlot(it->second, s);
            break;
        }
    sweep(target);
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    if (!target) return;
    paused_.erase(target);
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    Target& t = it->second;  // stable: entries are erased only by sweeps
    for (size_t i = 0; i < t.slots.size(); ++i) removeSlot(t, t.slots[i]);
    sweep(target);
}

void ActionManager::removeAllActions() {
    for (auto& [node, t] : targets_)
        for (size_t i = 0; i < t.slots.size(); ++i) removeSlot(t, t.slots[i]);
    paused_.clear();
    sweepAll();
}

Action::Ptr ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) return nullptr;
    for (auto& s : it->second.slots)
        if (!s.removed && s.action->getTag() == tag) return s.action;
    return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    auto it = targets_.find(target);
    // Counts live, not the slots, since removed slots stay in the vector until a sweep.
    return it == targets_.end() ? 0 : it->second.live;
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
    // Targets and slots added while stepping wait for the next frame (startFrame is this one).
    size_t targetCount = order_.size();
    for (size_t i = 0; i < targetCount; ++i) {
        auto [node, serial] = order_[i];
        auto it = targets_.find(node);
        // Suppose a node's entry is swept between frames and the node is added again: order_ then
        // holds it with serials 5 and 9, while the table says 9. Only the second entry matches, so
        // the node steps once per frame, at its new place.
        if (it == targets_.end() || it->second.serial != serial || paused_.count(node)) continue;
        Target& t = it->second;
        // The node stays alive while its actions step, also if a step removes it.
        std::shared_ptr<Node> keepNode = const_cast<Node*>(node)->weak_from_this().lock();
        size_t slotCount = t.slots.size();
        for (size_t j = 0; j < slotCount; ++j) {
            // The frame test also skips actions that a timer added earlier in this frame, which
            // the fixed slot count alone would let through.
            if (t.slots[j].removed || t.slots[j].startFrame == frame) continue;
            if (paused_.count(node)) break;  // a step detached the node
            // This copy keeps the action alive if its own step removes it.
            Action::Ptr action = t.slots[j].action;
            action->step(dtMicros);
            // t.slots may have grown (reallocated) meanwhile: index again.
            if (!t.slots[j].removed && action->isDone()) removeSlot(t, t.slots[j]);
        }
    }
    --updating_;
    sweepAll();
}

bool ActionManager::busy() const {
    for (auto& [node, t] : targets_)
        if (t.live > 0 && !paused_.count(node)) return true;
    return false;
}

bool ActionManager::busyOnScreen() const {
    for (auto& [node, t] : targets_)
        if (t.live > 0 && !paused_.count(node) && isShownWithAncestors(node)) return true;
    return false;
}

}  // namespace yr
