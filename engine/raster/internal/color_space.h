// sRGB <-> linear-light conversions by tables. The tables are computed with
// nothing but + - * / so that every build produces the same bytes; libm's pow
// differs between C runtimes in the last bits.
#pragma once

#include <cstdint>

#include "raster/internal/raster_only.h"

namespace raster::color {

// An 8-bit sRGB value as linear light, 0..1.
float srgbToLinear(uint8_t v);
// Linear light (clamped to 0..1) as the nearest 8-bit sRGB value.
uint8_t linearToSrgb(float linear);

}  // namespace raster::color
