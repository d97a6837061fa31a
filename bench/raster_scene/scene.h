// The standard raster scene: 1000 random closed paths of 8 quadratic
// segments each, filled non-zero with translucent colours over white.
#pragma once

#include <cstdint>
#include <vector>

namespace bench {

struct QuadSegment {
    float cx, cy, x, y;  // control point, end point
};

struct ScenePath {
    float startX, startY;
    std::vector<QuadSegment> segments;  // the last one ends at the start
    uint8_t r, g, b, a;                 // straight colour, alpha 128..255
};

// The same paths for the same size and seed on every run and machine.
std::vector<ScenePath> makeScene(int width, int height, uint32_t seed = 20261216);

}  // namespace bench
