#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/engine/Geometry.h"
#include "platform/engine/Value.h"
#include "src/config/FontConfig.h"

// A frame name and the atlas description that holds it (nothing when the image table lacks it).
struct FramePath {
    std::string name;
    std::optional<std::string> atlas;
};

// Turns the short names of pictures, sizes, colours and fonts into what the engine needs. The
// nine lookups below are its functions; missing rows raise GameError with the texts given.
class ConfigMgr {
public:
    ConfigMgr();
    static ConfigMgr* Instance;

    // What adds every frame of an atlas description to the sprite-frame cache (tests put a
    // recorder here; unset, the engine's sprite-frame cache does it).
    using AtlasLoader = std::function<void(const std::string& plist)>;
    static void setAtlasLoader(AtlasLoader loader);

    // The atlas check shared by RES and MODEL. Raises for a name that is not a text.
    static FramePath doCheckPlist(const yr::Value& name);
};

extern std::unique_ptr<ConfigMgr> GlobalConfigMgr;

// Frame name, unchanged; its atlas is loaded first. Unlisted: a log line only.
std::string RES(const yr::Value& name);
int FSIZE(std::string_view name);
yr::Color3B FCOLOR(std::string_view name);
// Six hex digits to a colour; nothing for another length or a non-hex digit (FCOLOR then
// raises its error, as for a missing row).
std::optional<yr::Color3B> parseHexColor(std::string_view hex);
std::string ART_TEXT(std::string_view name);
// "icon/" + reference + ".pvr" (kept as is when it starts with "icon/"; only the prefix when it
// holds ".pvr"). Nothing for nil, and for a reference with ".." or a leading "/" (logged).
std::optional<std::string> ICON(const yr::Value& ref);
std::string ATLIMG_NAME(const Config::AtlasRecord* record);
Config::AtlasSize ATLIMG_SIZE(const Config::AtlasRecord* record);
std::optional<FramePath> MODEL(const yr::Value& name);
std::optional<std::string> UI_IMG(const yr::Value& name);
