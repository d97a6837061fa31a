// The methods of flash.geom's Point, Rectangle and Matrix, each case a few
// statements and the lines they trace, and gradient fills of the drawing
// API placed by each form of matrix that beginGradientFill takes.
#include <gtest/gtest.h>

#include "avm1/action_code.h"
#include "stage_test_util.h"
#include "swfwriter/script.h"

namespace avm1::test {
namespace {

using namespace swfw;
using Lines = std::vector<std::string>;

struct GeomCase {
    const char* name;
    Script code;
    Lines expected;
};

Expr point(double x, double y) {
    return make("flash.geom.Point", {x, y});
}

Expr rectangle(double x, double y, double w, double h) {
    return make("flash.geom.Rectangle", {x, y, w, h});
}

void expectTraces(const std::vector<GeomCase>& cases) {
    for (const GeomCase& c : cases) {
        Movie movie = small_movie(8);
        movie.add(doAction(Script().raw(c.code).stop())).showFrame();
        EXPECT_EQ(play(movie, 0).trace, c.expected) << c.name;
    }
}

TEST(GeomMethods, Point) {
    expectTraces({
        {"length, add, subtract",
         Script()
             .set("p", point(3, 4))
             .trace(ref("p.length"))
             .trace(call("p.add", {point(1, 1)}))
             .trace(call("p.subtract", {point(1, 1)})),
         {"5", "(x=4, y=5)", "(x=2, y=3)"}},
        {"equals",
         Script()
             .set("p", point(3, 4))
             .trace(call("p.equals", {point(3, 4)}))
             .trace(call("p.equals", {point(3, 5)}))
             .trace(call("p.equals")),
         {"true", "false", "false"}},
        {"a clone moves alone",
         Script()
             .set("p", point(3, 4))
             .set("q", call("p.clone"))
             .run(call("q.offset", {1, -1}))
             .trace(ref("q"))
             .trace(ref("p")),
         {"(x=4, y=3)", "(x=3, y=4)"}},
        {"normalize, and a zero point stays",
         Script()
             .set("p", point(3, 4))
             .run(call("p.normalize", {10}))
             .trace(ref("p"))
             .set("z", point(0, 0))
             .run(call("z.normalize", {5}))
             .trace(ref("z")),
         {"(x=6, y=8)", "(x=0, y=0)"}},
        {"statics",
         Script()
             .trace(call("flash.geom.Point.distance", {point(1, 1), point(4, 5)}))
             .trace(call("flash.geom.Point.interpolate", {point(10, 0), point(0, 10), 0.25}))
             .trace(call("flash.geom.Point.polar", {2, 0})),
         {"5", "(x=2.5, y=7.5)", "(x=2, y=0)"}},
    });
}

TEST(GeomMethods, RectangleEdgesAndCorners) {
    expectTraces({
        {"read",
         Script()
             .set("r", rectangle(10, 20, 30, 40))
             .trace(ref("r.left"))
             .trace(ref("r.top"))
             .trace(ref("r.right"))
             .trace(ref("r.bottom"))
             .trace(ref("r.topLeft"))
             .trace(ref("r.bottomRight"))
             .trace(ref("r.size")),
         {"10", "20", "40", "60", "(x=10, y=20)", "(x=40, y=60)", "(x=30, y=40)"}},
        {"an edge moves, the opposite one stays",
         Script()
             .set("r", rectangle(10, 20, 30, 40))
             .set("r.left", 0)
             .trace(ref("r"))
             .set("r.bottom", 100)
             .trace(ref("r"))
             .set("r.top", 30)
             .trace(ref("r"))
             .set("r.right", 20)
             .trace(ref("r")),
         {"(x=0, y=20, w=40, h=40)", "(x=0, y=20, w=40, h=80)", "(x=0, y=30, w=40, h=70)",
          "(x=0, y=30, w=20, h=70)"}},
        {"corners and size",
         Script()
             .set("r", rectangle(0, 20, 40, 80))
             .set("r.topLeft", point(10, 30))
             .trace(ref("r"))
             .set("r.bottomRight", point(50, 50))
             .trace(ref("r"))
             .set("r.size", point(5, 6))
             .trace(ref("r")),
         {"(x=10, y=30, w=30, h=70)", "(x=10, y=30, w=40, h=20)", "(x=10, y=30, w=5, h=6)"}},
    });
}

TEST(GeomMethods, RectangleTestsAndSetOperations) {
    auto square = [] { return Script().set("a", rectangle(0, 0, 10, 10)); };
    expectTraces({
        {"contains: the right and bottom edges are outside",
         square()
             .trace(call("a.contains", {0, 0}))
             .trace(call("a.contains", {10, 5}))
             .trace(call("a.containsPoint", {point(9.5, 9.5)}))
             .trace(call("a.containsRectangle", {rectangle(2, 2, 8, 8)}))
             .trace(call("a.containsRectangle", {rectangle(2, 2, 9, 8)})),
         {"true", "false", "true", "true", "false"}},
        {"intersection, and touching is not intersecting",
         square()
             .trace(call("a.intersects", {rectangle(5, 5, 10, 10)}))
             .trace(call("a.intersection", {rectangle(5, 5, 10, 10)}))
             .trace(call("a.intersects", {rectangle(10, 0, 5, 5)}))
             .trace(call("a.intersection", {rectangle(10, 0, 5, 5)})),
         {"true", "(x=5, y=5, w=5, h=5)", "false", "(x=0, y=0, w=0, h=0)"}},
        {"union, where an empty rectangle adds nothing",
         square()
             .trace(call("a.union", {rectangle(20, 20, 5, 5)}))
             .trace(call("a.union", {rectangle(50, 50, 0, 0)}))
             .trace(call("flash.geom.Rectangle.prototype.union.call",
                         {rectangle(50, 50, 0, 3), ref("a")})),
         {"(x=0, y=0, w=25, h=25)", "(x=0, y=0, w=10, h=10)", "(x=0, y=0, w=10, h=10)"}},
        {"equals, clone, isEmpty, setEmpty",
         square()
             .trace(call("a.equals", {rectangle(0, 0, 10, 10)}))
             .trace(call("a.equals", {rectangle(0, 0, 10, 11)}))
             .set("b", call("a.clone"))
             .run(call("b.setEmpty"))
             .trace(ref("b"))
             .trace(call("b.isEmpty"))
             .trace(call("a.isEmpty")),
         {"true", "false", "(x=0, y=0, w=0, h=0)", "true", "false"}},
        {"inflate and offset, by numbers and by points",
         square()
             .run(call("a.inflate", {2, 3}))
             .trace(ref("a"))
             .run(call("a.inflatePoint", {point(1, 1)}))
             .trace(ref("a"))
             .run(call("a.offset", {3, 4}))
             .trace(ref("a"))
             .run(call("a.offsetPoint", {point(-1, 1)}))
             .trace(ref("a")),
         {"(x=-2, y=-3, w=14, h=16)", "(x=-3, y=-4, w=16, h=18)", "(x=0, y=0, w=16, h=18)",
          "(x=-1, y=1, w=16, h=18)"}},
    });
}

TEST(GeomMethods, Matrix) {
    expectTraces({
        {"createGradientBox",
         Script()
             .set("m", make("flash.geom.Matrix"))
             .run(call("m.createGradientBox", {200, 200, 0, 50, 50}))
             .trace(ref("m")),
         {"(a=0.1220703125, b=0, c=0, d=0.1220703125, tx=150, ty=150)"}},
        {"createBox is rotate, scale, translate",
         Script()
             .set("m", make("flash.geom.Matrix"))
             .run(call("m.createBox", {2, 3, 0.5, 5, 6}))
             .set("n", make("flash.geom.Matrix"))
             .run(call("n.rotate", {0.5}))
             .run(call("n.scale", {2, 3}))
             .run(call("n.translate", {5, 6}))
             .trace(call("m.toString"))
             .trace(call("n.toString")),
         {"(a=1.75516512378075, b=1.43827661581261, c=-0.958851077208406, d=2.63274768567112, "
          "tx=5, ty=6)",
          "(a=1.75516512378075, b=1.43827661581261, c=-0.958851077208406, d=2.63274768567112, "
          "tx=5, ty=6)"}},
        {"points, identity",
         Script()
             .set("m", make("flash.geom.Matrix", {2, 0, 0, 3, 10, 10}))
             .trace(call("m.transformPoint", {point(1, 1)}))
             .trace(call("m.deltaTransformPoint", {point(1, 1)}))
             .run(call("m.identity"))
             .trace(ref("m")),
         {"(x=12, y=13)", "(x=2, y=3)", "(a=1, b=0, c=0, d=1, tx=0, ty=0)"}},
    });
}

// A 100 x 100 pixel square filled from red to blue by `matrix`; returns the
// colours of the pixels along the line y = row, or of the column x = row
// when down is set.
std::vector<uint32_t> gradientLine(const Expr& matrix, int row, bool down) {
    Movie movie = small_movie(8);
    Script s;
    s.set("m", make("flash.geom.Matrix"));
    s.run(call("createEmptyMovieClip", {"g", 1}));
    s.run(call("g.beginGradientFill", {"linear", array({0xFF0000, 0x0000FF}), array({100, 100}),
                                       array({0, 255}), matrix}));
    s.run(call("g.moveTo", {0, 0})).run(call("g.lineTo", {100, 0}));
    s.run(call("g.lineTo", {100, 100})).run(call("g.lineTo", {0, 100}));
    s.run(call("g.lineTo", {0, 0})).run(call("g.endFill"));
    movie.add(doAction(s.stop())).showFrame();
    Played p = play(movie, 0);
    std::vector<uint32_t> line;
    for (int i = 0; i < 100; ++i)
        line.push_back(down ? pixel(*p.player, row, i) : pixel(*p.player, i, row));
    return line;
}

Expr gradientBox(double rotation) {
    return Expr([rotation](Actions& a) {
        call("m.createGradientBox", {100, 100, rotation, 0, 0}).emit(a);
        a.op(Op::Pop);
        ref("m").emit(a);
    });
}

TEST(GeomMethods, GradientFillsPlacedByEachFormOfMatrix) {
    const std::vector<uint32_t> box = gradientLine(
        object({{"matrixType", "box"}, {"x", 0}, {"y", 0}, {"w", 100}, {"h", 100}, {"r", 0}}), 50,
        false);
    // Red at the left edge, blue at the right, half of each in the middle.
    auto red = [](uint32_t c) { return int(c >> 16); };
    auto blue = [](uint32_t c) { return int(c & 0xFF); };
    EXPECT_GT(red(box[1]), 240);
    EXPECT_LT(blue(box[1]), 15);
    EXPECT_GT(blue(box[98]), 240);
    EXPECT_NEAR(red(box[50]), 128, 8);
    EXPECT_NEAR(blue(box[50]), 128, 8);
    EXPECT_EQ(gradientLine(gradientBox(0), 50, false), box);
    const Expr mx = object({{"a", 100},
                            {"b", 0},
                            {"c", 0},
                            {"d", 0},
                            {"e", 100},
                            {"f", 0},
                            {"g", 50},
                            {"h", 50},
                            {"i", 1}});
    EXPECT_EQ(gradientLine(mx, 50, false), box);
    // Turned a quarter, the gradient runs down, the same along a column.
    const double quarter = 1.5707963267948966;
    EXPECT_EQ(gradientLine(gradientBox(quarter), 50, true), box);
    EXPECT_EQ(gradientLine(object({{"matrixType", "box"},
                                   {"x", 0},
                                   {"y", 0},
                                   {"w", 100},
                                   {"h", 100},
                                   {"r", quarter}}),
                           50, true),
              box);
}

// Lines painted by lineGradientStyle take the gradient a fill of the same
// matrix shows (reflected past its end when asked), and lineStyle's caps
// end them or not.
TEST(GeomMethods, GradientLinesAndLineEnds) {
    const Expr box =
        object({{"matrixType", "box"}, {"x", 0}, {"y", 0}, {"w", 100}, {"h", 100}, {"r", 0}});
    const Expr half =
        object({{"matrixType", "box"}, {"x", 0}, {"y", 0}, {"w", 50}, {"h", 100}, {"r", 0}});
    auto gradient = [](const Expr& matrix, const char* spread) {
        return std::vector<Expr>{
            "linear", array({0xFF0000, 0x0000FF}), array({100, 100}), array({0, 255}), matrix,
            spread};
    };
    Movie movie = small_movie(8);
    Script s;
    s.run(call("createEmptyMovieClip", {"g", 1}));
    s.run(call("g.lineStyle", {10, 0, 100})).run(call("g.lineGradientStyle", gradient(box, "pad")));
    s.run(call("g.moveTo", {0, 20})).run(call("g.lineTo", {100, 20}));
    s.run(call("g.lineStyle", {10, 0, 100}));
    s.run(call("g.lineGradientStyle", gradient(half, "reflect")));
    s.run(call("g.moveTo", {0, 40})).run(call("g.lineTo", {100, 40}));
    s.run(call("g.lineStyle", {10, 0, 100, false, "normal", "none"}));
    s.run(call("g.moveTo", {20, 60})).run(call("g.lineTo", {80, 60}));
    s.run(call("g.lineStyle", {10, 0, 100}));
    s.run(call("g.moveTo", {20, 80})).run(call("g.lineTo", {80, 80}));
    movie.add(doAction(s.stop())).showFrame();
    Played p = play(movie, 0);
    const std::vector<uint32_t> filled = gradientLine(box, 50, false);
    for (int x = 5; x < 95; x += 10) EXPECT_EQ(pixel(*p.player, x, 20), filled[size_t(x)]) << x;
    // Reflected: red again at the far end.
    EXPECT_GT(int(pixel(*p.player, 97, 40) >> 16), 200);
    EXPECT_GT(int(pixel(*p.player, 48, 40) & 0xFF), 200);
    EXPECT_EQ(pixel(*p.player, 83, 60), 0xFFFFFFu);
    EXPECT_EQ(pixel(*p.player, 83, 80), 0x000000u);
}

}  // namespace
}  // namespace avm1::test
