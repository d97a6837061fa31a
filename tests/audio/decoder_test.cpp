// The decoders against references they do not share code with: exact
// arithmetic for uncompressed sound, FFmpeg for ADPCM, FFmpeg for an MP3
// made by LAME.
#include <gtest/gtest.h>

#include <algorithm>

#include "audio/adpcm.h"
#include "audio/mp3_frame.h"
#include "audio/mpg123_decoder.h"
#include "audio/pcm.h"
#include "audio/uncompressed.h"
#include "audio_test_util.h"
#include "swf/movie.h"
#include "swf/tag_code.h"

namespace audio {
namespace {

using test::fixture;

TEST(Uncompressed, DecodesExactly) {
    struct Row {
        const char* name;
        std::vector<uint8_t> data;
        bool sixteenBit;
        int channels;
        size_t maxFrames;
        std::vector<int16_t> expected;
    };
    const Row rows[] = {
        {"8-bit centres on 128", {0, 128, 255, 129}, false, 1, 100, {-32768, 0, 32512, 256}},
        {"16-bit little-endian",
         {0x34, 0x12, 0xFF, 0xFF, 0x00, 0x80},
         true,
         1,
         100,
         {0x1234, -1, -32768}},
        {"stereo keeps whole frames", {1, 0, 2, 0, 3, 0, 4}, true, 2, 100, {1, 2}},
        {"8-bit stereo", {128, 0, 255, 128}, false, 2, 100, {0, -32768, 32512, 0}},
        {"cut at maxFrames", {1, 0, 2, 0, 3, 0}, true, 1, 2, {1, 2}},
        {"half a sample is nothing", {7}, true, 1, 100, {}},
    };
    for (const Row& r : rows) {
        std::vector<int16_t> out;
        decodeUncompressed(r.data, r.sixteenBit, r.channels, r.maxFrames, out);
        EXPECT_EQ(out, r.expected) << r.name;
    }
}

// The stream blocks of a fixture movie, in order.
std::vector<std::vector<uint8_t>> streamBlocks(const std::vector<uint8_t>& file) {
    const swf::Movie movie = swf::parseMovie(file);
    std::vector<std::vector<uint8_t>> blocks;
    for (const swf::Frame& frame : movie.timeline.frames) {
        for (const swf::ControlTag& tag : frame.tags) {
            const auto* raw = std::get_if<swf::RawTag>(&tag);
            if (raw && raw->code == uint16_t(swf::TagCode::SoundStreamBlock))
                blocks.push_back(raw->data);
        }
    }
    return blocks;
}

TEST(Adpcm, MatchesFfmpegForEveryCodeSize) {
    for (int channels = 1; channels <= 2; ++channels) {
        for (int bits = 2; bits <= 5; ++bits) {
            const std::string name =
                "adpcm_" + std::to_string(bits) + "bit_" + (channels == 1 ? "mono" : "stereo");
            const auto blocks = streamBlocks(test::readFile(fixture(name + ".swf")));
            ASSERT_EQ(blocks.size(), 4u) << name;
            std::vector<int16_t> ours;
            for (const auto& block : blocks) decodeAdpcm(block, channels, kMaxSoundFrames, ours);
            const auto reference = test::readS16(fixture(name + ".ffmpeg.s16"));
            ASSERT_FALSE(reference.empty()) << name;
            EXPECT_EQ(ours, reference) << name;
        }
    }
}

TEST(Adpcm, EncoderRoundTripFollowsTheSignal) {
    // A slow sine: every code size tracks it, the larger ones more closely.
    std::vector<int16_t> sine(6000);
    for (size_t i = 0; i < sine.size(); ++i) sine[i] = int16_t(20000 * std::sin(i * 0.02));
    double previousError = 1e9;
    for (int bits = 2; bits <= 5; ++bits) {
        std::vector<int16_t> decoded;
        decodeAdpcm(encodeAdpcm(sine, 1, bits), 1, kMaxSoundFrames, decoded);
        ASSERT_GE(decoded.size(), sine.size());
        double error = 0;
        for (size_t i = 0; i < sine.size(); ++i) error += std::abs(decoded[i] - sine[i]);
        error /= double(sine.size());
        EXPECT_LT(error, 2000) << bits;
        EXPECT_LT(error, previousError) << bits;
        previousError = error;
    }
}

TEST(Adpcm, DamagedRecordsDecodeWhatIsThere) {
    std::vector<int16_t> sine(5000);
    for (size_t i = 0; i < sine.size(); ++i) sine[i] = int16_t(9000 * std::sin(i * 0.05));
    const auto record = encodeAdpcm(sine, 1, 4);
    std::vector<int16_t> whole;
    decodeAdpcm(record, 1, kMaxSoundFrames, whole);
    for (size_t cut : {size_t(0), size_t(1), size_t(3), record.size() / 2}) {
        std::vector<int16_t> out;
        decodeAdpcm(std::span(record).first(cut), 1, kMaxSoundFrames, out);
        ASSERT_LE(out.size(), whole.size()) << cut;
        EXPECT_TRUE(std::equal(out.begin(), out.end(), whole.begin())) << cut;
    }
    // Mono data read as stereo (a wrong channel count) and a tiny limit.
    std::vector<int16_t> out;
    decodeAdpcm(record, 2, kMaxSoundFrames, out);
    EXPECT_LE(out.size(), whole.size() + 2);
    out.clear();
    decodeAdpcm(record, 1, 10, out);
    EXPECT_EQ(out.size(), 10u);
}

TEST(Mp3Frames, ReadsHeaders) {
    struct Row {
        std::vector<uint8_t> bytes;
        int rate, channels, samples;
        size_t frameBytes;
    };
    const Row good[] = {
        {{0xFF, 0xFB, 0x90, 0x44}, 44100, 2, 1152, 417},  // MPEG-1 128 kbit/s
        {{0xFF, 0xFB, 0x92, 0xC4}, 44100, 1, 1152, 418},  // padded, mono
        {{0xFF, 0xF3, 0x84, 0x00}, 24000, 2, 576, 192},   // MPEG-2 64 kbit/s
        {{0xFF, 0xE3, 0x18, 0xC0}, 8000, 1, 576, 72},     // MPEG-2.5 8 kbit/s
    };
    for (const Row& r : good) {
        auto h = readMp3FrameHeader(r.bytes);
        ASSERT_TRUE(h);
        EXPECT_EQ(h->sampleRate, r.rate);
        EXPECT_EQ(h->channels, r.channels);
        EXPECT_EQ(h->samplesPerFrame, r.samples);
        EXPECT_EQ(h->frameBytes, r.frameBytes);
    }
    const std::vector<uint8_t> bad[] = {
        {0xFF, 0xFB, 0x90},        // short
        {0xFE, 0xFB, 0x90, 0x44},  // no sync
        {0xFF, 0xEB, 0x90, 0x44},  // reserved version
        {0xFF, 0xFD, 0x90, 0x44},  // layer II
        {0xFF, 0xFB, 0x00, 0x44},  // free format
        {0xFF, 0xFB, 0xF0, 0x44},  // bad bit rate
        {0xFF, 0xFB, 0x9C, 0x44},  // reserved rate
    };
    for (const auto& b : bad) EXPECT_FALSE(readMp3FrameHeader(b));
}

// LAME's file: its information frame, then the audio frames.
struct LameFile {
    std::vector<uint8_t> bytes;
    LameInfoFrame info;
    std::span<const uint8_t> frames;
};
LameFile lameSweep() {
    LameFile f;
    f.bytes = test::readFile(fixture("sweep.mp3"));
    std::span<const uint8_t> all(f.bytes);
    auto info = readLameInfoFrame(all);
    EXPECT_TRUE(info);
    if (info) f.info = *info;
    f.frames = all.subspan(readMp3FrameHeader(all)->frameBytes);
    return f;
}

TEST(Mp3, Mpg123MatchesFfmpegOnLameOutput) {
    LameFile f = lameSweep();
    EXPECT_EQ(f.info.encoderDelay, 576);
    const Mp3FrameRun run = countMp3Frames(f.frames);
    EXPECT_EQ(run.bytes, f.frames.size());

    auto decoder = makeMpg123Decoder(22050, 2);
    ASSERT_TRUE(decoder);
    std::vector<int16_t> pcm;
    ASSERT_TRUE(decoder->decode(f.frames, pcm));
    EXPECT_EQ(decoder->sampleRate(), 22050);
    EXPECT_EQ(pcm.size(), run.samples * 2);
    // FFmpeg trims LAME's delay; the decoder's own delay comes on top.
    const size_t skip = size_t(f.info.encoderDelay + kMp3DecoderDelay) * 2;
    const auto reference = test::readS16(fixture("sweep.ffmpeg.s16"));
    ASSERT_EQ(reference.size(), 22050u * 2);
    ASSERT_GE(pcm.size(), skip + reference.size());
    double error = 0, signal = 0;
    int worst = 0;
    for (size_t i = 0; i < reference.size(); ++i) {
        const int d = pcm[skip + i] - reference[i];
        worst = std::max(worst, std::abs(d));
        error += double(d) * d;
        signal += double(reference[i]) * reference[i];
    }
    EXPECT_LE(worst, 4);
    EXPECT_GT(10 * std::log10(signal / std::max(error, 1.0)), 70);
}

TEST(Mp3, FramesFedInPiecesDecodeTheSame) {
    LameFile f = lameSweep();
    auto whole = makeMpg123Decoder(22050, 2);
    std::vector<int16_t> expected;
    whole->decode(f.frames, expected);
    auto pieces = makeMpg123Decoder(22050, 2);
    std::vector<int16_t> pcm;
    for (size_t at = 0; at < f.frames.size(); at += 100)
        pieces->decode(f.frames.subspan(at, std::min<size_t>(100, f.frames.size() - at)), pcm);
    EXPECT_EQ(pcm, expected);
    // After a reset it starts over.
    pieces->reset();
    pcm.clear();
    pieces->decode(f.frames, pcm);
    EXPECT_EQ(pcm, expected);
}

TEST(Mp3, DamagedFramesAreSkipped) {
    LameFile f = lameSweep();
    // The last frame cut short, and garbage over the middle of the stream.
    std::vector<uint8_t> damaged(f.frames.begin(), f.frames.end() - 50);
    for (size_t i = damaged.size() / 3; i < damaged.size() / 2; ++i) damaged[i] = uint8_t(i * 7);
    auto decoder = makeMpg123Decoder(22050, 2);
    std::vector<int16_t> pcm;
    EXPECT_TRUE(decoder->decode(damaged, pcm));
    EXPECT_GT(pcm.size(), 0u);
    EXPECT_LT(pcm.size(), countMp3Frames(f.frames).samples * 2);
    // Bytes that are no MP3 at all give nothing, and no failure.
    std::vector<int16_t> none;
    std::vector<uint8_t> junk(3000);
    for (size_t i = 0; i < junk.size(); ++i) junk[i] = uint8_t(i * 31 + 5);
    EXPECT_TRUE(makeMpg123Decoder(22050, 2)->decode(junk, none));
    EXPECT_TRUE(none.empty());
}

TEST(Mp3, MonoOrStereoAsDeclared) {
    LameFile f = lameSweep();  // stereo frames
    auto mono = makeMpg123Decoder(22050, 1);
    std::vector<int16_t> pcm;
    mono->decode(f.frames, pcm);
    EXPECT_EQ(mono->channels(), 1);
    EXPECT_EQ(pcm.size(), countMp3Frames(f.frames).samples);
    EXPECT_FALSE(makeMpg123Decoder(22050, 3));
}

}  // namespace
}  // namespace audio
