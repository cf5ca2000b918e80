#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace GameData {

// The texts of result codes (ResultCodes.def). Keys are whole numbers kept in 64 bits: the
// result handling adds 2^32 to every signed error code, so a failure lands on its unsigned
// 32-bit form and a success on 2^32 or more, which keys no text.
class CodeTable {
public:
    struct Row {
        uint64_t code;
        std::string_view text;
        bool ours;  // a neutral subject text of ours, not the game's own
    };

    // The text of a result code, nothing when the table has no row for it.
    std::optional<std::string_view> text(uint64_t code) const;
    const Row* find(uint64_t code) const;
    size_t size() const;
};

inline constexpr CodeTable Code{};

// The key of a signed error code as the result handling forms it: errCode + 2^32.
constexpr uint64_t resultCodeOf(int32_t errCode) {
    return static_cast<uint64_t>(static_cast<int64_t>(errCode) + (int64_t{1} << 32));
}

}  // namespace GameData
