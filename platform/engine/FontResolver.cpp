/*
 * Turns a font name into an ordered chain of font files through a fontconfig sort, and opens those
 * files with SDL_ttf on demand. facesFor builds and keeps the chain, open keeps one handle per
 * path, face index and pixel size, and faceForChar walks the chain using both. A warm-up thread
 * may load the fontconfig configuration beforehand; the resolver's constructor joins it before a
 * query can run. The caches have no lock of their own.
 */
#include "platform/engine/FontResolver.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <thread>
#include <tuple>

#include "platform/engine/Log.h"

namespace yr {
namespace {

bool looksLikeFontFile(const std::string& name) {
    auto ends = [&](const char* ext) {
        size_t n = std::char_traits<char>::length(ext);
        return name.size() > n && name.compare(name.size() - n, n, ext) == 0;
    };
    return ends(".ttf") || ends(".ttc") || ends(".otf") || ends(".TTF");
}

std::vector<FontFace> queryFontconfig(const std::string& name) {
    std::vector<FontFace> out;
    if (!FcInit()) return out;
    FcPattern* pat = FcPatternCreate();
    if (!name.empty())
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    // Every text of the UI may hold Chinese: prefer faces that cover it.
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcPatternAddLangSet(pat, FC_LANG, langs);
    FcLangSetDestroy(langs);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    // fontconfig requires both substitutions before a sort: the first applies the configured
    // aliases and rules, the second fills in the properties still unset.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    // The FcTrue trims the list: a face that adds no characters beyond those before it is dropped.
    // The set belongs to this function and is destroyed below.
    FcFontSet* set = FcFontSort(nullptr, pat, FcTrue, nullptr, &res);
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* file = nullptr;
            FcChar8* family = nullptr;
            int index = 0;
            FcPattern* f = set->fonts[i];
            if (FcPatternGetString(f, FC_FILE, 0, &file) != FcResultMatch) continue;
            FcPatternGetInteger(f, FC_INDEX, 0, &index);
            FcPatternGetString(f, FC_FAMILY, 0, &family);
            // file and family point into the pattern, so they are copied before the set is
            // destroyed.
            std::string path = reinterpret_cast<const char*>(file);
            if (!looksLikeFontFile(path)) continue;  // bitmap-only formats
            out.push_back(
                FontFace{path, index, family ? reinterpret_cast<const char*>(family) : ""});
        }
        FcFontSetDestroy(set);
    }
    FcPatternDestroy(pat);
    return out;
}

// fontconfig reads its whole configuration on first use, several milliseconds of file parsing.
struct ConfigWarmUp {
    std::thread thread;
    bool resolverMade = false;
    void join() {
        if (thread.joinable()) thread.join();
    }
    // Destroying a joinable std::thread ends the program, so a warm-up that no resolver ever
    // joined is joined here.
    ~ConfigWarmUp() { join(); }
};

ConfigWarmUp& warmUp() {
    static ConfigWarmUp w;
    return w;
}

}  // namespace

void FontResolver::warmUpInBackground() {
    ConfigWarmUp& w = warmUp();
    // A finished thread stays joinable until it is joined, so a second call starts nothing either.
    if (w.resolverMade || w.thread.joinable()) return;
    w.thread = std::thread([] { FcInit(); });
}

FontResolver& FontResolver::getInstance() {
    static FontResolver r;
    return r;
}

FontResolver::FontResolver() {
    warmUp().resolverMade = true;
    warmUp().join();
    if (!TTF_WasInit() && TTF_Init() != 0) log(std::string("[ERROR] fonts: ") + TTF_GetError());
}

FontResolver::~FontResolver() {
    closeAll();
    FcFini();  // releases fontconfig's global configuration (else reported as a leak)
}

void FontResolver::closeAll() {
    if (TTF_WasInit())
        for (auto& [k, f] : fonts_) TTF_CloseFont(f);
    fonts_.clear();
}

// The chain is kept even when empty, so a missing font is logged once per name. Chains are not
// erased and map nodes do not move, so the returned reference outlives later lookups.
const std::vector<FontFace>& FontResolver::facesFor(const std::string& fontName) {
    auto it = chains_.find(fontName);
    if (it != chains_.end()) return it->second;
    std::vector<FontFace> chain;
    if (looksLikeFontFile(fontName) && std::filesystem::exists(fontName))
        chain.push_back(FontFace{fontName, 0, fontName});
    for (auto& f : queryFontconfig(fontName))
        if (chain.empty() || !(f == chain.front())) chain.push_back(std::move(f));
    if (chain.empty()) log("[ERROR] fonts: no installed font for \"" + fontName + "\"");
    return chains_.emplace(fontName, std::move(chain)).first->second;
}

TTF_Font* FontResolver::open(const FontFace& face, int pixelSize) {
    Key k{face.path, face.index, pixelSize};
    auto it = fonts_.find(k);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(face.path.c_str(), pixelSize, face.index);
    if (!f) log("[ERROR] fonts: cannot open " + face.path + ": " + TTF_GetError());
    // A failed open is cached as null too: it is neither retried nor logged again until closeAll.
    fonts_[k] = f;
    return f;
}

std::pair<const FontFace*, TTF_Font*> FontResolver::faceForChar(const std::string& fontName,
                                                                int pixelSize, char32_t ch) {
    const auto& chain = facesFor(fontName);
    std::pair<const FontFace*, TTF_Font*> first{nullptr, nullptr};
    for (const FontFace& face : chain) {
        TTF_Font* f = open(face, pixelSize);
        if (!f) continue;
        // Remembers the first face that opens, which need not be the chain's first entry. If A
        // fails to open, B lacks the character and C has it, C is returned; if none has it, B.
        // Both pointers are null when nothing opens.
        if (!first.second) first = {&face, f};
        if (TTF_GlyphIsProvided32(f, ch)) return {&face, f};
    }
    return first;
}

}  // namespace yr
