// The picture follows the stream sound. A host like the movie control: its
// audio device holds 150 ms of sound queued, and its frame tick asks the
// player how many frames are due for the sound heard now. Each frame's block
// is a tone of its own (a frame counter one can hear), so the test can check
// from the sound itself which frame should be showing.
#include <gtest/gtest.h>

#include "audio_test_util.h"
#include "playthrough.h"
#include "sound_movies.h"

namespace audio::test {
namespace {

double frameTone(size_t frame) {
    return 600 + 240 * double(frame % 8);
}

// Blocks of the given lengths in the stream's samples (44.1 kHz unless
// told), each a frame's tone.
swfw::Movie countingMovie(const std::vector<size_t>& blocks,
                          swfw::SoundRate rate = swfw::SoundRate::Hz44100) {
    swfw::Movie m = newMovie();
    swfw::SoundStreamHead head;
    head.format = swfw::SoundFormat::PcmLittleEndian;
    head.rate = rate;
    head.samplesPerBlock = uint16_t(blocks.front());
    m.add(swfw::soundStreamHead2(head));
    const double hz = 44100.0 / double(1 << (3 - int(rate)));
    for (size_t f = 0; f < blocks.size(); ++f) {
        m.add(swfw::soundStreamBlock(littleEndian(tone(hz, frameTone(f), blocks[f]))));
        m.showFrame();
    }
    return m;
}

// How many frames apart two frames of a looping timeline are.
int framesApart(size_t a, size_t b, size_t frames) {
    const size_t d = (a + frames - b) % frames;
    return int(std::min(d, frames - d));
}

// The frame whose block holds output sample `at`, by the block lengths.
size_t frameAt(const std::vector<size_t>& blocks, uint64_t at) {
    uint64_t total = 0;
    for (size_t b : blocks) total += b;
    at %= total;
    for (size_t f = 0;; ++f) {
        if (at < blocks[f]) return f;
        at -= blocks[f];
    }
}

struct Host {
    static constexpr uint64_t kQueued = 6615;  // 150 ms in the device
    static constexpr uint64_t kTick = 441;     // the device takes 10 ms at a time

    swf::MoviePlayer& player;
    std::vector<int16_t> written;  // everything sent to the device
    uint64_t heard = 0;
    bool loop = true;

