#pragma once
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Fonts, colours and image atlases of the login (constant for the run).
namespace Config {

struct AtlasSize {
    int width = 14;
    int height = 14;
    bool operator==(const AtlasSize&) const = default;
};

// A digit atlas: the picture and the size of one character cell.
struct AtlasRecord {
    std::optional<std::string> name;
    std::optional<AtlasSize> size;
};

extern const std::map<std::string, std::string, std::less<>> ArtisticText;  // name -> .fnt
extern const std::map<std::string, AtlasRecord, std::less<>> AtlasImg;
extern const std::map<std::string, int, std::less<>> FontSize;  // name -> points
// name -> six lowercase hex digits, no "#"; FontColorRows keeps the table's order.
extern const std::vector<std::pair<std::string, std::string>> FontColorRows;
extern const std::map<std::string, std::string, std::less<>> FontColor;
extern const std::map<std::string, std::string, std::less<>> fontName;
extern const std::map<std::string, std::string, std::less<>> UIImage;  // frame -> .plist
extern const std::vector<std::string> UIIcon;  // loose icons, drawn by the art generator

}  // namespace Config
