#pragma once
#include "platform/engine/Geometry.h"

namespace yr {

// What nodes draw into. Backends: an SDL2 window and an offscreen software surface (PNG).
// Coordinates handed to a renderer are screen space with y up and the origin bottom-left.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame() = 0;
    virtual void endFrame() = 0;
    virtual Size screenSize() const = 0;
};

}  // namespace yr
