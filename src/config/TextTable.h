#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Config {

// Texts by whole-number id. An id without a row gives nothing.
class TextTable {
public:
    TextTable() = default;
    TextTable(std::initializer_list<std::pair<const int, std::string>> rows) : rows_(rows) {}

    std::optional<std::string_view> get(int id) const;
    // The text, or "" for an id without a row (for callers that join texts).
    const std::string& operator[](int id) const;
    bool has(int id) const { return rows_.count(id) != 0; }
    size_t size() const { return rows_.size(); }
    std::vector<int> ids() const;
    // Adds a row when the id has none; false when it had one.
    bool add(int id, std::string text);

private:
    std::map<int, std::string> rows_;
};

}  // namespace Config
