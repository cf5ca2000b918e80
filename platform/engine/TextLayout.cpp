/*
 * Turns styled spans into positioned runs and then into pixels. layoutText() flattens the spans
 * into one glyph list, marks where lines may end, cuts the list greedily into lines, and groups
 * each line's glyphs into runs of one span and one face. rasterizeText() draws those runs into a
 * surface and hands it to a texture. A run refers to its span by index and carries the raw face
 * pointer, so drawing needs the same span list and faces that are still open.
 */
#include "platform/engine/TextLayout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/FontResolver.h"

namespace yr {
namespace {

uint64_t g_rasterizations = 0;

// `font` is null for a newline only, as other characters without a face are left out of the list.
struct Glyph {
    char32_t cp;
    int span;
    TTF_Font* font;
    int advance;
    bool breakAfter;  // a line may end after this glyph
    bool space;
    bool newline;
};

// The ranges take in CJK punctuation and fullwidth forms, so lines may break beside those as well.
bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

// Does not check `c`; the input comes from decodeUtf8(), which yields only valid code points.
// U+20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

int pixelSize(float fontSize) { return std::max(1, int(std::lround(fontSize))); }

struct Line {
    size_t begin = 0, end = 0;  // glyph range, end exclusive
    int width = 0;              // without trailing spaces
};

}  // namespace

std::u32string decodeUtf8(std::string_view s) {
    // Smallest code point allowed for each count of continuation bytes. It turns away overlong
    // forms: C0 80 decodes to 0, below 0x80.
    static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int n;
        char32_t cp;
        if (c < 0x80) {
            out += char32_t(c);
            ++i;
            continue;
        } else if ((c >> 5) == 6) {
            n = 1, cp = c & 0x1F;
        } else if ((c >> 4) == 14) {
            n = 2, cp = c & 0x0F;
        } else if ((c >> 3) == 30) {
            n = 3, cp = c & 0x07;
        } else {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; ok && k <= n; ++k) {
            if (i + k >= s.size()) {
                ok = false;
                break;
            }
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok || cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += U'\uFFFD';
            // Only the lead byte is used up, so the bytes after it are looked at afresh: E2 82 41
            // gives U+FFFD twice and then "A".
            ++i;
            continue;
        }
        out += cp;
        i += size_t(n) + 1;
    }
    return out;
}

