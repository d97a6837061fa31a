// Feeds arbitrary bytes to the SWF reader, then plays the movie a little:
// steps forwards, wraps, and goes back, so that the display list sees
// whatever the parser let through.
#include <cstddef>
#include <cstdint>
#include <span>

#include "swf/display_list.h"
#include "swf/error.h"
#include "swf/summary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        swf::Movie movie = swf::parseMovie(std::span(data, size));
        swf::summarize(movie);
        swf::TimelineInstance timeline(movie, movie.timeline);
        for (int i = 0; i < 6; ++i) timeline.nextFrame(true);
        timeline.gotoFrame(timeline.frameCount() / 2);
        timeline.gotoFrame(0);
        timeline.gotoFrame(timeline.frameCount() - 1);
    } catch (const swf::Error&) {
        // Refusing bad input with swf::Error is the expected outcome.
    }
    return 0;
}
