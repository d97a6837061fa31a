// Morph shapes at a given ratio: styles and edges interpolated between the
// start and end shapes, reduced to the same outline plain shapes use.
#pragma once

#include <cstdint>

#include "render/shape_outline.h"
#include "swf/shape.h"

namespace render {

// ratio runs from 0 (the start shape) to 65535 (the end shape).
ShapeOutline outlineOfMorph(const swf::MorphShape& morph, uint16_t ratio);

}  // namespace render
