#pragma once
#include <memory>

#include "platform/engine/Geometry.h"
#include "platform/engine/Texture2D.h"

namespace yr {

// One picture inside a texture: `rect` in texture pixels (origin top-left); the picture may be
// trimmed of transparent borders, then `originalSize` is its size before trimming and `offset`
// moves the trimmed rect's centre from the original's centre (x right, y up).
struct SpriteFrame {
    using Ptr = std::shared_ptr<SpriteFrame>;

    Texture2D::Ptr texture;
    Rect rect;
    Vec2 offset;
    Size originalSize;

    // A whole-rect frame (no trimming).
    static Ptr create(Texture2D::Ptr texture, const Rect& rect) {
        return std::make_shared<SpriteFrame>(SpriteFrame{std::move(texture), rect, {}, rect.size});
    }
};

}  // namespace yr
