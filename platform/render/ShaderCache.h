#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/render/Renderer.h"

namespace yr {

// Names of the programs registered at start.
inline constexpr const char* kShaderPositionTextureColor = "ShaderPositionTextureColor";
inline constexpr const char* kShaderPositionTextureGray = "ShaderPositionTextureGray";

// A drawing program as sprites hold it. Our programs are software effects of the renderer.
struct ShaderProgram {
    std::string name;
    DrawEffect effect = DrawEffect::Color;
};

// Programs by key. The standard textured-and-tinted program and the grey program are there from
// the first use on.
class ShaderCache {
public:
    static ShaderCache& getInstance();

    // Null when no program has the key.
    std::shared_ptr<const ShaderProgram> getProgram(const std::string& key) const;
    void addProgram(const std::string& key, std::shared_ptr<const ShaderProgram> program);
    // The program every sprite has from the start.
    std::shared_ptr<const ShaderProgram> standard() const { return standard_; }

private:
    ShaderCache();
    std::shared_ptr<const ShaderProgram> standard_;
    std::map<std::string, std::shared_ptr<const ShaderProgram>> programs_;
};

}  // namespace yr
