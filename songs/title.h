// The song's number and title on a banner across the top of the stage, in
// DejaVu Sans Bold embedded with only the glyphs the caption uses.
#pragma once

#include <string_view>

#include "songs/scene.h"
#include "songs/song_table.h"
#include "swfwriter/truetype_font.h"

namespace songs {

// Adds the banner, the title's shadow and the title to the scene's actors.
void addTitle(Scene& scene, const swfw::TrueTypeFont& font, std::string_view caption,
              const Palette& palette);

}  // namespace songs
