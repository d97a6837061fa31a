// Outlines in twips mapped to device-pixel paths, and the stroke parameters
// of a line style at a given transform.
#pragma once

#include <vector>

#include "raster/affine.h"
#include "raster/path.h"
#include "raster/stroke.h"
#include "render/shape_outline.h"
#include "swf/shape.h"

namespace render {

// Appends an unordered bag of fill edges; edges that continue the previous
// one are chained without a new subpath.
void appendEdges(raster::Path& path, const std::vector<Edge>& edges, const raster::Affine& m);

// Appends stroke subpaths, closing the closed ones so that they get joins
// instead of caps.
void appendSubpaths(raster::Path& path, const std::vector<StrokeSubpath>& subpaths,
                    const raster::Affine& m);

// A rectangle of twips through m.
raster::Path rectPath(const swf::Rect& rect, const raster::Affine& m);

// Line widths are twips scaled with the object, except along an axis whose
// no-scale flag is set; both flags keep the width in device pixels.
raster::Stroke strokeFor(const swf::LineStyle& style, const raster::Affine& objectToDevice);

}  // namespace render
