// Figures that belong to one song, standing among the hopping notes.
#pragma once

#include <cstdint>
#include <optional>

#include "songs/scene.h"
#include "songs/song_table.h"

namespace songs {

// A stretch of the stage's width, in pixels.
struct Span {
    double from = 0, to = 0;
    bool holds(double x) const { return x >= from && x <= to; }
};

// Adds the guest's actors; returns the stretch it stands on, which the notes
// keep out of, or nothing when the guest takes no room (or there is none).
std::optional<Span> addGuest(Scene& scene, Guest guest, const Palette& palette);

// A beanbag with its seams, centred on the origin.
uint16_t defineBeanbag(Scene& scene, swfw::Rgba color);

}  // namespace songs
