#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Geometry.h"

struct SDL_Surface;

namespace yr {

// Pixels of one image, kept in memory as 8-bit RGBA (origin top-left). Renderers upload them on
// first draw and drop their copies when the texture dies. Main thread only.
class Texture2D {
  public:
    using Ptr = std::shared_ptr<Texture2D>;

    // PNG, JPEG (and whatever else the image decoder recognises by content, not by the file's
    // extension). Null when the bytes are not an image.
    static Ptr createFromFile(const std::string& fullPath);
    static Ptr createFromMemory(const void* data, size_t size);
    // A PNG or JPEG whose header gives its size: the bytes are kept and decoded on the first use
    // of the pixels (a draw, pixelAt, surface), so an atlas nothing draws costs no decode. Null
    // when the header is not one of those (the bytes are left as they are then); a body that
    // fails to decode later gives a transparent image of the header's size (and a log line).
    static Ptr createDeferred(std::string&& encoded);
    // rgba: width*height*4 bytes, rows top to bottom; null copies nothing (transparent image).
    static Ptr createFromPixels(int width, int height, const uint8_t* rgba);
    // Takes ownership of the surface (any format; converted to RGBA).
    static Ptr adoptSurface(SDL_Surface* surface);

    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    // Unique for the life of the process (renderers key their uploads by it).
    uint64_t id() const { return id_; }
    // Pixel at column x, row y counted from the top; transparent black outside.
    Color4B pixelAt(int x, int y) const;

    SDL_Surface* surface() const;
    // The same image in grey (luminance, alpha kept), made on first use.
    SDL_Surface* graySurface() const;
    // A renderer holds its own copy: pixels that can be decoded again from the kept bytes are
    // freed (a later surface or pixelAt decodes them anew).
    void dropPixels() const;
    bool decoded() const { return surface_ != nullptr; }

  private:
    explicit Texture2D(SDL_Surface* rgba);
    Texture2D(int width, int height, std::string encoded);
    mutable SDL_Surface* surface_;
    mutable std::string encoded_;  // empty when the pixels are all there is
    mutable SDL_Surface* gray_ = nullptr;
    int width_, height_;
    uint64_t id_;
};

// The grey program's colour formula (ITU-R BT.601 luma), shared with tests.
inline uint8_t grayLevel(uint8_t r, uint8_t g, uint8_t b) {
    return uint8_t((r * 299 + g * 587 + b * 114 + 500) / 1000);
}

}  // namespace yr
