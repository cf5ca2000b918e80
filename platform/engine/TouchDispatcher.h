#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Director.h"
#include "platform/engine/Geometry.h"

namespace yr {

class Node;

enum class TouchPhase { Began, Moved, Ended, Cancelled };
// "began", "moved", "ended", "cancelled".
const char* touchPhaseName(TouchPhase phase);

// One finger. Points are in world space: design units, y up, origin bottom-left (the host turns
// window pixels into this space before injecting).
struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;
};

using TouchHandlerId = int;
constexpr TouchHandlerId kNoTouchHandler = -1;

// Handler: gets the phase and the touch; its answer to Began claims the touch (then it gets the
// touch's later phases). The answer to the other phases is ignored.
using TouchCallback = std::function<bool(TouchPhase, const Touch&)>;
// The script form: (event name, x, y) -> 1/true to claim.
using ScriptTouchCallback = std::function<bool(const std::string& event, float x, float y)>;

// Hands the touches the host injects to the registered handlers.
//
// On "began" the handlers are asked in order: a lower priority number first; among equal
// numbers the one whose node is drawn on top first (later in drawing order), then the one
// registered first. A handler that claims the touch gets its later phases. A swallowing handler
// that claims it ends the asking; one that claims nothing lets it go on. A multi-touch handler
// gets every phase of every touch that reaches it, whatever it answers (it still swallows when
// it claims and swallows).
//
// Only handlers whose node is running and visible (with all its ancestors) are asked; a handler
// without a node is always asked. The later phases of a claimed touch reach the claimer even
// when its node was hidden or detached meanwhile (so it can drop its pressed state). Handlers added
// during a dispatch are asked from the next touch on; handlers removed during one are not called
// again. A node's handlers are removed when the node is destroyed; cleanup and detaching only keep
// them from being asked, so a view that is closed and shown again receives touches again. Reached
// through Director::getInstance().touchDispatcher().
class TouchDispatcher : public TargetListener {
  public:
    TouchHandlerId addHandler(Node* owner, TouchCallback fn, bool multi, int priority,
                              bool swallow);
    TouchHandlerId addScriptHandler(Node* owner, ScriptTouchCallback fn, bool multi, int priority,
                                    bool swallow);
    void removeHandler(TouchHandlerId id);
    void removeHandlersOf(const Node* owner);
    // Handlers of `root` and of every node below it (also when the subtree is detached).
    void removeHandlersUnder(const Node* root);
    void removeAllHandlers();
    bool hasHandler(TouchHandlerId id) const;
    // A disabled handler stays registered but is not asked (Layer::setTouchEnabled).
    void setHandlerEnabled(TouchHandlerId id, bool enabled);
    void setHandlerPriority(TouchHandlerId id, int priority);

    // Injection by the host and by tests.
    void touchBegan(int id, Vec2 p);
    void touchMoved(int id, Vec2 p);
    void touchEnded(int id, Vec2 p);
    void touchCancelled(int id, Vec2 p);
    // Cancels every touch in progress (window lost focus).
    void cancelAllTouches();
    // A tap: began then ended at one point (tests).
    void tap(Vec2 p, int id = 0);

    // Forgets every handler and touch (Director::reset).
    void reset();

    // TargetListener: destroyed nodes lose their handlers.
    void pauseTarget(const Node*) override {}
    void resumeTarget(const Node*) override {}
    void cleanupTarget(const Node*) override {}
    void targetDestroyed(const Node* n) override { removeHandlersOf(n); }

  private:
    struct Handler {
        TouchHandlerId id;
        Node* owner;
        TouchCallback fn;
        bool multi;
        int priority;
        bool swallow;
        bool enabled = true;
    };
    struct ActiveTouch {
        Touch touch;
        std::vector<TouchHandlerId> claimers;
    };
    std::shared_ptr<Handler> find(TouchHandlerId id) const;
    std::vector<std::shared_ptr<Handler>> orderedForBegin() const;
    void deliver(int id, Vec2 p, TouchPhase phase);

    std::map<TouchHandlerId, std::shared_ptr<Handler>> handlers_;
    std::unordered_map<int, ActiveTouch> touches_;
    TouchHandlerId nextId_ = 1;
};

}  // namespace yr
