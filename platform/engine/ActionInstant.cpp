/*
 * Applies the one-time effects of instant actions; ActionInstant::seek calls execute once per
 * start, with the target already checked, so target_ is used here without a null test.
 */
#include "platform/engine/ActionInstant.h"

#include "platform/engine/Node.h"

namespace yr {

std::shared_ptr<CallFunc> CallFunc::create(std::function<void()> fn) {
    return std::make_shared<CallFunc>(std::move(fn));
}

void CallFunc::execute() {
    // Calling an empty std::function would throw.
    if (fn_) fn_();
}

std::shared_ptr<CallFuncN> CallFuncN::create(std::function<void(Node*)> fn) {
    return std::make_shared<CallFuncN>(std::move(fn));
}

void CallFuncN::execute() {
    if (fn_) fn_(target_);
}

void Show::execute() {
    target_->setVisible(true);
}

void Hide::execute() {
    target_->setVisible(false);
}

void Place::execute() {
    target_->setPosition(pos_);
}

void RemoveSelf::execute() {
    target_->removeFromParentAndCleanup(true);
}

}  // namespace yr
