/*
 * Draws a nine-slice picture as up to nine textured quads. The factories end in setSpriteFrame(),
 * which stores the frame and sizes the node to it; draw() then cuts the frame and the content size
 * into matching spans, one axis at a time, and sends each non-empty piece to the renderer. Nothing
 * is cached between draws, so new insets or a new size take effect at the next draw().
 */
#include "platform/engine/Scale9Sprite.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/engine/TextureCache.h"
#include "platform/render/Renderer.h"

namespace yr {
namespace {

// Splits one axis of length `src` with caps lo/hi into three source spans and three target
// spans over length `dst`.
struct Axis {
    float src[4];
    float dst[4];
};

// For src 30 with caps of 10 and dst 100, the source cuts are 0, 10, 20, 30 and the target cuts 0,
// 10, 90, 100. The clamps give lo priority, so hi gets at most what lo leaves of src.
Axis splitAxis(float src, float lo, float hi, float dst) {
    lo = std::clamp(lo, 0.0f, src);
    hi = std::clamp(hi, 0.0f, src - lo);
    float capLo = lo, capHi = hi;
    // With caps of 10 each and dst 10, k is 0.5 and the target cuts become 0, 5, 5, 10. The second
    // test keeps the division away from zero.
    if (capLo + capHi > dst && capLo + capHi > 0) {
        float k = dst / (capLo + capHi);
        capLo *= k;
        capHi *= k;
    }
    return Axis{{0, lo, src - hi, src}, {0, capLo, dst - capHi, dst}};
}

}  // namespace

Scale9Sprite::Scale9Sprite() : program_(ShaderCache::getInstance().standard()) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Scale9Sprite::Ptr Scale9Sprite::create() { return std::make_shared<Scale9Sprite>(); }

Scale9Sprite::Ptr Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    Texture2D::Ptr t = TextureCache::getInstance().addImage(file);
    if (!t) {
        log("[ERROR] Scale9Sprite: cannot load " + file);
        return nullptr;
    }
    Rect whole(Vec2(), t->getContentSize());
    return createWithSpriteFrame(SpriteFrame::create(std::move(t), whole), capInsets);
}

Scale9Sprite::Ptr Scale9Sprite::createWithSpriteFrameName(const std::string& name,
                                                          const Rect& capInsets) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(name),
                                 capInsets);
}

Scale9Sprite::Ptr Scale9Sprite::createWithSpriteFrame(SpriteFrame::Ptr frame,
                                                      const Rect& capInsets) {
    if (!frame || !frame->texture) return nullptr;
    auto s = create();
    s->insets_ = capInsets;
    s->setSpriteFrame(std::move(frame));
    return s;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame::Ptr frame) {
    if (!frame) return;
    frame_ = std::move(frame);
    // Any size set earlier is replaced here, so a preferred size has to be set after the frame.
    setContentSize(frame_->rect.size);
}

void Scale9Sprite::setCapInsets(const Rect& insets) {
    insets_ = insets;
    markDirty();
}

void Scale9Sprite::setShaderProgram(std::shared_ptr<const ShaderProgram> program) {
    // Falling back to the standard program keeps program_ usable in draw(), which reads it without
    // a check.
    program_ = program ? std::move(program) : ShaderCache::getInstance().standard();
    markDirty();
}

void Scale9Sprite::draw(Renderer& r, const DrawState& state) {
    if (!frame_) return;
    const Rect& fr = frame_->rect;
    float w = fr.size.width, h = fr.size.height;
    Rect in = insets_;
    // One empty dimension is enough to replace the insets on both axes.
    if (in.size.width <= 0 || in.size.height <= 0) in = Rect(w / 3, h / 3, w / 3, h / 3);
    Size size = getContentSize();
    // x: left cap, middle, right cap. y in source runs top-down, in node space bottom-up.
    Axis ax = splitAxis(w, in.origin.x, w - in.getMaxX(), size.width);
    Axis ay = splitAxis(h, in.origin.y, h - in.getMaxY(), size.height);
    TextureDraw d;
    d.texture = frame_->texture.get();
    // The region stays the whole frame for all pieces; just source and local change in the loop.
    d.region = fr;
    d.transform = state.transform;
    d.color = drawColor(getColor(), state.opacity);
    d.effect = program_->effect;
    for (int row = 0; row < 3; ++row) {
        float sy0 = ay.src[row], sy1 = ay.src[row + 1];
        // Source row 0 (top) lands at the top of the node.
        float dy1 = size.height - ay.dst[row], dy0 = size.height - ay.dst[row + 1];
        // Empty spans come from zero caps or a middle squeezed out by the caps.
        if (sy1 <= sy0 || dy1 <= dy0) continue;
        for (int col = 0; col < 3; ++col) {
            float sx0 = ax.src[col], sx1 = ax.src[col + 1];
            float dx0 = ax.dst[col], dx1 = ax.dst[col + 1];
            if (sx1 <= sx0 || dx1 <= dx0) continue;
            d.source = Rect(fr.origin.x + sx0, fr.origin.y + sy0, sx1 - sx0, sy1 - sy0);
            d.local = Rect(dx0, dy0, dx1 - dx0, dy1 - dy0);
            r.drawTexture(d);
        }
    }
}

}  // namespace yr
