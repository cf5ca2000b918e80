#include "src/object/server/ServerObject.h"

#include <charconv>

const yr::Value& ServerObject::value(std::string_view key) const {
    static const yr::Value nil;
    if (fields_ && !hasTable()) {
        for (uint32_t i = begin_; i < end_; ++i) {
            const Field& f = fields_->fields[i];
            if (fields_->keys[f.key] == key) return f.value;
        }
        return nil;
    }
    const auto& t = getPT();
    auto it = t->find(key);
    return it == t->end() ? nil : it->second;
}

std::shared_ptr<PropertyTable> ServerObject::makeTable() const {
    auto t = std::make_shared<PropertyTable>();
    if (!fields_) return t;
    t->reserve(end_ - begin_);
    for (uint32_t i = begin_; i < end_; ++i) {
        const Field& f = fields_->fields[i];
        t->emplace(fields_->keys[f.key], f.value);
    }
    return t;
}

bool ServerObject::textFormEquals(std::string_view key, std::string_view t) const {
    const yr::Value& v = value(key);
    if (v.isNil()) return false;
    if (v.isString()) return v.asString() == t;
    if (v.isInt()) {  // the text form of a whole number, without a string made for it
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, v.asInt());
        return std::string_view(buf, size_t(r.ptr - buf)) == t;
    }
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
