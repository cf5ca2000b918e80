/*
 * Reads and writes a property table by key name. Reads give back references, either into the table
 * or to a constant that lasts for the whole run, and add nothing to the table. Writing nil erases
 * the key, so a removed key and one that was never set read the same.
 */
#include "src/utils/PropertyDictionary.h"

namespace {
const yr::Value kNil;
}

const yr::Value& PropertyDictionary::getProperty(const PropertyTable& t, std::string_view name) {
    auto it = t.find(name);
    // A reference into the table is good only while the entry stays there.
    return it == t.end() ? kNil : it->second;
}

const yr::Value& PropertyDictionary::getProperty(const PropertyTable& t, const yr::Value& name) {
    return name.isString() ? getProperty(t, std::string_view(name.asString())) : kNil;
}

void PropertyDictionary::setProperty(PropertyTable& t, std::string_view name, const yr::Value& value) {
    if (value.isNil()) {
        auto it = t.find(name);
        if (it != t.end()) t.erase(it);
        return;
    }
    auto it = t.find(name);
    // An existing entry is overwritten in place; a std::string key is built only for a new one.
    if (it != t.end())
        it->second = value;
    else
        t.emplace(std::string(name), value);
}

void PropertyDictionary::setProperty(PropertyTable& t, const yr::Value& name, const yr::Value& value) {
    if (name.isString()) setProperty(t, std::string_view(name.asString()), value);
}

const yr::Value& PropertyDictionary::defaultOf(protocol::PropertyKind kind) {
    static const yr::Value kDefaults[] = {
#define YR_PROPERTY_KIND(kind, typeName, fallback) yr::Value(fallback),
#include "protocol/PropertyKinds.def"
#undef YR_PROPERTY_KIND
    };
    // The kind is used as the index without a check, so the enum has to number the kinds from 0 in
    // the order of PropertyKinds.def.
    return kDefaults[static_cast<int>(kind)];
}

const yr::Value& PropertyDictionary::getOr(const PropertyTable& t, std::string_view key,
                                           protocol::PropertyKind kind) {
    auto it = t.find(key);
    return it == t.end() ? defaultOf(kind) : it->second;
}
