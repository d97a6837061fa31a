// The things that move in the songs' scenes, each drawn around its own
// origin so that a matrix can put it anywhere. Each returns the id of the
// character it defines in the scene.
#pragma once

#include <cstdint>

#include "songs/scene.h"
#include "swfwriter/records.h"

namespace songs {

// An eighth note (with a flag) or a quarter note; the head's centre is the
// origin.
uint16_t defineNote(Scene& scene, swfw::Rgba color, bool flag);
// A balloon with its knot and string; the balloon's centre is the origin.
uint16_t defineBalloon(Scene& scene, swfw::Rgba color);
// A leaf with its stem and vein, pointing up.
uint16_t defineLeaf(Scene& scene, swfw::Rgba color);
// A five-point star with a soft halo.
uint16_t defineStar(Scene& scene, swfw::Rgba color);
// A soft six-armed snowflake.
uint16_t defineSnowflake(Scene& scene);
// A cloud about 220 pixels wide.
uint16_t defineCloud(Scene& scene, swfw::Rgba color);
// A sprite: a smiling sun that sings while its rays swell and shrink on a
// loop of `frames` frames.
uint16_t defineSun(Scene& scene, int frames);
// A sprite: a sleeping full moon with a halo that breathes on a loop of
// `frames` frames.
uint16_t defineMoon(Scene& scene, swfw::Rgba color, int frames);
// A "z" of sleep, drawn as one stroke.
uint16_t defineSleepyZ(Scene& scene, swfw::Rgba color);
// A sprite: a bird flapping its wings on a loop of `frames` frames, facing
// right.
uint16_t defineBird(Scene& scene, swfw::Rgba color, int frames);

}  // namespace songs
