#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Geometry.h"
#include "platform/engine/Texture2D.h"

namespace yr {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// A piece of text in one style (labels have one; rich labels several).
struct TextSpan {
    std::string text;  // UTF-8; "\n" breaks the line
    std::string fontName = "Arial";
    float fontSize = 20;  // pixels
    Color4B color{255, 255, 255, 255};
    bool underline = false;
    int tag = -1;  // the caller's (a link's index, say)
};

struct TextLayoutParams {
    float maxWidth = 0;  // 0: no wrapping
    float lineSpacing = 0;  // extra pixels between lines
    TextHAlignment align = TextHAlignment::Left;
};

// A run of glyphs of one span on one line, in one face. `box` is in layout space: origin at the
// top-left of the whole text, y downwards.
struct TextRun {
    int span = 0;
    std::string text;
    Rect box;
    int baseline = 0;  // from box top
    const void* font = nullptr;  // the open face (internal)
};

struct TextLayout {
    Size size;  // whole text, integer pixels
    int lines = 0;
    std::vector<TextRun> runs;
};

// Lays spans out: glyphs come from each span's font, or from the first fallback face that has
// them (never a missing-glyph box); lines wrap at maxWidth, between words and between CJK
// characters, and inside a word only when the word alone is wider.
TextLayout layoutText(const std::vector<TextSpan>& spans, const TextLayoutParams& params);

// Draws a layout into a new texture of its size with each span's colour (transparent
// background); null for an empty layout. Counts toward textRasterizations().
Texture2D::Ptr rasterizeText(const TextLayout& layout, const std::vector<TextSpan>& spans);

// How many texts were rasterised since the process started (tests, benchmarks).
uint64_t textRasterizations();

// Decodes UTF-8; invalid bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view s);

}  // namespace yr
