#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace yr {

// The drawing shared by both backends, over an SDL renderer (a window's or a software surface's),
// so the window and the offscreen image show the same pixels. Textures are uploaded on first draw
// and forgotten when the texture dies; the grey effect uses a grey copy made in software. A draw
// that names its region (an atlas frame) uploads that region alone while the regions of one
// texture stay under half of it; past that, or for a draw without one, the whole texture goes up.
class SdlRenderer : public Renderer {
  public:
    ~SdlRenderer() override;

    void beginFrame() override;
    void endFrame() override;
    Size screenSize() const override { return Size(float(width_), float(height_)); }
    void setClearColor(Color4B c) override { clear_ = c; }
    void drawTexture(const TextureDraw& d) override;
    void fillRect(const Rect& local, const AffineTransform& t, Color4B color) override;
    void drawLine(Vec2 from, Vec2 to, const AffineTransform& t, Color4B color) override;
    void pushClip(const Rect& screen) override;
    void popClip() override;
    int drawCalls() const override { return drawCalls_; }

    // Writes what the last frame drew as a PNG; false (and a log line) on failure. Offscreen
    // this works at any time; a window's back buffer is only defined before it is shown, so a
    // window takes its screenshot through requestScreenshot.
    virtual bool saveScreenshot(const std::string& path);
    // The next endFrame writes the frame to the path before showing it.
    void requestScreenshot(std::string path) override { pendingShot_ = std::move(path); }
    bool screenshotPending() const { return !pendingShot_.empty(); }
    // Result of the last requested screenshot.
    bool lastScreenshotOk() const { return lastShotOk_; }
    // Texels the renderer holds for the textures drawn, counted once per effect (tests,
    // benchmarks).
    long uploadedTexels() const;
    // Drops the uploads of one texture (called when a texture dies).
    void forgetTexture(uint64_t id);

  protected:
    SdlRenderer();
    // Takes ownership of the SDL renderer.
    void attach(SDL_Renderer* r, int width, int height);
    SDL_Renderer* sdl() const { return r_; }
    virtual void present() {}
    // Frees the uploads and the SDL renderer now (a subclass whose target outlives them).
    void destroyNow();

  private:
    // One uploaded rectangle of a texture (pixels, origin top-left) and the region it serves
    // (x0..x1, y0..y1: the same rectangle for the whole texture).
    struct Piece {
        int x = 0, y = 0, w = 0, h = 0;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        SDL_Texture* color = nullptr;
        SDL_Texture* gray = nullptr;
    };
    struct Upload {
        std::vector<Piece> pieces;  // the whole texture is one piece covering it
    };
    // The uploaded piece that holds the draw's source (made now when there is none); null when
    // the upload fails.
    const Piece* upload(const TextureDraw& d);
    static void destroy(Piece& p);
    void applyClip();
    float toSdlY(float yUp) const { return float(height_) - yUp; }

    SDL_Renderer* r_ = nullptr;
    int width_ = 0, height_ = 0;
    Color4B clear_{0, 0, 0, 255};
    std::unordered_map<uint64_t, Upload> uploads_;
    // Textures uploaded from during this pass: their decoded pixels go at its end, so several
    // regions of one atlas drawn in a pass share one decode.
    std::vector<std::pair<uint64_t, const Texture2D*>> uploadedThisPass_;
    std::vector<Rect> clips_;  // screen space, already intersected
    bool clipEmpty_ = false;
    int drawCalls_ = 0;
    std::string pendingShot_;
    bool lastShotOk_ = false;
};

// Tells every live renderer that a texture died.
void forgetTextureUploads(uint64_t textureId);

}  // namespace yr
