#include "platform/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Texture2D.h"

namespace yr {
namespace {

std::vector<SdlRenderer*>& liveRenderers() {
    static std::vector<SdlRenderer*> v;
    return v;
}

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
    std::erase(liveRenderers(), this);
    destroyNow();
}

void SdlRenderer::destroyNow() {
    for (auto& [id, u] : uploads_) {
        if (u.color) SDL_DestroyTexture(u.color);
        if (u.gray) SDL_DestroyTexture(u.gray);
    }
    uploads_.clear();
    if (r_) SDL_DestroyRenderer(r_);
    r_ = nullptr;
}

void SdlRenderer::attach(SDL_Renderer* r, int width, int height) {
    r_ = r;
    width_ = width;
    height_ = height;
}

void SdlRenderer::forgetTexture(uint64_t id) {
    auto it = uploads_.find(id);
    if (it == uploads_.end()) return;
    if (it->second.color) SDL_DestroyTexture(it->second.color);
    if (it->second.gray) SDL_DestroyTexture(it->second.gray);
    uploads_.erase(it);
}

void SdlRenderer::beginFrame() {
    drawCalls_ = 0;
    clips_.clear();
    clipEmpty_ = false;
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, clear_.r, clear_.g, clear_.b, clear_.a);
    SDL_RenderClear(r_);
}

void SdlRenderer::endFrame() {
    SDL_RenderFlush(r_);
    if (!pendingShot_.empty()) {
        lastShotOk_ = saveScreenshot(pendingShot_);
        pendingShot_.clear();
    }
    present();
}

SDL_Texture* SdlRenderer::upload(const TextureDraw& d) {
    Upload& u = uploads_[d.texture->id()];
    SDL_Texture*& slot = d.effect == DrawEffect::Gray ? u.gray : u.color;
    if (!slot) {
        SDL_Surface* s =
            d.effect == DrawEffect::Gray ? d.texture->graySurface() : d.texture->surface();
        slot = SDL_CreateTextureFromSurface(r_, s);
        if (!slot) {
            log(std::string("[ERROR] renderer: texture upload failed: ") + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(slot, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(slot, SDL_ScaleModeLinear);
        d.texture->dropPixels();
    }
    return slot;
}

void SdlRenderer::drawTexture(const TextureDraw& d) {
    if (!d.texture || d.color.a == 0 || clipEmpty_) return;
    if (d.local.size.width == 0 || d.local.size.height == 0) return;
    const AffineTransform& t = d.transform;
    Rect screen = t.applyRect(d.local);
    if (screen.getMaxX() < 0 || screen.getMinX() > width_ || screen.getMaxY() < 0 ||
        screen.getMinY() > height_)
        return;
    SDL_Texture* tex = upload(d);
    if (!tex) return;
    SDL_SetTextureColorMod(tex, d.color.r, d.color.g, d.color.b);
    SDL_SetTextureAlphaMod(tex, d.color.a);
    ++drawCalls_;
    const Rect& s = d.source;
    if (t.b == 0 && t.c == 0) {
        SDL_Rect src{int(std::lround(s.origin.x)), int(std::lround(s.origin.y)),
                     int(std::lround(s.size.width)), int(std::lround(s.size.height))};
        SDL_FRect dst{screen.origin.x, toSdlY(screen.getMaxY()), screen.size.width,
                      screen.size.height};
        int flip = SDL_FLIP_NONE;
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
    if (d.flipX) std::swap(u0, u1);
    if (d.flipY) std::swap(v0, v1);
    const Rect& l = d.local;
    Vec2 corners[4] = {{l.getMinX(), l.getMaxY()},
                       {l.getMaxX(), l.getMaxY()},
                       {l.getMaxX(), l.getMinY()},
                       {l.getMinX(), l.getMinY()}};
    SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = t.apply(corners[i]);
        v[i] = SDL_Vertex{SDL_FPoint{p.x, toSdlY(p.y)}, sdlColor(d.color), uv[i]};
    }
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r_, tex, v, 4, idx, 6);
}

void SdlRenderer::fillRect(const Rect& local, const AffineTransform& t, Color4B color) {
    if (color.a == 0 || clipEmpty_) return;
    ++drawCalls_;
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
    SDL_RenderSetClipRect(r_, nullptr);
    bool ok = SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0 &&
              IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) log("[ERROR] screenshot: cannot write " + path + ": " + SDL_GetError());
    SDL_FreeSurface(s);
    applyClip();
    return ok;
}

}  // namespace yr
