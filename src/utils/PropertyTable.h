#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/engine/Value.h"

// A property table: property key -> number or text. Roles, items and records of the main
// game's data tables share this form; it is read and written through PropertyDictionary.
struct PropertyKeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

using PropertyTable = std::unordered_map<std::string, yr::Value, PropertyKeyHash, std::equal_to<>>;
