/*
 * Turns a login role's profession and level into a row of rebirth data, through one lookup
 * function shared by all roles and empty until setRebirthLookup() installs it. The level and count
 * getters each run the lookup anew and keep nothing.
 */
#include "src/object/entity/LoginRoleObject.h"

#include "platform/engine/Log.h"

namespace {
LoginRoleObject::RebirthLookup& lookup() {
    static LoginRoleObject::RebirthLookup fn;
    return fn;
}
}  // namespace

void LoginRoleObject::setRebirthLookup(RebirthLookup fn) { lookup() = std::move(fn); }

std::optional<LoginRoleObject::RebirthProperty> LoginRoleObject::getRebirthProperty() const {
    const char* record = nullptr;
    if (profession_ == yr::Value(1)) record = "rebirthLevel_warrior";
    else if (profession_ == yr::Value(2)) record = "rebirthLevel_enchanter";
    else if (profession_ == yr::Value(3)) record = "rebirthLevel_warlock";
    if (!lookup()) {
        yr::log("LoginRoleObject: the main game's rebirth data is not loaded, no rebirth values");
        return std::nullopt;
    }
    // A profession outside 1 to 3, say 4, leaves record null, so the lookup is not called.
    if (!record || level_.isNil()) return std::nullopt;
    return lookup()(record, level_);
}

yr::Value LoginRoleObject::getRebirthLevel() const {
    auto p = getRebirthProperty();
    return p ? p->rebirthLevel : yr::Value();
}

yr::Value LoginRoleObject::getRebirthCount() const {
    auto p = getRebirthProperty();
    return p ? p->rebirth : yr::Value();
}
