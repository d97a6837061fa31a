// Nine-slice scaling: a grid (the centre rectangle of a sprite or button,
// from DefineScalingGrid or a script) splits the shapes directly in the clip
// into nine regions when the clip is scaled. Corners keep their size, the
// top and bottom edges stretch only across, the left and right only down,
// the centre both ways, so that a frame drawn once fits any size.
//
// As the Flash Player has it (Flash 8's reference for MovieClip.scale9Grid):
// - only shapes placed directly in the clip and its drawing API shape are
//   sliced; text and nested clips (and bitmaps a script attached) scale as
//   they would without a grid, whichever region they lie in;
// - points are moved one by one, control points included, so a curve that
//   crosses a grid line bends as its points land (the authoring tool splits
//   such curves at the lines when it writes the file);
// - the fills are stretched with their shape, and strokes keep the width
//   they have without the clip's own scale;
// - when the clip is too small for its corners, the centre goes to nothing
//   and the corners shrink together;
// - a clip whose own transform rotates or skews scales as if it had no grid.
// The outer edges of the grid are the bounds of the sliced shapes, which
// land where ordinary scaling puts them: the clip's bounds are the same
// either way.
#pragma once

#include <optional>
#include <utility>

#include "swf/display_list.h"
#include "swf/movie.h"
#include "swf/types.h"

namespace swf {

class ScalingGridMap {
public:
    // content: the bounds of the shapes the grid slices; own: the clip's
    // own transform. None when the grid does not apply: a transform that
    // rotates, skews or flattens, a grid turned inside out, nothing to
    // slice.
    static std::optional<ScalingGridMap> make(const Rect& content, const Rect& grid,
                                              const Matrix& own);

    // Where slicing puts a point of the clip's space: in that space scaled
    // by the size of the clip's own scale (its sign and translation are
    // applied after).
    double sliceX(double x) const { return x_.slice(x); }
    double sliceY(double y) const { return y_.slice(y); }
    double scaleX() const { return x_.scale; }
    double scaleY() const { return y_.scale; }
    // A point of the clip's space as ordinary scaling places it, taken back
    // to where slicing brought it from (for hit tests).
    std::pair<double, double> contentPoint(double x, double y) const {
        return {x_.unslice(x * x_.scale), y_.unslice(y * y_.scale)};
    }

private:
    struct Axis {
        double lo = 0, hi = 0;  // the content's extent
        double g0 = 0, g1 = 0;  // the grid's centre, within the content
        double scale = 1;       // the size of the clip's own scale
        double corner = 1;      // how corners scale: 1 unless the centre is gone
        double centre = 1;      // how the centre scales
        double slice(double v) const;
        double unslice(double u) const;
    };
    static std::optional<Axis> axis(double lo, double hi, double g0, double g1, double scale);
    Axis x_, y_;
};

// The bounds of the shapes directly in a sprite instance (its drawing
// included), through their placements: what the grid's outer regions
// reach. None when it holds no shape.
std::optional<Rect> slicedContentBounds(const Movie& movie, const TimelineInstance& instance);
// Of a button's records shown in a state.
std::optional<Rect> slicedContentBounds(const Movie& movie, const Button& button,
                                        ButtonState state);
// The slicing of an instance placed with its own transform `own`; none
// when it has no grid or the grid does not apply.
std::optional<ScalingGridMap> scalingGridOf(const Movie& movie, const TimelineInstance& instance,
                                            const Matrix& own);

}  // namespace swf
