#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/GlyphQuadNode.h"

namespace yr {

// A bitmap font description in the common text form: lines "common lineHeight= base=",
// "page id= file=", "char id= x= y= width= height= xoffset= yoffset= xadvance= page=" and
// "kerning first= second= amount=".
struct BMFontDesc {
    struct Char {
        Rect rect;
        int xoffset = 0, yoffset = 0, xadvance = 0, page = 0;
    };
    int lineHeight = 0;
    int base = 0;
    std::map<int, std::string> pages;  // id -> file, relative to the description
    std::map<char32_t, Char> chars;
    std::map<std::pair<char32_t, char32_t>, int> kerning;
};

struct BMFontParse {
    std::optional<BMFontDesc> font;
    std::string error;
};
BMFontParse parseBMFont(std::string_view text);

// A label of a bitmap font file (".fnt" with its page pictures beside it). Characters the font
// lacks are skipped. "\n" starts a new line.
class LabelBMFont : public GlyphQuadNode {
public:
    using Ptr = std::shared_ptr<LabelBMFont>;
    // Null (and a log line) when the font file or a page does not load.
    static Ptr create(const std::string& text, const std::string& fntFile);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

private:
    void relayout();
    std::shared_ptr<const BMFontDesc> font_;
    std::string text_;
};

}  // namespace yr
