// Checks that drawing only what changed, over the frame kept from before,
// gives the very pixels of drawing each frame whole from nothing.
#pragma once

#include <cstdint>
#include <vector>

namespace render::test {

// Plays `frames` frames of the movie in bytes at width x height: a host
// that keeps its frame and draws only the rectangles renderChanges names
// must see what drawing each frame whole from nothing shows, and every pixel
// that changed must lie in a rectangle named. The frames drawn go to shown
// when given.
void expectChangesGiveTheWholeFrames(const std::vector<uint8_t>& bytes, uint32_t frames,
                                     std::vector<std::vector<uint8_t>>* shown = nullptr,
                                     int width = 80, int height = 60);

}  // namespace render::test
