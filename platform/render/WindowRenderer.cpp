/*
 * Opens an SDL window, picks how it is drawn from the environment and the machine, and shows
 * finished frames in it. The choice comes before the window because the framebuffer hint must be
 * set by then. The base class does the drawing and calls present at the end of a frame.
 */
#include "platform/render/WindowRenderer.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

#include "platform/engine/Log.h"

namespace yr {

WindowDrawing chooseWindowDrawing(const char* driverHint, const std::string& driFolder) {
    if (driverHint && *driverHint) return WindowDrawing::Driver;
    std::error_code ec;
    // With the error code a missing or unreadable folder ends the loop instead of throwing, and
    // the answer is Software.
    for (std::filesystem::directory_iterator it(driFolder, ec), end; !ec && it != end;
         it.increment(ec)) {
        // Matches by prefix: renderD128 counts, card0 does not.
        if (it->path().filename().string().rfind("renderD", 0) == 0) return WindowDrawing::Gpu;
    }
    return WindowDrawing::Software;
}

std::unique_ptr<WindowRenderer> WindowRenderer::create(const std::string& title, int width,
                                                       int height) {
    const WindowDrawing drawing = chooseWindowDrawing(SDL_getenv("SDL_RENDER_DRIVER"), "/dev/dri");
    // The software renderer presents through the window's own surface, not a GL texture.
    if (drawing == WindowDrawing::Software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     width, height, SDL_WINDOW_SHOWN);
    if (!w) {
        log(std::string("[ERROR] window: ") + SDL_GetError());
        return nullptr;
    }
    // The frame loop paces itself; no vsync so an idle screen does not spin in the driver.
    SDL_Renderer* r = nullptr;
    if (drawing == WindowDrawing::Driver) r = SDL_CreateRenderer(w, -1, 0);
    if (drawing == WindowDrawing::Gpu) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED);
    // The normal path for Software, and the fallback when the driver or the GPU gave no renderer.
    if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        log(std::string("[ERROR] window renderer: ") + SDL_GetError());
        SDL_DestroyWindow(w);
        return nullptr;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) == 0 && info.name)
        log(std::string("window renderer: ") + info.name);
    std::unique_ptr<WindowRenderer> out(new WindowRenderer());
    out->window_ = w;
    out->attach(r, width, height);
    return out;
}

WindowRenderer::~WindowRenderer() {
    // Done here because the base destructor runs only after the window is destroyed, and the
    // renderer must go before its window.
    destroyNow();
    if (window_) SDL_DestroyWindow(window_);
}

void WindowRenderer::present() {
    SDL_RenderPresent(sdl());
}

}  // namespace yr
