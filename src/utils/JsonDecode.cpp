/*
 * Turns text into a JSON value or a one-line reason, and shortens JSON values for the log.
 * decodeJson scans the bracket depth itself before the library parses, so a text nested too deep
 * does not reach the parser. The exceptions the library throws on bad input are caught and become
 * the error text.
 */
#include "src/utils/JsonDecode.h"

#include <algorithm>

namespace {

using json = nlohmann::json;

constexpr size_t kLogTextBytes = 32;

// The 1-based byte where the nesting first goes past maxDepth, if it does. Brackets inside
// texts do not count.
std::optional<size_t> tooDeepAt(std::string_view t, int maxDepth) {
    // With maxDepth 1, "[[1]]" gives 2, the position of the second bracket.
    int depth = 0;
    bool inText = false, escaped = false;
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (inText) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inText = false;
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i + 1;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A closer without an opener is not counted; a depth below zero would let later
            // brackets nest deeper than maxDepth.
            --depth;
        }
    }
    return std::nullopt;
}

}  // namespace

JsonDecoded decodeJson(std::string_view text, int maxDepth) {
    if (text.empty()) return {std::nullopt, "empty text"};
    if (auto at = tooDeepAt(text, maxDepth))
        return {std::nullopt, "nested deeper than " + std::to_string(maxDepth) + " at byte " +
                                  std::to_string(*at)};
    try {
        return {json::parse(text.begin(), text.end(), nullptr, true, false), ""};
    } catch (const json::parse_error& e) {
        // The parser counts the end of input as one byte past the text: "[1," has 3 bytes and
        // fails at byte 4, so it is reported as cut short.
        if (e.byte > text.size())
            return {std::nullopt, "JSON cut short at byte " + std::to_string(e.byte)};
        return {std::nullopt, "not JSON at byte " + std::to_string(e.byte)};
    } catch (const json::exception&) {
        // For example 1e999, which is well-formed but too large for a double.
        return {std::nullopt, "not JSON: a number out of range"};
    }
}

std::string jsonForLog(const json& v) {
    if (v.is_number()) return v.dump();
    if (!v.is_string()) return v.type_name();
    const auto& s = v.get_ref<const std::string&>();
    // Take 31 ASCII bytes and then a three-byte character: index 32 falls inside that character,
    // so n steps back from 32 to 31 and the character is left out whole.
    size_t n = std::min(s.size(), kLogTextBytes);
    // Cut at a character boundary.
    while (n < s.size() && n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    std::string out = "\"";
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        out += c < 0x20 || c == 0x7F ? '?' : s[i];  // one log line stays one line
    }
    out += '"';
    if (n < s.size()) out += "... (" + std::to_string(s.size()) + " bytes)";
    return out;
}
