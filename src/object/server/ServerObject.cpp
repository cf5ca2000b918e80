#include "src/object/server/ServerObject.h"

const yr::Value& ServerObject::value(std::string_view key) const {
    static const yr::Value nil;
    const auto& t = getPT();
    auto it = t->find(key);
    return it == t->end() ? nil : it->second;
}

bool ServerObject::textFormEquals(std::string_view key, std::string_view t) const {
    const yr::Value& v = value(key);
    if (v.isNil()) return false;
    if (v.isString()) return v.asString() == t;
    return v.toString() == t;
}

std::string ServerObject::idText() const {
    const yr::Value& v = value("id");
    return v.isNil() ? std::string() : v.toString();
}

std::string ServerObject::portText() const {
    const yr::Value& v = value("port");
    return v.isNil() ? std::string() : v.toString();
}

bool ServerObject::numberIs(std::string_view key, double n) const {
    const yr::Value& v = value(key);
    return v.isNumber() && v.asReal() == n;
}
