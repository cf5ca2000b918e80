#include "src/ui/login/CreateNewRoleView/RoleNameCheck.h"

#include <cstdint>
#include <optional>

const std::array<std::string_view, 22> sSysmbol = {
    "\xEF\xBC\x8C",  // U+FF0C fullwidth comma
    "\xE3\x80\x82",  // U+3002 ideographic full stop
    "\xE3\x80\x81",  // U+3001 ideographic comma
    "\xE2\x80\x98",  // U+2018 left single quotation mark
    "\xE2\x80\x99",  // U+2019 right single quotation mark
    "\xEF\xBC\x9B",  // U+FF1B fullwidth semicolon
    "\xE3\x80\x90",  // U+3010 left black lenticular bracket
    "\xE3\x80\x91",  // U+3011 right black lenticular bracket
    "\xEF\xBC\x81",  // U+FF01 fullwidth exclamation mark
    "\xEF\xBF\xA5",  // U+FFE5 fullwidth yen sign
    "\xE2\x80\xA6",  // U+2026 horizontal ellipsis
    "\xEF\xBC\x88",  // U+FF08 fullwidth left parenthesis
    "\xEF\xBC\x89",  // U+FF09 fullwidth right parenthesis
    "\xEF\xBD\x9B",  // U+FF5B fullwidth left curly bracket
    "\xEF\xBD\x9D",  // U+FF5D fullwidth right curly bracket
    "\xEF\xBC\x9A",  // U+FF1A fullwidth colon
    "\xE2\x80\x9C",  // U+201C left double quotation mark
    "\xE2\x80\x9D",  // U+201D right double quotation mark
    "\xE3\x80\x8A",  // U+300A left double angle bracket
    "\xE3\x80\x8B",  // U+300B right double angle bracket
    "\xEF\xBC\x9F",  // U+FF1F fullwidth question mark
    "\xC2\xB7",      // U+00B7 middle dot
};

namespace {

constexpr int kTipUnreadable = 329, kBoxIllegal = 349, kTipEmpty = 347, kTipShort = 310,
              kTipLong = 311;

bool isAlnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The code points of well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF),
// or nothing.
std::optional<std::vector<uint32_t>> decodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    size_t i = 0;
    auto cont = [&](size_t at) { return at < s.size() && (uint8_t(s[at]) & 0xC0) == 0x80; };
    while (i < s.size()) {
        uint8_t b = uint8_t(s[i]);
        int extra;
        uint32_t cp, min;
        if (b < 0x80) {
            extra = 0, cp = b, min = 0;
        } else if (b >= 0xC2 && b <= 0xDF) {
            extra = 1, cp = b & 0x1F, min = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2, cp = b & 0x0F, min = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3, cp = b & 0x07, min = 0x10000;
        } else {
            return std::nullopt;
        }
        for (int k = 1; k <= extra; ++k) {
            if (!cont(i + k)) return std::nullopt;
            cp = (cp << 6) | (uint8_t(s[i + k]) & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

bool asciiSymbol(unsigned char c) {
    return (c >= 0x01 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
           (c >= 0x7B && c <= 0x7F);
}

// C1 controls and the characters that draw nothing but change the text around them.
bool invisible(uint32_t cp) {
    return (cp >= 0x80 && cp <= 0x9F) || (cp >= 0x200B && cp <= 0x200F) ||
           (cp >= 0x2028 && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x206F) || cp == 0xFEFF;
}

bool matchesAt(std::string_view name, size_t at, std::string_view entry) {
    for (size_t k = 0; k < entry.size(); ++k)
        if (entry[k] != '.' && entry[k] != name[at + k]) return false;
    return true;
}

}  // namespace

bool isKeyWord(std::string_view name, const std::vector<std::string>& keywords) {
    for (const auto& entry : keywords) {
        if (entry.empty() || entry.size() > name.size()) continue;
        for (size_t at = 0; at + entry.size() <= name.size(); ++at)
            if (matchesAt(name, at, entry)) return true;
    }
    return false;
}

int roleNameLength(std::string_view text) {
    int chars = 0, alnum = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) ++chars;
        if (isAlnum(c)) ++alnum;
    }
    return 2 * (chars - alnum) + alnum;
}

RoleNameVerdict checkRoleName(std::string_view text, const std::vector<std::string>& keywords) {
    using V = RoleNameVerdict;
    auto points = decodeUtf8(text);
    if (!points || text.find('\0') != std::string_view::npos) return {V::Tip, kTipUnreadable};
    if (isKeyWord(text, keywords)) return {V::Box, kBoxIllegal};
    for (unsigned char c : text)
        if (asciiSymbol(c)) return {V::Box, kBoxIllegal};
    for (uint32_t cp : *points)
        if (invisible(cp)) return {V::Box, kBoxIllegal};
    for (auto symbol : sSysmbol)
        if (text.find(symbol) != std::string_view::npos) return {V::Box, kBoxIllegal};
    int length = roleNameLength(text);
    if (length == 0) return {V::Tip, kTipEmpty};
    if (length <= 3) return {V::Tip, kTipShort};
    if (length > 8) return {V::Tip, kTipLong};
    return {};
}
