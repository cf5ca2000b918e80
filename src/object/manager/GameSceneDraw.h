#pragma once

// The little drawing the sample main game needs for its scene, on the game root layer:
//   GameSceneDraw.rect(x, y, w, h, r, g, b) and GameSceneDraw.label(text, x, y, size),
//   GameSceneDraw.clear(). Coordinates in the design resolution, origin bottom-left.
namespace GameSceneDraw {
// Registers the three functions with the script host (once per run; they survive resets).
void install();
}  // namespace GameSceneDraw
