/*
 * Looks texts up by id in an ordered map, which is why ids() comes out ascending.
 */
#include "src/config/TextTable.h"

namespace Config {

std::optional<std::string_view> TextTable::get(int id) const {
    auto it = rows_.find(id);
    if (it == rows_.end()) return std::nullopt;
    return it->second;
}

const std::string& TextTable::operator[](int id) const {
    // The result is a reference, so missing ids share one string that outlives the call.
    static const std::string empty;
    auto it = rows_.find(id);
    return it == rows_.end() ? empty : it->second;
}

std::vector<int> TextTable::ids() const {
    std::vector<int> out;
    out.reserve(rows_.size());
    for (const auto& [id, text] : rows_) out.push_back(id);
    return out;
}

bool TextTable::add(int id, std::string text) { return rows_.emplace(id, std::move(text)).second; }

}  // namespace Config
