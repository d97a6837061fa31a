// Reads a sequence of tags into a timeline, dispatching each by its code.
#pragma once

#include <cstdint>
#include <vector>

#include "swf/movie.h"
#include "swf/reader.h"

namespace swf {

struct ParseState {
    Movie& movie;
    std::vector<uint8_t> jpegTables;
    bool backgroundSet = false;
};

// Reads tags until End or the end of r. Definition tags are honoured only at
// the root (inSprite false); a sprite's timeline takes control tags only.
void readTimeline(Reader& r, ParseState& state, Timeline& timeline, bool inSprite);

}  // namespace swf