TextLayout layoutText(const std::vector<TextSpan>& spans, const TextLayoutParams& params) {
    auto& fonts = FontResolver::getInstance();
    std::vector<Glyph> glyphs;
    for (size_t si = 0; si < spans.size(); ++si) {
        const TextSpan& sp = spans[si];
        int px = pixelSize(sp.fontSize);
        for (char32_t c : decodeUtf8(sp.text)) {
            // Dropped so that a CR LF pair makes a single line break.
            if (c == U'\r') continue;
            if (c == U'\t') c = U' ';
            Glyph g{c, int(si), nullptr, 0, false, c == U' ', c == U'\n'};
            if (!g.newline) {
                if (c < 0x20) continue;
                g.font = fonts.faceForChar(sp.fontName, px, c).second;
                if (!g.font) continue;
                int minx, maxx, miny, maxy, adv = 0;
                if (TTF_GlyphMetrics32(g.font, c, &minx, &maxx, &miny, &maxy, &adv) != 0) continue;
                g.advance = adv;
            }
            glyphs.push_back(g);
        }
    }
    for (size_t i = 0; i < glyphs.size(); ++i) {
        bool nextCjk = i + 1 < glyphs.size() && isCjk(glyphs[i + 1].cp);
        // A break before a CJK character is expressed on the glyph in front of it: in "ab中" the
        // line may end after "b".
        glyphs[i].breakAfter = glyphs[i].space || isCjk(glyphs[i].cp) || nextCjk;
    }

    // Lines, greedy.
    const int maxW = params.maxWidth > 0 ? int(std::floor(params.maxWidth)) : 0;
    std::vector<Line> lines;
    Line cur;
    int pen = 0;
    size_t lastBreak = SIZE_MAX;  // index after which the current line may end
    // `tail` grows over spaces and drops to 0 at other glyphs, so what remains at the end is the
    // width of the trailing spaces. Aligned lines are thus placed by their visible part.
    auto trimmedWidth = [&](size_t b, size_t e) {
        int w = 0, tail = 0;
        for (size_t k = b; k < e; ++k) {
            w += glyphs[k].advance;
            tail = glyphs[k].space ? tail + glyphs[k].advance : 0;
        }
        return w - tail;
    };
    auto finish = [&](size_t end) {
        cur.end = end;
        cur.width = trimmedWidth(cur.begin, cur.end);
        lines.push_back(cur);
        cur = Line{end, end, 0};
        pen = 0;
        lastBreak = SIZE_MAX;
    };
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        if (g.newline) {
            finish(i);
            // The newline belongs to neither line. As the new line is opened behind it, a text
            // ending in one gets a last empty line.
            cur.begin = cur.end = i + 1;
            continue;
        }
        // Spaces do not start a new line and may hang past the limit. The test on cur.begin keeps
        // a glyph wider than maxW from leaving an empty line before it.
        if (maxW > 0 && !g.space && pen + g.advance > maxW && i > cur.begin) {
            if (lastBreak != SIZE_MAX && lastBreak >= cur.begin) {
                size_t resume = lastBreak + 1;
                finish(resume);
                // Glyphs behind the break move to the new line and are measured again. With maxW
                // 50 and 10-pixel glyphs, "abc def" overflows at "e"; the line ends after the
                // space and `pen` restarts at 10 for "d".
                for (size_t k = resume; k < i; ++k) pen += glyphs[k].advance;
                for (size_t k = resume; k < i; ++k)
                    if (glyphs[k].breakAfter) lastBreak = k;
            } else {
                finish(i);
            }
        }
        pen += g.advance;
        if (g.breakAfter) lastBreak = i;
    }
    // Runs even without glyphs, so an empty text has one line.
    finish(glyphs.size());

    TextLayout out;
    out.lines = int(lines.size());
    int y = 0, widest = 0;
    for (auto& l : lines) widest = std::max(widest, l.width);
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        int asc = 0, desc = 0;
        for (size_t k = l.begin; k < l.end; ++k) {
            if (!glyphs[k].font) continue;
            asc = std::max(asc, TTF_FontAscent(glyphs[k].font));
            desc = std::max(desc, -TTF_FontDescent(glyphs[k].font));
        }
        // For a line without glyphs. After a final newline l.begin is past the list and is clamped
        // to that newline, whose span supplies the font.
        if (asc == 0 && desc == 0) {
            // An empty line is as high as the font of the span it sits in.
            size_t at = std::min(l.begin, glyphs.empty() ? 0 : glyphs.size() - 1);
            int span = glyphs.empty() ? 0 : glyphs[at].span;
            if (span < int(spans.size())) {
                auto f = fonts.faceForChar(spans[span].fontName, pixelSize(spans[span].fontSize),
                                           U' ').second;
                if (f) asc = TTF_FontAscent(f), desc = -TTF_FontDescent(f);
            }
        }
        int lineH = asc + desc;
        // Measured against the widest line, not maxWidth: with 100 for the widest, a line of 60
        // moves 20 when centred and 40 when right-aligned.
        float shift = params.align == TextHAlignment::Center  ? (widest - l.width) / 2.0f
                      : params.align == TextHAlignment::Right ? float(widest - l.width)
                                                              : 0.0f;
        int x = int(std::lround(shift));
        for (size_t k = l.begin; k < l.end;) {
            const Glyph& g = glyphs[k];
            TextRun run;
            run.span = g.span;
            run.font = g.font;
            run.baseline = asc;
            int w = 0;
            size_t j = k;
            for (; j < l.end && glyphs[j].span == g.span && glyphs[j].font == g.font; ++j) {
                appendUtf8(run.text, glyphs[j].cp);
                w += glyphs[j].advance;
            }
            run.box = Rect(float(x), float(y), float(w), float(lineH));
            x += w;
            k = j;
            if (run.font) out.runs.push_back(std::move(run));
        }
        y += lineH;
        if (li + 1 < lines.size()) y += int(std::lround(params.lineSpacing));
    }
    out.size = Size(float(widest), float(y));
    return out;
}

