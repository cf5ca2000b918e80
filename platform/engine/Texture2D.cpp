#include "platform/engine/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/render/SdlRenderer.h"

namespace yr {
namespace {

uint64_t g_nextTextureId = 1;

void initImageDecoder() {
    static bool done = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)done;
}

SDL_Surface* toRgba(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
}

uint32_t bigEndian32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 |
           uint32_t(uint8_t(b[at + 2])) << 8 | uint32_t(uint8_t(b[at + 3]));
}

// Width and height from a PNG's signature and leading IHDR chunk; false when they are not there.
bool pngSize(const std::string& b, int& w, int& h) {
    static constexpr char kHead[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR";
    constexpr size_t kHeadLen = sizeof kHead - 1;
    if (b.size() < kHeadLen + 8 || b.compare(0, kHeadLen, kHead, kHeadLen) != 0) return false;
    uint32_t pw = bigEndian32(b, kHeadLen), ph = bigEndian32(b, kHeadLen + 4);
    if (pw == 0 || ph == 0 || pw > uint32_t(INT32_MAX) || ph > uint32_t(INT32_MAX)) return false;
    w = int(pw);
    h = int(ph);
    return true;
}

SDL_Surface* decode(const void* data, size_t size) {
    if (!data || size == 0 || size > size_t(INT32_MAX)) return nullptr;
    initImageDecoder();
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    if (!rw) return nullptr;
    return toRgba(IMG_Load_RW(rw, 1));
}

}  // namespace

Texture2D::Texture2D(SDL_Surface* rgba)
    : surface_(rgba), width_(rgba->w), height_(rgba->h), id_(g_nextTextureId++) {}

Texture2D::Texture2D(int width, int height, std::string encoded)
    : surface_(nullptr),
      encoded_(std::move(encoded)),
      width_(width),
      height_(height),
      id_(g_nextTextureId++) {}

Texture2D::Ptr Texture2D::createDeferred(std::string&& encoded) {
    int w = 0, h = 0;
    if (!pngSize(encoded, w, h)) return nullptr;
    return Ptr(new Texture2D(w, h, std::move(encoded)));
}

SDL_Surface* Texture2D::surface() const {
    if (surface_) return surface_;
    SDL_Surface* s = decode(encoded_.data(), encoded_.size());
    if (s && (s->w != width_ || s->h != height_)) {
        SDL_FreeSurface(s);
        s = nullptr;
    }
    if (!s) {
        log("[ERROR] Texture2D: cannot decode image of " + std::to_string(width_) + "x" +
            std::to_string(height_));
        s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
        if (s) SDL_memset(s->pixels, 0, size_t(s->pitch) * size_t(height_));
    }
    surface_ = s;
    std::string().swap(encoded_);
    return surface_;
}

Texture2D::~Texture2D() {
    forgetTextureUploads(id_);
    SDL_FreeSurface(surface_);
    if (gray_) SDL_FreeSurface(gray_);
}

Texture2D::Ptr Texture2D::adoptSurface(SDL_Surface* surface) {
    SDL_Surface* rgba = toRgba(surface);
    if (!rgba) return nullptr;
    return Ptr(new Texture2D(rgba));
}

Texture2D::Ptr Texture2D::createFromMemory(const void* data, size_t size) {
    SDL_Surface* s = decode(data, size);
    if (!s) return nullptr;
    return Ptr(new Texture2D(s));
}

Texture2D::Ptr Texture2D::createFromFile(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return nullptr;
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto t = createFromMemory(bytes.data(), bytes.size());
    if (!t) log("[ERROR] Texture2D: not an image: " + fullPath);
    return t;
}

Texture2D::Ptr Texture2D::createFromPixels(int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    auto* dst = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < height; ++y) {
        if (rgba)
            SDL_memcpy(dst + y * s->pitch, rgba + size_t(y) * width * 4, size_t(width) * 4);
        else
            SDL_memset(dst + y * s->pitch, 0, size_t(width) * 4);
    }
    return Ptr(new Texture2D(s));
}

Color4B Texture2D::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B{0, 0, 0, 0};
    SDL_Surface* s = surface();
    if (!s) return Color4B{0, 0, 0, 0};
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return Color4B{p[0], p[1], p[2], p[3]};
}

SDL_Surface* Texture2D::graySurface() const {
    if (gray_) return gray_;
    SDL_Surface* colour = surface();
    if (!colour) return nullptr;
    gray_ = SDL_ConvertSurfaceFormat(colour, SDL_PIXELFORMAT_RGBA32, 0);
    if (!gray_) return colour;
    for (int y = 0; y < height_; ++y) {
        uint8_t* p = static_cast<uint8_t*>(gray_->pixels) + y * gray_->pitch;
        for (int x = 0; x < width_; ++x, p += 4) p[0] = p[1] = p[2] = grayLevel(p[0], p[1], p[2]);
    }
    return gray_;
}

}  // namespace yr
