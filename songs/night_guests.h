// The guests of the night-sky scenes, each rocking or swinging gently in
// the lower left of the stage, in front of the hills.
#pragma once

#include <optional>

#include "songs/guests.h"

namespace songs {

std::optional<Span> addRockingHorse(Scene& scene, const Palette& palette);
std::optional<Span> addBell(Scene& scene);
std::optional<Span> addCradle(Scene& scene, const Palette& palette);
std::optional<Span> addAngel(Scene& scene, const Palette& palette);
std::optional<Span> addCottage(Scene& scene, const Palette& palette);

}  // namespace songs
