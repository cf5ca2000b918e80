#pragma once
#include <optional>
#include <string>
#include <vector>

#include "protocol/PropertyBlock.h"

// A symbol table: per symbol id the property key under which a block's value is stored and
// the value's wire type. Built once, then read only.
struct SymbolTableBuild;

class SymbolTable {
public:
    struct Row {
        int id = 0;
        std::string key;
        std::string symbol;
        std::string name;
        std::string description;
        std::string type;  // "int32", "string", "float32", "int16", "int8" or "int64"
    };
    struct Entry {
        Row row;
        protocol::WireType wireType;
    };
    // Refuses rows with a type name that is none of the six, a repeated id, or an id outside
    // 0..32767 (ids are read as signed 16-bit numbers).
    static SymbolTableBuild build(const std::vector<Row>& rows);

    // The entry of an id, nullptr when there is none.
    const Entry* find(int id) const {
        if (id < 0 || static_cast<size_t>(id) >= byId_.size() || byId_[id] < 0) return nullptr;
        return &entries_[static_cast<size_t>(byId_[id])];
    }
    size_t size() const { return entries_.size(); }
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
    std::vector<int> byId_;  // id -> index into entries_, -1 for none
};

struct SymbolTableBuild {
    std::optional<SymbolTable> table;
    std::string error;  // why the rows were refused
};

// A symbol table of the coded form: per id a key and a numeric type code (1 int32, 2 string,
// 3 float32, 4 int16, 5 int8, 6 int64, 7 float64; any other code carries no value).
struct SymbolCodeRow {
    int id = 0;
    std::string key;
    int type = 0;
};
