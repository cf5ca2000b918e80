#include "platform/engine/ControlTouch.h"

#include "platform/engine/Node.h"

namespace yr {

ControlTouch::~ControlTouch() { detach(); }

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
    swallow_ = on;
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

void ControlTouch::reRegister() {
    // Wired to the touch dispatcher once it exists; until then the phases are driven directly.
    handle_ = -1;
}

}  // namespace yr
