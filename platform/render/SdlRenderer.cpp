/*
 * Turns node draws into SDL render calls and keeps the textures they need on the SDL renderer. A
 * frame is beginFrame, then draws and clip changes, then endFrame, which writes a pending
 * screenshot before it presents. drawTexture culls the quad, asks upload for a piece that holds
 * the source, and then copies an axis-aligned quad or draws two triangles. Uploads are kept by
 * texture id across frames, until the texture is forgotten, the renderer is torn down or the whole
 * texture replaces its pieces. A list of live renderers lets a dying texture reach its uploads.
 */
#include "platform/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Texture2D.h"

namespace yr {
namespace {

// Built on the first call, so it exists for whoever needs it first, whatever the order of static
// initialisation.
std::vector<SdlRenderer*>& liveRenderers() {
    static std::vector<SdlRenderer*> v;
    return v;
}

// Rectangles that do not meet give a size of zero, not a negative one: 0..10 and 20..30 give x0 =
// 20, x1 = 10 and width 0.
Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
    float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

SDL_Color sdlColor(Color4B c) {
    return SDL_Color{c.r, c.g, c.b, c.a};
}

}  // namespace

void forgetTextureUploads(uint64_t textureId) {
    for (auto* r : liveRenderers()) r->forgetTexture(textureId);
}

SdlRenderer::SdlRenderer() {
    liveRenderers().push_back(this);
}

SdlRenderer::~SdlRenderer() {
    // Leaves the list before anything is freed, so forgetTextureUploads cannot reach a renderer
    // that is half gone.
    std::erase(liveRenderers(), this);
    // A subclass may have called this already; uploads_ is then empty and r_ null, and the second
    // run does nothing.
    destroyNow();
}

void SdlRenderer::destroy(Piece& p) {
    if (p.color) SDL_DestroyTexture(p.color);
    if (p.gray) SDL_DestroyTexture(p.gray);
    p.color = p.gray = nullptr;
}

void SdlRenderer::destroyNow() {
    // Textures go before the renderer: SDL_DestroyRenderer frees the textures that belong to it,
    // and the pointers held here would then dangle.
    for (auto& [id, u] : uploads_)
        for (Piece& p : u.pieces) destroy(p);
    uploads_.clear();
    uploadedThisPass_.clear();
    if (r_) SDL_DestroyRenderer(r_);
    r_ = nullptr;
}

void SdlRenderer::attach(SDL_Renderer* r, int width, int height) {
    r_ = r;
    width_ = width;
    height_ = height;
}

void SdlRenderer::forgetTexture(uint64_t id) {
    // These entries hold a plain pointer to the texture, which endFrame follows, so a texture that
    // dies in mid-frame must leave the list as well.
    std::erase_if(uploadedThisPass_, [&](const auto& e) { return e.first == id; });
    auto it = uploads_.find(id);
    if (it == uploads_.end()) return;
    for (Piece& p : it->second.pieces) destroy(p);
    uploads_.erase(it);
}

// A 64x64 piece drawn both in colour and in grey counts 8192 texels. Borders count too, since w
// and h include them.
long SdlRenderer::uploadedTexels() const {
    long n = 0;
    for (const auto& [id, u] : uploads_)
        for (const Piece& p : u.pieces)
            n += long(p.w) * p.h * ((p.color ? 1 : 0) + (p.gray ? 1 : 0));
    return n;
}

void SdlRenderer::beginFrame() {
    drawCalls_ = 0;
    // Clips left pushed by the previous frame do not carry over, neither in the stack nor in SDL.
    clips_.clear();
    clipEmpty_ = false;
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, clear_.r, clear_.g, clear_.b, clear_.a);
    SDL_RenderClear(r_);
}

void SdlRenderer::endFrame() {
    SDL_RenderFlush(r_);
    // The renderer holds its copies now: decoded pixels that can be had again go.
    for (auto& [id, t] : uploadedThisPass_) t->dropPixels();
#ifdef __GLIBC__
    // The allocator keeps freed pictures as holes inside its heap: give their pages back.
    if (!uploadedThisPass_.empty()) malloc_trim(0);
#endif
    uploadedThisPass_.clear();
    if (!pendingShot_.empty()) {
        // The path is cleared whether or not the save worked, so a failed screenshot is not tried
        // again; lastShotOk_ keeps the result.
        lastShotOk_ = saveScreenshot(pendingShot_);
        pendingShot_.clear();
    }
    present();
}

