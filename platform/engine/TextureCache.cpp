/*
 * Turns image files or bytes into shared textures and keeps them in textures_, with a second,
 * age-ordered queue, retained_, for file textures taken out by pointer. addImage tries the live
 * map, then revive, then a decode, and notes the file's size and hash in sources_. That note is
 * what lets removeTexture pass a texture through retire into the queue; a texture without one is
 * just released. retainedBytes_ is the running total the eviction loop goes by, so it must change
 * with every change to retained_.
 */
#include "platform/engine/TextureCache.h"

#include <functional>
#include <string_view>

#include "platform/engine/FileUtils.h"
#include "platform/engine/Log.h"

namespace yr {
namespace {

// Widened to size_t before multiplying, so large sides don't overflow int. A 1024x512 image counts
// as 2097152 bytes, so four of them fill kRetainedBytes exactly.
size_t pixelBytes(const Texture2D& t) {
    return size_t(t.getPixelsWide()) * size_t(t.getPixelsHigh()) * 4;
}

}  // namespace

TextureCache& TextureCache::getInstance() {
    static TextureCache c;
    return c;
}

std::string TextureCache::keyFor(const std::string& path) const {
    std::string full = FileUtils::getInstance().fullPathForFilename(path);
    return full.empty() ? path : full;
}

Texture2D::Ptr TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    // The path as given is tried first: it finds textures cached under a plain key by
    // addImageFromMemory or addTexture, and spares a file search.
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    std::string full = FileUtils::getInstance().fullPathForFilename(path);
    if (full.empty()) {
        log("[ERROR] TextureCache: file not found: " + path);
        return nullptr;
    }
    if (auto it = textures_.find(full); it != textures_.end()) return it->second;
    auto bytes = FileUtils::getInstance().getStringFromFile(full);
    if (!bytes) {
        log("[ERROR] TextureCache: cannot decode image: " + path);
        return nullptr;
    }
    // Taken before the string is moved from below.
    Source source{bytes->size(), std::hash<std::string_view>{}(*bytes)};
    Texture2D::Ptr t = revive(full, source);
    if (!t) t = Texture2D::createDeferred(std::move(*bytes));
    // Reading bytes after the move relies on createDeferred leaving the string untouched when it
    // returns null.
    if (!t) t = Texture2D::createFromMemory(bytes->data(), bytes->size());
    if (!t) {
        log("[ERROR] TextureCache: cannot decode image: " + path);
        return nullptr;
    }
    textures_[full] = t;
    sources_[full] = source;
    return t;
}

Texture2D::Ptr TextureCache::revive(const std::string& key, const Source& source) {
    for (auto it = retained_.begin(); it != retained_.end(); ++it) {
        if (it->key != key) continue;
        Texture2D::Ptr t;
        // Match or not, the entry leaves the queue: a match goes back to textures_, a stale one is
        // dropped.
        if (it->source.size == source.size && it->source.hash == source.hash)
            t = it->texture;  // else the file changed: decoded anew
        retainedBytes_ -= pixelBytes(*it->texture);
        retained_.erase(it);
        return t;
    }
    return nullptr;
}

void TextureCache::retire(const std::string& key, Texture2D::Ptr texture) {
    auto src = sources_.find(key);
    if (src == sources_.end()) return;  // not decoded from a file
    Source source = src->second;
    sources_.erase(src);
    size_t bytes = pixelBytes(*texture);
    // An image over the whole budget would push out everything, itself included. One of 2048x1024
    // is exactly 8388608 bytes and is still kept, alone.
    if (bytes > kRetainedBytes) return;
    // One entry per key at most, because revive stops at the first match.
    std::erase_if(retained_, [&](const Retained& r) {
        if (r.key != key) return false;
        retainedBytes_ -= pixelBytes(*r.texture);
        return true;
    });
    retained_.push_back({key, source, std::move(texture)});
    retainedBytes_ += bytes;
    // Oldest first. The new entry fits by itself, so the loop ends before reaching it.
    while (retainedBytes_ > kRetainedBytes) {
        retainedBytes_ -= pixelBytes(*retained_.front().texture);
        retained_.pop_front();
    }
}

Texture2D::Ptr TextureCache::addImageFromMemory(const std::string& key, const void* data,
                                                size_t size) {
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    Texture2D::Ptr t = Texture2D::createFromMemory(data, size);
    if (!t) {
        log("[ERROR] TextureCache: cannot decode image: " + key);
        return nullptr;
    }
    textures_[key] = t;
    return t;
}

void TextureCache::addTexture(const std::string& key, Texture2D::Ptr texture) {
    if (!texture) return;
    textures_[key] = std::move(texture);
    // The key no longer stands for a file's content, so retire must not keep this texture as if it
    // did.
    sources_.erase(key);
}

Texture2D::Ptr TextureCache::getTextureForKey(const std::string& key) const {
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    if (auto it = textures_.find(keyFor(key)); it != textures_.end()) return it->second;
    return nullptr;
}

void TextureCache::removeTexture(const Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.get() != texture) {
            ++it;
            continue;
        }
        // Runs before the erase because the key is a reference into the map entry.
        retire(it->first, std::move(it->second));
        it = textures_.erase(it);
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    // Unlike removeTexture, this keeps nothing aside.
    if (textures_.erase(key) == 0) textures_.erase(keyFor(key));
    sources_.erase(key);
    sources_.erase(keyFor(key));
}

void TextureCache::removeUnusedTextures() {
    std::erase_if(textures_, [this](const auto& kv) {
        // A count of 1 means the map is the sole owner.
        if (kv.second.use_count() != 1) return false;
        sources_.erase(kv.first);
        return true;
    });
    retained_.clear();
    retainedBytes_ = 0;
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    sources_.clear();
    retained_.clear();
    retainedBytes_ = 0;
}

}  // namespace yr
