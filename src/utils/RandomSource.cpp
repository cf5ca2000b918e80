/*
 * Draws whole numbers from one generator shared by the process, unless a replacement is set; both
 * are function-local statics, built on first use.
 */
#include "src/utils/RandomSource.h"

#include <random>

namespace RandomSource {
namespace {

std::mt19937& generator() {
    static std::mt19937 g;
    return g;
}

Draw& replaced() {
    static Draw d;
    return d;
}

}  // namespace

int draw(int lo, int hi) {
    if (hi < lo) return lo;
    if (replaced()) return replaced()(lo, hi);
    return std::uniform_int_distribution<int>(lo, hi)(generator());
}

void seed(unsigned s) {
    generator().seed(s);
}

void set(Draw d) {
    replaced() = std::move(d);
}

}  // namespace RandomSource
