#pragma once
#include <algorithm>
#include <cstddef>

#include "platform/engine/Value.h"

// Table helpers over the containers the login uses as tables: maps (key -> value) and lists.
// A Value counts as a table only when it is a list.
namespace tableUtils {

template <class T>
size_t size(const T& table) { return table.size(); }
inline size_t size(const yr::Value& v) { return v.isList() ? v.asList().size() : 0; }

template <class T>
bool isEmpty(const T& table) { return tableUtils::size(table) == 0; }

// Same number of pairs and every key of `a` holds an equal value in `b`.
template <class Map>
bool isEqual(const Map& a, const Map& b) {
    if (a.size() != b.size()) return false;
    for (const auto& [k, v] : a) {
        auto it = b.find(k);
        if (it == b.end() || !(it->second == v)) return false;
    }
    return true;
}

// Some value of the map equals `value`.
template <class Map, class V>
bool has(const Map& table, const V& value) {
    return std::any_of(table.begin(), table.end(), [&](const auto& kv) { return kv.second == value; });
}
inline bool has(const yr::Value::List& list, const yr::Value& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Copies every pair of `source` into `target`, replacing values under equal keys.
template <class Map>
void merge(const Map& source, Map& target) {
    for (const auto& [k, v] : source) target[k] = v;
}

// A shallow copy.
template <class T>
T cp(const T& table) { return table; }

}  // namespace tableUtils