// A region's piece is the region with a border of one pixel (inside the texture): the software
// rasteriser may read one texel past a source's edge, and it finds the same texel there as in
// the whole texture.
const SdlRenderer::Piece* SdlRenderer::upload(const TextureDraw& d) {
    const Texture2D& t = *d.texture;
    const int tw = t.getPixelsWide(), th = t.getPixelsHigh();
    const Rect& s = d.source;
    // Rounded as drawTexture rounds its copy rectangle, so the test below covers the texels that
    // the copy will ask for.
    const long sx = std::lround(s.origin.x), sy = std::lround(s.origin.y);
    const long sx1 = sx + std::lround(s.size.width), sy1 = sy + std::lround(s.size.height);
    // The source (as drawn, and in whole pixels) within x0..x1, y0..y1.
    auto within = [&](int x0, int y0, int x1, int y1) {
        // Both forms must fit because the copy uses the rounded edges and the triangles the exact
        // ones. A source at 10.4 with width 5.2 rounds to 10..15 but really ends at 15.6, so a
        // region 10..15 does not hold it.
        return s.getMinX() >= float(x0) && s.getMinY() >= float(y0) && s.getMaxX() <= float(x1) &&
               s.getMaxY() <= float(y1) && sx >= x0 && sy >= y0 && sx1 <= x1 && sy1 <= y1;
    };
    auto whole = [&](const Piece& p) { return p.x == 0 && p.y == 0 && p.w == tw && p.h == th; };
    Upload& u = uploads_[t.id()];
    Piece* hit = nullptr;
    for (Piece& p : u.pieces)
        if (whole(p) || within(p.x0, p.y0, p.x1, p.y1)) {
            hit = &p;
            break;
        }
    if (!hit) {
        const Rect& g = d.region;
        Piece want;
        // A region at (10, 20) of 30x40 serves 10..40 by 20..60. With its border the piece starts
        // at (9, 19) and measures 32x42; at the texture's own edge the border is cut off.
        want.x0 = int(std::lround(g.origin.x)), want.y0 = int(std::lround(g.origin.y));
        want.x1 = want.x0 + int(std::lround(g.size.width));
        want.y1 = want.y0 + int(std::lround(g.size.height));
        want.x = std::max(want.x0 - 1, 0);
        want.y = std::max(want.y0 - 1, 0);
        want.w = std::min(want.x1 + 1, tw) - want.x;
        want.h = std::min(want.y1 + 1, th) - want.y;
        long used = long(want.w) * want.h;
        for (const Piece& p : u.pieces) used += long(p.w) * p.h;
        // A region is used only if it is not empty, lies inside the texture, holds the source and
        // keeps the total within half the texture. For 1024x1024 that is at most 524288 texels,
        // counting the pieces already there and the new one with its border.
        const bool region = want.x1 > want.x0 && want.y1 > want.y0 && want.x0 >= 0 &&
                            want.y0 >= 0 && want.x1 <= tw && want.y1 <= th &&
                            within(want.x0, want.y0, want.x1, want.y1) && used * 2 <= long(tw) * th;
        if (!region) {
            // The whole texture serves any later draw, so the smaller pieces would only take up
            // memory.
            for (Piece& p : u.pieces) destroy(p);
            u.pieces.clear();
            want = Piece{0, 0, tw, th, 0, 0, tw, th};
        }
        u.pieces.push_back(want);
        // Taken after push_back, which may move the pieces. For the same reason the returned
        // pointer holds only until the next change to this texture's uploads.
        hit = &u.pieces.back();
    }
    const bool gray = d.effect == DrawEffect::Gray;
    // A reference into the piece, so what is created below stays there. Colour and grey are made
    // separately, each when first drawn.
    SDL_Texture*& slot = gray ? hit->gray : hit->color;
    if (!slot) {
        SDL_Surface* full = gray ? t.graySurface() : t.surface();
        SDL_Surface* part = full;
        if (full && !whole(*hit)) {
            // The part borrows the full surface's pixels: it starts at the piece's corner and
            // keeps the full pitch to step from row to row. Freeing the part leaves those pixels
            // alone.
            auto* px = static_cast<uint8_t*>(full->pixels) + hit->y * full->pitch +
                       hit->x * full->format->BytesPerPixel;
            part = SDL_CreateRGBSurfaceWithFormatFrom(
                px, hit->w, hit->h, full->format->BitsPerPixel, full->pitch, full->format->format);
        }
        slot = part ? SDL_CreateTextureFromSurface(r_, part) : nullptr;
        if (part != full) SDL_FreeSurface(part);
        // The piece stays listed with an empty slot, so the next draw that finds it tries the
        // upload again.
        if (!slot) {
            log(std::string("[ERROR] renderer: texture upload failed: ") + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(slot, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(slot, SDL_ScaleModeLinear);
        // One entry per texture is enough, however many of its pieces were uploaded, because
        // dropPixels acts on the whole texture.
        if (std::none_of(uploadedThisPass_.begin(), uploadedThisPass_.end(),
                         [&](const auto& e) { return e.first == t.id(); }))
            uploadedThisPass_.emplace_back(t.id(), &t);
    }
    return hit;
}

namespace {

// A texture coordinate for an extent of `size` texels that the rasteriser (which truncates
// coordinate times size) turns into texel `texel`.
float texelCoord(int texel, int size) {
    // Rounding can leave c times size a hair under the texel, and truncation would then pick the
    // one before it. Stepping c up by the smallest float amount cures that.
    float c = float(texel) / float(size);
    while (int(c * float(size)) < texel) c = std::nextafter(c, 2.0f);
    return c;
}

}  // namespace

void SdlRenderer::drawTexture(const TextureDraw& d) {
    // clipEmpty_ has to stop the draw here, because applyClip leaves SDL's old clip in force when
    // the new one is empty.
    if (!d.texture || d.color.a == 0 || clipEmpty_) return;
    if (d.local.size.width == 0 || d.local.size.height == 0) return;
    const AffineTransform& t = d.transform;
    // Culled before the upload, so a quad that is off screen costs no texture memory.
    Rect screen = t.applyRect(d.local);
    if (screen.getMaxX() < 0 || screen.getMinX() > width_ || screen.getMaxY() < 0 ||
        screen.getMinY() > height_)
        return;
    const Piece* piece = upload(d);
    if (!piece) return;
    SDL_Texture* tex = d.effect == DrawEffect::Gray ? piece->gray : piece->color;
    // Set for each draw, because the SDL texture is shared by the draws of this piece and keeps
    // the last tint.
    SDL_SetTextureColorMod(tex, d.color.r, d.color.g, d.color.b);
    SDL_SetTextureAlphaMod(tex, d.color.a);
    ++drawCalls_;
    const Rect& s = d.source;
    if (t.b == 0 && t.c == 0) {
        SDL_Rect src{int(std::lround(s.origin.x)) - piece->x,
                     int(std::lround(s.origin.y)) - piece->y, int(std::lround(s.size.width)),
                     int(std::lround(s.size.height))};
        // SDL wants the top edge, which is the greatest y here: on a screen 600 high, a rectangle
        // at y 100..150 starts at SDL row 450.
        SDL_FRect dst{screen.origin.x, toSdlY(screen.getMaxY()), screen.size.width,
                      screen.size.height};
        int flip = SDL_FLIP_NONE;
        // A negative scale mirrors the picture once and flipX once more, so the two cancel: a = -1
        // with flipX set draws unflipped.
        if (d.flipX != (t.a < 0)) flip |= SDL_FLIP_HORIZONTAL;
        if (d.flipY != (t.d < 0)) flip |= SDL_FLIP_VERTICAL;
        if (flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(r_, tex, &src, &dst);
        else
            SDL_RenderCopyExF(r_, tex, &src, &dst, 0.0, nullptr, SDL_RendererFlip(flip));
        return;
    }
    // Rotated or skewed: two textured triangles.
    float tw = float(d.texture->getPixelsWide()), th = float(d.texture->getPixelsHigh());
    float u0 = s.getMinX() / tw, u1 = s.getMaxX() / tw;
    float v0 = s.getMinY() / th, v1 = s.getMaxY() / th;  // v0 = top row
    if (piece->w != int(tw) || piece->h != int(th)) {
        // The same texels as on the whole texture, counted from the piece's corner.
        auto onPiece = [](float c, float size, int at, int extent) {
            // Truncates to the texel that the whole texture would give, then counts from the
            // piece: texel 10 on a piece that starts at 9 and is 32 wide becomes texel 1 of 32.
            return texelCoord(int(c * size) - at, extent);
        };
        u0 = onPiece(u0, tw, piece->x, piece->w), u1 = onPiece(u1, tw, piece->x, piece->w);
        v0 = onPiece(v0, th, piece->y, piece->h), v1 = onPiece(v1, th, piece->y, piece->h);
    }
    // Only the flags are handled here; a mirroring transform already moves the corners themselves.
    if (d.flipX) std::swap(u0, u1);
    if (d.flipY) std::swap(v0, v1);
    const Rect& l = d.local;
    // Corners and uv run in the same order, from the top left by way of the top right. The two
    // triangles share the diagonal from corner 0 to corner 2.
    Vec2 corners[4] = {{l.getMinX(), l.getMaxY()},
                       {l.getMaxX(), l.getMaxY()},
                       {l.getMaxX(), l.getMinY()},
                       {l.getMinX(), l.getMinY()}};
    SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = t.apply(corners[i]);
        // The tint goes into the vertices because SDL_RenderGeometry ignores the texture's colour
        // and alpha modulation.
        v[i] = SDL_Vertex{SDL_FPoint{p.x, toSdlY(p.y)}, sdlColor(d.color), uv[i]};
    }
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r_, tex, v, 4, idx, 6);
}

void SdlRenderer::fillRect(const Rect& local, const AffineTransform& t, Color4B color) {
    if (color.a == 0 || clipEmpty_) return;
    ++drawCalls_;
    // An opaque colour replaces what is below it, so blending can be left out without changing the
    // result.
    SDL_SetRenderDrawBlendMode(r_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, color.r, color.g, color.b, color.a);
    if (t.b == 0 && t.c == 0) {
        Rect s = t.applyRect(local);
        SDL_FRect r{s.origin.x, toSdlY(s.getMaxY()), s.size.width, s.size.height};
        SDL_RenderFillRectF(r_, &r);
        return;
    }
    Vec2 corners[4] = {{local.getMinX(), local.getMaxY()},
                       {local.getMaxX(), local.getMaxY()},
                       {local.getMaxX(), local.getMinY()},
                       {local.getMinX(), local.getMinY()}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = t.apply(corners[i]);
        v[i] = SDL_Vertex{SDL_FPoint{p.x, toSdlY(p.y)}, sdlColor(color), SDL_FPoint{0, 0}};
    }
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    // With no texture the vertex colours fill the quad, under the blend mode set above.
    SDL_RenderGeometry(r_, nullptr, v, 4, idx, 6);
}

void SdlRenderer::drawLine(Vec2 from, Vec2 to, const AffineTransform& t, Color4B color) {
    if (color.a == 0 || clipEmpty_) return;
    ++drawCalls_;
    Vec2 a = t.apply(from), b = t.apply(to);
    SDL_SetRenderDrawBlendMode(r_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, color.r, color.g, color.b, color.a);
    SDL_RenderDrawLineF(r_, a.x, toSdlY(a.y), b.x, toSdlY(b.y));
}

void SdlRenderer::pushClip(const Rect& screen) {
    // Stored already intersected, so popClip only has to return to the entry below: 0..100 and
    // then 50..200 clips to 50..100, and a pop brings back 0..100.
    Rect r = clips_.empty() ? screen : intersect(clips_.back(), screen);
    clips_.push_back(r);
    applyClip();
}

void SdlRenderer::popClip() {
    if (clips_.empty()) {
        log("[ERROR] renderer: popClip without pushClip");
        return;
    }
    clips_.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    if (clips_.empty()) {
        clipEmpty_ = false;
        SDL_RenderSetClipRect(r_, nullptr);
        return;
    }
    const Rect& c = clips_.back();
    // Rounded outwards so that partly covered pixels stay visible: 10.3..20.2 becomes 10..21. The
    // y edges swap roles because SDL counts downwards.
    int x0 = int(std::floor(c.getMinX())), x1 = int(std::ceil(c.getMaxX()));
    int y0 = int(std::floor(toSdlY(c.getMaxY()))), y1 = int(std::ceil(toSdlY(c.getMinY())));
    clipEmpty_ = x1 <= x0 || y1 <= y0;
    if (clipEmpty_) return;
    SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(r_, &r);
}

bool SdlRenderer::saveScreenshot(const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    // The clip is lifted for the read, and applyClip puts the top of the stack back afterwards.
    SDL_RenderSetClipRect(r_, nullptr);
    bool ok = SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0 &&
              IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) log("[ERROR] screenshot: cannot write " + path + ": " + SDL_GetError());
    SDL_FreeSurface(s);
    applyClip();
    return ok;
}

}  // namespace yr
