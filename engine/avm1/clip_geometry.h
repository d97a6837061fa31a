// Where a clip's content lies: bounds of characters and of whole display
// trees, in twips, for _width, _height, getBounds and hitTest.
#pragma once

#include "swf/display_list.h"
#include "swf/movie.h"
#include "swf/types.h"

namespace avm1 {

// The bounds of the instance's content drawn through m; an empty rect at
// m's origin when it has none.
swf::Rect transformedBounds(const swf::Movie& movie, const swf::TimelineInstance& instance,
                            const swf::Matrix& m);
// The bounds of a character (a button by its up state) drawn through m; an
// empty rect at m's origin when it has none.
swf::Rect characterBoundsThrough(const swf::Movie& movie, uint16_t id, const swf::Matrix& m);
// The bounds of r drawn through m.
swf::Rect transformedRect(const swf::Rect& r, const swf::Matrix& m);
// A stage point (twips) in the space m maps from.
swf::Point toLocal(const swf::Matrix& m, double x, double y);

}  // namespace avm1
