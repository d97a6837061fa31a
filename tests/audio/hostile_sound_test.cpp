// Sound tags whose declarations do not match their data, played through
// MoviePlayer as the control plays them and through the playthrough that
// `swfrender --audio` writes: each movie plays what can be decoded, or
// silence, for no longer than its timeline and its data allow.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "audio/adpcm.h"
#include "audio/mp3_frame.h"
#include "audio_test_util.h"
#include "playthrough.h"
#include "sound_movies.h"

namespace audio::test {
namespace {

constexpr size_t kFrames = 12;  // one second at 12 frames a second

// The sweep fixture's MP3 frames (22.05 kHz stereo, a second), without
// LAME's information frame.
std::vector<uint8_t> sweepFrames() {
    const std::vector<uint8_t> file = readFile(fixture("sweep.mp3"));
    const size_t info = readMp3FrameHeader(file)->frameBytes;
    return {file.begin() + ptrdiff_t(info), file.end()};
}

swfw::Movie withSound(const swfw::DefineSound& sound, const swfw::SoundInfo& info = {}) {
    swfw::Movie m = newMovie();
    m.add(swfw::defineSound(sound));
    m.add(swfw::startSound(sound.id, info));
    for (size_t f = 0; f < kFrames; ++f) m.showFrame();
    return m;
}

swfw::DefineSound pcm(uint32_t declared, std::vector<uint8_t> data, bool stereo = false) {
    return {.id = 1, .stereo = stereo, .sampleCount = declared, .data = std::move(data)};
}

swfw::DefineSound mp3(uint32_t declared, std::span<const uint8_t> frames, int16_t seek = 0,
                      swfw::SoundRate rate = swfw::SoundRate::Hz22050, bool stereo = true) {
    return {.id = 1,
            .format = swfw::SoundFormat::Mp3,
            .rate = rate,
            .stereo = stereo,
            .sampleCount = declared,
            .data = swfw::mp3SoundData(seek, frames)};
}

// A stream head and one block a frame.
swfw::Movie withStream(const swfw::SoundStreamHead& head,
                       const std::function<swfw::Tag(size_t)>& block) {
    swfw::Movie m = newMovie();
    m.add(swfw::soundStreamHead2(head));
    for (size_t f = 0; f < kFrames; ++f) {
        m.add(block(f));
        m.showFrame();
    }
    return m;
}

std::vector<uint8_t> junk(size_t n, uint8_t seed) {
    std::vector<uint8_t> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = uint8_t(i * 31 + seed);
    return out;
}

// How much of the output is sound: the sample frames between the first and
// the last above a whisper.
size_t soundSpan(std::span<const int16_t> stereo) {
    size_t first = stereo.size(), last = 0;
    for (size_t i = 0; i < stereo.size(); ++i) {
        if (std::abs(stereo[i]) > 30) {
            first = std::min(first, i / 2);
            last = i / 2 + 1;
        }
    }
    return last > first ? last - first : 0;
}

struct Case {
    std::string name;
    std::function<swfw::Movie()> movie;
    // The most sound the data can hold, in 44.1 kHz sample frames (0:
    // silence), and whether some of it must be heard.
    size_t mostSound;
    bool heard;
};

std::vector<Case> cases() {
    // Kept for the life of the test program: the cases' movies are made later.
    static const std::vector<uint8_t> frames = sweepFrames();
    const std::span<const uint8_t> all(frames);
    const size_t sweep = 44100;  // the sweep's second at 44.1 kHz
    const auto toneBytes = [](size_t n) { return littleEndian(tone(44100, 1000, n)); };
    const auto adpcm4 = encodeAdpcm(tone(44100, 1000, 4410), 1, 4);
    std::vector<uint8_t> adpcmAs2 = adpcm4;
    adpcmAs2[0] = uint8_t(adpcmAs2[0] & 0x3F);  // the code size read as 2 bits
    std::vector<uint8_t> corrupt(frames);
    for (size_t i = corrupt.size() / 3; i < corrupt.size() / 3 + 400; ++i) corrupt[i] ^= 0x5A;
    return {
        {"pcm declaring far more samples than it holds",
         [=] { return withSound(pcm(1'000'000, toneBytes(2205))); }, 2205 + 100, true},
        {"pcm declaring fewer samples than it holds",
         [=] { return withSound(pcm(100, toneBytes(44100))); }, 100 + 100, true},
        {"16-bit pcm with an odd byte count",
         [=] {
             auto bytes = toneBytes(1000);
             bytes.pop_back();
             return withSound(pcm(1000, bytes));
         },
         1000 + 100, true},
        {"stereo pcm with half a sample frame",
         [=] {
             return withSound(pcm(5, {1, 2, 3}, true));
         },
         0, false},
        {"huge declared count and no data", [=] { return withSound(pcm(0xFFFFFFFF, {})); }, 0,
         false},
        {"adpcm whose code size does not match its data",
         [=] {
             return withSound({.id = 1,
                               .format = swfw::SoundFormat::Adpcm,
                               .sampleCount = 4410,
                               .data = adpcmAs2});
         },
         2 * 4410 + 100, false},
        {"adpcm with only its header",
         [=] {
             return withSound({.id = 1,
                               .format = swfw::SoundFormat::Adpcm,
                               .sampleCount = 4410,
                               .data = {0x40}});
         },
         0, false},
        {"mp3 cut in the middle of a frame",
         [=] { return withSound(mp3(22050, all.first(all.size() / 2 + 17))); }, sweep / 2 + 2400,
         true},
        {"mp3 with corrupt frames in the middle", [=] { return withSound(mp3(22050, corrupt)); },
         sweep + 2400, true},
        {"mp3 declaring the largest count", [=] { return withSound(mp3(0xFFFFFFFF, all)); },
         sweep + 2400, true},
        {"mp3 skipping more samples than it has", [=] { return withSound(mp3(22050, all, 32767)); },
         0, false},
        {"mp3 skipping a negative count", [=] { return withSound(mp3(22050, all, -32768)); },
         sweep + 2400, true},
        {"mp3 whose format says 5.5 kHz mono",
         [=] { return withSound(mp3(22050, all, 0, swfw::SoundRate::Hz5512, false)); },
         sweep + 2400, true},
        {"mp3 of nothing but junk", [=] { return withSound(mp3(22050, junk(4000, 3))); }, 0, false},
        {"a coding no player knows",
         [=] {
             auto s = pcm(2205, toneBytes(2205));
             s.format = swfw::SoundFormat(9);
             return withSound(s);
         },
         0, false},
        {"envelope points out of order and far past the end",
         [=] {
             return withSound(pcm(2205, toneBytes(2205)),
                              {.envelope = std::vector<swfw::EnvelopePoint>{
                                   {0xFFFFFFFF, 32768, 32768}, {0, 32768, 0}}});
         },
         2205 + 100, true},
        {"in point past the end and out point before it",
         [=] { return withSound(pcm(2205, toneBytes(2205)), {.inPoint = 100000, .outPoint = 10}); },
         0, false},
        {"a tiny sound looped as often as the format allows",
         [=] { return withSound(pcm(3, toneBytes(3)), {.loops = 65535}); }, kFrames * kFrameSamples,
         false},
        {"pcm stream declaring huge blocks of three bytes",
         [=] {
             return withStream({.format = swfw::SoundFormat::PcmLittleEndian,
                                .stereo = true,
                                .samplesPerBlock = 65535},
                               [](size_t) {
                                   const std::vector<uint8_t> bytes = {1, 2, 3};
                                   return swfw::soundStreamBlock(bytes);
                               });
         },
         0, false},
        {"mp3 stream whose blocks hold pcm",
         [=] {
             return withStream({.samplesPerBlock = 3675},
                               [=](size_t) { return swfw::soundStreamBlock(toneBytes(3675)); });
         },
         kFrames * kFrameSamples, false},
        {"adpcm stream whose blocks hold mp3",
         [=] {
             return withStream(
                 {.format = swfw::SoundFormat::Adpcm, .samplesPerBlock = 3675}, [=](size_t f) {
                     return swfw::soundStreamBlock(all.subspan(f * 300 % (all.size() - 300), 300));
                 });
         },
         kFrames * kFrameSamples, false},
        {"mp3 stream blocks declaring more samples than their frames",
         [=] {
             return withStream(
                 {.rate = swfw::SoundRate::Hz22050, .stereo = true, .samplesPerBlock = 65535},
                 [=](size_t f) {
                     return swfw::mp3StreamBlock(65535, 0,
                                                 all.subspan(f * 150 % (all.size() - 200), 200));
                 });
         },
         kFrames * kFrameSamples, false},
        {"mp3 stream of junk blocks",
         [=] {
             return withStream({.samplesPerBlock = 1152}, [=](size_t f) {
                 return swfw::mp3StreamBlock(1152, 0, junk(300, uint8_t(f)));
             });
         },
         0, false},
    };
}

TEST(HostileSound, PlaysWhatCanBeDecodedOrSilence) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const swfw::Movie movie = c.movie();
        std::unique_ptr<swf::MoviePlayer> player;
        ASSERT_NO_THROW(player = load(movie));
        ASSERT_TRUE(player);
        // Twice round the timeline: the sound's second start may not behave
        // worse than its first.
        const auto out = play(*player, 2 * kFrames);
        for (const auto pass :
             {std::span(out).first(out.size() / 2), std::span(out).last(out.size() / 2)}) {
            const size_t heard = soundSpan(pass);
            EXPECT_LE(heard, c.mostSound);
            if (c.heard) {
                EXPECT_GT(heard, 0u);
            }
        }
    }
}

TEST(HostileSound, OnePassOfTheTimelineEndsWithIt) {
    // As `swfrender --audio` plays it: the pass lasts about as long as the
    // timeline (stream blocks shorter than their frames hurry the frames
    // along), never the ten minutes a pass may take at most, and it is the
    // same twice.
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const swfw::Movie movie = c.movie();
        std::vector<int16_t> first, again;
        for (std::vector<int16_t>* out : {&first, &again}) {
            const auto player = load(movie);
            swfrender::Playthrough pass(*player, 0);
            std::vector<int16_t> chunk(2 * 4096);
            while (size_t n = pass.next(chunk.data(), 4096)) {
                out->insert(out->end(), chunk.begin(), chunk.begin() + ptrdiff_t(2 * n));
                ASSERT_LT(out->size(), size_t(2 * 44100 * 3)) << "the pass runs on";
            }
        }
        EXPECT_EQ(first, again);
        if (c.mostSound == 0) {
            EXPECT_EQ(soundSpan(first), 0u);
        }
    }
}

}  // namespace
}  // namespace audio::test
