/*
 * Routes each finger's touches to registered callbacks. touchBegan asks the handlers in the order
 * orderedForBegin computes and stores the ids of the claimers in touches_; deliver then sends the
 * later phases to those ids alone. Callbacks may add or remove handlers and touches while being
 * called, so the loops run over copies and look ids up again before each call. Handlers hold a raw
 * node pointer, which stays valid because targetDestroyed removes a dying node's handlers.
 */
#include "platform/engine/TouchDispatcher.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"

namespace yr {
namespace {

// Drawing order of the visible nodes under the running scene: children below zero, the node,
// then the other children (as Node::visit draws them).
void collectDrawOrder(const Node* n, std::unordered_map<const Node*, int>& order, int& next) {
    // Skips the whole subtree, so a node missing from the map is hidden, has a hidden ancestor or
    // is outside the running scene.
    if (!n->isVisible()) return;
    const auto& kids = n->getChildren();
    size_t i = 0;
    // Expects children sorted by z order. A node with children at -1 and 0 gives the first 0,
    // itself 1 and the second 2, so the child at 0 is asked first.
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i)
        collectDrawOrder(kids[i].get(), order, next);
    order[n] = next++;
    for (; i < kids.size(); ++i) collectDrawOrder(kids[i].get(), order, next);
}

// A null node is under nothing, so handlers without an owner survive removeHandlersUnder.
bool isUnder(const Node* n, const Node* root) {
    for (; n; n = n->getParent())
        if (n == root) return true;
    return false;
}

}  // namespace

const char* touchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Cancelled:
            return "cancelled";
    }
    // Reached only by a value outside the enum.
    return "cancelled";
}

TouchHandlerId TouchDispatcher::addHandler(Node* owner, TouchCallback fn, bool multi, int priority,
                                           bool swallow) {
    if (!fn) {
        log("[ERROR] TouchDispatcher::addHandler: no handler function");
        return kNoTouchHandler;
    }
    auto h = std::make_shared<Handler>(
        Handler{nextId_++, owner, std::move(fn), multi, priority, swallow});
    handlers_.emplace(h->id, h);
    return h->id;
}

TouchHandlerId TouchDispatcher::addScriptHandler(Node* owner, ScriptTouchCallback fn, bool multi,
                                                 int priority, bool swallow) {
    // Checked here because the lambda below is never empty, so addHandler could not notice the
    // missing function.
    if (!fn) {
        log("[ERROR] TouchDispatcher::addScriptHandler: no handler function");
        return kNoTouchHandler;
    }
    return addHandler(
        owner,
        [fn = std::move(fn)](TouchPhase phase, const Touch& t) {
            return fn(touchPhaseName(phase), t.location.x, t.location.y);
        },
        multi, priority, swallow);
}

void TouchDispatcher::removeHandler(TouchHandlerId id) {
    handlers_.erase(id);
}

void TouchDispatcher::removeHandlersOf(const Node* owner) {
    if (!owner) return;
    std::erase_if(handlers_, [owner](const auto& p) { return p.second->owner == owner; });
}

void TouchDispatcher::removeHandlersUnder(const Node* root) {
    if (!root) return;
    std::erase_if(handlers_, [root](const auto& p) { return isUnder(p.second->owner, root); });
}

void TouchDispatcher::removeAllHandlers() {
    // Touches in progress stay in touches_, but deliver finds none of their claimers.
    handlers_.clear();
}

bool TouchDispatcher::hasHandler(TouchHandlerId id) const {
    return handlers_.count(id) != 0;
}

void TouchDispatcher::setHandlerEnabled(TouchHandlerId id, bool enabled) {
    // Read only when a touch begins: a handler disabled in mid-touch still gets the remaining
    // phases of what it claimed.
    if (auto h = find(id)) h->enabled = enabled;
}

void TouchDispatcher::setHandlerPriority(TouchHandlerId id, int priority) {
    // Takes effect at the next touchBegan, as the order is computed afresh each time.
    if (auto h = find(id)) h->priority = priority;
}

