#pragma once
// What the crash helper and the kill sweeps agree on: file names and the user-defaults values.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

#include "platform/engine/UserDefault.h"

namespace crashdata {

inline constexpr const char* kPatchName = "download/step.vdx";
inline constexpr const char* kPatchItem = "download//step.vdx";
inline constexpr const char* kDefaultsName = "UserDefault.json";

using DefaultValue = std::variant<std::string, int, bool>;
using Defaults = std::map<std::string, DefaultValue>;

// The store before the flush, and what the flush writes in its place (every value changed, one
// key gone, one added, a long text so that the file takes several pages).
inline Defaults oldDefaults() {
    return {{"Login_Account", std::string("player-one")},
            {"recentServers", std::string("3,1,2")},
            {"Music_Volume", 40},
            {"Sound_On", true},
            {"version", std::string("1.0.0.0")},
            {"notes", std::string(9000, 'o')},
            {"gone", std::string("only before")}};
}

inline Defaults newDefaults() {
    return {{"Login_Account", std::string("second-player")},
            {"recentServers", std::string("7,3,1,2")},
            {"Music_Volume", 65},
            {"Sound_On", false},
            {"version", std::string("1.0.1.0")},
            {"notes", std::string(12000, 'n')},
            {"added", std::string("only after")}};
}

// Makes the store hold exactly `d` (of the keys either set uses).
inline void putDefaults(yr::UserDefault& store, const Defaults& d) {
    for (const Defaults& set : {oldDefaults(), newDefaults()})
        for (const auto& [k, v] : set) store.deleteValueForKey(k);
    for (const auto& [k, v] : d) {
        if (auto* s = std::get_if<std::string>(&v)) store.setStringForKey(k, *s);
        if (auto* i = std::get_if<int>(&v)) store.setIntegerForKey(k, *i);
        if (auto* b = std::get_if<bool>(&v)) store.setBoolForKey(k, *b);
    }
}

// The store file's content for `d`, as JSON.
inline nlohmann::json asJson(const Defaults& d) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : d) std::visit([&, key = k](const auto& x) { j[key] = x; }, v);
    return j;
}

}  // namespace crashdata
