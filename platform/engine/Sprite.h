#pragma once
#include <memory>
#include <string>

#include "platform/engine/Node.h"
#include "platform/engine/SpriteFrame.h"
#include "platform/engine/Texture2D.h"
#include "platform/render/ShaderCache.h"

namespace yr {

// A textured quad: a whole image file, a rectangle of a texture, or a named atlas frame. The
// content size is the frame's original (untrimmed) size; the anchor is the centre. Drawn with its
// shader program (standard or grey), tinted by its colour and faded by its opacity.
class Sprite : public Node {
public:
    using Ptr = std::shared_ptr<Sprite>;

    // An empty sprite (draws nothing until it gets a texture or frame).
    static Ptr create();
    // Null (and a log line) when the file does not load.
    static Ptr create(const std::string& file);
    static Ptr create(const std::string& file, const Rect& rect);
    static Ptr createWithTexture(Texture2D::Ptr texture);
    static Ptr createWithTexture(Texture2D::Ptr texture, const Rect& rect);
    // Null when the frame cache lacks the name (no log: callers test for it).
    static Ptr createWithSpriteFrameName(const std::string& name);
    static Ptr createWithSpriteFrame(SpriteFrame::Ptr frame);

    Sprite();

    void setTexture(Texture2D::Ptr texture);  // the whole texture
    const Texture2D::Ptr& getTexture() const { return texture_; }
    // The rect of the texture to show (pixels, origin top-left); the content size becomes its
    // size, or the untrimmed size when given.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }

    void setSpriteFrame(SpriteFrame::Ptr frame);
    // False (sprite unchanged) when the cache lacks the name.
    bool setSpriteFrame(const std::string& frameName);
    SpriteFrame::Ptr getSpriteFrame() const { return frame_; }
    bool isFrameDisplayed(const SpriteFrame::Ptr& frame) const { return frame && frame == frame_; }

    void setFlippedX(bool f);
    void setFlippedY(bool f);
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    // Null restores the standard program.
    void setShaderProgram(std::shared_ptr<const ShaderProgram> program);
    const std::shared_ptr<const ShaderProgram>& getShaderProgram() const { return program_; }

    void draw(Renderer& r, const DrawState& state) override;

private:
    void updateOffset();

    Texture2D::Ptr texture_;
    SpriteFrame::Ptr frame_;
    Rect rect_;
    Vec2 frameOffset_;     // trimmed rect's centre minus the original's centre (y up)
    Vec2 offsetPosition_;  // where the trimmed rect's bottom-left corner sits in node space
    bool flipX_ = false, flipY_ = false;
    std::shared_ptr<const ShaderProgram> program_;
};

// Tint and opacity of a node's draw as the renderer takes them.
inline Color4B drawColor(Color3B c, float opacity) {
    return Color4B{c.r, c.g, c.b, uint8_t(std::clamp(opacity, 0.0f, 1.0f) * 255.0f + 0.5f)};
}

}  // namespace yr
