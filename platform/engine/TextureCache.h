#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/engine/Texture2D.h"

namespace yr {

// Loaded textures by key. Files are found through FileUtils' search paths and keyed by their full
// path, so two spellings of one file share a texture. Main thread only.
class TextureCache {
public:
    static TextureCache& getInstance();

    // The cached texture, else the file decoded and cached; null (and a log line) when the file
    // is missing or is no image. The file's content decides its format, not its extension.
    Texture2D::Ptr addImage(const std::string& path);
    // Decodes bytes (a file inside a package, a download) and caches them under the key.
    Texture2D::Ptr addImageFromMemory(const std::string& key, const void* data, size_t size);
    // Caches a texture made elsewhere under the key.
    void addTexture(const std::string& key, Texture2D::Ptr texture);
    Texture2D::Ptr getTextureForKey(const std::string& key) const;

    void removeTexture(const Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops the textures nothing else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t count() const { return textures_.size(); }

private:
    TextureCache() = default;
    std::string keyFor(const std::string& path) const;
    std::unordered_map<std::string, Texture2D::Ptr> textures_;
};

}  // namespace yr
