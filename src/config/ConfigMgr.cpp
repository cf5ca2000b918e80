/*
 * Resolves short names of pictures, sizes, colours and fonts through the Config tables. RES and
 * MODEL both go through doCheckPlist, which has the frame's atlas loaded before the name is
 * returned. ICON, UI_IMG and MODEL build their paths in prefixedPath, which refuses names that
 * could leave their folder.
 */
#include "src/config/ConfigMgr.h"

#include "platform/engine/Log.h"
#include "platform/engine/SpriteFrameCache.h"
#include "src/LoginGameDef.h"
#include "src/common/GameError.h"

ConfigMgr* ConfigMgr::Instance = nullptr;
std::unique_ptr<ConfigMgr> GlobalConfigMgr;

namespace {

ConfigMgr::AtlasLoader& atlasLoader() {
    // Built on first use and empty until setAtlasLoader fills it; doCheckPlist tests for that and
    // falls back to the sprite-frame cache.
    static ConfigMgr::AtlasLoader loader;
    return loader;
}

// A name built into a path must stay inside its folder.
bool safePathPart(const std::string& s, const char* lookup) {
    // Refuses ".." anywhere, so "a..b" is turned down as well; an empty name passes.
    if (s.find("..") == std::string::npos && (s.empty() || s[0] != '/')) return true;
    yr::log(std::string(lookup) + ": refused path " + s);
    return false;
}

std::optional<std::string> prefixedPath(const yr::Value& ref, const std::string& prefix,
                                        const std::string& ext, const char* lookup) {
    if (ref.isNil()) return std::nullopt;
    std::string s = ref.toString();
    if (!safePathPart(s, lookup)) return std::nullopt;
    // With prefix "icon/" and ext ".pvr", "7" and "7.pvr" both give "icon/7.pvr", while "icon/7"
    // comes back as it is. The test for an empty prefix matters to MODEL: every text starts with
    // "", so no name would get its extension.
    if (!prefix.empty() && s.compare(0, prefix.size(), prefix) == 0) return s;
    if (s.find(ext) != std::string::npos) return prefix + s;
    return prefix + s + ext;
}

const char* kArtTextError = "error. getTextStylePathByName(name): did not find the path";

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

ConfigMgr::ConfigMgr() { Instance = this; }

void ConfigMgr::setAtlasLoader(AtlasLoader loader) { atlasLoader() = std::move(loader); }

FramePath ConfigMgr::doCheckPlist(const yr::Value& name) {
    if (!name.isString()) raiseError("error. RES(res): res must be string");
    FramePath out{name.asString(), std::nullopt};
    auto it = Config::UIImage.find(out.name);
    // A frame without a row is no error here; atlas stays empty and the caller decides what to do.
    if (it != Config::UIImage.end()) {
        if (atlasLoader())
            atlasLoader()(it->second);
        else
            yr::SpriteFrameCache::getInstance().addSpriteFramesWithFile(it->second);
        out.atlas = it->second;
    }
    return out;
}

std::string RES(const yr::Value& name) {
    if (!name.isString()) raiseError("error. RES(res): res must be string");
    FramePath p = ConfigMgr::doCheckPlist(name);
    if (!p.atlas) iprint({"can't find image plist :", p.name});
    return p.name;
}

int FSIZE(std::string_view name) {
    auto it = Config::FontSize.find(name);
    if (it == Config::FontSize.end()) raiseError("error. getFontSizeByName(name): did not find the size");
    return it->second;
}

std::optional<yr::Color3B> parseHexColor(std::string_view hex) {
    if (hex.size() != 6) return std::nullopt;
    int ch[6];
    for (int i = 0; i < 6; ++i)
        if ((ch[i] = hexDigit(hex[i])) < 0) return std::nullopt;
    // Two digits make one channel: "ff8000" gives 15*16+15 = 255, 8*16+0 = 128 and 0.
    return yr::Color3B{static_cast<uint8_t>(ch[0] * 16 + ch[1]),
                       static_cast<uint8_t>(ch[2] * 16 + ch[3]),
                       static_cast<uint8_t>(ch[4] * 16 + ch[5])};
}

yr::Color3B FCOLOR(std::string_view name) {
    auto it = Config::FontColor.find(name);
    auto colour = it == Config::FontColor.end() ? std::nullopt : parseHexColor(it->second);
    // A missing row and a malformed colour text both end here. The dereference below relies on
    // raiseError throwing.
    if (!colour)
        raiseError("error. getFontColorByName(name): did not find the rgb or string.len(rgb) ~= 6)");
    return *colour;
}

std::string ART_TEXT(std::string_view name) {
    auto it = Config::ArtisticText.find(name);
    if (it == Config::ArtisticText.end()) raiseError(kArtTextError);
    return it->second;
}

std::optional<std::string> ICON(const yr::Value& ref) {
    return prefixedPath(ref, "icon/", ".pvr", "ICON");
}

std::optional<std::string> UI_IMG(const yr::Value& name) {
    return prefixedPath(name, "ui/ui_img/", ".png", "UI_IMG");
}

std::string ATLIMG_NAME(const Config::AtlasRecord* record) {
    if (!record || !record->name) raiseError(kArtTextError);
    return *record->name;
}

Config::AtlasSize ATLIMG_SIZE(const Config::AtlasRecord* record) {
    // Unlike ATLIMG_NAME, a missing record or size is no error and gives a 14 by 14 cell.
    if (record && record->size) return *record->size;
    return Config::AtlasSize{14, 14};
}

std::optional<FramePath> MODEL(const yr::Value& name) {
    auto path = prefixedPath(name, "", ".png", "MODEL");
    // Nil and refused names stop here, since doCheckPlist would raise for a nil. With no prefix,
    // "hero" is looked up as "hero.png".
    if (!path) return std::nullopt;
    return ConfigMgr::doCheckPlist(yr::Value(*path));
}
