/*
 * Renders into a 32-bit ARGB surface in memory and reads that surface back for PNG screenshots,
 * thumbnails and single pixels. The factory makes the surface first, then an SDL software renderer
 * bound to it; the drawing itself is inherited from SdlRenderer. SDL queues draw calls, so the
 * readers flush the queue before they look at the surface's pixels.
 */
#include "platform/render/OffscreenRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/engine/Log.h"

namespace yr {

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::create(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    // ARGB8888 is the software renderer's fastest target.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        log(std::string("[ERROR] offscreen renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        log(std::string("[ERROR] offscreen renderer: ") + SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    std::unique_ptr<OffscreenRenderer> out(new OffscreenRenderer());
    out->surface_ = s;
    out->attach(r, width, height);
    return out;
}

OffscreenRenderer::~OffscreenRenderer() {
    // The SDL renderer goes first (base destructor) but draws into the surface: free it after.
    destroyNow();
    SDL_FreeSurface(surface_);
}

bool OffscreenRenderer::saveScreenshot(const std::string& path) {
    SDL_RenderFlush(sdl());
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        log("[ERROR] screenshot: cannot write " + path + ": " + SDL_GetError());
        return false;
    }
    return true;
}

bool OffscreenRenderer::saveThumbnail(const std::string& path, int divisor) {
    if (divisor < 1) return false;
    SDL_RenderFlush(sdl());
    // Integer division drops what does not fill a block: a 100x50 surface with divisor 8 gives
    // 12x6, and the last 4 columns and 2 rows are left out.
    const int w = surface_->w / divisor, h = surface_->h / divisor;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!out) return false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t sum[3] = {0, 0, 0};
            for (int dy = 0; dy < divisor; ++dy) {
                // The pitch counts bytes and may exceed width times 4, so the row is found in
                // bytes and only then read as 32-bit pixels.
                auto* row = static_cast<const uint8_t*>(surface_->pixels) +
                            (y * divisor + dy) * surface_->pitch;
                for (int dx = 0; dx < divisor; ++dx) {
                    uint32_t p = reinterpret_cast<const uint32_t*>(row)[x * divisor + dx];
                    sum[0] += (p >> 16) & 0xff, sum[1] += (p >> 8) & 0xff, sum[2] += p & 0xff;
                }
            }
            auto* px = static_cast<uint8_t*>(out->pixels) + y * out->pitch + x * 3;
            for (int c = 0; c < 3; ++c) px[c] = uint8_t(sum[c] / uint32_t(divisor * divisor));
        }
    bool ok = IMG_SavePNG(out, path.c_str()) == 0;
    if (!ok) log("[ERROR] thumbnail: cannot write " + path + ": " + SDL_GetError());
    SDL_FreeSurface(out);
    return ok;
}

Color4B OffscreenRenderer::pixelAt(int x, int yUp) const {
    // Turns y up into a surface row: on a surface 100 high, yUp 0 reads row 99. Coordinates
    // outside give transparent black.
    int y = surface_->h - 1 - yUp;
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color4B{0, 0, 0, 0};
    SDL_RenderFlush(sdl());
    auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
    return Color4B{uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)};
}

}  // namespace yr
