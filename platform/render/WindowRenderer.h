#pragma once
#include <memory>
#include <string>

#include "platform/render/SdlRenderer.h"

struct SDL_Window;

namespace yr {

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
