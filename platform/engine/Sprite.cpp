/*
 * Shows a rectangle of a texture, taken from a whole image, a given rect or an atlas frame. Each
 * way of choosing the picture sets the rect, the trim offset and the content size, then calls
 * updateOffset() to place the visible rect inside the node. draw() just packs this state into one
 * textured quad, so the offset must be current before it runs.
 */
#include "platform/engine/Sprite.h"

#include "platform/engine/Log.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/engine/TextureCache.h"
#include "platform/render/Renderer.h"

namespace yr {

Sprite::Sprite() : program_(ShaderCache::getInstance().standard()) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Sprite::Ptr Sprite::create() { return std::make_shared<Sprite>(); }

Sprite::Ptr Sprite::create(const std::string& file) {
    Texture2D::Ptr t = TextureCache::getInstance().addImage(file);
    if (!t) {
        log("[ERROR] Sprite: cannot load " + file);
        return nullptr;
    }
    return createWithTexture(std::move(t));
}

Sprite::Ptr Sprite::create(const std::string& file, const Rect& rect) {
    Texture2D::Ptr t = TextureCache::getInstance().addImage(file);
    if (!t) {
        log("[ERROR] Sprite: cannot load " + file);
        return nullptr;
    }
    return createWithTexture(std::move(t), rect);
}

Sprite::Ptr Sprite::createWithTexture(Texture2D::Ptr texture) {
    if (!texture) return nullptr;
    auto s = create();
    s->setTexture(std::move(texture));
    return s;
}

Sprite::Ptr Sprite::createWithTexture(Texture2D::Ptr texture, const Rect& rect) {
    if (!texture) return nullptr;
    auto s = create();
    // Assigned directly because setTexture() would select the whole texture first.
    s->texture_ = std::move(texture);
    s->setTextureRect(rect);
    return s;
}

Sprite::Ptr Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(name));
}

Sprite::Ptr Sprite::createWithSpriteFrame(SpriteFrame::Ptr frame) {
    if (!frame || !frame->texture) return nullptr;
    auto s = create();
    s->setSpriteFrame(std::move(frame));
    return s;
}

void Sprite::setTexture(Texture2D::Ptr texture) {
    texture_ = std::move(texture);
    // The old frame describes another picture, so it is dropped along with its texture.
    frame_.reset();
    setTextureRect(texture_ ? Rect(Vec2(), texture_->getContentSize()) : Rect());
}

// With equal sizes and no trim offset, the quad fills the node exactly.
void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, rect.size); }

void Sprite::setTextureRect(const Rect& rect, const Size& untrimmedSize) {
    rect_ = rect;
    frameOffset_ = Vec2();
    setContentSize(untrimmedSize);
    updateOffset();
}

void Sprite::setSpriteFrame(SpriteFrame::Ptr frame) {
    if (!frame) return;
    texture_ = frame->texture;
    rect_ = frame->rect;
    frameOffset_ = frame->offset;
    // The fields above are read before the move, which leaves frame empty; from here on frame_ is
    // the one to use.
    frame_ = std::move(frame);
    setContentSize(frame_->originalSize);
    updateOffset();
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
    auto f = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    if (!f) return false;
    setSpriteFrame(std::move(f));
    return true;
}

// Centres the trimmed rect in the content size, then shifts it by the trim offset, mirrored on a
// flipped axis. For an original of 100 x 80, a rect of 60 x 40 and an offset of (5, -10), the
// corner is at (25, 10), or (15, 10) when flipped in x.
void Sprite::updateOffset() {
    Size orig = getContentSize();
    float ox = flipX_ ? -frameOffset_.x : frameOffset_.x;
    float oy = flipY_ ? -frameOffset_.y : frameOffset_.y;
    offsetPosition_ = Vec2((orig.width - rect_.size.width) / 2 + ox,
                           (orig.height - rect_.size.height) / 2 + oy);
    markDirty();
}

void Sprite::setFlippedX(bool f) {
    if (flipX_ == f) return;
    flipX_ = f;
    updateOffset();
}

void Sprite::setFlippedY(bool f) {
    if (flipY_ == f) return;
    flipY_ = f;
    updateOffset();
}

void Sprite::setShaderProgram(std::shared_ptr<const ShaderProgram> program) {
    // program_ must never be null, as draw() dereferences it.
    program_ = program ? std::move(program) : ShaderCache::getInstance().standard();
    markDirty();
}

void Sprite::draw(Renderer& r, const DrawState& state) {
    if (!texture_) return;
    TextureDraw d;
    d.texture = texture_.get();
    d.source = rect_;
    // The frame's rect is passed on just while the frame belongs to the texture being drawn.
    if (frame_ && frame_->texture == texture_) d.region = frame_->rect;
    d.local = Rect(offsetPosition_.x, offsetPosition_.y, rect_.size.width, rect_.size.height);
    d.transform = state.transform;
    // Opacity is clamped and rounded to a byte, so 0.5 gives an alpha of 128.
    d.color = drawColor(getColor(), state.opacity);
    d.effect = program_->effect;
    d.flipX = flipX_;
    d.flipY = flipY_;
    r.drawTexture(d);
}

}  // namespace yr
