/*
 * Gives the main game scripts three modules to require by name. install() registers two native
 * lookups under LoginApi.modules and then runs a Lua chunk that puts a loader for each module into
 * package.preload. Symbol rows and default property values are answered natively, while the block
 * reader's module and the dictionary's getProperty and setProperty stay in Lua.
 */
#include "src/common/ScriptModules.h"

#include <map>
#include <string>

#include "platform/script/ScriptHost.h"
#include "protocol/Symbols.h"
#include "src/common/ScriptArgs.h"
#include "src/data/GameDataSymbol.h"
#include "src/utils/PropertyDictionary.h"

namespace ScriptModules {
namespace {

using yr::ScriptCall;
using yr::Value;
using yr::ValueList;

// The kind of every property key, for the dictionary's defaults.
const std::map<std::string, protocol::PropertyKind, std::less<>>& kinds() {
    // The include expands once per key into a {name, kind} row, so a key added to PropertyKeys.def
    // is known here without another edit.
    static const std::map<std::string, protocol::PropertyKind, std::less<>> table = {
#define YR_PROPERTY_KEY(key, kind, name, description) {#key, protocol::PropertyKind::kind},
#include "protocol/PropertyKeys.def"
#undef YR_PROPERTY_KEY
    };
    return table;
}

// The modules: the reader's delegates to the reader object (it alone holds the message), the
// dictionary's setter writes into the script's own table.
constexpr const char* kModules = R"(
    package.preload["login.utils.PropertyBlockReader"] = function()
      return {getPropertyTable = function(reader) return reader:getPropertyTable() end}
    end
    package.preload["login.data.SymbolTable"] = function() return LoginApi.modules.SymbolTable end
    package.preload["login.utils.PropertyDictionary"] = function()
      local d = LoginApi.modules.PropertyDictionary
      function d.getProperty(t, name) return t[name] end
      function d.setProperty(t, name, value) t[name] = value end
      return d
    end
)";

}  // namespace

void install() {
    auto& host = yr::ScriptHost::instance();
    host.registerFunction("LoginApi.modules.SymbolTable.find", [](const ScriptCall& c) {
        ScriptArgs::check(c, "SymbolTable.find", "n");
        const auto* e = GameData::Symbol().find(static_cast<int>(c[0].asInt(-1)));
        // An id without a row is a nil result for the script, not an error.
        if (!e) return ValueList{Value()};
        const auto& r = e->row;
        return ValueList{Value::Table{{"id", r.id},
                                      {"key", r.key},
                                      {"symbol", r.symbol},
                                      {"name", r.name},
                                      {"description", r.description},
                                      {"type", r.type}}};
    });
    host.registerFunction("LoginApi.modules.PropertyDictionary.get", [](const ScriptCall& c) {
        ScriptArgs::check(c, "PropertyDictionary.get", "ts");
        auto it = c[0].asTable().find(c[1].asString());
        // A value present in the script's table wins. Otherwise a known key gives the default of
        // its kind, and an unknown key gives nil.
        if (it != c[0].asTable().end()) return ValueList{it->second};
        auto kind = kinds().find(c[1].asString());
        return ValueList{kind == kinds().end() ? Value()
                                               : PropertyDictionary::defaultOf(kind->second)};
    });
    // The chunk only stores loaders; each one reads LoginApi.modules when its module is first
    // required.
    host.runString(kModules, "=login modules");
}

}  // namespace ScriptModules
