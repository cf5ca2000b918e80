/*
 * Keeps a text's layout and its picture in step with the label's settings. Setters that change the
 * layout go through relayout, which measures the text, sets the content size and drops the old
 * picture; the next draw rasterises a new one and places it in the box. Colour and vertical
 * alignment are applied while drawing, so they leave the picture alone.
 */
#include "platform/engine/Label.h"

#include <cmath>

#include "platform/engine/Sprite.h"
#include "platform/render/Renderer.h"

namespace yr {

Label::Label() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

Label::Ptr Label::createWithTTF(const std::string& text, const std::string& fontName,
                                float fontSize, const Size& dimensions, TextHAlignment hAlign,
                                TextVAlignment vAlign) {
    auto l = std::make_shared<Label>();
    l->text_ = text;
    // An empty name or a size not above 0 gets a default here, whereas the setters ignore such
    // values and keep the current ones.
    l->fontName_ = fontName.empty() ? "Arial" : fontName;
    l->fontSize_ = fontSize > 0 ? fontSize : 20;
    l->dimensions_ = dimensions;
    l->hAlign_ = hAlign;
    l->vAlign_ = vAlign;
    l->relayout();
    return l;
}

void Label::relayout() {
    TextSpan span{text_, fontName_, fontSize_};
    TextLayoutParams p;
    p.maxWidth = dimensions_.width;
    p.lineSpacing = lineSpacing_;
    p.align = hAlign_;
    layout_ = layoutText({span}, p);
    Size s = layout_.size;
    if (dimensions_.width > 0) s.width = dimensions_.width;
    // A height counts only together with a width: (0, 50) is treated like (0, 0).
    if (dimensions_.width > 0 && dimensions_.height > 0) s.height = dimensions_.height;
    // Rasterising waits for draw, so several setters in a row cost one picture, not one each.
    rasterDirty_ = true;
    texture_.reset();
    setContentSize(s);
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setFontName(const std::string& name) {
    if (name == fontName_ || name.empty()) return;
    fontName_ = name;
    relayout();
}

void Label::setFontSize(float size) {
    if (size == fontSize_ || size <= 0) return;
    fontSize_ = size;
    relayout();
}

void Label::setDimensions(const Size& d) {
    if (d == dimensions_) return;
    dimensions_ = d;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment a) {
    if (a == hAlign_) return;
    hAlign_ = a;
    relayout();
}

void Label::setVerticalAlignment(TextVAlignment a) {
    if (a == vAlign_) return;
    vAlign_ = a;
    // The finished picture only shifts inside the box, so a redraw is enough. Horizontal alignment
    // also places the lines within the layout and needs relayout.
    markDirty();
}

void Label::setLineSpacing(float extra) {
    if (extra == lineSpacing_) return;
    lineSpacing_ = extra;
    relayout();
}

void Label::setTextColor(Color4B c) {
    setColor(Color3B{c.r, c.g, c.b});
    // The alpha becomes the node's opacity, replacing one set earlier.
    setOpacity(c.a);
}

void Label::draw(Renderer& r, const DrawState& state) {
    if (rasterDirty_) {
        // Glyphs in white; the node colour tints them.
        texture_ = rasterizeText(layout_, {TextSpan{text_, fontName_, fontSize_}});
        // Cleared even when no picture came back, so such a text is not rasterised again on each
        // frame.
        rasterDirty_ = false;
        ++rasterCount_;
    }
    if (!texture_) return;
    Size box = getContentSize();
    Size t = texture_->getContentSize();
    float x = hAlign_ == TextHAlignment::Center  ? (box.width - t.width) / 2
              : hAlign_ == TextHAlignment::Right ? box.width - t.width
                                                 : 0;
    // y up: the top alignment puts the text's top on the box's top.
    float y = vAlign_ == TextVAlignment::Top      ? box.height - t.height
              : vAlign_ == TextVAlignment::Center ? (box.height - t.height) / 2
                                                  : 0;
    TextureDraw d;
    d.texture = texture_.get();
    d.source = Rect(Vec2(), t);
    // Whole-number offsets keep the picture from starting between units: a box of 200 and a text
    // of 151 centre at 24.5, rounded to 25. A text wider than its box gets a negative offset when
    // centred or right-aligned.
    d.local = Rect(std::round(x), std::round(y), t.width, t.height);
    d.transform = state.transform;
    d.color = drawColor(getColor(), state.opacity);
    r.drawTexture(d);
}

}  // namespace yr
