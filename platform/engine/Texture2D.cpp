/*
 * Keeps an image either as an RGBA32 surface or as encoded bytes that are decoded on first need.
 * createDeferred() reads just the size from the header; surface() decodes later, and dropPixels()
 * frees the result so that the next surface() decodes again. Textures built from ready pixels have
 * no encoded bytes and hold their surface until they are destroyed. The pixel and gray caches
 * change inside const methods without a lock, so one texture must not be used from several threads
 * at once.
 */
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

// Takes over `s`: it is returned as it is or freed, also when the conversion fails, so the caller
// has only the result to free.
SDL_Surface* toRgba(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
}

uint32_t byteAt(const std::string& b, size_t at) {
    return uint8_t(b[at]);
}
uint32_t bigEndian16(const std::string& b, size_t at) {
    return byteAt(b, at) << 8 | byteAt(b, at + 1);
}
uint32_t bigEndian32(const std::string& b, size_t at) {
    return bigEndian16(b, at) << 16 | bigEndian16(b, at + 2);
}

// Width and height from a PNG's signature and leading IHDR chunk; false when they are not there.
bool pngSize(const std::string& b, int& w, int& h) {
    static constexpr char kHead[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR";
    // The text holds zero bytes, so its length comes from sizeof less the terminator: 16. Width is
    // then read at 16 and height at 20.
    constexpr size_t kHeadLen = sizeof kHead - 1;
    if (b.size() < kHeadLen + 8 || b.compare(0, kHeadLen, kHead, kHeadLen) != 0) return false;
    uint32_t pw = bigEndian32(b, kHeadLen), ph = bigEndian32(b, kHeadLen + 4);
    if (pw == 0 || ph == 0 || pw > uint32_t(INT32_MAX) || ph > uint32_t(INT32_MAX)) return false;
    w = int(pw);
    h = int(ph);
    return true;
}

// Width and height from a JPEG's frame header (the SOFn segment before the first scan); false
// when there is none, or its height is left to a later segment.
bool jpegSize(const std::string& b, int& w, int& h) {
    if (b.size() < 4 || byteAt(b, 0) != 0xFF || byteAt(b, 1) != 0xD8) return false;
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (byteAt(b, at) != 0xFF) return false;
        uint32_t m = byteAt(b, at + 1);
        if (m == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD8)) {  // markers without a length
            at += 2;
            continue;
        }
        if (m == 0xD9 || m == 0xDA) return false;
        uint32_t len = bigEndian16(b, at + 2);
        if (len < 2) return false;
        // C4, C8 and CC lie inside the range but are not frame headers.
        if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
            if (len < 7 || at + 9 > b.size()) return false;
            h = int(bigEndian16(b, at + 5));
            w = int(bigEndian16(b, at + 7));
            return w > 0 && h > 0;
        }
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // is followed by one at 20.
        at += 2 + len;
    }
    return false;
}

SDL_Surface* decode(const void* data, size_t size) {
    if (!data || size == 0 || size > size_t(INT32_MAX)) return nullptr;
    initImageDecoder();
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    if (!rw) return nullptr;
    // The 1 makes SDL_image close `rw`, on failure as well.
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
    if (!pngSize(encoded, w, h) && !jpegSize(encoded, w, h)) return nullptr;
    // `encoded` is moved from only here, so on a null return the caller's bytes are untouched.
    return Ptr(new Texture2D(w, h, std::move(encoded)));
}

SDL_Surface* Texture2D::surface() const {
    if (surface_) return surface_;
    SDL_Surface* s = decode(encoded_.data(), encoded_.size());
    // width_ and height_ came from the header and callers may have read them already, so an image
    // of another size counts as undecodable.
    if (s && (s->w != width_ || s->h != height_)) {
        SDL_FreeSurface(s);
        s = nullptr;
    }
    if (!s) {
        log("[ERROR] Texture2D: cannot decode image of " + std::to_string(width_) + "x" +
            std::to_string(height_));
        s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
        if (s) SDL_memset(s->pixels, 0, size_t(s->pitch) * size_t(height_));
        // With encoded_ empty, dropPixels() leaves the blank surface alone, and the bad bytes are
        // not decoded again.
        std::string().swap(encoded_);  // kept transparent from now on
    }
    surface_ = s;
    return surface_;
}

void Texture2D::dropPixels() const {
    // Without the encoded bytes the pixels could not be rebuilt. Otherwise surface pointers handed
    // out earlier are dead after this call.
    if (encoded_.empty()) return;
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
    if (gray_) SDL_FreeSurface(gray_);
    gray_ = nullptr;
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
    // Row by row, because the surface's pitch may be larger than the width * 4 bytes of a source
    // row. A null `rgba` gives a transparent image.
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
    // Converting to the same format still makes a copy, so the colour pixels stay as they are.
    gray_ = SDL_ConvertSurfaceFormat(colour, SDL_PIXELFORMAT_RGBA32, 0);
    // Nothing is cached here, so a later call tries the copy again. The result belongs to the
    // texture in either case.
    if (!gray_) return colour;
    for (int y = 0; y < height_; ++y) {
        uint8_t* p = static_cast<uint8_t*>(gray_->pixels) + y * gray_->pitch;
        for (int x = 0; x < width_; ++x, p += 4) p[0] = p[1] = p[2] = grayLevel(p[0], p[1], p[2]);
    }
    return gray_;
}

}  // namespace yr
