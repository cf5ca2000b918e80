#pragma once
#include <optional>
#include <string>
#include <vector>

// The plain rules of the test tools, apart from their views.
namespace TestRules {

// Cell offset of a transport: 4 cells in the facing direction (0 up, clockwise to 7); nothing
// for a direction outside 0..7.
struct Cell {
    int x = 0, y = 0;
    bool operator==(const Cell&) const = default;
};
std::optional<Cell> transportOffset(int direction);

// What a render level does to the stress grid (walked row by row, counted from 1): the first
// `shown` players are shown, the rest hidden; titles shown, hidden, or left as they are.
struct RenderPlan {
    int shown;
    std::optional<bool> titles;
};
inline constexpr int kGridRows = 10, kGridColumns = 15, kGridSize = kGridRows * kGridColumns;
// Nothing for a level other than "1" to "4".
std::optional<RenderPlan> renderPlan(const std::string& level);

// A "next" on a list of `size` entries from cursor `index` (from 1): one on; past the end back to
// 1 with the tip. An empty list keeps the cursor and shows the tip.
struct Step {
    int index;
    bool tip;
    bool changed;  // the model takes the entry under the new cursor
};
Step next(int index, int size);

// The model viewer's lists, in the order the data yields them.
struct EquipRow {
    std::string refId;
    int level = 0;
    std::string area;  // "weapon", "clothes" or anything else
    int gender = 1;
};
struct WingRow {
    std::string refId;
    int level = 0;
};
inline constexpr int kLevelLimit = 80;
struct ModelLists {
    std::vector<std::string> weapons, clothes, wings, all;
    std::vector<int> clothesGender;  // beside clothes
};
// Equipment at most `limit`, wings at most limit / 10.
ModelLists buildModelLists(const std::vector<EquipRow>& equips, const std::vector<WingRow>& wings,
                           int limit = kLevelLimit);

// The record line of the three entries under the cursors ("" for an empty list).
std::string recordLine(const ModelLists& lists, int weaponIndex, int clothesIndex, int wingIndex);

}  // namespace TestRules
