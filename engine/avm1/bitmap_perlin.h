// BitmapData.perlinNoise: gradient noise summed over octaves, each twice
// the frequency and half the weight of the one before, one field per
// channel from one seed. Fractal noise centres the sum on mid-grey;
// turbulence adds the noise's magnitudes, so that it shows sharp valleys.
// Stitched noise repeats across the bitmap's edges, for tiling.
#pragma once

#include <cstdint>
#include <vector>

#include "swf/bitmap.h"

namespace avm1::pixels {

struct PerlinOffset {
    double x = 0, y = 0;
};

struct PerlinNoise {
    double baseX = 0, baseY = 0;  // the size of the first octave's features, in pixels
    int octaves = 1;
    int32_t seed = 0;
    bool stitch = false;
    bool fractal = false;
    uint32_t channels = 7;  // 1 red, 2 green, 4 blue, 8 alpha
    bool grey = false;      // one field for red, green and blue
    // Each octave's shift of the pixels it samples; octaves past the end
    // take none.
    std::vector<PerlinOffset> offsets;
};

void perlinNoise(swf::Bitmap& b, bool transparent, const PerlinNoise& n);

}  // namespace avm1::pixels
