// What the player tells a movie about itself: System.capabilities (the
// screen as the host gives it), security with nothing to allow, the
// settings scripts set, getVersion and MovieClip.getSWFVersion.
#include <gtest/gtest.h>

#include "render/movie_player.h"
#include "stage_test_util.h"
#include "swfwriter/script.h"

namespace avm1::test {
namespace {

using namespace swfw;
using Lines = std::vector<std::string>;

Lines traced(const Movie& movie, swf::LoadOptions options = {}) {
    Lines lines;
    options.traceOutput = [&lines](const std::string& line) { lines.push_back(line); };
    const std::vector<uint8_t> bytes = movie.bytes();
    auto player = swf::MoviePlayer::load(bytes, nullptr, nullptr, std::move(options));
    EXPECT_EQ(player->scriptMessages(), Lines{});
    return lines;
}

TEST(System, CapabilitiesSayWhatThisPlayerCanDo) {
    Script s;
    for (const char* name :
         {"version", "hasAudio", "hasMP3", "hasPrinting", "hasStreamingVideo",
          "localFileReadDisable", "playerType", "screenResolutionX", "screenResolutionY"})
        s.trace(swfw::ref(std::string("System.capabilities.") + name));
    s.trace(call("getVersion"));
    Movie movie = small_movie(8);
    movie.add(doAction(s)).showFrame();
    EXPECT_EQ(traced(movie, {.screen = {1280, 1024}}),
              (Lines{"WIN 8,0,0,0", "true", "true", "false", "false", "true", "ActiveX", "1280",
                     "1024", "WIN 8,0,0,0"}));
}

TEST(System, SettingsByVersionAndSecurityThatAllowsNothingMore) {
    auto script = [] {
        Script s;
        s.trace(ref("System.exactSettings")).trace(ref("System.useCodepage"));
        s.run(call("System.security.allowDomain", {"example.com"}));
        s.set("System.useCodepage", true).trace(ref("System.useCodepage"));
        s.trace(call("_root.getSWFVersion"));
        return s;
    };
    struct Case {
        uint8_t version;
        Lines expected;
    };
    for (const Case& c :
         {Case{6, {"false", "false", "true", "6"}}, Case{7, {"true", "false", "true", "7"}}}) {
        Movie movie = small_movie(c.version);
        movie.add(doAction(script())).showFrame();
        EXPECT_EQ(traced(movie), c.expected) << "version " << int(c.version);
    }
}

}  // namespace
}  // namespace avm1::test
