#include "platform/render/WindowRenderer.h"

#include <SDL.h>

#include "platform/engine/Log.h"

namespace yr {

std::unique_ptr<WindowRenderer> WindowRenderer::create(const std::string& title, int width,
                                                       int height) {
    SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     width, height, SDL_WINDOW_SHOWN);
    if (!w) {
        log(std::string("[ERROR] window: ") + SDL_GetError());
        return nullptr;
    }
    // The frame loop paces itself; no vsync so an idle screen does not spin in the driver.
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED);
    if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        log(std::string("[ERROR] window renderer: ") + SDL_GetError());
        SDL_DestroyWindow(w);
        return nullptr;
    }
    std::unique_ptr<WindowRenderer> out(new WindowRenderer());
    out->window_ = w;
    out->attach(r, width, height);
    return out;
}

WindowRenderer::~WindowRenderer() {
    destroyNow();
    if (window_) SDL_DestroyWindow(window_);
}

void WindowRenderer::present() { SDL_RenderPresent(sdl()); }

}  // namespace yr
