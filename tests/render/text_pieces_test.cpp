// Text filled a piece at a time: how glyphs group into pieces, and that a
// frame drawn again only where something moved over the words gives the
// pixels of the whole frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "frame_checks.h"
#include "render/glyph_pieces.h"
#include "swfwriter/display.h"
#include "swfwriter/font.h"
#include "swfwriter/movie.h"
#include "swfwriter/shape.h"
#include "swfwriter/shape_builder.h"
#include "swfwriter/text.h"
#include "swfwriter/truetype_font.h"

namespace {

using raster::IntRect;

// Which glyphs share a piece, as lists of glyph indices, the lists in the
// order of their first glyph.
std::vector<std::vector<uint32_t>> piecesOf(const std::vector<IntRect>& reaches) {
    render::GlyphPieces pieces;
    render::groupGlyphs(reaches, pieces);
    std::vector<std::vector<uint32_t>> out;
    std::vector<uint32_t> seen;
    for (uint32_t i = 0; i < reaches.size(); ++i) {
        const uint32_t piece = pieces.pieceOf[i];
        if (piece == render::GlyphPieces::kNone ||
            std::find(seen.begin(), seen.end(), piece) != seen.end())
            continue;
        seen.push_back(piece);
        std::vector<uint32_t>& glyphs = out.emplace_back();
        for (uint32_t j = 0; j < reaches.size(); ++j) {
            if (pieces.pieceOf[j] != piece) continue;
            glyphs.push_back(j);
            // A piece's reach holds its glyphs'.
            EXPECT_EQ(raster::unite(pieces.reaches[piece], reaches[j]), pieces.reaches[piece]);
        }
    }
    // Pieces never share a pixel.
    for (size_t a = 0; a < pieces.reaches.size(); ++a)
        for (size_t b = a + 1; b < pieces.reaches.size(); ++b)
            EXPECT_TRUE(raster::intersection(pieces.reaches[a], pieces.reaches[b]).empty());
    return out;
}

TEST(GlyphPieces, GlyphsThatShareNoPixelAreFilledApart) {
    struct Case {
        const char* what;
        std::vector<IntRect> reaches;
        std::vector<std::vector<uint32_t>> pieces;
    };
    const Case cases[] = {
        {"two words",
         {{0, 0, 5, 8}, {4, 0, 9, 8}, {12, 0, 17, 8}, {16, 0, 20, 8}},
         {{0, 1}, {2, 3}}},
        {"glyphs side by side, no pixel shared", {{0, 0, 5, 8}, {5, 0, 9, 8}}, {{0}, {1}}},
        {"a space draws nothing", {{0, 0, 5, 8}, {}, {6, 0, 9, 8}}, {{0}, {2}}},
        {"a wide glyph joins two words",
         {{0, 0, 4, 8}, {10, 0, 14, 8}, {3, 6, 11, 9}},
         {{0, 1, 2}}},
        {"a joined piece grows into a third",
         {{0, 0, 4, 4}, {10, 0, 14, 4}, {12, 4, 13, 6}, {2, 2, 11, 5}},
         {{0, 1, 2, 3}}},
        {"a second line under the first",
         {{0, 0, 5, 8}, {6, 0, 9, 8}, {0, 9, 5, 16}},
         {{0}, {1}, {2}}},
        {"a glyph reaching back over the line before",
         {{0, 0, 5, 8}, {8, 0, 12, 8}, {1, 7, 4, 16}},
         {{0, 2}, {1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(piecesOf(c.reaches), c.pieces);
    }
}

TEST(GlyphPieces, ReachHoldsTheTransformedBox) {
    const render::GlyphBox box{-10, -20, 30, 40, false};
    // Scaled, turned by 90 degrees, sheared: the corners decide.
    const raster::Affine transforms[] = {{0.05, 0, 0, 0.05, 100.25, 50.5},
                                         {0, 0.05, -0.05, 0, 10, 10},
                                         {0.05, 0.01, 0.02, 0.05, 3, 4}};
    for (const raster::Affine& m : transforms) {
        const IntRect reach = render::glyphReach(box, m);
        for (double x : {box.x0, box.x1})
            for (double y : {box.y0, box.y1}) {
                EXPECT_GT(m.applyX(x, y), reach.x0);
                EXPECT_LT(m.applyX(x, y), reach.x1);
                EXPECT_GT(m.applyY(x, y), reach.y0);
                EXPECT_LT(m.applyY(x, y), reach.y1);
            }
    }
    EXPECT_TRUE(render::glyphReach({}, transforms[0]).empty());
    EXPECT_TRUE(render::glyphReach(box, {1e308, 0, 0, 1e308, 1e308, 0}).empty());
}

// Two lines of words in two colours and the same text turned; a square moves over single words by
// fractions of a pixel, so that most pieces of each line lie outside what is drawn again, and over
// the ends of words, where a piece's reach must hold its glyphs.
TEST(TextPieces, DrawingOnlyTheChangesGivesTheWholeFramesOverText) {
    using namespace swfw;
    Movie movie(8, Rect{0, px(40), 0, px(30)}, 12);
    movie.add(setBackgroundColor(rgb(0xF4F4F0)));
    const std::u32string words = U"Row your boat";
    const Font font = TrueTypeFont::load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
                          .subset(words, 1024, "DejaVu Sans");
    movie.add(defineFont2(1, font));
    DefineText text;
    text.id = 2;
    TextLine first = layoutLine(font, 1, U"Row row row", px(5), px(1), px(6), rgb(0x202080));
    TextLine second = layoutLine(font, 1, U"your boat", px(5), px(2), px(12), rgb(0xA02020));
    text.bounds = first.bounds.united(second.bounds);
    text.records = {first.record, second.record};
    movie.add(defineText(text));

    ShapeBuilder b;
    b.fill(b.addFill(FillStyle::solid(rgba(0xE0A020, 200)))).rect(0, 0, px(3), px(3));
    DefineShape dot;
    dot.id = 5;
    dot.version = 3;
    dot.shape = b.build();
    movie.add(defineShape(dot));

    movie.add(placeObject2(place(2, 1)))
        .add(placeObject2(place(2, 2, Matrix::rotate(-15, 1, px(4), px(18)))))
        .add(placeObject2(place(5, 3, Matrix::translate(px(14), px(2)))))
        .showFrame();
    // Along the first line, then down the left ends of the lines, where a
    // piece's reach begins.
    for (int f = 1; f < 13; ++f) {
        const Matrix at = f < 4 ? Matrix::translate(px(14) + 53 * f, px(2))
                                : Matrix::translate(3 * f, px(3 * (f - 4) + 2));
        movie.add(placeObject2(modify(3, at))).showFrame();
    }
    render::test::expectChangesGiveTheWholeFrames(movie.bytes(), 13);
}

}  // namespace
