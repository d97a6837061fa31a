// Shapes drawn through a clip's nine-slice grid (swf/scaling_grid.h).
#pragma once

#include "render/shape_outline.h"
#include "swf/scaling_grid.h"

namespace render {

// The outline of a shape placed in the clip through `placement`, its every
// point (control points too) moved by the grid: in the grid's space, the
// clip's space scaled by the size of its own scale. Gradients and bitmaps
// are stretched from the box the edges held to the box they hold now.
ShapeOutline slicedOutline(const ShapeOutline& outline, const swf::Matrix& placement,
                           const swf::ScalingGridMap& grid);

}  // namespace render
