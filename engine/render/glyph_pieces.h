// Text is filled a piece at a time: the glyphs of a run that share pixels go
// into one fill, as their edges must for the coverage where they meet, and
// pieces that share none are filled apart. A frame drawn again only where it
// changed then builds and scan converts only the words that reach the
// changed areas, and still gets the pixels a whole frame gets, since the
// pieces do not depend on what is drawn again.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "raster/affine.h"
#include "raster/int_rect.h"
#include "raster/path.h"
#include "render/shape_outline.h"

namespace render {

// The box of a glyph's outline points in its own units, control points
// included, so it holds everything the glyph draws.
struct GlyphBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty = true;  // the glyph draws nothing
};

GlyphBox glyphBoxOf(const ShapeOutline& outline);
GlyphBox glyphBoxOf(const raster::Path& path);

// The whole pixels a glyph with `box` may reach under m, with a pixel to
// spare for rounding; empty when it draws nothing.
raster::IntRect glyphReach(const GlyphBox& box, const raster::Affine& m);

// The glyphs of a run grouped into pieces whose reaches do not overlap.
struct GlyphPieces {
    static constexpr uint32_t kNone = UINT32_MAX;
    // By piece: a rectangle holding its glyphs' reaches; empty for a piece
    // that was merged into another.
    std::vector<raster::IntRect> reaches;
    // By glyph: its piece, kNone for a glyph whose reach is empty.
    std::vector<uint32_t> pieceOf;
};

// Groups the glyphs of a run by their reaches (kept memory is reused).
void groupGlyphs(std::span<const raster::IntRect> reaches, GlyphPieces& pieces);

}  // namespace render
