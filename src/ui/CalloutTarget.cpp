/*
 * Compares the object's use count with the number of holds in progress: a use count above holds_
 * means that somebody else still owns it.
 */
#include "src/ui/CalloutTarget.h"

CalloutTarget::KeepAlive::KeepAlive(CalloutTarget& target)
    : target_(target), keep_(target.weak_from_this().lock()), alive_(target.alive_) {
    if (keep_) ++target_.holds_;
}

CalloutTarget::KeepAlive::~KeepAlive() {
    if (!keep_) return;
    --target_.holds_;
    keep_.reset();  // may destroy the object: nothing after this
}

bool CalloutTarget::KeepAlive::stillOwned() const {
    if (!keep_) return !alive_.expired();
    return keep_.use_count() > target_.holds_;
}
