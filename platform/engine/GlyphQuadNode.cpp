/*
 * Issues one texture draw per stored quad, all sharing the node's transform and colour.
 */
#include "platform/engine/GlyphQuadNode.h"

#include "platform/engine/Sprite.h"
#include "platform/render/Renderer.h"

namespace yr {

void GlyphQuadNode::draw(Renderer& r, const DrawState& state) {
    TextureDraw d;
    d.transform = state.transform;
    d.color = drawColor(getColor(), state.opacity);
    for (const Quad& q : quads_) {
        // Pages may be sparse: a quad whose page is out of range or null is skipped and the others
        // still draw.
        if (q.page < 0 || q.page >= int(pages_.size()) || !pages_[q.page]) continue;
        d.texture = pages_[q.page].get();
        d.source = q.source;
        d.local = q.local;
        r.drawTexture(d);
    }
}

}  // namespace yr
