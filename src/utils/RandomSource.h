#pragma once
#include <functional>

// The login's random numbers: one uniform whole-number draw over [lo, hi], from a generator
// seeded at start-up. Tests put a draw of their own in its place.
namespace RandomSource {

using Draw = std::function<int(int lo, int hi)>;

// A uniform draw from lo to hi inclusive; lo when hi < lo.
int draw(int lo, int hi);
void seed(unsigned seed);
// Replaces the draw; nullptr goes back to the seeded generator.
void set(Draw draw);

}  // namespace RandomSource
