// What loads and connects nothing, as a movie with no network and no file
// sees it: LoadVars and XML loads that fail through onData and onLoad,
// XMLSocket and LocalConnection refused, SharedObject kept in memory only,
// MovieClipLoader's loads ending in onLoadError, Sound's in onLoad(false).
#include <gtest/gtest.h>

#include "stage_test_util.h"
#include "swfwriter/script.h"

namespace avm1::test {
namespace {

using namespace swfw;
using Lines = std::vector<std::string>;

// Runs s in the first frame, then plays one more frame so that what was
// left for later (failed loads) happens.
Lines played(const Script& s) {
    Movie movie = small_movie(8);
    movie.add(doAction(s)).showFrame().showFrame();
    return play(movie, 1).trace;
}

Expr handler(const std::string& label) {
    return function(Script().trace(plus(label, ref("ok"))).trace(ref("this.loaded")).actions(),
                    {"ok"});
}

TEST(Loading, LoadsStartAndFailLater) {
    Script s;
    s.set("lv", make("LoadVars")).set("lv.onLoad", handler("vars "));
    s.trace(call("lv.getBytesLoaded")).trace(ref("lv.loaded"));
    s.trace(call("lv.load", {"data.txt"})).trace(ref("lv.loaded"));
    s.trace(call("lv.getBytesLoaded")).trace(call("lv.getBytesTotal"));
    s.trace(call("lv.load")).trace(call("lv.send", {"post.php"}));
    s.set("x", make("XML")).set("x.onLoad", handler("xml "));
    s.trace(call("x.load", {"data.xml"}));
    s.set("reply", make("LoadVars")).set("reply.onLoad", handler("reply "));
    s.trace(call("x.sendAndLoad", {"ask.php", ref("reply")}));
    s.trace("frame 1 done");
    EXPECT_EQ(played(s), (Lines{"undefined", "undefined", "true", "false", "0", "undefined",
                                "false", "false", "true", "true", "frame 1 done", "vars false",
                                "false", "xml false", "false", "reply false", "false"}));
}

TEST(Loading, LoadVarsDecodesAndWritesPairs) {
    Script s;
    s.set("lv", make("LoadVars"));
    s.run(call("lv.decode", {"a=1&b=two+words&c=%26%3D&broken&=x"}));
    s.trace(ref("lv.a")).trace(ref("lv.b")).trace(ref("lv.c"));
    s.set("out", make("LoadVars")).set("out.name", "Tom & Jerry").set("out.n", 2);
    s.set("out.onLoad", function(Script().actions()));
    s.trace(call("out.toString"));
    // A handler that receives the text itself reads it as arrived.
    s.set("lv.onLoad", handler("loaded "));
    s.run(call("lv.onData", {"d=4"})).trace(ref("lv.d"));
    EXPECT_EQ(played(s), (Lines{"1", "two words", "&=", "n=2&name=Tom%20%26%20Jerry", "loaded true",
                                "true", "4"}));
}

TEST(Loading, ConnectionsAreRefusedAndMessagesGoUnheard) {
    Script s;
    s.set("sock", make("XMLSocket")).trace(call("sock.connect", {"localhost", 1024}));
    s.set("lc", make("LocalConnection")).trace(call("lc.connect", {"channel"}));
    s.set("lc.onStatus", function(Script().trace(plus("status ", ref("info.level"))), {"info"}));
    // A message with a connection and a method is sent; no one hears it.
    s.trace(call("lc.send", {"channel", "hello", 1})).trace(call("lc.send", {"channel"}));
    s.trace(call("lc.send", {"", "hello"})).trace(call("lc.domain"));
    s.trace(call("SharedObject.getRemote", {"scores", "rtmp://example.com/app"}));
    s.trace("frame 1 done");
    EXPECT_EQ(played(s), (Lines{"false", "false", "true", "false", "false", "localhost", "null",
                                "frame 1 done", "status error"}));
}

TEST(Loading, SoundLoadsFailLater) {
    Script s;
    s.set("snd", make("Sound"));
    s.set("snd.onLoad", function(Script().trace(plus("sound ", ref("ok"))), {"ok"}));
    s.trace(call("snd.getBytesLoaded"));
    s.run(call("snd.loadSound", {"song.mp3", true}));
    s.trace(call("snd.getBytesLoaded")).trace(call("snd.getBytesTotal")).trace(ref("snd.duration"));
    s.trace("frame 1 done");
    EXPECT_EQ(played(s),
              (Lines{"undefined", "0", "undefined", "undefined", "frame 1 done", "sound false"}));
}

TEST(Loading, SharedObjectsLiveInMemoryForTheRun) {
    Script s;
    s.set("so", call("SharedObject.getLocal", {"prefs"})).set("so.data.level", 3);
    s.set("again", call("SharedObject.getLocal", {"prefs"})).trace(ref("again.data.level"));
    s.trace(ref("so.data.level")).trace(call("so.getSize"));
    s.set("other", call("SharedObject.getLocal", {"other"})).trace(ref("other.data.level"));
    s.trace(call("so.flush"));
    for (const char* bad : {"a b", "x:y", ""}) s.trace(call("SharedObject.getLocal", {bad}));
    s.run(call("so.clear")).trace(ref("again.data.level"));
    EXPECT_EQ(played(s),
              (Lines{"3", "3", "6", "undefined", "false", "null", "null", "null", "undefined"}));
}

TEST(Loading, MovieClipLoaderTellsListenersTheLoadFailed) {
    Script s;
    s.set("mcl", make("MovieClipLoader"));
    s.set("mcl.onLoadError",
          function(Script().trace(plus("own ", ref("code"))).actions(), {"target", "code"}));
    s.set("l", object({}));
    s.set("l.onLoadError",
          function(Script()
                       .trace(plus("listener ", plus(ref("target._name"), plus(" ", ref("code")))))
                       .actions(),
                   {"target", "code"}));
    s.trace(call("mcl.addListener", {ref("l")}));
    // The target as a path names the clip listeners are given; one that
    // names nothing makes no request.
    s.run(call("createEmptyMovieClip", {"holder", 1}));
    s.trace(call("mcl.loadClip", {"other.swf", "_root.holder"})).trace(call("mcl.loadClip"));
    s.trace(call("mcl.loadClip", {"other.swf", "nothing.here"}));
    s.trace(call("mcl.unloadClip", {"holder"}));
    s.set("p", call("mcl.getProgress", {ref("_root")}));
    s.trace(ref("p.bytesLoaded")).trace(ref("p.bytesTotal"));
    const Lines got = played(s);
    ASSERT_EQ(got.size(), 9u);
    EXPECT_EQ(Lines(got.begin(), got.begin() + 5),
              (Lines{"true", "true", "false", "false", "false"}));
    // A clip of this movie is wholly loaded.
    EXPECT_NE(got[5], "0");
    EXPECT_EQ(got[5], got[6]);
    EXPECT_EQ(Lines(got.begin() + 7, got.end()),
              (Lines{"own URLNotFound", "listener holder URLNotFound"}));
}

}  // namespace
}  // namespace avm1::test
