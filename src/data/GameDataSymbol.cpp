/*
 * Copies the protocol's property-key rows into a SymbolTable on the first Symbol() call and
 * returns that same table afterwards. A refused build ends the program, so callers never have to
 * handle a missing table.
 */
#include "src/data/GameDataSymbol.h"

#include <cstdlib>

#include "platform/engine/Log.h"

namespace GameData {

const SymbolTable& Symbol() {
    // A local static is initialised once, even when several threads make the first call together.
    static const SymbolTable table = [] {
        std::vector<SymbolTable::Row> rows;
        rows.reserve(protocol::kPropertyKeyCount);
        for (size_t i = 0; i < protocol::kPropertyKeyCount; ++i) {
            auto r = protocol::symbolRowAt(i);
            rows.push_back({r.id, std::string(r.key), std::string(r.symbol), std::string(r.name),
                            std::string(r.description), std::string(r.type)});
        }
        auto built = SymbolTable::build(rows);
        if (!built.table) {
            // The shared table is checked at compile time; this cannot happen with it.
            yr::log("GameData.Symbol: " + built.error);
            std::abort();
        }
        return std::move(*built.table);
    }();
    return table;
}

}  // namespace GameData
