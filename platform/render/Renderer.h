#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/Geometry.h"

namespace yr {

class Texture2D;

// How a textured draw treats the texture's colours. `Color` is the standard program of every
// sprite (texture times tint colour); `Gray` draws the texture's luminance, tinted the same way.
enum class DrawEffect : uint8_t { Color, Gray };

// One textured quad. `source` is a rectangle of the texture in pixels (origin top-left, as
// images are stored). `local` is where it lands in node space (y up); `transform` maps node
// space to screen space. The quad's top edge (local max y) shows the source's top row.
struct TextureDraw {
    const Texture2D* texture = nullptr;
    Rect source;
    // The part of the texture the picture lies in (an atlas frame, whole pixels): a renderer may
    // upload that part alone. Empty: the whole texture.
    Rect region;
    Rect local;
    AffineTransform transform;
    Color4B color;  // tint (rgb) and opacity (a)
    DrawEffect effect = DrawEffect::Color;
    bool flipX = false;
    bool flipY = false;
};

// What nodes draw into. Backends: an SDL2 window and an offscreen software surface (PNG); both
// share one drawing implementation so they draw the same pixels. Coordinates handed to a renderer
// are screen space with y up and the origin bottom-left.
class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual void beginFrame() = 0;
    virtual void endFrame() = 0;
    virtual Size screenSize() const = 0;

    virtual void setClearColor(Color4B c) = 0;
    virtual void drawTexture(const TextureDraw& d) = 0;
    // Filled rectangle of node space through the transform (rotated transforms fill the quad).
    virtual void fillRect(const Rect& local, const AffineTransform& t, Color4B color) = 0;
    virtual void drawLine(Vec2 from, Vec2 to, const AffineTransform& t, Color4B color) = 0;
    // Clipping in screen space; nested clips intersect. Every push needs its pop.
    virtual void pushClip(const Rect& screen) = 0;
    virtual void popClip() = 0;

    // Draw calls issued since beginFrame (benchmarks, tests).
    virtual int drawCalls() const = 0;
    // The next frame is also written to the path as a PNG (backends that can; others ignore it).
    virtual void requestScreenshot(std::string /*path*/) {}
};

}  // namespace yr
