/*
 * Holds the test tools' plain rules as functions of their arguments: map offsets, render plans,
 * list stepping, model filtering and record text. Nothing here calls the main game or changes
 * shared state.
 */
#include "src/test/TestRules.h"

#include <array>
#include <map>

namespace TestRules {

// Direction 2 gives {4, 0}, and diagonals move 4 on both axes. Values outside 0 to 7 give nullopt.
std::optional<Cell> transportOffset(int direction) {
    // 0 up, then clockwise; y grows downwards on the map.
    static constexpr std::array<Cell, 8> kOffsets = {Cell{0, -4}, Cell{4, -4}, Cell{4, 0},
                                                     Cell{4, 4},  Cell{0, 4},  Cell{-4, 4},
                                                     Cell{-4, 0}, Cell{-4, -4}};
    if (direction < 0 || direction >= int(kOffsets.size())) return std::nullopt;
    return kOffsets[size_t(direction)];
}

// Levels match as exact text, so "01" finds no plan. Plan "4" exists but leaves its second value
// unset, which differs from false.
std::optional<RenderPlan> renderPlan(const std::string& level) {
    static const std::map<std::string, RenderPlan> kPlans = {
        {"1", {kGridSize, true}},
        {"2", {kGridSize * 80 / 100, true}},
        {"3", {kGridSize * 60 / 100, false}},
        {"4", {0, std::nullopt}},
    };
    auto it = kPlans.find(level);
    if (it == kPlans.end()) return std::nullopt;
    return it->second;
}

// Works on 1-based indexes. With size 3, 1 goes to 2, while 3 wraps to 1 and asks for the tip. An
// empty list keeps the index and reports no change.
Step next(int index, int size) {
    if (size <= 0) return {index, true, false};
    if (index + 1 > size) return {1, true, true};
    return {index + 1, false, true};
}

ModelLists buildModelLists(const std::vector<EquipRow>& equips, const std::vector<WingRow>& wings,
                           int limit) {
    ModelLists out;
    for (const auto& e : equips) {
        if (e.level > limit) continue;
        if (e.area == "weapon") {
            out.weapons.push_back(e.refId);
        } else if (e.area == "clothes") {
            out.clothes.push_back(e.refId);
            // Kept parallel to clothes: nextClothes reads both with the same index, so they must
            // grow together.
            out.clothesGender.push_back(e.gender);
        } else {
            // Other areas skip the push below and stay out of all.
            continue;
        }
        out.all.push_back(e.refId);
    }
    for (const auto& w : wings) {
        // Wing levels are held against a tenth of the limit: with 80, wings up to level 8 pass.
        if (w.level > limit / 10) continue;
        out.wings.push_back(w.refId);
        out.all.push_back(w.refId);
    }
    return out;
}

namespace {
std::string at(const std::vector<std::string>& list, int index) {
    // An index outside the list gives empty text, so recordLine works with empty lists too.
    if (index < 1 || index > int(list.size())) return "";
    return list[size_t(index - 1)];
}
}  // namespace

std::string recordLine(const ModelLists& lists, int weaponIndex, int clothesIndex, int wingIndex) {
    return "weapon=" + at(lists.weapons, weaponIndex) +
           " cloth=" + at(lists.clothes, clothesIndex) + " wing=" + at(lists.wings, wingIndex);
}

}  // namespace TestRules
