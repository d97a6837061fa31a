// Turns the rectangles where a frame changed into the areas drawn again.
#pragma once

#include <vector>

#include "raster/int_rect.h"

namespace render {

// Rectangles that hold every pixel of `changed` and overlap nowhere (a
// second coat of a translucent fill would show), at most maxAreas of them:
// each area costs a pass of every path over it. Rectangles whose bounding
// box adds little to what they cover are joined into it; others that
// overlap are cut into the parts the others leave, so that objects moving
// close to each other do not draw again the whole box around them.
std::vector<raster::IntRect> drawAreasFor(const std::vector<raster::IntRect>& changed,
                                          size_t maxAreas);

}  // namespace render
