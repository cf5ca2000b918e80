/*
 * Turns label markup into a flat list of styled segments in one pass from left to right. The
 * parser tries to read a tag at each '<'; the text before a known tag goes out through emitText in
 * the current style, and apply then changes that style. Open elements form a stack in which each
 * frame holds the complete style in force, so closing an element restores the outer style just by
 * dropping frames. Entities are decoded after the tags have been found, so "&lt;font&gt;" stays
 * text and does not become a tag.
 */
#include "platform/native/RichText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>

namespace yr {
namespace {

// Expects a valid code point, which decodeEntity checks. For example 0x20AC takes the three-byte
// branch and gives E2 82 AC.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Decodes one entity body (between '&' and ';'); false when it is not one we know.
bool decodeEntity(std::string_view name, std::string& out) {
    static const std::pair<std::string_view, char> kNamed[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"apos", '\''}, {"quot", '"'}};
    for (auto& [n, c] : kNamed)
        if (name == n) {
            out += c;
            return true;
        }
    if (name.size() < 2 || name[0] != '#') return false;
    bool hex = name[1] == 'x' || name[1] == 'X';
    std::string_view digits = name.substr(hex ? 2 : 1);
    // Eight digits fit in 32 bits in both bases, so cp cannot overflow below. "#x41" gives 4 * 16
    // + 1 = 65, the letter A.
    if (digits.empty() || digits.size() > 8) return false;
    uint32_t cp = 0;
    for (char ch : digits) {
        int v;
        if (ch >= '0' && ch <= '9')
            v = ch - '0';
        else if (hex && ch >= 'a' && ch <= 'f')
            v = ch - 'a' + 10;
        else if (hex && ch >= 'A' && ch <= 'F')
            v = ch - 'A' + 10;
        else
            return false;
        cp = cp * (hex ? 16 : 10) + uint32_t(v);
    }
    // Zero, surrogates and values past the Unicode range are refused before anything is appended,
    // so the entity stays as written.
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    appendUtf8(out, cp);
    return true;
}

std::string lower(std::string_view s) {
    std::string r(s);
    for (auto& c : r) c = char(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// "#ff8000" gives 255, 128, 0, and the '#' may be left out. Other lengths, such as the short form
// "#f80", give nothing, and the caller keeps the inherited colour.
std::optional<Color3B> parseColor(std::string_view v) {
    if (!v.empty() && v[0] == '#') v.remove_prefix(1);
    if (v.size() != 6) return std::nullopt;
    unsigned vals[3];
    for (int i = 0; i < 3; ++i) {
        unsigned x = 0;
        for (char ch : v.substr(size_t(i) * 2, 2)) {
            if (!std::isxdigit(static_cast<unsigned char>(ch))) return std::nullopt;
            x = x * 16 + unsigned(std::isdigit(static_cast<unsigned char>(ch))
                                      ? ch - '0'
                                      : std::tolower(static_cast<unsigned char>(ch)) - 'a' + 10);
        }
        vals[i] = x;
    }
    return Color3B{uint8_t(vals[0]), uint8_t(vals[1]), uint8_t(vals[2])};
}

// A positive number; the font sizes are kept in a sane range.
std::optional<float> parseNumber(const std::string& v, float lo, float hi) {
    if (v.empty()) return std::nullopt;
    char* end = nullptr;
    float f = std::strtof(v.c_str(), &end);
    // The whole value must be a number, so "18px" is refused. Zero and negative values are refused
    // too, not clamped; with limits 1 and 256, 0.5 becomes 1 and 500 becomes 256.
    if (end == v.c_str() || *end != '\0' || !std::isfinite(f) || f <= 0) return std::nullopt;
    return std::clamp(f, lo, hi);
}

struct Tag {
    bool closing = false;
    bool selfClosing = false;
    std::string name;
    std::map<std::string, std::string> attrs;
    size_t end = 0;  // index just past '>'
};

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Reads a tag starting at s[pos] == '<'; nothing when it is not a well-formed tag.
std::optional<Tag> readTag(std::string_view s, size_t pos) {
    Tag t;
    size_t i = pos + 1;
    if (i < s.size() && s[i] == '/') t.closing = true, ++i;
    size_t n0 = i;
    while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i]))) ++i;
    // A '<' not followed by a letter, as in "a < b", is not a tag.
    if (i == n0) return std::nullopt;
    t.name = lower(s.substr(n0, i - n0));
    for (;;) {
        while (i < s.size() && isSpace(s[i])) ++i;
        if (i >= s.size()) return std::nullopt;
        if (s[i] == '>') {
            t.end = i + 1;
            return t;
        }
        if (s[i] == '/' && i + 1 < s.size() && s[i + 1] == '>') {
            t.selfClosing = true;
            t.end = i + 2;
            return t;
        }
        // A closing tag may hold blanks but no attributes: "</font >" is accepted, "</font x>"
        // stays text.
        if (t.closing) return std::nullopt;
        size_t a0 = i;
        while (i < s.size() &&
               (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_' || s[i] == '-'))
            ++i;
        // Each pass consumes a key or returns, so the loop ends on any input.
        if (i == a0) return std::nullopt;
        std::string key = lower(s.substr(a0, i - a0));
        while (i < s.size() && isSpace(s[i])) ++i;
        std::string value;
        if (i < s.size() && s[i] == '=') {
            ++i;
            while (i < s.size() && isSpace(s[i])) ++i;
            if (i >= s.size()) return std::nullopt;
            if (s[i] == '\'' || s[i] == '"') {
                // The value runs to the same kind of quote, so it may contain '>' or the other
                // quote.
                char q = s[i++];
                size_t v0 = i;
                while (i < s.size() && s[i] != q) ++i;
                if (i >= s.size()) return std::nullopt;
                value = decodeEntities(s.substr(v0, i - v0));
                ++i;
            } else {
                size_t v0 = i;
                while (i < s.size() && !isSpace(s[i]) && s[i] != '>') ++i;
                value = decodeEntities(s.substr(v0, i - v0));
            }
        }
        // An attribute without '=' is stored with an empty value; of duplicates the last one
        // counts.
        t.attrs[key] = std::move(value);
    }
}

struct Frame {
    std::string element;  // "font", "a", "img"; "" for the base style
    RichSegment style;    // text and image unused
};

class Parser {
  public:
    std::vector<RichSegment> run(std::string_view s) {
        // The base frame stays at the bottom for the whole run, so stack_.back() is valid
        // everywhere below.
        stack_.push_back({});
        size_t i = 0, textStart = 0;
        while (i < s.size()) {
            if (s[i] != '<') {
                ++i;
                continue;
            }
            auto tag = readTag(s, i);
            if (!tag || !known(tag->name)) {
                // textStart stays where it is, so the '<' goes out with the surrounding text.
                ++i;  // kept as text
                continue;
            }
            emitText(s.substr(textStart, i - textStart));
            apply(*tag);
            i = textStart = tag->end;
        }
        emitText(s.substr(textStart));
        // This empties the parser, so one Parser serves one run.
        return std::move(out_);
    }

  private:
    static bool known(const std::string& n) { return n == "font" || n == "a" || n == "img"; }

    void emitText(std::string_view raw) {
        if (raw.empty()) return;
        std::string text = decodeEntities(raw);
        if (stack_.back().element == "img" &&
            text.find_first_not_of(" \t\r\n") == std::string::npos)
            return;  // the blank between <img ...> and </img>
        RichSegment seg = stack_.back().style;
        seg.text = std::move(text);
        // Images are not merged with text. The two copies have their text cleared so that the
        // comparison sees only the style; "a<font></font>b" thus becomes one segment "ab".
        if (!out_.empty() && out_.back().image.empty()) {
            RichSegment prev = out_.back();
            prev.text.clear();
            RichSegment cur = seg;
            cur.text.clear();
            if (prev == cur) {
                out_.back().text += seg.text;
                return;
            }
        }
        out_.push_back(std::move(seg));
    }

    void apply(const Tag& t) {
        if (t.closing) {
            // Searches from the innermost element outwards and stops before the base frame at
            // index 0.
            for (size_t k = stack_.size(); k-- > 1;)
                if (stack_[k].element == t.name) {
                    // Also drops elements left open inside: in "<font><a>x</font>y" the y is back
                    // in the base style.
                    stack_.resize(k);
                    return;
                }
            return;  // stray closing tag
        }
        // Starts from the enclosing style, so an attribute that is missing or does not parse
        // leaves the inherited value.
        Frame f{t.name, stack_.back().style};
        auto attr = [&](const char* k) -> const std::string* {
            auto it = t.attrs.find(k);
            return it == t.attrs.end() ? nullptr : &it->second;
        };
        if (t.name == "font") {
            if (auto v = attr("color"))
                if (auto c = parseColor(*v)) f.style.color = c;
            if (auto v = attr("size"))
                if (auto n = parseNumber(*v, 1, 256)) f.style.size = n;
        } else if (t.name == "a") {
            f.style.isLink = true;
            auto d = attr("data");
            // Data is not inherited from an outer link: without the attribute it becomes empty.
            f.style.data = d ? *d : std::string();
            auto l = attr("line");
            f.style.underline = l && lower(*l) == "true";
        } else {  // img
            // A copy, so the image file stays out of the frame's style. Inside a link the image
            // inherits the link and its data, unless it has its own.
            RichSegment img = f.style;
            auto file = attr("image");
            if (file && !file->empty()) {
                img.image = *file;
                auto w = attr("width");
                // Both spellings are read; "heght" wins when both are present.
                auto h = attr("heght") ? attr("heght") : attr("height");
                img.imageWidth = w ? parseNumber(*w, 1, 4096).value_or(0) : 0;
                img.imageHeight = h ? parseNumber(*h, 1, 4096).value_or(0) : 0;
                if (auto d = attr("data")) {
                    img.data = *d;
                    img.isLink = true;
                }
                out_.push_back(std::move(img));
            }
        }
        // An <img> without a file shows nothing but still gets a frame, so its closing tag finds a
        // match.
        if (!t.selfClosing) stack_.push_back(std::move(f));
    }

    std::vector<Frame> stack_;
    std::vector<RichSegment> out_;
};

}  // namespace

std::string decodeEntities(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            size_t semi = s.find(';', i + 1);
            // The limit allows nine characters between '&' and ';', enough for '#' and eight
            // digits, so a distant ';' does not turn a plain '&' into an entity.
            if (semi != std::string_view::npos && semi - i <= 10 &&
                decodeEntity(s.substr(i + 1, semi - i - 1), out)) {
                // Goes on behind the ';', so decoded text is not decoded again: "&amp;lt;" gives
                // "&lt;".
                i = semi;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

std::vector<RichSegment> parseRichText(std::string_view markup) {
    return Parser().run(markup);
}

}  // namespace yr
