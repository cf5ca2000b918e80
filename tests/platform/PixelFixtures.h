#pragma once
// Small pictures made in code for the drawing tests.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Texture2D.h"

namespace yr::fixtures {

// A w x h texture filled by f(x, y) (rows from the top).
template <class F>
Texture2D::Ptr makeTexture(int w, int h, F f) {
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color4B c = f(x, y);
            uint8_t* p = &px[(size_t(y) * w + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return Texture2D::createFromPixels(w, h, px.data());
}

inline Texture2D::Ptr solid(int w, int h, Color4B c) {
    return makeTexture(w, h, [c](int, int) { return c; });
}

inline bool savePng(const Texture2D& t, const std::string& path) {
    return IMG_SavePNG(t.surface(), path.c_str()) == 0;
}

// A fresh folder under the system temp folder, removed with the object.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "yr-test-XXXXXX").string();
        if (::mkdtemp(tmpl.data())) path = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

inline bool near(Color4B a, Color4B b, int tol = 2) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

}  // namespace yr::fixtures
