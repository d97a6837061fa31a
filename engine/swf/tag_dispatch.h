// Reads a sequence of tags into a timeline, dispatching each by its code.
#pragma once

#include <cstdint>
#include <vector>

#include "swf/movie.h"
#include "swf/reader.h"

namespace swf {

struct ParseState {
    Movie& movie;
    std::vector<uint8_t> jpeg_tables;
    bool background_set = false;
};

// Reads tags until End or the end of r. Definition tags are honoured only at
// the root (in_sprite false); a sprite's timeline takes control tags only.
void read_timeline(Reader& r, ParseState& state, Timeline& timeline, bool in_sprite);

}  // namespace swf
