// Stream sound through MoviePlayer: blocks played one after the other from
// the frame that starts them, on round the loop without a gap, restarted at
// the right block after a jump (MP3 by its seek samples), in sprites too.
#include <gtest/gtest.h>

#include "audio_test_util.h"
#include "sound_movies.h"
#include "swfwriter/display.h"

namespace audio::test {
namespace {

// Frame k's block is one frame of a tone of its own; the tones are whole
// numbers of periods a frame, so frame edges join smoothly.
double frameTone(size_t frame) {
    return 600 + 240 * double(frame % 8);
}

swfw::Timeline pcmStreamTimeline(size_t frames, const std::vector<size_t>& blockLengths = {}) {
    swfw::Timeline t;
    swfw::SoundStreamHead head;
    head.format = swfw::SoundFormat::PcmLittleEndian;
    head.samplesPerBlock = kFrameSamples;
    t.add(swfw::soundStreamHead2(head));
    for (size_t f = 0; f < frames; ++f) {
        const size_t length = blockLengths.empty() ? kFrameSamples : blockLengths[f];
        t.add(swfw::soundStreamBlock(littleEndian(tone(44100, frameTone(f), length))));
        t.showFrame();
    }
    return t;
}

swfw::Movie rootStream(size_t frames) {
    swfw::Movie m = newMovie();
    const swfw::Timeline stream = pcmStreamTimeline(frames);
    for (const swfw::Tag& t : stream.tags()) m.add(t);
    return m;
}

// The tone heard in output frame f's samples.
double toneOfFrame(std::span<const float> left, size_t f) {
    std::vector<float> window(left.begin() + ptrdiff_t(f * kFrameSamples + 200),
                              left.begin() + ptrdiff_t((f + 1) * kFrameSamples - 200));
    return strongestFrequency(window, 44100, 480, 2400, 120);
}

TEST(StreamSound, PlaysEachFrameBlockAndRunsOnRoundTheLoop) {
    auto player = load(rootStream(8));
    EXPECT_TRUE(player->hasStreamSound());
    const auto left = side(play(*player, 20), 0);
    for (size_t f = 0; f < 20; ++f) EXPECT_EQ(toneOfFrame(left, f), frameTone(f % 8)) << f;
    // No gap and no click where the timeline wraps.
    EXPECT_GT(rms(left, 8 * kFrameSamples - 300, 8 * kFrameSamples + 300), 6000);
    EXPECT_LT(largestStep(left, 100, left.size()), 10000 * 2 * M_PI * 2280 / 44100 + 50);
}

TEST(StreamSound, EndsAtTheLastFrameWhenNotLooping) {
    auto player = load(rootStream(4));
    const auto left = side(play(*player, 6, false), 0);
    EXPECT_GT(rms(left, 3 * kFrameSamples, 4 * kFrameSamples - 50), 6000);
    EXPECT_EQ(rms(left, 4 * kFrameSamples + 70, left.size()), 0);
    EXPECT_FALSE(player->streamFramesDue(player->audioPosition()));
}

TEST(StreamSound, AJumpRestartsAtTheBlockOfTheFrameLandedOn) {
    auto player = load(rootStream(8));
    std::vector<int16_t> out(2 * kFrameSamples);
    player->renderAudio(out.data(), kFrameSamples);
    player->gotoFrame(5);
    player->renderAudio(out.data(), kFrameSamples);
    EXPECT_EQ(toneOfFrame(side(out, 0), 0), frameTone(5));
    player->gotoFrame(2);  // backwards too
    player->renderAudio(out.data(), kFrameSamples);
    EXPECT_EQ(toneOfFrame(side(out, 0), 0), frameTone(2));
    // Onto the frame shown, after the sound was stopped there: as a host
    // does that plays on from a stop.
    player->stopSounds();
    player->renderAudio(out.data(), kFrameSamples);
    player->gotoFrame(2);
    player->renderAudio(out.data(), kFrameSamples);
    EXPECT_EQ(toneOfFrame(side(out, 0), 0), frameTone(2));
    EXPECT_EQ(player->streamFramesDue(player->audioPosition() - kFrameSamples), 0u);
}

TEST(StreamSound, AFrameWithoutABlockEndsTheStreamAndTheNextBlockStartsIt) {
    swfw::Movie m = newMovie();
    swfw::SoundStreamHead head;
    head.format = swfw::SoundFormat::PcmLittleEndian;
    m.add(swfw::soundStreamHead2(head));
    for (size_t f = 0; f < 6; ++f) {
        if (f != 2)
            m.add(swfw::soundStreamBlock(littleEndian(tone(44100, frameTone(f), kFrameSamples))));
        m.showFrame();
    }
    auto player = load(m);
    const auto left = side(play(*player, 6), 0);
    EXPECT_EQ(toneOfFrame(left, 1), frameTone(1));
    EXPECT_EQ(rms(left, 2 * kFrameSamples + 70, 3 * kFrameSamples), 0);
    EXPECT_EQ(toneOfFrame(left, 3), frameTone(3));
    EXPECT_EQ(toneOfFrame(left, 5), frameTone(5));
}

TEST(StreamSound, SpritesPlayTheirOwnStreamAndStopWhenRemoved) {
    swfw::Movie m = newMovie();
    m.add(swfw::defineSprite(2, pcmStreamTimeline(4)));
    m.add(swfw::placeObject2(swfw::place(2, 1)));
    for (int i = 0; i < 5; ++i) m.showFrame();
    m.add(swfw::removeObject2(1));
    m.showFrame();
    m.showFrame();
    auto player = load(m);
    EXPECT_FALSE(player->hasStreamSound());
    const auto left = side(play(*player, 7), 0);
    for (size_t f = 0; f < 5; ++f) EXPECT_EQ(toneOfFrame(left, f), frameTone(f % 4)) << f;
    EXPECT_EQ(rms(left, 5 * kFrameSamples + 70, left.size()), 0);
}

TEST(StreamSound, NellymoserPlaysAsSilenceThatStillKeepsTime) {
    swfw::Movie m = newMovie();
    swfw::SoundStreamHead head;
    head.format = swfw::SoundFormat::Nellymoser;
    head.samplesPerBlock = kFrameSamples;
    m.add(swfw::soundStreamHead2(head));
    for (int f = 0; f < 4; ++f) {
        m.add(swfw::soundStreamBlock(std::vector<uint8_t>(64, 0x55)));
        m.showFrame();
    }
    auto player = load(m);
    const auto out = play(*player, 3);
    EXPECT_EQ(rms(side(out, 0), 0, out.size() / 2), 0);
    // Heard at the start of the third frame's block: two frames due.
    player->gotoFrame(0);
    std::vector<int16_t> more(2 * 2 * kFrameSamples + 2);
    const uint64_t start = player->audioPosition();
    player->renderAudio(more.data(), 2 * kFrameSamples + 1);
    EXPECT_EQ(player->streamFramesDue(start + 2 * kFrameSamples), 2u);
}

// The sweep LAME made, cut into stream blocks with seek samples.
swfw::Movie mp3Stream() {
    const auto file = readFile(fixture("sweep.mp3"));
    const swfw::Mp3StreamSound s = swfw::mp3StreamSound(file, kFps);
    swfw::Movie m = newMovie();
    m.add(s.head);
    for (const swfw::Tag& block : s.blocks) {
        m.add(block);
        m.showFrame();
    }
    return m;
}

TEST(StreamSound, Mp3StartsAfterTheEncodersDelay) {
    auto player = load(mp3Stream());
    const auto left = side(play(*player, 6), 0);
    // The sweep starts at once, at full level: the delay was skipped.
    EXPECT_GT(rms(left, 200, 2000), 0.35 * 16384);
    const auto reference = readS16(fixture("sweep.ffmpeg.s16"));
    // FFmpeg's decoding (22.05 kHz stereo) matches ours (44.1 kHz) every
    // other sample.
    double error = 0, signal = 0;
    for (size_t i = 1000; i < 10000; ++i) {
        const double d = left[2 * i] - reference[2 * i];
        error += d * d;
        signal += double(reference[2 * i]) * reference[2 * i];
    }
    EXPECT_GT(10 * std::log10(signal / error), 30);
}

// A codec that puts out each call's last frame only with the next call, as
// the system's MP3 codec under Wine does.
class LaggingDecoder final : public Mp3Decoder {
public:
    LaggingDecoder(int rate, int channels) : inner_(makeMpg123Decoder(rate, channels)) {}
    bool decode(std::span<const uint8_t> frames, std::vector<int16_t>& pcm) override {
        std::vector<int16_t> out = std::move(held_);
        const bool ok = inner_->decode(frames, out);
        const size_t frame = size_t(inner_->sampleRate() >= 32000 ? 1152 : 576) * channels();
        const size_t keep = std::min(frame, out.size());
        held_.assign(out.end() - ptrdiff_t(keep), out.end());
        pcm.insert(pcm.end(), out.begin(), out.end() - ptrdiff_t(keep));
        return ok;
    }
    size_t samplesHeld() const override { return held_.size() / size_t(channels()); }
    int sampleRate() const override { return inner_->sampleRate(); }
    int channels() const override { return inner_->channels(); }
    void reset() override {
        inner_->reset();
        held_.clear();
    }

private:
    std::unique_ptr<Mp3Decoder> inner_;
    std::vector<int16_t> held_;
};

std::unique_ptr<Mp3Decoder> makeLaggingDecoder(int rate, int channels) {
    return std::make_unique<LaggingDecoder>(rate, channels);
}

TEST(StreamSound, Mp3FromACodecThatLagsAFrameSoundsAndKeepsTimeTheSame) {
    // Each block's last frame comes out with the next block: the stream must
    // neither pad the first block with silence nor let its frames run ahead.
    auto prompt = load(mp3Stream());
    auto lagging = swf::MoviePlayer::load(mp3Stream().bytes(), makeLaggingDecoder);
    const uint32_t frames = 10;
    EXPECT_EQ(play(*lagging, frames), play(*prompt, frames));
    for (uint64_t at = 0; at < frames * kFrameSamples; at += kFrameSamples / 3)
        EXPECT_EQ(lagging->streamFramesDue(at), prompt->streamFramesDue(at)) << at;
}

TEST(StreamSound, Mp3JumpLandsOnTheSampleBySeekSamples) {
    auto continuous = load(mp3Stream());
    const auto whole = side(play(*continuous, 12), 0);
    for (uint32_t target : {3u, 6u, 7u}) {
        auto jumped = load(mp3Stream());
        jumped->gotoFrame(target);
        const auto after = side(play(*jumped, 3), 0);
        // Past the first MP3 frames, which the decoder rebuilds without the
        // frames before them, the jumped stream is the continuous one, to
        // the half sample of 22.05 kHz that whole seek samples can say.
        double best = 0;
        for (int offset = -1; offset <= 1; ++offset) {
            double error = 0, signal = 0;
            for (size_t i = 3 * 1152; i < 2 * kFrameSamples; ++i) {
                const double d = after[i] - whole[size_t(int(target * kFrameSamples + i) + offset)];
                error += d * d;
                signal += double(after[i]) * after[i];
            }
            best = std::max(best, 10 * std::log10(signal / std::max(error, 1.0)));
        }
        EXPECT_GT(best, 60) << target;
    }
}

}  // namespace
}  // namespace audio::test
