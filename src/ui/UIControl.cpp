/*
 * Swaps the shader program of one or two sprites between the grey one and the standard one,
 * skipping null pointers, so the second sprite may be left out.
 */
#include "src/ui/UIControl.h"

#include "platform/render/ShaderCache.h"

void UIControl::SpriteSetGray(yr::Sprite* sprite, yr::Sprite* second) {
    auto program = yr::ShaderCache::getInstance().getProgram(yr::kShaderPositionTextureGray);
    for (auto* s : {sprite, second})
        if (s) s->setShaderProgram(program);
}

void UIControl::SpriteSetColor(yr::Sprite* sprite, yr::Sprite* second) {
    auto program = yr::ShaderCache::getInstance().standard();
    for (auto* s : {sprite, second})
        if (s) s->setShaderProgram(program);
}
