#pragma once

// The property block reader, the symbol table and the property dictionary as modules of the
// main game scripts (docs/main-game.md):
//   require("login.utils.PropertyBlockReader").getPropertyTable(reader)
//   require("login.data.SymbolTable").find(id)
//   require("login.utils.PropertyDictionary").get(t, key)
namespace ScriptModules {

void install();

}  // namespace ScriptModules
