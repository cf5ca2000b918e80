#include "src/object/manager/LoginHeroList.h"

#include <cmath>

LoginHeroList::RolePtr LoginHeroList::getLoginHeroObj(const yr::Value& index) const {
    if (!index.isNumber()) return nullptr;
    double i = index.asReal();
    if (i != std::floor(i) || i < 1 || i > static_cast<double>(roles_.size())) return nullptr;
    return roles_[static_cast<size_t>(i) - 1];
}

LoginHeroList::RolePtr LoginHeroList::getLoginHeroObjByName(const yr::Value& name) const {
    for (const auto& r : roles_)
        if (r && r->getName() == name) return r;
    return nullptr;
}

void LoginHeroList::removeLoginHero(const yr::Value& characterId) {
    for (auto& r : roles_)
        if (r && r->getCharacterId() == characterId) r.reset();
}
