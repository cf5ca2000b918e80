/*
 * Holds the text of one field as valid UTF-8 together with its count of code points. Typed and set
 * text both pass through append(), which decodes one code point at a time, drops what is invalid
 * or not accepted, and stops at the length limit. The stored count must change along with the
 * text, since the limit and the password dots rely on it.
 */
#include "platform/engine/EditText.h"

#include <optional>

namespace yr {
namespace {

// Reads one code point; nothing for an invalid sequence (then `len` is 1: skip the byte).
std::optional<char32_t> nextCodePoint(std::string_view s, size_t i, size_t& len) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
    unsigned char c = b(0);
    len = 1;
    if (c < 0x80) return c;
    size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    // Bytes 80 to C1 got length 0 above, and F5 and up fell into the 3-byte case; both are turned
    // away here, as is a sequence cut off by the end of the input.
    if (n == 0 || (n == 3 && c >= 0xF0) || i + n > s.size()) return std::nullopt;
    char32_t cp = c & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
    for (size_t k = 1; k < n; ++k) {
        if ((b(k) & 0xC0) != 0x80) return std::nullopt;
        // Each following byte adds six bits: E2 97 8F gives 2, then 0x97, then 0x25CF.
        cp = (cp << 6) | (b(k) & 0x3F);
    }
    // overlong forms, surrogates, beyond the range
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return std::nullopt;
    len = n;
    return cp;
}

}  // namespace

size_t utf8Length(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0, len = 0; i < s.size(); i += len, ++n) nextCodePoint(s, i, len);
    return n;
}

bool EditText::accepts(char32_t c, bool typed) const {
    if (c < 0x20 || c == 0x7F) return false;  // control characters, newlines included
    if (!typed) return true;
    auto digit = c >= '0' && c <= '9';
    switch (mode_) {
        case EditBoxInputMode::Numeric:
            return digit;
        case EditBoxInputMode::Decimal:
            return digit || c == '.' || c == '-';
        case EditBoxInputMode::PhoneNumber:
            return digit || c == '+' || c == '-' || c == ' ' || c == '(' || c == ')';
        default:
            return true;
    }
}

bool EditText::insert(std::string_view typed) {
    return append(typed, true);
}

bool EditText::append(std::string_view typed, bool byUser) {
    bool took = false;
    for (size_t i = 0, len = 0; i < typed.size(); i += len) {
        auto cp = nextCodePoint(typed, i, len);
        if (!cp || !accepts(*cp, byUser)) continue;
        // Checked after the filter, so refused characters do not count: with limit 3 in Numeric
        // mode, typing "12a34" into an empty field leaves "123".
        if (maxLength_ > 0 && chars_ >= size_t(maxLength_)) break;
        text_.append(typed.substr(i, len));
        ++chars_;
        took = true;
    }
    return took;
}

bool EditText::set(std::string_view text) {
    std::string old = std::move(text_);
    // The old text is gone before the new one is read, so the argument must not be a view of
    // text_. That is why setMaxLength() passes a copy.
    text_.clear();
    chars_ = 0;
    append(text, false);
    return old != text_;
}

bool EditText::deleteBackward() {
    if (text_.empty()) return false;
    // Steps back over continuation bytes to the lead byte, so a whole character goes and the count
    // drops by exactly one.
    size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    text_.erase(i);
    --chars_;
    return true;
}

std::string EditText::display() const {
    if (!password_) return text_;
    std::string out;
    for (size_t k = 0; k < chars_; ++k) out += kDot;
    return out;
}

void EditText::setMaxLength(int n) {
    maxLength_ = n;
    if (n > 0 && chars_ > size_t(n)) set(std::string(text_));
}

}  // namespace yr
