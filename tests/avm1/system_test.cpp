// What the player tells a movie about itself: System.capabilities (the
// screen as the host gives it), security with nothing to allow, the
// settings scripts set, getVersion and MovieClip.getSWFVersion; ASnative's
// numbered built-ins; printing and audio sources it does not have.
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

TEST(System, AsNativeNamesBuiltInsByNumber) {
    const struct {
        std::vector<Expr> args;
        Expr call;
        const char* result;
    } cases[] = {
        {{100, 0}, "a b", "a%20b"}, {{100, 2}, "12px", "12"},     {{200, 0}, -3, "3"},
        {{200, 17}, 2, "NaN"},      {{200, 18}, "x", "true"},     {{200, 19}, 1, "true"},
        {{"200", 0.9}, -5, "5"},    {{800, 1}, Undefined(), "0"},
    };
    for (const auto& c : cases) {
        Script s;
        s.set("f", call("ASnative", c.args)).trace(call("f", {c.call}));
        Movie movie = small_movie(8);
        movie.add(doAction(s)).showFrame();
        EXPECT_EQ(traced(movie), Lines{c.result});
    }
    // Numbers that name nothing here, or too few of them.
    Script s;
    for (const std::vector<Expr>& args :
         std::vector<std::vector<Expr>>{{999, 0}, {200, 20}, {100}, {}})
        s.trace(call("ASnative", args));
    Movie movie = small_movie(8);
    movie.add(doAction(s)).showFrame();
    EXPECT_EQ(traced(movie), Lines(4, "undefined"));
}

TEST(System, NoPrintingAndNoAudioSource) {
    Script s;
    s.set("job", make("PrintJob"));
    s.trace(call("job.start")).trace(call("job.addPage", {ref("_root")})).trace(call("job.send"));
    s.trace(ref("job.pageWidth")).trace(call("attachAudio", {ref("_root")}));
    Movie movie = small_movie(8);
    movie.add(doAction(s)).showFrame();
    EXPECT_EQ(traced(movie), (Lines{"false", "false", "undefined", "undefined", "undefined"}));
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

TEST(System, DateLocalFieldsFollowTheHostsTimeZone) {
    // 20:30 universal time on 15 January 2024 is the 16th in Beijing and
    // still the 15th in New York; local fields set and read there.
    auto script = [] {
        Script s;
        s.set("d", make("Date", {call("Date.UTC", {2024, 0, 15, 20, 30})}));
        for (const char* m : {"getHours", "getDate", "getDay", "getUTCHours", "getUTCDate",
                              "getTimezoneOffset", "toString"})
            s.trace(call(std::string("d.") + m));
        s.run(call("d.setHours", {1})).trace(call("d.getUTCHours")).trace(call("d.getUTCDate"));
        s.set("n", make("Date", {2024, 0, 1})).trace(call("n.getUTCHours"));
        return s;
    };
    struct Case {
        double minutes;
        Lines expected;
    };
    for (const Case& c : {Case{480,
                               {"4", "16", "2", "20", "15", "-480",
                                "Tue Jan 16 04:30:00 GMT+0800 2024", "17", "15", "16"}},
                          Case{-300,
                               {"15", "15", "1", "20", "15", "300",
                                "Mon Jan 15 15:30:00 GMT-0500 2024", "6", "15", "5"}},
                          Case{0,
                               {"20", "15", "1", "20", "15", "0",
                                "Mon Jan 15 20:30:00 GMT+0000 2024", "1", "15", "0"}}}) {
        Movie movie = small_movie(8);
        movie.add(doAction(script())).showFrame();
        swf::LoadOptions options;
        options.localTimeOffset = [m = c.minutes](double) { return m; };
        EXPECT_EQ(traced(movie, std::move(options)), c.expected) << c.minutes;
    }
}

TEST(System, SmallerMembersOfClipsAndGlobals) {
    // updateAfterEvent is there (and has nothing to do); a plain clip takes
    // the focus only once focusEnabled lets it.
    Script s;
    s.trace(call("updateAfterEvent")).trace(ref("_root._lockroot"));
    s.run(call("createEmptyMovieClip", {"c", 1}));
    s.trace(call("Selection.setFocus", {ref("c")}));
    s.set("c.focusEnabled", true).trace(call("Selection.setFocus", {ref("c")}));
    s.trace(call("Selection.getFocus"));
    Movie movie = small_movie(8);
    movie.add(doAction(s)).showFrame();
    EXPECT_EQ(traced(movie), (Lines{"undefined", "false", "false", "true", "_level0.c"}));
}

}  // namespace
}  // namespace avm1::test
