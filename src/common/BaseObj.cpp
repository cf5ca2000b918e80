#include "src/common/BaseObj.h"

void BaseObj::updatePT(const PropertyTable& table) {
    auto& own = *getPT();
    for (const auto& [k, v] : table) own[k] = v;
}

const yr::Value& BaseObj::getProperty(const yr::Value& name) const {
    static const yr::Value nil;
    if (!name.isString()) return nil;
    const auto& t = *getPT();
    auto it = t.find(name.asString());
    return it == t.end() ? nil : it->second;
}

void BaseObj::setProperty(const yr::Value& name, const yr::Value& value) {
    if (!name.isString()) return;
    auto& t = *getPT();
    if (value.isNil())
        t.erase(name.asString());
    else
        t[name.asString()] = value;
}
