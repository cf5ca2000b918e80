/*
 * Turns JSON atlas descriptions into named frames that share one texture. Both
 * addSpriteFramesWithFile() overloads go through addFrames(), which finds the file, has
 * parseAtlasDescription() check it, loads the texture and only then touches the maps. frames_
 * holds the frames by name in one space for all atlases, so a later frame replaces an earlier one
 * of the same name. byFile_ remembers which names an atlas brought, and serves both as the loaded
 * mark and as the list for removal.
 */
#include "platform/engine/SpriteFrameCache.h"

#include <nlohmann/json.hpp>

#include "platform/engine/FileUtils.h"
#include "platform/engine/Log.h"
#include "platform/engine/TextureCache.h"

namespace yr {
namespace {

using nlohmann::json;

// Wants exactly n numbers. `out` is filled as the check goes, so after a false it may be partly
// overwritten; the callers here give up on the frame then.
bool readNumbers(const json& j, size_t n, float* out) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

// Keeps the slash so that a file name can be appended directly: "ui/a.json" gives "ui/", and a
// bare name gives "".
std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// A dot counts as an extension only after the last slash: "ui.v2/icons" becomes "ui.v2/icons.png",
// while "ui/icons.json" becomes "ui/icons.png".
std::string withPngExtension(const std::string& path) {
    auto slash = path.find_last_of('/');
    auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + ".png";
    return path.substr(0, dot) + ".png";
}

}  // namespace

AtlasParse parseAtlasDescription(std::string_view text) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) return {std::nullopt, "not JSON"};
    if (!j.is_object()) return {std::nullopt, "top level is not an object"};
    AtlasDesc out;
    if (j.contains("texture")) {
        if (!j["texture"].is_string()) return {std::nullopt, "\"texture\" is not a text"};
        out.texture = j["texture"].get<std::string>();
    }
    if (!j.contains("frames") || !j["frames"].is_array())
        return {std::nullopt, "\"frames\" is not a list"};
    for (const json& f : j["frames"]) {
        // A bad frame ends the whole parse, so the number accepted so far is also this frame's
        // zero-based index for the message.
        size_t at = out.frames.size();
        auto bad = [&](const std::string& what) {
            return AtlasParse{std::nullopt, "frame " + std::to_string(at) + ": " + what};
        };
        if (!f.is_object()) return bad("not an object");
        if (!f.contains("name") || !f["name"].is_string() || f["name"].get<std::string>().empty())
            return bad("no name");
        AtlasFrameDesc d;
        d.name = f["name"].get<std::string>();
        float r[4];
        if (!f.contains("rect") || !readNumbers(f["rect"], 4, r))
            return bad("\"rect\" is not [x, y, width, height]");
        // Only the lower bounds can be tested here; addFrames() checks the far edges once the
        // texture's size is known.
        if (r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0) return bad("\"rect\" out of range");
        d.rect = Rect(r[0], r[1], r[2], r[3]);
        // An explicit false is accepted; true, or a value that is not a boolean, rejects the
        // atlas.
        if (f.contains("rotated") && !(f["rotated"].is_boolean() && !f["rotated"].get<bool>()))
            return bad("rotated frames are not supported");
        float o[2] = {0, 0};
        if (f.contains("offset") && !readNumbers(f["offset"], 2, o))
            return bad("\"offset\" is not [x, y]");
        d.offset = Vec2(o[0], o[1]);
        float s[2] = {d.rect.size.width, d.rect.size.height};
        if (f.contains("originalSize") && !readNumbers(f["originalSize"], 2, s))
            return bad("\"originalSize\" is not [width, height]");
        if (s[0] < d.rect.size.width || s[1] < d.rect.size.height)
            return bad("\"originalSize\" smaller than the rect");
        d.originalSize = Size(s[0], s[1]);
        out.frames.push_back(std::move(d));
    }
    return {std::move(out), ""};
}

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache c;
    return c;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& atlasFile) {
    return addFrames(atlasFile, nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& atlasFile,
                                               const std::string& textureFile) {
    return addFrames(atlasFile, &textureFile);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& atlasFile) const {
    return byFile_.count(atlasFile) != 0;
}

bool SpriteFrameCache::addFrames(const std::string& atlasFile, const std::string* textureFile) {
    // The key is the name as the caller wrote it, not the resolved path. For a known name
    // `textureFile` is not looked at.
    if (byFile_.count(atlasFile)) return true;
    auto& fu = FileUtils::getInstance();
    std::string full = fu.fullPathForFilename(atlasFile);
    auto text = full.empty() ? std::nullopt : fu.getStringFromFile(full);
    if (!text) {
        log("[ERROR] SpriteFrameCache: atlas not found: " + atlasFile);
        return false;
    }
    AtlasParse p = parseAtlasDescription(*text);
    if (!p.atlas) {
        log("[ERROR] SpriteFrameCache: bad atlas " + atlasFile + ": " + p.error);
        return false;
    }
    std::string texPath = textureFile                ? *textureFile
                          : !p.atlas->texture.empty() ? folderOf(full) + p.atlas->texture
                                                      : withPngExtension(full);
    Texture2D::Ptr tex = TextureCache::getInstance().addImage(texPath);
    if (!tex) {
        log("[ERROR] SpriteFrameCache: texture of " + atlasFile + " not loaded: " + texPath);
        return false;
    }
    Rect whole(0, 0, float(tex->getPixelsWide()), float(tex->getPixelsHigh()));
    std::vector<std::string> names;
    for (auto& d : p.atlas->frames) {
        // A rect that ends exactly on the edge passes. One beyond it is logged and skipped, and
        // the remaining frames still load.
        if (d.rect.getMaxX() > whole.getMaxX() || d.rect.getMaxY() > whole.getMaxY()) {
            log("[ERROR] SpriteFrameCache: frame " + d.name + " of " + atlasFile +
                " lies outside its texture");
            continue;
        }
        frames_[d.name] = std::make_shared<SpriteFrame>(
            SpriteFrame{tex, d.rect, d.offset, d.originalSize});
        names.push_back(d.name);
    }
    // Written last, so an atlas that failed above can be tried again. An atlas without usable
    // frames is recorded too, with an empty list.
    byFile_[atlasFile] = std::move(names);
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame::Ptr frame, const std::string& name) {
    if (frame) frames_[name] = std::move(frame);
}

SpriteFrame::Ptr SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& atlasFile) {
    auto it = byFile_.find(atlasFile);
    if (it == byFile_.end()) return;
    for (auto& n : it->second) frames_.erase(n);
    byFile_.erase(it);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    byFile_.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // A count of one means only the map holds the frame.
    std::erase_if(frames_, [](const auto& kv) { return kv.second.use_count() == 1; });
    for (auto it = byFile_.begin(); it != byFile_.end();) {
        // Names without a frame are pruned, and an atlas left with none is forgotten, so that
        // adding it again reads the file anew.
        std::erase_if(it->second, [this](const std::string& n) { return !frames_.count(n); });
        it = it->second.empty() ? byFile_.erase(it) : std::next(it);
    }
}

}  // namespace yr
