// MovieClip.getTextSnapshot and TextSnapshot: the static text a clip holds
// itself, counted, read by ranges (with line endings when asked), searched,
// selected and hit by position.
#include <gtest/gtest.h>

#include "stage_test_util.h"
#include "swfwriter/display.h"
#include "swfwriter/script.h"
#include "swfwriter/text.h"
#include "swfwriter/truetype_font.h"

namespace avm1::test {
namespace {

using namespace swfw;
using Lines = std::vector<std::string>;

// The root at (10, 10) holds "Row row row" over "your boat", then "Hi" in a
// text of its own; a clip "inner" holds a text "boat" of its own.
Movie snapshotMovie(const Script& script) {
    Movie movie = small_movie(8);
    const Font font = TrueTypeFont::load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
                          .subset(U"Row yurbatHi", 1024, "DejaVu Sans");
    movie.add(defineFont2(1, font));
    auto text = [&](uint16_t id, std::vector<TextLine> lines) {
        DefineText d;
        d.id = id;
        for (const TextLine& line : lines) {
            d.bounds = d.records.empty() ? line.bounds : d.bounds.united(line.bounds);
            d.records.push_back(line.record);
        }
        movie.add(defineText(d));
    };
    const Rgba ink = rgb(0x202080);
    text(2, {layoutLine(font, 1, U"Row row row", px(5), px(1), px(6), ink),
             layoutLine(font, 1, U"your boat", px(5), px(1), px(12), ink)});
    text(3, {layoutLine(font, 1, U"Hi", px(5), 0, px(30), ink)});
    text(4, {layoutLine(font, 1, U"boat", px(5), 0, px(6), ink)});
    Timeline inner;
    inner.add(placeObject2(place(4, 1))).showFrame();
    movie.add(defineSprite(5, inner));
    movie.add(placeObject2(place(2, 1, Matrix::translate(px(10), px(10)))));
    movie.add(placeObject2(place(3, 2)));
    Place clip = place(5, 3);
    clip.name = "inner";
    movie.add(placeObject2(clip));
    movie.add(doAction(Script().raw(script).stop())).showFrame();
    return movie;
}

TEST(TextSnapshot, CountsReadsAndSearchesTheClipsOwnStaticText) {
    Script s;
    s.set("ts", call("this.getTextSnapshot")).set("its", call("inner.getTextSnapshot"));
    s.trace(call("ts.getCount")).trace(call("its.getCount")).trace(call("its.getText", {0, 9}));
    // end is one past the last; not past start, it is start + 1.
    const std::vector<Expr> ranges[] = {{0, 3}, {5, 2}, {-3, 1}, {19, 99}, {0, 22, true}};
    for (const auto& r : ranges) s.trace(call("ts.getText", r));
    const std::vector<Expr> finds[] = {{0, "ROW", false}, {0, "ROW", true},  {1, "row", true},
                                       {9, "row", true},  {0, "xyz", false}, {0, "", false}};
    for (const auto& f : finds) s.trace(call("ts.findText", f));
    s.trace(call("ts.getSelectedText"));
    EXPECT_EQ(play(snapshotMovie(s), 0).trace,
              (Lines{"22", "4", "boat", "Row", "o", "R", "tHi", "Row row row\nyour boat\nHi", "0",
                     "-1", "4", "-1", "-1", "-1", ""}));
}

TEST(TextSnapshot, SelectsRangesAndFindsCharactersByPosition) {
    Script s;
    s.set("ts", call("this.getTextSnapshot"));
    s.run(call("ts.setSelected", {4, 7, true})).run(call("ts.setSelected", {20, 22, true}));
    s.trace(call("ts.getSelected", {0, 4})).trace(call("ts.getSelected", {0, 5}));
    s.trace(call("ts.getSelectedText")).trace(call("ts.getSelectedText", {true}));
    s.run(call("ts.setSelected", {5, 6, false})).trace(call("ts.getSelectedText"));
    // The first glyph's cell: from (11, 11) to its advance right, baseline 16.
    const std::vector<Expr> points[] = {{12, 14}, {5, 14}, {5, 14, 10}, {12, 22}, {-5, 28, 10}};
    for (const auto& p : points) s.trace(call("ts.hitTestTextNearPos", p));
    EXPECT_EQ(play(snapshotMovie(s), 0).trace,
              (Lines{"false", "true", "rowHi", "row\nHi", "rwHi", "0", "-1", "0", "11", "20"}));
}

}  // namespace
}  // namespace avm1::test
