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

Color4B OffscreenRenderer::pixelAt(int x, int yUp) const {
    int y = surface_->h - 1 - yUp;
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color4B{0, 0, 0, 0};
    SDL_RenderFlush(sdl());
    auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
    return Color4B{uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)};
}

}  // namespace yr
