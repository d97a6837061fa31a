// The Sound object through the movie's mixer: library sounds attached by
// export name, started with offset and loops, stopped, shaped by volume, pan
// and transform (a clip's under its parent's), and onSoundComplete; checked
// on the samples renderAudio writes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "stage_test_util.h"
#include "swfwriter/display.h"
#include "swfwriter/script.h"
#include "swfwriter/sound.h"

namespace avm1::test {
namespace {

using namespace swfw;
using S = std::string;
using Lines = std::vector<std::string>;

constexpr int kLevel = 8000;

// A mono 44.1 kHz sound of constant level, `ms` long, exported as "tone".
void addTone(Movie& movie, int ms) {
    DefineSound d;
    d.id = 50;
    d.sampleCount = uint32_t(44100 * ms / 1000);
    for (uint32_t i = 0; i < d.sampleCount; ++i) {
        d.data.push_back(uint8_t(kLevel & 0xFF));
        d.data.push_back(uint8_t(kLevel >> 8));
    }
    movie.add(defineSound(d));
    movie.add(exportAssets({{50, "Tone"}}));
}

// An empty clip `inner` inside an empty clip `outer`, both made by script.
Script twoClips() {
    Script s;
    s.run(call("createEmptyMovieClip", {"outer", 1}));
    s.run(call("outer.createEmptyMovieClip", {"inner", 1}));
    return s;
}

struct Stereo {
    int left, right;
    bool operator==(const Stereo&) const = default;
};

// The level after the start's fade, `frames` into the mix.
Stereo levelAfter(swf::MoviePlayer& player, size_t frames = 2000) {
    std::vector<int16_t> out(frames * 2);
    player.renderAudio(out.data(), frames);
    return {out[(frames - 1) * 2], out[(frames - 1) * 2 + 1]};
}

bool near(const Stereo& got, const Stereo& want) {
    return std::abs(got.left - want.left) <= 2 && std::abs(got.right - want.right) <= 2;
}

TEST(SoundObject, VolumePanAndTransformShapeTheMix) {
    struct Case {
        const char* name;
        Script script;  // starts `s`
        Stereo expected;
    };
    auto startGlobal = [](Script s) {
        return s.run(call("s.attachSound", {"tone"})).run(call("s.start"));
    };
    std::vector<Case> cases;
    cases.push_back({"as recorded", startGlobal(Script().set("s", make("Sound"))), {8000, 8000}});
    cases.push_back({"global volume",
                     startGlobal(Script().set("s", make("Sound")).run(call("s.setVolume", {50}))),
                     {4000, 4000}});
    cases.push_back({"pan left",
                     startGlobal(Script().set("s", make("Sound")).run(call("s.setPan", {-100}))),
                     {8000, 0}});
    cases.push_back({"pan half right",
                     startGlobal(Script().set("s", make("Sound")).run(call("s.setPan", {50}))),
                     {4000, 8000}});
    cases.push_back(
        {"left moved to the right",
         startGlobal(Script()
                         .set("s", make("Sound"))
                         .run(call("s.setTransform", {object({{"ll", 0}, {"lr", 100}})}))),
         {0, 16000}});
    Script nested = twoClips();
    nested.set("a", make("Sound", {ref("outer")})).run(call("a.setVolume", {50}));
    nested.set("s", make("Sound", {ref("outer.inner")})).run(call("s.setVolume", {50}));
    cases.push_back({"a clip under its parent", startGlobal(nested), {2000, 2000}});
    Script both = twoClips();
    both.set("s", make("Sound", {ref("outer.inner")})).run(call("s.setPan", {100}));
    both.set("g", make("Sound")).run(call("g.setVolume", {25}));
    cases.push_back({"clip pan under the global volume", startGlobal(both), {0, 2000}});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Movie movie = small_movie(8);
        addTone(movie, 500);
        movie.add(doAction(Script().raw(c.script).stop())).showFrame();
        Played p = play(movie, 0);
        Stereo got = levelAfter(*p.player);
        EXPECT_TRUE(near(got, c.expected)) << got.left << ", " << got.right;
    }
}

TEST(SoundObject, TransformsBelongToTheClipAndReadBack) {
    Movie movie = small_movie(8);
    addTone(movie, 500);
    Script s = twoClips();
    s.set("a", make("Sound", {ref("outer")})).set("b", make("Sound", {ref("outer")}));
    s.set("c", make("Sound", {ref("outer.inner")}));
    s.run(call("a.setVolume", {30})).run(call("a.setPan", {-40}));
    s.trace(call("b.getVolume")).trace(call("b.getPan")).trace(call("c.getVolume"));
    s.set("t", call("b.getTransform"));
    for (const char* k : {"ll", "lr", "rl", "rr"}) s.trace(swfw::ref(S("t.") + k));
    s.run(call("b.setTransform", {object({{"rl", 25}})}));
    s.set("t", call("a.getTransform")).trace(ref("t.rl"));
    // Without an attached sound there is no duration and no size; attaching
    // a name the library lacks attaches nothing. A library sound is loaded
    // whole: its 22050 16-bit samples.
    s.trace(ref("c.duration")).trace(call("c.getBytesTotal"));
    s.run(call("c.attachSound", {"nothing"})).trace(ref("c.duration"));
    s.run(call("c.attachSound", {"TONE"})).trace(ref("c.duration")).trace(ref("c.position"));
    s.trace(call("c.getBytesLoaded")).trace(call("c.getBytesTotal"));
    movie.add(doAction(s.stop())).showFrame();
    Played p = play(movie, 0);
    EXPECT_EQ(p.trace, (Lines{"30", "-40", "100", "100", "0", "0", "60", "25", "undefined",
                              "undefined", "undefined", "500", "0", "44100", "44100"}));
}

TEST(SoundObject, StartWithOffsetAndLoopsThenOnSoundComplete) {
    // A 200 ms tone started 100 ms in, twice: 200 ms of sound, then
    // onSoundComplete, once. Frames are 100 ms apart.
    Movie movie = small_movie(8);
    addTone(movie, 200);
    Script s;
    s.set("s", make("Sound")).run(call("s.attachSound", {"tone"}));
    s.set("s.onSoundComplete",
          function(Script().trace(plus("done at ", ref("s.position"))).actions()));
    s.run(call("s.start", {0.1, 2}));
    movie.add(doAction(s.stop())).showFrame();
    Played p = play(movie, 0);
    std::vector<int16_t> out(4410 * 2);
    std::vector<std::string> tracedAfterFrame;
    for (int frame = 0; frame < 4; ++frame) {
        p.player->renderAudio(out.data(), 2205);
        // Halfway through each loop: 150 ms into the sound.
        if (frame == 0) {
            EXPECT_EQ(out[2000 * 2], kLevel);
        }
        p.player->renderAudio(out.data(), 2205);
        p.player->nextFrame(true);
        tracedAfterFrame.push_back(std::to_string(p.trace.size()));
    }
    // Sound for 200 ms (two frames' worth), silence after; "done" once, not
    // before the second frame's audio has played (the mix notices the end
    // when it asks for more).
    EXPECT_EQ(p.trace, (Lines{"done at 200"}));
    EXPECT_EQ(tracedAfterFrame[0], "0");
    EXPECT_EQ(tracedAfterFrame[2], "1");
    p.player->renderAudio(out.data(), 100);
    EXPECT_EQ(out[50 * 2], 0);
}

TEST(SoundObject, StopsByNameByClipAndAllAndWithItsClip) {
    struct Case {
        const char* name;
        Script stopper;
        Stereo expected;
    };
    // `g` plays the tone globally, `c` from outer.inner.
    Script start = twoClips();
    start.set("g", make("Sound")).run(call("g.attachSound", {"tone"}));
    start.set("c", make("Sound", {ref("outer.inner")})).run(call("c.attachSound", {"tone"}));
    start.run(call("c.setPan", {100}));  // c is heard on the right only
    start.run(call("g.start")).run(call("c.start"));
    std::vector<Case> cases;
    cases.push_back({"nothing stopped", Script(), {8000, 16000}});
    cases.push_back({"the clip's", Script().run(call("c.stop")), {8000, 8000}});
    cases.push_back({"by name", Script().run(call("c.stop", {"Tone"})), {0, 0}});
    cases.push_back({"all", Script().run(call("g.stop")), {0, 0}});
    cases.push_back(
        {"the clip removed", Script().run(call("outer.removeMovieClip")), {8000, 8000}});
    cases.push_back({"the StopSounds action", Script().raw(Actions().op(0x09)), {0, 0}});
    cases.push_back({"stopAllSounds()", Script().run(call("stopAllSounds")), {0, 0}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Movie movie = small_movie(8);
        addTone(movie, 1000);
        movie.add(doAction(start)).showFrame();
        movie.add(doAction(Script().raw(c.stopper).stop())).showFrame();
        Played p = play(movie, 0);
        EXPECT_TRUE(near(levelAfter(*p.player), {8000, 16000}));
        p.player->nextFrame(true);
        Stereo got = levelAfter(*p.player);
        EXPECT_TRUE(near(got, c.expected)) << got.left << ", " << got.right;
    }
}

}  // namespace
}  // namespace avm1::test
