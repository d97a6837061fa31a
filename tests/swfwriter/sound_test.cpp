#include "swfwriter/sound.h"

#include <gtest/gtest.h>

#include "bit_string.h"
#include "swfwriter/error.h"

namespace swfw {
namespace {

using mivo_test::bits;
using mivo_test::cat;

TEST(SoundTags, Bytes) {
    SoundInfo full;
    full.noMultiple = true;
    full.inPoint = 0x01020304;
    full.outPoint = 0x0A0B0C0D;
    full.loops = 3;
    full.envelope = std::vector<EnvelopePoint>{{0x10, 0, 32768}, {0x20, 32768, 1}};
    SoundStreamHead adpcm;
    adpcm.playbackRate = SoundRate::Hz22050;
    adpcm.format = SoundFormat::Adpcm;
    adpcm.rate = SoundRate::Hz11025;
    adpcm.stereo = true;
    adpcm.samplesPerBlock = 0x0399;
    SoundStreamHead mp3;
    mp3.playbackStereo = true;
    mp3.rate = SoundRate::Hz5512;
    mp3.samplesPerBlock = 460;
    mp3.latencySeek = -2;
    struct Row {
        const char* name;
        Tag tag;
        uint16_t code;
        std::vector<uint8_t> body;
        bool longHeader = false;
    };
    const Row rows[] = {
        {"DefineSound",
         defineSound({7, SoundFormat::Adpcm, SoundRate::Hz5512, false, true, 0x10203, {9, 8}}), 14,
         cat({{7, 0}, bits("0001 00 0 1"), {3, 2, 1, 0, 9, 8}})},
        {"StartSound, plain", startSound(5), 15, cat({{5, 0}, bits("00 0 0 0 0 0 0")})},
        {"StartSound, stop", startSound(5, {.stop = true}), 15, cat({{5, 0}, bits("00 1 0 0000")})},
        {"StartSound, every field", startSound(0x102, full), 15,
         cat({{2, 1},
              bits("00 0 1 1 1 1 1"),
              {4, 3, 2, 1, 0x0D, 0x0C, 0x0B, 0x0A, 3, 0, 2},
              {0x10, 0, 0, 0, 0, 0, 0, 0x80},
              {0x20, 0, 0, 0, 0, 0x80, 1, 0}})},
        {"StartSound2", startSound2("Bell", {.loops = 2}), 89,
         cat({{'B', 'e', 'l', 'l', 0}, bits("00 0 0 0 1 0 0"), {2, 0}})},
        {"SoundStreamHead, ADPCM has no latency", soundStreamHead(adpcm), 18,
         cat({bits("0000 10 1 0  0001 01 1 1"), {0x99, 0x03}})},
        {"SoundStreamHead2, MP3 latency", soundStreamHead2(mp3), 45,
         cat({bits("0000 11 1 1  0010 00 1 0"), {0xCC, 0x01, 0xFE, 0xFF}})},
        {"SoundStreamBlock", soundStreamBlock(std::vector<uint8_t>{1, 2}), 19, {1, 2}, true},
        {"MP3 block",
         mp3StreamBlock(576, 343, std::vector<uint8_t>{0xFF}),
         19,
         {0x40, 0x02, 0x57, 0x01, 0xFF},
         true},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.tag.code, r.code) << r.name;
        EXPECT_EQ(r.tag.body, r.body) << r.name;
        EXPECT_EQ(r.tag.longHeader, r.longHeader) << r.name;
    }
    EXPECT_EQ(mp3SoundData(-1, std::vector<uint8_t>{5}), (std::vector<uint8_t>{0xFF, 0xFF, 5}));
}

TEST(SoundTags, RefusesWhatTheFieldsCannotHold) {
    SoundInfo loud;
    loud.envelope = std::vector<EnvelopePoint>{{0, 32769, 0}};
    EXPECT_THROW(startSound(1, loud), Error);
    SoundInfo many;
    many.envelope = std::vector<EnvelopePoint>(256);
    EXPECT_THROW(startSound(1, many), Error);
    EXPECT_THROW(soundRate(48000), Error);
    EXPECT_EQ(soundRate(5513), SoundRate::Hz5512);
}

// MPEG-2.5 layer III frames at 11025 Hz, mono, 8 kbit/s: 576 samples and 52
// bytes each, payload zero. Enough to cut into blocks without decoding.
std::vector<uint8_t> silentMp3Frames(int count) {
    std::vector<uint8_t> out;
    for (int i = 0; i < count; ++i) {
        std::vector<uint8_t> frame(52, 0);
        frame[0] = 0xFF;
        frame[1] = 0xE3;
        frame[2] = 0x10;
        frame[3] = 0xC0;
        out.insert(out.end(), frame.begin(), frame.end());
    }
    return out;
}

struct Block {
    uint16_t samples;
    int16_t seek;
    size_t bytes;
};
Block readBlock(const Tag& t) {
    return {uint16_t(t.body[0] | t.body[1] << 8), int16_t(t.body[2] | t.body[3] << 8),
            t.body.size() - 4};
}

// The worked example of frame subdivision: 11025 Hz at 12 frames per
// second is 918.75 samples a frame, 1.6 MP3 frames of 576.
TEST(Mp3StreamSound, CutsFramesIntoBlocksWithSeekSamples) {
    const auto mp3 = silentMp3Frames(5);
    Mp3StreamSound s = mp3StreamSound(mp3, 12, 0);
    ASSERT_EQ(s.blocks.size(), 4u);
    const Block expected[] = {{576, 0, 52}, {1152, 343, 104}, {576, 110, 52}, {576, 452, 52}};
    for (size_t i = 0; i < 4; ++i) {
        Block b = readBlock(s.blocks[i]);
        EXPECT_EQ(b.samples, expected[i].samples) << i;
        EXPECT_EQ(b.seek, expected[i].seek) << i;
        EXPECT_EQ(b.bytes, expected[i].bytes) << i;
        EXPECT_TRUE(s.blocks[i].longHeader);
    }
    EXPECT_EQ(s.samples, 5u * 576);
    EXPECT_EQ(s.sampleRate, 11025);
    EXPECT_EQ(s.channels, 1);
    EXPECT_EQ(s.head.code, kSoundStreamHead2);
    EXPECT_EQ(s.head.body, cat({bits("0000 01 1 0  0010 01 1 0"), {0x97, 0x03, 0, 0}}));

    // With 940 samples of latency the first block carries three frames and
    // announces the latency; the second starts 131 samples in.
    Mp3StreamSound late = mp3StreamSound(mp3, 12, 940);
    EXPECT_EQ(readBlock(late.blocks[0]).samples, 1728);
    EXPECT_EQ(readBlock(late.blocks[0]).seek, 940);
    EXPECT_EQ(readBlock(late.blocks[1]).samples, 576);
    EXPECT_EQ(readBlock(late.blocks[1]).seek, 131);
}

TEST(Mp3StreamSound, EmptyBlocksWhenFramesOutlastPictureFrames) {
    // 60 frames a second: 183.75 samples each, a third of an MP3 frame.
    Mp3StreamSound s = mp3StreamSound(silentMp3Frames(2), 60, 0);
    ASSERT_GE(s.blocks.size(), 4u);
    EXPECT_EQ(readBlock(s.blocks[0]).samples, 0);
    EXPECT_EQ(readBlock(s.blocks[0]).bytes, 0u);
    size_t total = 0;
    for (const Tag& t : s.blocks) total += readBlock(t).samples;
    EXPECT_EQ(total, 2u * 576);
}

TEST(Mp3StreamSound, SkipsTagsAndRefusesNonMp3) {
    std::vector<uint8_t> file = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 2, 0, 0};
    const auto frames = silentMp3Frames(2);
    file.insert(file.end(), frames.begin(), frames.end());
    const std::vector<uint8_t> id3v1 = {'T', 'A', 'G', 0, 0};
    file.insert(file.end(), id3v1.begin(), id3v1.end());
    EXPECT_EQ(mp3StreamSound(file, 12).samples, 2u * 576);
    EXPECT_THROW(mp3StreamSound(std::vector<uint8_t>{1, 2, 3, 4, 5}, 12), Error);
    EXPECT_THROW(mp3StreamSound(frames, 0), Error);
}

}  // namespace
}  // namespace swfw