    void topUp() {
        while (player.audioPosition() < heard + kQueued) {
            const size_t at = written.size();
            written.resize(at + 2 * kTick);
            player.renderAudio(&written[at], kTick);
        }
    }
    // The device plays 10 ms; the frame tick may come with it.
    void run(bool frameTick) {
        heard += kTick;
        topUp();
        if (!frameTick) return;
        if (auto due = player.streamFramesDue(heard)) {
            for (uint32_t i = 0; i < *due; ++i) player.nextFrame(loop);
        }
    }
};

void checkFollows(const std::vector<size_t>& blocks) {
    auto player = load(countingMovie(blocks));
    Host host{*player, {}, 0};
    host.topUp();
    const auto left = [&] { return side(host.written, 0); };
    int worst = 0;
    for (int tick = 1; tick <= 100 * 20; ++tick) {  // 20 seconds
        host.run(true);
        if (tick < 50) continue;
        worst = std::max(
            worst, framesApart(player->currentFrame(), frameAt(blocks, host.heard), blocks.size()));
    }
    // Within one frame all along: the picture waits for the sound and skips
    // ahead when it fell behind.
    EXPECT_LE(worst, 1);

    // What was heard at the last tick is the tone of the frame shown then,
    // or of its neighbour.
    const auto all = left();
    const size_t at = size_t(host.heard);
    std::vector<float> window(all.begin() + ptrdiff_t(at - 400), all.begin() + ptrdiff_t(at));
    const double heardTone = strongestFrequency(window, 44100, 600, 2280, 240);
    const auto heardFrame = size_t(std::lround((heardTone - 600) / 240));
    EXPECT_LE(framesApart(heardFrame, player->currentFrame() % 8, 8), 1);
}

TEST(StreamClock, PictureFollowsTheSoundHeard) {
    checkFollows(std::vector<size_t>(24, kFrameSamples));
}

TEST(StreamClock, BlocksOfUnequalLengthLeadTheFrames) {
    // As MP3 blocks come: some frames longer, some shorter than 1/12 s.
    std::vector<size_t> blocks;
    for (int i = 0; i < 24; ++i) blocks.push_back(i % 2 ? 4350 : 3000);
    checkFollows(blocks);
}

TEST(StreamClock, TheNextFrameIsDueFromTheMomentItSaysItIs) {
    // A host may sleep until the next frame's sound is heard instead of
    // polling: the moment given must be exactly where the frame falls due.
    struct Case {
        std::vector<size_t> blocks;
        swfw::SoundRate rate;
    };
    std::vector<size_t> unequal;
    for (int i = 0; i < 24; ++i) unequal.push_back(i % 2 ? 4350 : 3000);
    const Case cases[] = {{std::vector<size_t>(24, kFrameSamples), swfw::SoundRate::Hz44100},
                          {unequal, swfw::SoundRate::Hz44100},
                          {std::vector<size_t>(24, 919), swfw::SoundRate::Hz11025}};
    for (const Case& c : cases) {
        auto player = load(countingMovie(c.blocks, c.rate));
        Host host{*player, {}, 0};
        host.topUp();
        int checked = 0;
        for (int tick = 1; tick <= 300; ++tick) {  // 3 seconds, round the loop
            host.run(true);
            const auto next = player->nextStreamFrameHeardAt();
            if (!next) continue;
            ASSERT_GT(*next, host.heard);
            EXPECT_EQ(player->streamFramesDue(*next - 1), 0u) << tick;
            EXPECT_EQ(player->streamFramesDue(*next), 1u) << tick;
            ++checked;
        }
        EXPECT_GT(checked, 250);
    }
}

TEST(StreamClock, SlowDrawingSkipsFramesAndCatchesUp) {
    // A frame tick only every 250 ms: the frames between are skipped, the
    // sound plays on unbroken.
    auto player = load(countingMovie(std::vector<size_t>(24, kFrameSamples)));
    Host host{*player, {}, 0};
    host.topUp();
    for (int tick = 1; tick <= 500; ++tick) host.run(tick % 25 == 0);
    EXPECT_EQ(player->currentFrame(), frameAt(std::vector<size_t>(24, kFrameSamples), host.heard));
    const auto left = side(host.written, 0);
    for (size_t f = 0; f + 1 < left.size() / kFrameSamples; ++f)
        ASSERT_GT(rms(left, f * kFrameSamples + 100, (f + 1) * kFrameSamples - 100), 6000) << f;
}

TEST(StreamClock, ARestartedStreamHoldsThePictureUntilItIsHeard) {
    auto player = load(countingMovie(std::vector<size_t>(24, kFrameSamples)));
    Host host{*player, {}, 0};
    host.topUp();
    for (int tick = 1; tick <= 100; ++tick) host.run(true);
    player->gotoFrame(3);
    const uint64_t restart = player->audioPosition();
    // The device still plays what it held before the jump.
    EXPECT_EQ(player->streamFramesDue(host.heard), 0u);
    for (int tick = 1; tick <= 14; ++tick) host.run(true);
    EXPECT_LT(host.heard, restart);
    EXPECT_EQ(player->currentFrame(), 3u);
    for (int tick = 1; tick <= 12; ++tick) host.run(true);
    EXPECT_GT(host.heard, restart + kFrameSamples);
    EXPECT_EQ(player->currentFrame(), 4u);
}

TEST(StreamClock, TheLastFramesOfAStreamReadAheadAreNotPlayedTwice) {
    // The stream is read to its end while the device still holds its last
    // frames: the playhead reaching them must not start them again, and the
    // picture still gets to the last frame before the clock lets go, even
    // when the frame ticks come seldom (here every 250 ms).
    const std::vector<size_t> blocks(12, kFrameSamples);
    auto player = load(countingMovie(blocks));
    Host host{*player, {}, 0, false};
    host.topUp();
    for (int tick = 1; tick <= 200; ++tick) host.run(tick % 25 == 0);
    EXPECT_EQ(player->currentFrame(), 11u);
    EXPECT_FALSE(player->streamFramesDue(host.heard));
    const auto left = side(host.written, 0);
    const size_t end = blocks.size() * kFrameSamples;
    EXPECT_GT(rms(left, end - 400, end - 100), 6000);
    EXPECT_EQ(rms(left, end + 100, left.size()), 0);
}

TEST(StreamClock, NoClockWithoutStreamSound) {
    swfw::Movie m = newMovie();
    m.showFrame();
    m.showFrame();
    auto player = load(m);
    EXPECT_FALSE(player->hasStreamSound());
    EXPECT_FALSE(player->streamFramesDue(0));
    EXPECT_FALSE(player->nextStreamFrameHeardAt());
    auto stopped = load(countingMovie(std::vector<size_t>(4, kFrameSamples)));
    stopped->stopSounds();
    EXPECT_FALSE(stopped->streamFramesDue(0));
    EXPECT_FALSE(stopped->nextStreamFrameHeardAt());
}

// swfrender --audio plays the same way, without a device in between: after
// a stretch of sound, the frames shown and the samples written agree.
TEST(StreamClock, RenderingToAFileKeepsFramesAndSamplesTogether) {
    struct Row {
        std::vector<size_t> blocks;
        double seconds;
    };
    std::vector<size_t> uneven;
    for (int i = 0; i < 30; ++i) uneven.push_back(i % 3 ? 3000 : 5025);
    const Row rows[] = {{std::vector<size_t>(30, kFrameSamples), 0},
                        {std::vector<size_t>(30, kFrameSamples), 7.5},
                        {uneven, 0},
                        {uneven, 12}};
    for (const Row& r : rows) {
        auto player = load(countingMovie(r.blocks));
        swfrender::Playthrough play(*player, r.seconds);
        std::vector<int16_t> buffer(2 * 1000);
        while (play.next(buffer.data(), 1000)) {
            // At every moment the frame shown holds the sound being written.
            const auto truth = frameAt(r.blocks, play.position());
            ASSERT_LE(framesApart(player->currentFrame(), truth, r.blocks.size()), 1)
                << play.position();
        }
        uint64_t pass = 0;
        for (size_t b : r.blocks) pass += b;
        if (r.seconds == 0) {
            // One pass: every frame, and the sound of every block; a last
            // block shorter than a frame leaves its frame its full time.
            EXPECT_NEAR(double(play.position()), double(pass), double(kFrameSamples));
            EXPECT_GE(play.position(), pass);
            EXPECT_EQ(play.framesShown(), r.blocks.size());
        } else {
            EXPECT_EQ(play.position(), uint64_t(r.seconds * 44100));
            const double frames = double(play.position()) * double(r.blocks.size()) / double(pass);
            EXPECT_NEAR(double(play.framesShown()), frames, 1.0);
        }
    }
}

}  // namespace
}  // namespace audio::test
