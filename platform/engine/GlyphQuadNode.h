#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Node.h"
#include "platform/engine/Texture2D.h"

namespace yr {

// Glyphs drawn as rectangles of one or more textures (bitmap fonts, digit atlases).
class GlyphQuadNode : public Node {
public:
    struct Quad {
        int page;
        Rect source;  // texture pixels, origin top-left
        Rect local;   // node space, y up
    };
    void draw(Renderer& r, const DrawState& state) override;

protected:
    std::vector<Texture2D::Ptr> pages_;
    std::vector<Quad> quads_;
};

}  // namespace yr
