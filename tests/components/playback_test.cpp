#include "playback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace flashctl {
namespace {

// A movie with only a timeline: enough to check what the control asks of it.
class TimelineOnly : public swf::MoviePlayer {
public:
    explicit TimelineOnly(uint32_t frames, uint32_t start = 0) : frames_(frames), current_(start) {}
    int version() const override { return 9; }
    double frameRate() const override { return 12; }
    uint32_t frameCount() const override { return frames_; }
    uint32_t currentFrame() const override { return current_; }
    uint32_t backgroundRgb() const override { return 0xFFFFFF; }
    int stageWidthTwips() const override { return 11000; }
    int stageHeightTwips() const override { return 8000; }
    bool nextFrame(bool loop) override {
        if (current_ + 1 < frames_) {
            ++current_;
            return true;
        }
        if (!loop) return false;
        current_ = 0;
        return true;
    }
    void gotoFrame(uint32_t frame) override {
        current_ = std::min(frame, frames_ - 1);
        ++framesEntered;
    }
    void render(const swf::PixelTarget&, swf::StageFit, swf::Quality) const override {}
    swf::PixelBounds stageBounds(int, int, swf::StageFit) const override { return {}; }
    swf::StagePoint stagePoint(double, double, int, int, swf::StageFit) const override {
        return {};
    }
    std::vector<swf::PixelBounds> renderChanges(const swf::PixelTarget&, swf::StageFit,
                                                swf::Quality) const override {
        return {};
    }
    void renderAudio(int16_t* out, size_t frames) override { std::fill_n(out, frames * 2, 0); }
    uint64_t audioPosition() const override { return 0; }
    void stopSounds() override { ++soundStops; }
    bool hasStreamSound() const override { return false; }
    std::optional<uint32_t> streamFramesDue(uint64_t) const override { return std::nullopt; }
    std::optional<uint64_t> nextStreamFrameHeardAt() const override { return std::nullopt; }

