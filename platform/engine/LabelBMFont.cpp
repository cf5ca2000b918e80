/*
 * Reads a text-format bitmap font and lays strings out with it. parseBMFont turns the font's lines
 * into a description, create loads the page textures it names, and relayout converts text into
 * quads that the inherited draw paints. The description is shared as const once loaded, so a new
 * string only rebuilds the quads.
 */
#include "platform/engine/LabelBMFont.h"

#include <charconv>
#include <sstream>

#include "platform/engine/FileUtils.h"
#include "platform/engine/Log.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TextLayout.h"
#include "platform/engine/TextureCache.h"
#include "platform/render/Renderer.h"

namespace yr {
namespace {

// key=value pairs of one line; values may be quoted.
std::map<std::string, std::string> fields(std::string_view line) {
    // For id=65 file="a b.png" the result holds id as "65" and file as "a b.png". A repeated key
    // keeps its last value, and a tail without '=' ends the scan.
    std::map<std::string, std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        size_t eq = line.find('=', i);
        if (eq == std::string_view::npos) break;
        std::string key(line.substr(i, eq - i));
        size_t v = eq + 1;
        std::string value;
        if (v < line.size() && line[v] == '"') {
            size_t close = line.find('"', v + 1);
            // An unclosed quote takes the rest of the line; i then lands past the end, which the
            // loop condition handles.
            if (close == std::string_view::npos) close = line.size();
            value = line.substr(v + 1, close - v - 1);
            i = close + 1;
        } else {
            size_t end = line.find(' ', v);
            if (end == std::string_view::npos) end = line.size();
            value = line.substr(v, end - v);
            i = end;
        }
        out[key] = value;
    }
    return out;
}

// True only when the key exists and its whole value is an integer. An absent key leaves out
// untouched, so callers can preset a default and ignore the result.
bool intField(const std::map<std::string, std::string>& f, const char* key, int& out) {
    auto it = f.find(key);
    if (it == f.end()) return false;
    const std::string& s = it->second;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Keeps the slash so that a file name can be appended: "fonts/a.fnt" gives "fonts/", while "a.fnt"
// gives an empty string.
std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace

// Stops at the first line that lacks a required field and names its number. Lines with other tags
// are ignored.
BMFontParse parseBMFont(std::string_view text) {
    BMFontDesc font;
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // getline leaves the '\r' of a CRLF ending, which would otherwise stick to the last value
        // and make a number there fail to parse.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto sp = line.find(' ');
        std::string tag = line.substr(0, sp);
        auto f = fields(sp == std::string::npos ? "" : std::string_view(line).substr(sp + 1));
        auto bad = [&](const std::string& what) {
            return BMFontParse{std::nullopt, "line " + std::to_string(lineNo) + ": " + what};
        };
        if (tag == "common") {
            if (!intField(f, "lineHeight", font.lineHeight) || font.lineHeight <= 0)
                return bad("no lineHeight");
            intField(f, "base", font.base);
        } else if (tag == "page") {
            int id;
            if (!intField(f, "id", id) || !f.count("file") || f["file"].empty())
                return bad("page without id or file");
            font.pages[id] = f["file"];
        } else if (tag == "char") {
            int id, x, y, w, h;
            BMFontDesc::Char c;
            if (!intField(f, "id", id) || !intField(f, "x", x) || !intField(f, "y", y) ||
                !intField(f, "width", w) || !intField(f, "height", h) || id < 0 || x < 0 ||
                y < 0 || w < 0 || h < 0)
                return bad("char without id, x, y, width or height");
            intField(f, "xoffset", c.xoffset);
            intField(f, "yoffset", c.yoffset);
            // Without an advance the glyph's own width is used, so the next glyph starts at its
            // right edge.
            if (!intField(f, "xadvance", c.xadvance)) c.xadvance = w;
            intField(f, "page", c.page);
            c.rect = Rect(float(x), float(y), float(w), float(h));
            font.chars[char32_t(id)] = c;
        } else if (tag == "kerning") {
            int a, b, amount;
            // Kerning is optional, so an incomplete pair is dropped instead of failing the font.
            if (intField(f, "first", a) && intField(f, "second", b) && intField(f, "amount", amount))
                font.kerning[{char32_t(a), char32_t(b)}] = amount;
        }
    }
    // The checks in the loop see only lines that are present; a font lacking them altogether is
    // caught here.
    if (font.lineHeight <= 0) return {std::nullopt, "no common line"};
    if (font.pages.empty()) return {std::nullopt, "no page"};
    return {std::move(font), ""};
}

LabelBMFont::Ptr LabelBMFont::create(const std::string& text, const std::string& fntFile) {
    auto& fu = FileUtils::getInstance();
    std::string full = fntFile.empty() ? "" : fu.fullPathForFilename(fntFile);
    auto data = full.empty() ? std::nullopt : fu.getStringFromFile(full);
    if (!data) {
        log("[ERROR] LabelBMFont: font not found: " + fntFile);
        return nullptr;
    }
    BMFontParse p = parseBMFont(*data);
    if (!p.font) {
        log("[ERROR] LabelBMFont: bad font " + fntFile + ": " + p.error);
        return nullptr;
    }
    auto l = std::make_shared<LabelBMFont>();
    for (auto& [id, file] : p.font->pages) {
        // The id becomes an index into pages_, so this bound keeps the vector to 256 entries at
        // most. Glyphs on a skipped page still advance, but draw passes over them.
        if (id < 0 || id > 255) continue;
        auto tex = TextureCache::getInstance().addImage(folderOf(full) + file);
        if (!tex) {
            log("[ERROR] LabelBMFont: page of " + fntFile + " not loaded: " + file);
            return nullptr;
        }
        // Ids may have gaps: pages 0 and 2 give three entries with a null at 1.
        if (int(l->pages_.size()) <= id) l->pages_.resize(id + 1);
        l->pages_[id] = tex;
    }
    // Moves the description out of p, so it has to come after the loop over its pages.
    l->font_ = std::make_shared<const BMFontDesc>(std::move(*p.font));
    l->setAnchorPoint(Vec2(0.5f, 0.5f));
    l->text_ = text;
    l->relayout();
    return l;
}

void LabelBMFont::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void LabelBMFont::relayout() {
    quads_.clear();
    std::u32string cps = decodeUtf8(text_);
    int lines = 1;
    // y points up and the first line is at the top, so the total height must be known before a
    // glyph is placed.
    for (char32_t c : cps) lines += c == U'\n';
    const int lh = font_->lineHeight;
    const float height = float(lines * lh);
    int x = 0, line = 0, widest = 0;
    char32_t prev = 0;
    for (char32_t c : cps) {
        if (c == U'\n') {
            widest = std::max(widest, x);
            // Clearing prev keeps kerning from reaching across a line break.
            x = 0, ++line, prev = 0;
            continue;
        }
        auto it = font_->chars.find(c);
        // A character the font lacks takes no room and leaves prev alone, so its neighbours are
        // kerned as if adjacent.
        if (it == font_->chars.end()) continue;
        if (auto k = font_->kerning.find({prev, c}); k != font_->kerning.end()) x += k->second;
        const auto& ch = it->second;
        // Top of this line in node space is height - line*lh; glyph tops sit yoffset below it.
        float top = height - float(line * lh) - float(ch.yoffset);
        // A glyph without area, as a space often is, adds no quad but still advances x.
        if (ch.rect.size.width > 0 && ch.rect.size.height > 0)
            quads_.push_back(Quad{ch.page, ch.rect,
                                  Rect(float(x + ch.xoffset), top - ch.rect.size.height,
                                       ch.rect.size.width, ch.rect.size.height)});
        x += ch.xadvance;
        prev = c;
    }
    // The last line has no newline to record its width, so it is counted here. Widths come from
    // the advances, not from the glyph rectangles.
    widest = std::max(widest, x);
    setContentSize(Size(float(widest), height));
}

}  // namespace yr
