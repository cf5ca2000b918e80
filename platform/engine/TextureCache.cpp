#include "platform/engine/TextureCache.h"

#include "platform/engine/FileUtils.h"
#include "platform/engine/Log.h"

namespace yr {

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
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    std::string full = FileUtils::getInstance().fullPathForFilename(path);
    if (full.empty()) {
        log("[ERROR] TextureCache: file not found: " + path);
        return nullptr;
    }
    if (auto it = textures_.find(full); it != textures_.end()) return it->second;
    auto bytes = FileUtils::getInstance().getStringFromFile(full);
    Texture2D::Ptr t = bytes ? Texture2D::createFromMemory(bytes->data(), bytes->size()) : nullptr;
    if (!t) {
        log("[ERROR] TextureCache: cannot decode image: " + path);
        return nullptr;
    }
    textures_[full] = t;
    return t;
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
    if (texture) textures_[key] = std::move(texture);
}

Texture2D::Ptr TextureCache::getTextureForKey(const std::string& key) const {
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    if (auto it = textures_.find(keyFor(key)); it != textures_.end()) return it->second;
    return nullptr;
}

void TextureCache::removeTexture(const Texture2D* texture) {
    std::erase_if(textures_, [texture](const auto& kv) { return kv.second.get() == texture; });
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (textures_.erase(key) == 0) textures_.erase(keyFor(key));
}

void TextureCache::removeUnusedTextures() {
    std::erase_if(textures_, [](const auto& kv) { return kv.second.use_count() == 1; });
}

void TextureCache::removeAllTextures() { textures_.clear(); }

}  // namespace yr
