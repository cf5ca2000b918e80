/*
 * Turns parsed markup into a stack of blocks, where neighbouring texts share one block and each
 * picture has its own. Layout setters, appends and clears end in relayout, which rebuilds the
 * blocks from the kept segments; drawing and link look-ups then read those blocks. Blocks measure
 * y down from the label's top while nodes measure it up from the bottom, so both flip it with the
 * content height. A tap is held as the link's data from touch began to touch ended.
 */
#include "platform/native/YRRichLabel.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Sprite.h"
#include "platform/render/Renderer.h"

namespace yr {

YRRichLabel::Ptr YRRichLabel::create() {
    return std::make_shared<YRRichLabel>();
}

YRRichLabel::YRRichLabel() {
    Node::setAnchorPoint({0.5f, 0.5f});
    touch_.setEnabled(false);
    touch_.setPhases(this,
                     {[this](Vec2 p) { return onTouchBegan(p); }, nullptr,
                      [this](Vec2 p) { onTouchEnded(p); }, [this](Vec2) { pressedLink_.reset(); }});
}

YRRichLabel::~YRRichLabel() = default;

void YRRichLabel::setDimensions(Size d) {
    dimensions_ = d;
    relayout();
}
void YRRichLabel::setFontSize(float size) {
    // A size of zero or less is ignored and the former one stays.
    if (size > 0) fontSize_ = size;
    relayout();
}
void YRRichLabel::setFontName(const std::string& name) {
    fontName_ = name;
    relayout();
}
void YRRichLabel::setDefaultColor(Color3B c) {
    defaultColor_ = c;
    relayout();
}
void YRRichLabel::setGaps(float gap) {
    gap_ = std::max(0.f, gap);
    relayout();
}

void YRRichLabel::appendFormatText(const std::string& markup) {
    auto more = parseRichText(markup);
    segments_.insert(segments_.end(), std::make_move_iterator(more.begin()),
                     std::make_move_iterator(more.end()));
    relayout();
}

void YRRichLabel::clearAll() {
    segments_.clear();
    relayout();
}

std::string YRRichLabel::plainText() const {
    std::string s;
    for (auto& seg : segments_) s += seg.text;
    return s;
}

void YRRichLabel::relayout() {
    // Pictures are child nodes, so the old ones must be removed before the blocks that point to
    // them are dropped; otherwise they would stay on screen beside the new ones.
    for (auto& b : blocks_)
        if (b.image) removeChild(b.image.get(), true);
    blocks_.clear();
    TextLayoutParams params;
    params.maxWidth = std::max(0.f, dimensions_.width);
    params.lineSpacing = gap_;
    for (size_t i = 0; i < segments_.size(); ++i) {
        const RichSegment& seg = segments_[i];
        if (!seg.image.empty()) {
            Block b;
            auto sp = Sprite::createWithSpriteFrameName(seg.image);
            if (!sp) sp = Sprite::create(seg.image);
            if (!sp) continue;  // a missing picture takes no room
            Size own = sp->getContentSize();
            float w = seg.imageWidth > 0 ? seg.imageWidth : own.width;
            float h = seg.imageHeight > 0 ? seg.imageHeight : own.height;
            // A picture 40 wide with 20 asked for is scaled by 0.5. The checks avoid dividing by
            // zero for an empty picture, and the block takes the asked size either way.
            if (own.width > 0) sp->setScaleX(w / own.width);
            if (own.height > 0) sp->setScaleY(h / own.height);
            sp->setAnchorPoint({0, 0});
            b.image = sp;
            b.size = {w, h};
            b.segmentOf.push_back(i);
            blocks_.push_back(std::move(b));
            continue;
        }
        // Text joins the block above so that runs of different style flow on in one paragraph;
        // only a picture ends it. Text, picture, text, text gives three blocks, the last with two
        // spans.
        if (blocks_.empty() || blocks_.back().image) blocks_.emplace_back();
        Block& b = blocks_.back();
        TextSpan span;
        span.text = seg.text;
        span.fontName = fontName_;
        span.fontSize = seg.size.value_or(fontSize_);
        Color3B c = seg.color.value_or(defaultColor_);
        span.color = {c.r, c.g, c.b, 255};
        span.underline = seg.isLink && seg.underline;
        span.tag = int(i);
        b.spans.push_back(std::move(span));
        // Grows in step with spans, so a span's index in the block leads back to its segment;
        // linkAreas depends on this.
        b.segmentOf.push_back(i);
    }
    float top = 0, width = 0;
    for (size_t k = 0; k < blocks_.size(); ++k) {
        Block& b = blocks_[k];
        if (!b.image) {
            b.layout = layoutText(b.spans, params);
            b.size = b.layout.size;
        }
        // No gap goes before the first block: heights 20 and 30 with a gap of 5 get tops 0 and 25,
        // and the label is 55 high.
        if (k > 0) top += gap_;
        b.top = top;
        top += b.size.height;
        width = std::max(width, b.size.width);
    }
    Node::setContentSize({width, top});
    // Pictures can be placed only now, since flipping y needs the total height: with 55 in all, a
    // block at top 25 and 30 high lands at y 0.
    for (auto& b : blocks_)
        if (b.image) {
            b.image->setPosition(0, top - b.top - b.size.height);
            addChild(b.image);
        }
    markDirty();
}

std::vector<YRRichLabel::LinkArea> YRRichLabel::linkAreas() const {
    std::vector<LinkArea> out;
    const float h = getContentSize().height;
    for (auto& b : blocks_) {
        if (b.image) {
            const RichSegment& seg = segments_[b.segmentOf[0]];
            if (seg.isLink)
                out.push_back({Rect(0, h - b.top - b.size.height, b.size.width, b.size.height),
                               seg.data, false});
            continue;
        }
        // Each run of a link gives its own area, so one link may have several with the same data.
        // The run's span counts within this block, not over all segments.
        for (auto& run : b.layout.runs) {
            if (run.span < 0 || size_t(run.span) >= b.spans.size()) continue;
            const RichSegment& seg = segments_[b.segmentOf[size_t(run.span)]];
            if (!seg.isLink) continue;
            out.push_back(
                {Rect(run.box.origin.x, h - b.top - run.box.origin.y - run.box.size.height,
                      run.box.size.width, run.box.size.height),
                 seg.data, seg.underline});
        }
    }
    return out;
}

std::optional<std::string> YRRichLabel::linkAt(Vec2 local) const {
    for (auto& a : linkAreas())
        if (a.box.containsPoint(local)) return a.data;
    return std::nullopt;
}

void YRRichLabel::setTouchEnabled(bool on) {
    touchOn_ = on;
    touch_.setEnabled(on);
}

bool YRRichLabel::onTouchBegan(Vec2 world) {
    pressedLink_.reset();
    if (!touchOn_ || !ControlTouch::isShownOnScreen(this)) return false;
    pressedLink_ = linkAt(convertToNodeSpace(world));
    return pressedLink_.has_value();
}

void YRRichLabel::onTouchEnded(Vec2 world) {
    auto pressed = std::move(pressedLink_);
    pressedLink_.reset();
    if (!pressed || !handler_) return;
    // The data is compared, not the area, so pressing one run of a link and releasing on another
    // still counts as a tap.
    auto now = linkAt(convertToNodeSpace(world));
    if (!now || *now != *pressed) return;  // released off the link
    Touch t;
    t.location = t.startLocation = t.previousLocation = world;
    // The handler may drop the label or set another handler, so both are held here until the call
    // returns.
    auto keep = ptr();
    EventHandler h = handler_;
    h(*pressed, t);
}

void YRRichLabel::onEnter() {
    Node::onEnter();
    touch_.attach();
}

void YRRichLabel::onExit() {
    touch_.detach();
    // A press cut short by leaving the scene must not fire when the label enters again.
    pressedLink_.reset();
    Node::onExit();
}

void YRRichLabel::draw(Renderer& r, const DrawState& state) {
    const float h = getContentSize().height;
    const Color3B tint = getColor();
    for (auto& b : blocks_) {
        if (b.image || b.layout.runs.empty()) continue;
        // Text is rasterized at its first draw after a relayout and then reused; relayout discards
        // the texture together with its block.
        if (!b.texture) b.texture = rasterizeText(b.layout, b.spans);
        if (!b.texture) continue;
        Size t = b.texture->getContentSize();
        TextureDraw d;
        d.texture = b.texture.get();
        d.source = Rect(0, 0, t.width, t.height);
        d.local = Rect(0, std::round(h - b.top - t.height), t.width, t.height);
        d.transform = state.transform;
        d.color = {tint.r, tint.g, tint.b, uint8_t(std::lround(255 * state.opacity))};
        r.drawTexture(d);
    }
}

}  // namespace yr
