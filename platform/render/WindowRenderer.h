#pragma once
#include <memory>
#include <string>

#include "platform/render/SdlRenderer.h"

struct SDL_Window;

namespace yr {

// How a window draws. `Driver`: SDL_RENDER_DRIVER is set, SDL picks. `Gpu`: the accelerated
// renderer. `Software`: SDL's own blitter. Without a GPU render node every GL is a software
// rasteriser too, one that costs about 90 MB of memory and more CPU a frame than the blitter
// for these 2D frames, so a machine without one draws in software.
enum class WindowDrawing { Driver, Gpu, Software };
// `driverHint` is SDL_RENDER_DRIVER's value (or null); `driFolder` the folder of DRM devices.
WindowDrawing chooseWindowDrawing(const char* driverHint, const std::string& driFolder);

// Draws into a desktop window (SDL's video subsystem must be initialised by the host).
class WindowRenderer final : public SdlRenderer {
public:
    // Null (and a log line) when no window can be opened.
    static std::unique_ptr<WindowRenderer> create(const std::string& title, int width, int height);
    ~WindowRenderer() override;
    SDL_Window* window() const { return window_; }

protected:
    void present() override;

private:
    WindowRenderer() = default;
    SDL_Window* window_ = nullptr;
};

}  // namespace yr
