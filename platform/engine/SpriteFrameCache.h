#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/SpriteFrame.h"

namespace yr {

// One frame of an atlas description, as parsed.
struct AtlasFrameDesc {
    std::string name;
    Rect rect;
    Vec2 offset;
    Size originalSize;
};

struct AtlasDesc {
    std::string texture;  // as written in the file ("" when absent)
    std::vector<AtlasFrameDesc> frames;
};

struct AtlasParse {
    std::optional<AtlasDesc> atlas;
    std::string error;
};

// Parses our atlas description (JSON; the format is documented in docs/atlas.md). Never throws.
AtlasParse parseAtlasDescription(std::string_view text);

// Named frames of loaded atlases. Main thread only.
class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // Adds every frame of an atlas description file (found through FileUtils) with its texture:
    // the file's "texture" entry, relative to the description's folder, else the description's
    // path with its extension replaced by ".png". A file added before is not read again. False
    // (and a log line) when the file, its JSON or its texture fails; nothing is added then.
    bool addSpriteFramesWithFile(const std::string& atlasFile);
    // The same with the texture given.
    bool addSpriteFramesWithFile(const std::string& atlasFile, const std::string& textureFile);
    bool isSpriteFramesWithFileLoaded(const std::string& atlasFile) const;
    void addSpriteFrame(SpriteFrame::Ptr frame, const std::string& name);

    // Null when no loaded atlas has the name.
    SpriteFrame::Ptr getSpriteFrameByName(const std::string& name) const;

    void removeSpriteFrameByName(const std::string& name);
    // Removes the frames that came from that description file.
    void removeSpriteFramesFromFile(const std::string& atlasFile);
    void removeSpriteFrames();
    // Drops frames that nothing else holds.
    void removeUnusedSpriteFrames();
    size_t count() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    bool addFrames(const std::string& atlasFile, const std::string* textureFile);
    std::unordered_map<std::string, SpriteFrame::Ptr> frames_;
    std::map<std::string, std::vector<std::string>> byFile_;  // description -> frame names
};

}  // namespace yr
