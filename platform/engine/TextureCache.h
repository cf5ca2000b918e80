#pragma once
#include <deque>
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

    // Takes the texture out of the cache. One decoded from a file is kept aside for a while
    // (the newest, up to kRetainedBytes of pixels): when addImage asks for the same file with the
    // same bytes again (an atlas a scene change freed and the next scene loads), it comes back
    // without a second decode. It is not found by getTextureForKey.
    void removeTexture(const Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops the textures nothing else holds, and those kept aside.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t count() const { return textures_.size(); }

    static constexpr size_t kRetainedBytes = 8u << 20;

  private:
    TextureCache() = default;
    std::string keyFor(const std::string& path) const;
    void retire(const std::string& key, Texture2D::Ptr texture);

    // What a file-backed texture was decoded from: its size and a hash of its bytes.
    struct Source {
        size_t size = 0;
        size_t hash = 0;
    };
    Texture2D::Ptr revive(const std::string& key, const Source& source);
    struct Retained {
        std::string key;
        Source source;
        Texture2D::Ptr texture;
    };
    std::unordered_map<std::string, Texture2D::Ptr> textures_;
    std::unordered_map<std::string, Source> sources_;
    std::deque<Retained> retained_;
    size_t retainedBytes_ = 0;
};

}  // namespace yr
