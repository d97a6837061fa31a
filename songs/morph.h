// Morph shapes drawn with two Drawings that make the same pen calls.
#pragma once

#include <cstdint>
#include <vector>

#include "songs/drawing.h"
#include "songs/scene.h"
#include "swfwriter/morph_shape.h"

namespace songs {

// The start drawing's styles are replaced by `fills`, one per filled part in
// the order the parts were started; the end drawing gives only the edges.
uint16_t defineMorph(Scene& scene, const Drawing& start, const Drawing& end,
                     std::vector<swfw::MorphFillStyle> fills);

// A soft round glow of `color` fading out to its edge, its radius growing from
// startRadius to endRadius pixels as the ratio goes up, fainter as it grows.
uint16_t defineHalo(Scene& scene, swfw::Rgba color, double startRadius, double endRadius);

}  // namespace songs
