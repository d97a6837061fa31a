// Scenery behind the moving things: sky, hills, ground.
#pragma once

#include <cstdint>

#include "songs/motion.h"
#include "songs/scene.h"
#include "swfwriter/records.h"

namespace songs {

// The whole stage in a gradient from top to bottom.
uint16_t defineSky(Scene& scene, swfw::Rgba top, swfw::Rgba bottom);
// Rolling hills across the stage, their tops around `topY` pixels, rising
// and falling by up to `height`, filled down to the bottom of the stage.
uint16_t defineHills(Scene& scene, swfw::Rgba color, double topY, double height, Dice& dice);

}  // namespace songs
