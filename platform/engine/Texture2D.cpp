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

}  // namespace

Texture2D::Texture2D(SDL_Surface* rgba)
    : surface_(rgba), width_(rgba->w), height_(rgba->h), id_(g_nextTextureId++) {}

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
    if (!data || size == 0 || size > size_t(INT32_MAX)) return nullptr;
    initImageDecoder();
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_Load_RW(rw, 1);
    if (!s) return nullptr;
    return adoptSurface(s);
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
    const uint8_t* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return Color4B{p[0], p[1], p[2], p[3]};
}

SDL_Surface* Texture2D::graySurface() const {
    if (gray_) return gray_;
    gray_ = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGBA32, 0);
    if (!gray_) return surface_;
    for (int y = 0; y < height_; ++y) {
        uint8_t* p = static_cast<uint8_t*>(gray_->pixels) + y * gray_->pitch;
        for (int x = 0; x < width_; ++x, p += 4) p[0] = p[1] = p[2] = grayLevel(p[0], p[1], p[2]);
    }
    return gray_;
}

}  // namespace yr
