// Whether a point lies on what a character or a display tree shows: the
// filled and stroked area of shapes (not their bounding boxes), the hit
// area of buttons, and the content of sprites, for the pointer and hitTest.
#pragma once

#include <cstdint>

#include "swf/display_list.h"
#include "swf/movie.h"
#include "swf/shape.h"

namespace avm1 {

// p in the shape's own space, twips.
bool shapeContains(const swf::Shape& shape, double x, double y);

// p in the character's own space. A button answers with its hit area.
bool characterContains(const swf::Movie& movie, uint16_t id, double x, double y);

// p in the instance's own space: anything visible it holds (masks left
// aside), drawings included.
bool instanceContains(const swf::Movie& movie, const swf::TimelineInstance& instance, double x,
                      double y);

}  // namespace avm1
