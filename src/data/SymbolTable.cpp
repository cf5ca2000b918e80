/*
 * Checks symbol rows one by one and indexes them by id, so that find() needs no search. The first
 * bad row ends the build with an error and no table.
 */
#include "src/data/SymbolTable.h"

SymbolTableBuild SymbolTable::build(const std::vector<Row>& rows) {
    SymbolTable t;
    t.entries_.reserve(rows.size());
    for (const Row& r : rows) {
        auto wt = protocol::wireTypeFromName(r.type);
        if (!wt)
            return {std::nullopt, "symbol row id=" + std::to_string(r.id) + " key=" + r.key +
                                      " has an unknown type \"" + r.type + "\""};
        if (r.id < 0 || r.id > 32767)
            return {std::nullopt, "symbol row id=" + std::to_string(r.id) + " is out of range"};
        // New slots start at -1: a first id of 99 grows the index to 100 slots, 0 to 98 staying
        // empty.
        if (static_cast<size_t>(r.id) >= t.byId_.size()) t.byId_.resize(r.id + 1, -1);
        if (t.byId_[r.id] >= 0)
            return {std::nullopt, "symbol row id=" + std::to_string(r.id) + " appears twice"};
        t.byId_[r.id] = static_cast<int>(t.entries_.size());
        t.entries_.push_back({r, *wt});
    }
    return {std::move(t), {}};
}
