#pragma once
#include <string_view>

#include "protocol/Symbols.h"
#include "src/utils/PropertyTable.h"

// The accessors of a property table, all on the class: a read and a write by key name, and for
// every key of protocol/PropertyKeys.def a getter get_<key> (the stored value unchanged, or the
// key's default: 0 for a numeric key, "" for a string key) and a setter set_<key>.
class PropertyDictionary {
public:
    PropertyDictionary() = delete;

    // The value stored under the name, nil when there is none.
    static const yr::Value& getProperty(const PropertyTable& t, std::string_view name);
    static const yr::Value& getProperty(const PropertyTable& t, const char* name) {
        return getProperty(t, std::string_view(name));
    }
    // A name that is not a text reads as nil.
    static const yr::Value& getProperty(const PropertyTable& t, const yr::Value& name);
    // Stores the value under the name; a nil value removes the key.
    static void setProperty(PropertyTable& t, std::string_view name, const yr::Value& value);
    static void setProperty(PropertyTable& t, const char* name, const yr::Value& value) {
        setProperty(t, std::string_view(name), value);
    }
    // A name that is not a text changes nothing.
    static void setProperty(PropertyTable& t, const yr::Value& name, const yr::Value& value);

    // The default of a key's kind (the value a getter gives for a missing key).
    static const yr::Value& defaultOf(protocol::PropertyKind kind);

#define YR_PROPERTY_KEY(key, kind, name, description)                     \
    static const yr::Value& get_##key(const PropertyTable& t) {          \
        return getOr(t, #key, protocol::PropertyKind::kind);             \
    }                                                                    \
    static void set_##key(PropertyTable& t, const yr::Value& v) { setProperty(t, #key, v); }
#include "protocol/PropertyKeys.def"
#undef YR_PROPERTY_KEY

private:
    static const yr::Value& getOr(const PropertyTable& t, std::string_view key,
                                  protocol::PropertyKind kind);
};