Texture2D::Ptr rasterizeText(const TextLayout& layout, const std::vector<TextSpan>& spans) {
    int w = int(layout.size.width), h = int(layout.size.height);
    if (w <= 0 || h <= 0) return nullptr;
    // Counted after the size test, so an empty layout adds nothing.
    ++g_rasterizations;
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!dst) return nullptr;
    SDL_memset(dst->pixels, 0, size_t(dst->pitch) * h);
    for (const TextRun& run : layout.runs) {
        if (run.span >= int(spans.size())) continue;
        const TextSpan& sp = spans[run.span];
        auto* font = static_cast<TTF_Font*>(const_cast<void*>(run.font));
        SDL_Color c{sp.color.r, sp.color.g, sp.color.b, 255};
        // Trailing spaces are not drawn, but run.box still includes them, so an underline covers
        // them too.
        std::string visible = run.text;
        while (!visible.empty() && visible.back() == ' ') visible.pop_back();
        SDL_Surface* src = visible.empty() ? nullptr : TTF_RenderUTF8_Blended(font, visible.c_str(), c);
        if (src) {
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(src);
            if (rgba) {
                int ox = int(run.box.origin.x);
                // Aligns baselines within the line: with a line baseline of 24, a face of ascent
                // 18 starts 6 rows below the box top.
                int oy = int(run.box.origin.y) + run.baseline - TTF_FontAscent(font);
                // Keep the stronger coverage where two runs overlap (glyph overhangs).
                for (int yy = 0; yy < rgba->h; ++yy) {
                    int ty = oy + yy;
                    if (ty < 0 || ty >= h) continue;
                    auto* s = static_cast<const uint8_t*>(rgba->pixels) + yy * rgba->pitch;
                    auto* d = static_cast<uint8_t*>(dst->pixels) + ty * dst->pitch;
                    for (int xx = 0; xx < rgba->w; ++xx) {
                        int tx = ox + xx;
                        if (tx < 0 || tx >= w) continue;
                        const uint8_t* sp4 = s + xx * 4;
                        uint8_t* dp4 = d + tx * 4;
                        if (sp4[3] > dp4[3]) SDL_memcpy(dp4, sp4, 4);
                    }
                }
                SDL_FreeSurface(rgba);
            }
        }
        if (sp.underline) {
            // Size 20 gives 1 row and size 40 gives 3 (2.5 rounded up), starting that many rows
            // below the baseline; what passes the bottom is cut off.
            int thick = std::max(1, int(std::lround(sp.fontSize / 16)));
            int uy = int(run.box.origin.y) + run.baseline + std::max(1, thick);
            for (int t = 0; t < thick && uy + t < h; ++t) {
                auto* d = static_cast<uint8_t*>(dst->pixels) + (uy + t) * dst->pitch;
                for (int x = int(run.box.origin.x); x < int(run.box.getMaxX()) && x < w; ++x) {
                    uint8_t* p = d + x * 4;
                    p[0] = sp.color.r, p[1] = sp.color.g, p[2] = sp.color.b, p[3] = 255;
                }
            }
        }
    }
    // The texture takes over `dst`, so it is not freed here.
    return Texture2D::adoptSurface(dst);
}

uint64_t textRasterizations() { return g_rasterizations; }

}  // namespace yr
