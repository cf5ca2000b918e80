#pragma once
#include "src/data/SymbolTable.h"

namespace GameData {

// The symbol table of the game: one row per property key of protocol/PropertyKeys.def, with
// id 99 + the key's position, key and symbol the key's text, the type by the key's kind.
// Built on first use, constant afterwards.
const SymbolTable& Symbol();

}  // namespace GameData
