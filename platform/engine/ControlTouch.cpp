/*
 * Keeps a control's wishes (attached, enabled, priority, swallowing) apart from its entry in the
 * touch dispatcher. Setters store the wish and call reRegister, which brings the dispatcher into
 * line; handle_ names the current entry, or kNoTouchHandler if there is none. The file also offers
 * a watcher for touch starts and a clipped visit for nodes.
 */
#include "platform/engine/ControlTouch.h"

#include <limits>

#include "platform/engine/Director.h"
#include "platform/engine/Node.h"
#include "platform/engine/TouchDispatcher.h"
#include "platform/render/Renderer.h"

namespace yr {

ControlTouch::~ControlTouch() {
    // The registered closure holds this, so it must not outlast the object.
    if (handle_ != kNoTouchHandler)
        Director::getInstance().touchDispatcher().removeHandler(handle_);
}

void ControlTouch::setPhases(Node* owner, Phases phases) {
    owner_ = owner;
    phases_ = std::move(phases);
}

void ControlTouch::setEnabled(bool on) {
    enabled_ = on;
    reRegister();
}

void ControlTouch::setPriority(int p) {
    priority_ = p;
    reRegister();
}

void ControlTouch::setSwallow(bool on) {
    if (swallow_ == on) return;
    swallow_ = on;
    if (handle_ != kNoTouchHandler) {  // the dispatcher takes swallowing at registration only
        Director::getInstance().touchDispatcher().removeHandler(handle_);
        handle_ = kNoTouchHandler;
    }
    reRegister();
}

void ControlTouch::attach() {
    attached_ = true;
    reRegister();
}

void ControlTouch::detach() {
    attached_ = false;
    reRegister();
}

bool ControlTouch::isShownOnScreen(const Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// Can be called at any time and repeatedly: it adds an entry, updates the present one or removes
// it, depending on attached_ and handle_.
void ControlTouch::reRegister() {
    auto& d = Director::getInstance().touchDispatcher();
    // A handle the dispatcher no longer knows is forgotten, so that an attached control registers
    // anew below.
    if (handle_ != kNoTouchHandler && !d.hasHandler(handle_)) handle_ = kNoTouchHandler;  // reset
    if (!attached_) {
        if (handle_ != kNoTouchHandler) d.removeHandler(handle_);
        handle_ = kNoTouchHandler;
        return;
    }
    if (handle_ == kNoTouchHandler) {
        // Copies of the phases: the handler may outlive a phase change.
        handle_ = d.addHandler(
            owner_,
            [this](TouchPhase phase, const Touch& t) {
                // phases_ is read at the time of the call, so setPhases takes effect without a new
                // registration. Only the answer to Began can claim the touch.
                switch (phase) {
                    case TouchPhase::Began:
                        return phases_.began && phases_.began(t.location);
                    case TouchPhase::Moved:
                        if (phases_.moved) phases_.moved(t.location);
                        break;
                    case TouchPhase::Ended:
                        if (phases_.ended) phases_.ended(t.location);
                        break;
                    case TouchPhase::Cancelled:
                        if (phases_.cancelled) phases_.cancelled(t.location);
                        break;
                }
                return false;
            },
            false, priority_, swallow_);
    } else {
        d.setHandlerPriority(handle_, priority_);
    }
    d.setHandlerEnabled(handle_, enabled_);
}

int ControlTouch::watchBegins(std::function<void(Vec2)> fn) {
    // The lowest possible int puts the watcher first; returning false without swallowing leaves
    // the touch to the others.
    return Director::getInstance().touchDispatcher().addHandler(
        nullptr,
        [fn = std::move(fn)](TouchPhase phase, const Touch& t) {
            if (phase == TouchPhase::Began) fn(t.location);
            return false;
        },
        false, std::numeric_limits<int>::min(), false);
}

void ControlTouch::unwatch(int id) {
    if (id != kNoTouchHandler) Director::getInstance().touchDispatcher().removeHandler(id);
}

void visitClipped(Node& node, Renderer& r, const DrawState& parent) {
    if (!node.isVisible()) return;
    // The bounding box is in the parent's space, hence the parent's transform. Hidden nodes return
    // earlier, so each push has its pop.
    r.pushClip(parent.transform.applyRect(node.getBoundingBox()));
    // The qualified call skips overrides; a visit override that calls visitClipped would otherwise
    // recurse without end.
    node.Node::visit(r, parent);
    r.popClip();
}

}  // namespace yr