    // What the control asked of the sound: gotoFrame starts a frame's sounds.
    int framesEntered = 0;
    int soundStops = 0;

private:
    uint32_t frames_;
    uint32_t current_;
};

Playback playing(uint32_t frames, uint32_t start = 0) {
    Playback p;
    p.reset(std::make_unique<TimelineOnly>(frames, start), true);
    return p;
}

TEST(Playback, ANewMovieStartsAtItsFirstFrameEvenIfTheEngineDidNot) {
    Playback p = playing(5, 3);
    EXPECT_EQ(p.currentFrame(), 0u);
    EXPECT_TRUE(p.playing());

    Playback paused;
    paused.reset(std::make_unique<TimelineOnly>(5), false);
    EXPECT_FALSE(paused.playing());
    EXPECT_FALSE(paused.tick(true));
    EXPECT_EQ(paused.currentFrame(), 0u);
}

TEST(Playback, LoopingWrapsAndNotLoopingStopsAtTheLastFrame) {
    Playback looping = playing(3);
    uint32_t seen[6];
    for (uint32_t& f : seen) {
        EXPECT_TRUE(looping.tick(true));
        f = looping.currentFrame();
    }
    EXPECT_EQ(std::vector<uint32_t>(seen, seen + 6), (std::vector<uint32_t>{1, 2, 0, 1, 2, 0}));

    Playback once = playing(3);
    EXPECT_TRUE(once.tick(false));
    EXPECT_TRUE(once.tick(false));
    EXPECT_FALSE(once.tick(false));
    EXPECT_FALSE(once.playing());
    EXPECT_EQ(once.currentFrame(), 2u);

    // Playing again after running out starts over.
    once.play();
    EXPECT_EQ(once.currentFrame(), 0u);
    EXPECT_TRUE(once.tick(false));
    EXPECT_EQ(once.currentFrame(), 1u);
}

TEST(Playback, SteppingCommandsStopAndStayInsideTheTimeline) {
    struct Step {
        uint32_t from;
        void (*command)(Playback&);
        uint32_t to;
    };
    const Step steps[] = {
        {0, [](Playback& p) { p.back(); }, 0},    {0, [](Playback& p) { p.forward(); }, 1},
        {2, [](Playback& p) { p.forward(); }, 3}, {3, [](Playback& p) { p.forward(); }, 3},
        {3, [](Playback& p) { p.back(); }, 2},    {2, [](Playback& p) { p.rewind(); }, 0},
    };
    for (const Step& s : steps) {
        Playback p = playing(4);
        p.gotoFrame(s.from);
        ASSERT_TRUE(p.playing());
        s.command(p);
        EXPECT_FALSE(p.playing()) << s.from;
        EXPECT_EQ(p.currentFrame(), s.to) << s.from;
    }
}

TEST(Playback, GotoFrameClampsAndKeepsPlaying) {
    Playback p = playing(10);
    p.gotoFrame(7);
    EXPECT_EQ(p.currentFrame(), 7u);
    EXPECT_TRUE(p.playing());
    p.gotoFrame(1000);
    EXPECT_EQ(p.currentFrame(), 9u);
    p.gotoFrame(-3);
    EXPECT_EQ(p.currentFrame(), 0u);
    p.stop();
    p.gotoFrame(4);
    EXPECT_FALSE(p.playing());
}

TEST(Playback, WithoutAMovieEveryCommandIsHarmless) {
    Playback p;
    p.reset(nullptr, true);
    EXPECT_FALSE(p.playing());
    p.play();
    p.forward();
    p.back();
    p.rewind();
    p.gotoFrame(5);
    EXPECT_FALSE(p.tick(true));
    EXPECT_FALSE(p.playing());
    EXPECT_EQ(p.frameCount(), 0u);
}

// The movie's own counters, for the sound checks.
const TimelineOnly& engine(const Playback& p) {
    return static_cast<const TimelineOnly&>(*p.movie());
}

TEST(Playback, AMovieThatIsNotPlayingIsSilent) {
    Playback loadedStopped;
    loadedStopped.reset(std::make_unique<TimelineOnly>(5), false);
    EXPECT_EQ(engine(loadedStopped).soundStops, 1) << "loading starts the first frame's sounds";
    EXPECT_EQ(engine(playing(5)).soundStops, 0);

    const struct {
        const char* what;
        void (*command)(Playback&);
        int soundStops;
    } commands[] = {
        {"stop", [](Playback& p) { p.stop(); }, 1},
        {"rewind", [](Playback& p) { p.rewind(); }, 1},
        {"forward", [](Playback& p) { p.forward(); }, 1},
        {"back", [](Playback& p) { p.back(); }, 1},
        {"goto while playing", [](Playback& p) { p.gotoFrame(3); }, 0},
        {"goto while stopped", [](Playback& p) { p.stop(), p.gotoFrame(3); }, 2},
        {"tick", [](Playback& p) { p.tick(true); }, 0},
    };
    for (const auto& c : commands) {
        Playback p = playing(5);
        p.gotoFrame(2);
        c.command(p);
        EXPECT_EQ(engine(p).soundStops, c.soundStops) << c.what;
    }
}

TEST(Playback, PlayingFromAStopEntersTheFrameShownAgainForItsSounds) {
    Playback p = playing(5);
    p.gotoFrame(2);
    p.stop();
    const int entered = engine(p).framesEntered;
    p.play();
    EXPECT_EQ(engine(p).framesEntered, entered + 1);
    EXPECT_EQ(p.currentFrame(), 2u);
    p.play();  // already playing: nothing to start again
    EXPECT_EQ(engine(p).framesEntered, entered + 1);
}

TEST(Playback, WithoutAMovieTheSoundIsSilenceAndTheTimerDrives) {
    Playback p;
    std::vector<int16_t> out(64, 7);
    p.renderAudio(out.data(), 32);
    EXPECT_EQ(out, std::vector<int16_t>(64, 0));
    EXPECT_EQ(p.streamFramesDue(1000), std::nullopt);
    EXPECT_FALSE(p.hasStreamSound());
}

// A movie with scripts: it runs every tick (events, clips, timers) whatever
// its root timeline does, and the root steps only while it plays.
class Scripted : public TimelineOnly {
public:
    explicit Scripted(uint32_t frames, bool rootStartsPlaying = true)
        : TimelineOnly(frames), rootPlaying_(rootStartsPlaying) {}
    bool runsScripts() const override { return true; }
    bool rootPlaying() const override { return rootPlaying_; }
    void setRootPlaying(bool playing) override { rootPlaying_ = playing; }
    bool nextFrame(bool loop) override {
        ++ticks;
        if (rootPlaying_) TimelineOnly::nextFrame(loop);
        return true;
    }
    int ticks = 0;

private:
    bool rootPlaying_;
};

TEST(Playback, AScriptedMovieRunsOnWhileTheMenuStopsOnlyItsRoot) {
    Playback shown;
    shown.reset(std::make_unique<Scripted>(4), true);
    auto& movie = static_cast<const Scripted&>(*shown.movie());
    EXPECT_TRUE(shown.tick(true));
    EXPECT_EQ(shown.currentFrame(), 1u);

    struct Step {
        const char* what;
        void (*command)(Playback&);
        uint32_t frame;  // after the command and one tick
        bool playing;
    };
    const Step steps[] = {
        {"stop", [](Playback& p) { p.stop(); }, 1, false},
        {"play", [](Playback& p) { p.play(); }, 2, true},
        {"forward", [](Playback& p) { p.forward(); }, 3, false},
        {"back", [](Playback& p) { p.back(); }, 2, false},
        {"goto keeps the root stopped", [](Playback& p) { p.gotoFrame(1); }, 1, false},
        {"play", [](Playback& p) { p.play(); }, 2, true},
        {"goto keeps it playing", [](Playback& p) { p.gotoFrame(0); }, 1, true},
        {"rewind", [](Playback& p) { p.rewind(); }, 0, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.command(shown);
        const int ticks = movie.ticks;
        EXPECT_TRUE(shown.running());
        EXPECT_TRUE(shown.tick(true));
        EXPECT_EQ(movie.ticks, ticks + 1) << "scripts run on every tick";
        EXPECT_EQ(shown.currentFrame(), s.frame);
        EXPECT_EQ(shown.playing(), s.playing);
    }
}

TEST(Playback, AScriptedRootStopsAtItsEndWithoutLoopAndMayStartStopped) {
    Playback p;
    p.reset(std::make_unique<Scripted>(2), true);
    p.tick(false);
    EXPECT_TRUE(p.playing());
    p.tick(false);
    EXPECT_EQ(p.currentFrame(), 1u);
    EXPECT_FALSE(p.playing());
    EXPECT_TRUE(p.running());

    // stop() in the first frame's script, or the Play setting off.
    for (const auto& [rootPlays, play] : {std::pair{false, true}, std::pair{true, false}}) {
        Playback q;
        q.reset(std::make_unique<Scripted>(3, rootPlays), play);
        EXPECT_FALSE(q.playing());
        EXPECT_TRUE(q.running());
        q.tick(true);
        EXPECT_EQ(q.currentFrame(), 0u);
    }
}

TEST(Playback, OneFrameMovieNeverRepaintsOnTicks) {
    Playback p = playing(1);
    EXPECT_FALSE(p.tick(true));
    EXPECT_TRUE(p.playing());
    EXPECT_FALSE(p.tick(false));
    EXPECT_FALSE(p.playing());
}

}  // namespace
}  // namespace flashctl
