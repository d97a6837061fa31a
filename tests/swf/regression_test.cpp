// Replays every input the fuzzer ever crashed on: each must load (or be
// refused with swf::Error) and play without fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "swf/display_list.h"
#include "swf/error.h"
#include "swf/summary.h"

namespace swf {
namespace {

TEST(Regressions, FuzzerFindingsNoLongerFault) {
    // A missing or empty folder would replay nothing and pass.
    ASSERT_TRUE(std::filesystem::is_directory(MIVO_SWF_REGRESSIONS)) << MIVO_SWF_REGRESSIONS;
    size_t replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(MIVO_SWF_REGRESSIONS)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".swf") continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        try {
            Movie movie = parseMovie(bytes);
            summarize(movie);
            TimelineInstance timeline(movie, movie.timeline);
            for (int i = 0; i < 8; ++i) timeline.nextFrame();
            timeline.gotoFrame(0);
        } catch (const Error&) {
        }
        ++replayed;
    }
    EXPECT_GT(replayed, 0u) << "no regression inputs in " << MIVO_SWF_REGRESSIONS;
}

}  // namespace
}  // namespace swf
