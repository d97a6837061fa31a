// What the BitmapData tests share: scripts that make bitmaps, rectangles,
// points and colours, run alone in a movie whose trace is what they give.
#pragma once

#include <string>
#include <vector>

#include "stage_test_util.h"
#include "swfwriter/script.h"

namespace avm1::test {

using Lines = std::vector<std::string>;

inline const char* const kBitmapClass = "flash.display.BitmapData";

inline swfw::Expr rect(double x, double y, double w, double h) {
    return swfw::make("flash.geom.Rectangle", {x, y, w, h});
}
inline swfw::Expr point(double x, double y) {
    return swfw::make("flash.geom.Point", {x, y});
}
// A colour 0xAARRGGBB as scripts write it: a number.
inline swfw::Expr color(uint32_t argb) {
    return double(argb);
}

inline swfw::Movie scriptMovie(const swfw::Script& s) {
    swfw::Movie movie = small_movie(8);
    movie.add(swfw::doAction(swfw::Script().raw(s).stop())).showFrame();
    return movie;
}

inline Lines traced(const swfw::Script& s) {
    return play(scriptMovie(s), 0).trace;
}

}  // namespace avm1::test
