/*
 * Builds the result-code table at compile time from ResultCodes.def, sorted by code, and answers
 * lookups in it by binary search. text() and find() share that search and need no set-up at run
 * time.
 */
#include "src/data/GameDataCode.h"

#include <algorithm>
#include <array>

namespace GameData {
namespace {

enum Origin { Given = 0, Ours = 1 };

constexpr auto kRows = [] {
    std::array rows{
#define YR_RESULT_CODE(code, text, origin) CodeTable::Row{code, text, origin == Ours},
#include "src/data/ResultCodes.def"
#undef YR_RESULT_CODE
    };
    // Both the binary search in find() and the duplicate check below, which compares neighbours
    // only, depend on this order.
    std::sort(rows.begin(), rows.end(),
              [](const CodeTable::Row& a, const CodeTable::Row& b) { return a.code < b.code; });
    return rows;
}();

static_assert(kRows.size() == 156);
static_assert(std::adjacent_find(kRows.begin(), kRows.end(), [](const auto& a, const auto& b) {
                  return a.code == b.code;
              }) == kRows.end(),
              "a result code appears twice");

}  // namespace

const CodeTable::Row* CodeTable::find(uint64_t code) const {
    auto it = std::lower_bound(kRows.begin(), kRows.end(), code,
                               [](const Row& r, uint64_t c) { return r.code < c; });
    // lower_bound stops at the first code not below the wanted one: with rows 5 and 9, asking for
    // 7 lands on 9, so equality must be checked.
    return it != kRows.end() && it->code == code ? &*it : nullptr;
}

std::optional<std::string_view> CodeTable::text(uint64_t code) const {
    const Row* r = find(code);
    if (!r) return std::nullopt;
    return r->text;
}

size_t CodeTable::size() const { return kRows.size(); }

}  // namespace GameData
