// The yellow frame the Flash Player draws around the button or clip that
// has the keyboard focus, over everything else, two device pixels wide
// whatever the scale.
#pragma once

#include "raster/affine.h"
#include "raster/canvas.h"
#include "raster/int_rect.h"
#include "swf/types.h"

namespace render {

// The device pixels the frame around stageRect (twips) covers.
raster::IntRect focusFrameReach(const swf::Rect& stageRect, const raster::Affine& stageToDevice);
// Draws the frame whose reach focusFrameReach gave.
void drawFocusFrame(raster::Canvas& canvas, const raster::IntRect& reach);

}  // namespace render
