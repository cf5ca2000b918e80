#pragma once
#include "platform/engine/Sprite.h"

// Switches plain sprites between grey and colour drawing.
class UIControl {
  public:
    static void SpriteSetGray(yr::Sprite* sprite, yr::Sprite* second = nullptr);
    static void SpriteSetColor(yr::Sprite* sprite, yr::Sprite* second = nullptr);
};
