#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace yr {

// One installed face: a font file and the face's index inside it (collections hold several).
struct FontFace {
    std::string path;
    int index = 0;
    std::string family;
    bool operator==(const FontFace&) const = default;
};

// Turns the font names the UI asks for ("Arial", "微软雅黑", a .ttf path) into installed faces
// through fontconfig. The first face is the best match for the name among faces that cover
// Chinese text, so a name the machine lacks still gets a CJK face; the rest are fallbacks, in
// fontconfig's order, for glyphs the first lacks. Opened fonts are cached per face and pixel
// size. Main thread only.
class FontResolver {
public:
    static FontResolver& getInstance();
    // Starts reading the font configuration on a thread of its own, so that the first text
    // does not wait for it; the resolver's first use joins it. Does nothing once the resolver
    // is in use.
    static void warmUpInBackground();

    // Never empty while any font is installed.
    const std::vector<FontFace>& facesFor(const std::string& fontName);
    // The open font of a face at a pixel size, null when it cannot be opened.
    TTF_Font* open(const FontFace& face, int pixelSize);
    // The first face of the name's chain that has the character, with its open font; the chain's
    // first face when none has it.
    std::pair<const FontFace*, TTF_Font*> faceForChar(const std::string& fontName, int pixelSize,
                                                      char32_t ch);
    // Forget opened fonts (tests, memory pressure).
    void closeAll();

private:
    FontResolver();
    ~FontResolver();
    std::map<std::string, std::vector<FontFace>> chains_;
    struct Key {
        std::string path;
        int index;
        int size;
        bool operator<(const Key& o) const {
            return std::tie(path, index, size) < std::tie(o.path, o.index, o.size);
        }
    };
    std::map<Key, TTF_Font*> fonts_;
};

}  // namespace yr
