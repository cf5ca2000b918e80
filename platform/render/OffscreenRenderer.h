#pragma once
#include <memory>
#include <string>

#include "platform/render/SdlRenderer.h"

namespace yr {

// Draws into a software surface in memory: no window, no video driver. Screenshots are PNG.
class OffscreenRenderer final : public SdlRenderer {
public:
    // Null (and a log line) when the surface cannot be made.
    static std::unique_ptr<OffscreenRenderer> create(int width, int height);
    ~OffscreenRenderer() override;

    bool saveScreenshot(const std::string& path) override;
    // The last frame shrunk by `divisor` (each pixel the mean of a divisor x divisor block), PNG.
    bool saveThumbnail(const std::string& path, int divisor);
    // Pixel of the last frame, screen space (y up, origin bottom-left).
    Color4B pixelAt(int x, int yUp) const;

private:
    OffscreenRenderer() = default;
    SDL_Surface* surface_ = nullptr;
};

}  // namespace yr
