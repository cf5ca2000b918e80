/*
 * Maps names to shared, read-only descriptions of drawing effects, with the colour and grey
 * programs registered on first use.
 */
#include "platform/render/ShaderCache.h"

namespace yr {

ShaderCache& ShaderCache::getInstance() {
    static ShaderCache c;
    return c;
}

ShaderCache::ShaderCache() {
    standard_ = std::make_shared<ShaderProgram>(
        ShaderProgram{kShaderPositionTextureColor, DrawEffect::Color});
    programs_[kShaderPositionTextureColor] = standard_;
    programs_[kShaderPositionTextureGray] =
        std::make_shared<ShaderProgram>(ShaderProgram{kShaderPositionTextureGray, DrawEffect::Gray});
}

std::shared_ptr<const ShaderProgram> ShaderCache::getProgram(const std::string& key) const {
    auto it = programs_.find(key);
    return it == programs_.end() ? nullptr : it->second;
}

// Replaces what the key held before; a null program is ignored. standard_ is a handle of its own,
// so replacing its key does not change standard().
void ShaderCache::addProgram(const std::string& key, std::shared_ptr<const ShaderProgram> program) {
    if (program) programs_[key] = std::move(program);
}

}  // namespace yr
