#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Value.h"
#include "src/object/entity/LoginRoleObject.h"

// The login's role list: the roles of the role-list reply in its order, positions from 1. A
// removed role leaves its position empty; the others keep theirs.
class LoginHeroList {
public:
    using RolePtr = std::shared_ptr<LoginRoleObject>;

    // Appends a role (setLoginHeroList).
    void setLoginHeroList(RolePtr role) { roles_.push_back(std::move(role)); }
    const std::vector<RolePtr>& getLoginHeroList() const { return roles_; }
    // The role at a position (1-based), nullptr for an empty or missing one.
    RolePtr getLoginHeroObj(const yr::Value& index) const;
    // The first role whose name equals the name.
    RolePtr getLoginHeroObjByName(const yr::Value& name) const;
    // Drops every role and starts an empty list.
    void removeLoginHeroList() { roles_.clear(); }
    // Empties the position of every role with that character id (a number and its text differ).
    void removeLoginHero(const yr::Value& characterId);

private:
    std::vector<RolePtr> roles_;
};
