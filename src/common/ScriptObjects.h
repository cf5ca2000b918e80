#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/script/ScriptHost.h"
#include "src/common/ScriptArgs.h"

// Objects of the login that scripts call with ':' (docs/main-game.md). The tables live under
// LoginApi; the getters of LoginWorld.Instance and UIManager.Instance give them.
namespace ScriptObjects {

inline constexpr const char* kObjects = "LoginApi";

using yr::ScriptCall;
using yr::ValueList;

// A key of a script table (nil when missing or when the value is no keyed table).
inline yr::Value field(const yr::Value& table, const char* key) {
    auto it = table.asTable().find(key);
    return it == table.asTable().end() ? yr::Value() : it->second;
}

inline ValueList none() { return {}; }

// One method of an object: its name, its argument signature (ScriptArgs) and what it does with
// the object, its arguments starting at 1 (0 is the object table).
template <class T>
struct Method {
    const char* name;
    const char* signature;
    std::function<ValueList(T&, const ScriptCall&)> run;
};

template <class T>
inline void installObject(const std::string& table, const char* owner, std::function<T*()> find,
                          const std::vector<Method<T>>& methods) {
    auto& host = yr::ScriptHost::instance();
    for (const auto& m : methods) {
        std::string label = table + ":" + m.name;
        host.registerFunction(
            std::string(kObjects) + "." + table + "." + m.name,
            [m, label, owner, find](const ScriptCall& call) {
                ScriptArgs::checkMethod(call, label, m.signature);
                T* object = find();
                if (!object) throw std::runtime_error(label + ": the " + owner + " is gone");
                return m.run(*object, call);
            });
    }
}

}  // namespace ScriptObjects