std::shared_ptr<TouchDispatcher::Handler> TouchDispatcher::find(TouchHandlerId id) const {
    auto it = handlers_.find(id);
    return it == handlers_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<TouchDispatcher::Handler>> TouchDispatcher::orderedForBegin() const {
    std::unordered_map<const Node*, int> order;
    int next = 0;
    if (auto scene = Director::getInstance().getRunningScene())
        collectDrawOrder(scene.get(), order, next);
    struct Entry {
        std::shared_ptr<Handler> h;
        int drawn;
    };
    std::vector<Entry> list;
    for (auto& [id, h] : handlers_) {
        if (!h->enabled) continue;
        int drawn = -1;  // a handler without a node is asked after nodes of its priority
        if (h->owner) {
            auto it = order.find(h->owner);
            // Not in the drawing order or not running: not asked.
            if (it == order.end() || !h->owner->isRunning()) continue;
            drawn = it->second;
        }
        list.push_back({h, drawn});
    }
    // handlers_ is ordered by id (registration), so a stable sort keeps that among ties.
    std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
        // With (priority, drawn) of (0, 2), (0, 5) and (-1, 1), the order becomes (-1, 1), (0, 5),
        // (0, 2).
        if (a.h->priority != b.h->priority) return a.h->priority < b.h->priority;
        return a.drawn > b.drawn;
    });
    std::vector<std::shared_ptr<Handler>> out;
    out.reserve(list.size());
    for (auto& e : list) out.push_back(std::move(e.h));
    return out;
}

void TouchDispatcher::touchBegan(int id, Vec2 p) {
    // A second began for the same finger first cancels the old touch, so its claimers can drop
    // their state.
    if (touches_.count(id)) touchCancelled(id, touches_[id].touch.location);
    ActiveTouch& at = touches_[id];
    // Entered before anyone is asked, so a handler can already end or cancel this touch.
    at.touch = Touch{id, p, p, p};
    // A copy, since a callback may erase the entry that `at` refers to.
    Touch touch = at.touch;
    std::vector<TouchHandlerId> claimers;
    for (auto& h : orderedForBegin()) {
        if (!hasHandler(h->id)) continue;  // removed by an earlier handler
        // Holds the handler, and so its function, alive even if the callback removes itself.
        auto keep = h;
        bool claimed = keep->fn(TouchPhase::Began, touch);
        if (claimed || keep->multi) claimers.push_back(keep->id);
        if (claimed && keep->swallow) break;
    }
    // A handler may have ended or restarted this touch meanwhile.
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    it->second.claimers = std::move(claimers);
    // Nobody wants the touch, so later phases find no entry and stop at once.
    if (it->second.claimers.empty()) touches_.erase(it);
}

void TouchDispatcher::deliver(int id, Vec2 p, TouchPhase phase) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    Touch touch = it->second.touch;
    // After a began at (10, 10) and a move to (15, 12), a move to (20, 12) reports (15, 12) as
    // previous; startLocation stays (10, 10).
    touch.previousLocation = touch.location;
    touch.location = p;
    std::vector<TouchHandlerId> claimers = it->second.claimers;
    // Erased before the callbacks run, so one that begins a new touch with the same id doesn't
    // cancel this one again.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
        touches_.erase(it);
    else
        it->second.touch = touch;
    for (TouchHandlerId hid : claimers) {
        // Looked up per call, which skips handlers removed by an earlier callback; the shared
        // pointer keeps the current one alive.
        auto h = find(hid);
        if (!h) continue;
        h->fn(phase, touch);
    }
}

void TouchDispatcher::touchMoved(int id, Vec2 p) {
    deliver(id, p, TouchPhase::Moved);
}
void TouchDispatcher::touchEnded(int id, Vec2 p) {
    deliver(id, p, TouchPhase::Ended);
}
void TouchDispatcher::touchCancelled(int id, Vec2 p) {
    deliver(id, p, TouchPhase::Cancelled);
}

void TouchDispatcher::cancelAllTouches() {
    // Collected first because each cancel erases from touches_.
    std::vector<std::pair<int, Vec2>> ids;
    for (auto& [id, t] : touches_) ids.emplace_back(id, t.touch.location);
    for (auto& [id, p] : ids) touchCancelled(id, p);
}

void TouchDispatcher::tap(Vec2 p, int id) {
    touchBegan(id, p);
    touchEnded(id, p);
}

void TouchDispatcher::reset() {
    // No cancelled phase is sent. nextId_ keeps counting, so an id from before the reset never
    // matches a new handler.
    touches_.clear();
    handlers_.clear();
}

}  // namespace yr
