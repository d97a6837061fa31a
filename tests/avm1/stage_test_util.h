// Small movies for the stage's tests: a white 100 x 100 pixel stage at 10
// frames a second, traced actions, and the player that plays them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "render/movie_player.h"
#include "swfwriter/actions.h"
#include "swfwriter/movie.h"
#include "swfwriter/script.h"

namespace avm1::test {

swfw::Movie small_movie(uint8_t version = 8);

// A square of side pixels in colour 0xRRGGBB at the origin, character id.
swfw::Tag square(uint16_t id, uint32_t rgb, int side = 10);
// A 10 x 10 pixel red square at the origin, character 1.
swfw::Tag red_square();
// A small movie whose frame 1 runs `first`, frame 2 `second`, where the root
// stops.
swfw::Movie twoFrames(const swfw::Script& first, const swfw::Script& second);

swfw::Actions trace(const std::string& text);
// a, then the actions of b.
swfw::Actions then(swfw::Actions a, const swfw::Actions& b);

struct Played {
    std::vector<std::string> trace;
    std::unique_ptr<swf::MoviePlayer> player;
};
// Loads the movie with its scripts, collecting what it traces, and plays
// `frames` frames; expects no script to be stopped.
Played play(const swfw::Movie& movie, int frames);

// The colour of one pixel of the frame shown, as 0xRRGGBB.
uint32_t pixel(swf::MoviePlayer& player, int x, int y);

}  // namespace avm1::test
