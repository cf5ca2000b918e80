#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

// The 22 symbols a role name may not hold, each a UTF-8 sequence searched for literally.
extern const std::array<std::string_view, 22> sSysmbol;

// What the create button makes of a name: sent, or the tip or box (by its text id) it gives.
struct RoleNameVerdict {
    enum Kind { Accepted, Tip, Box };
    Kind kind = Accepted;
    int word = 0;  // Config::LoginWords id of the tip or box; 0 when accepted
    bool operator==(const RoleNameVerdict&) const = default;
};

// Whether an entry of `keywords` occurs in the name: bytes compare equal, except that a "." of
// an entry stands for any one byte. No case folding; empty entries are skipped.
bool isKeyWord(std::string_view name, const std::vector<std::string>& keywords);

// The length units of a name: 1 per ASCII letter or digit, 2 per other character.
int roleNameLength(std::string_view text);

// The checks of the create button on the field's text, in order: unreadable text (a NUL byte or
// invalid UTF-8) tip 329; a keyword, an ASCII byte other than letters and digits, a C1 control
// or invisible format character, or a forbidden symbol box 349; then the length: 0 tip 347,
// 1-3 tip 310, over 8 tip 311, 4-8 accepted.
RoleNameVerdict checkRoleName(std::string_view text, const std::vector<std::string>& keywords);
