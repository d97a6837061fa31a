// The twenty song movies as the build made them for the program: each is
// its whole song for the player's stage, with stream sound that lasts as
// long as its frames; its title card and its words are in their own
// embedded glyphs, the words every line of its source; it draws the title
// card, then the words lighting up over a moving scene. FFmpeg, reading the
// files on its own, finds and decodes the same sound. Making a song again
// gives the same bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "audio/mp3_frame.h"
#include "render/movie_player.h"
#include "songs/abc_compiler.h"
#include "songs/program.h"
#include "songs/song_movie.h"
#include "songs/song_table.h"
#include "songs/synth.h"
#include "songs/words.h"
#include "swf/file_header.h"
#include "swf/movie.h"
#include "swfwriter/truetype_font.h"

namespace songs {
namespace {

const std::filesystem::path kSongs = MIVO_SONGS_DIR;
constexpr int kSamplesPerFrame = kSampleRate / 20;

const Workshop& workshop() {
    static const swfw::TrueTypeFont title = swfw::TrueTypeFont::load(MIVO_SONG_FONT);
    static const swfw::TrueTypeFont words = swfw::TrueTypeFont::load(MIVO_WORDS_FONT);
    static Synthesizer synth(MIVO_SOUND_FONT);
    static const Workshop w{title, words, synth, MIVO_ABC2MIDI, MIVO_TUNES_DIR};
    return w;
}

std::vector<uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::filesystem::path moviePath(int index) {
    return kSongs / (std::to_string(101 + index) + ".swf");
}

// Each built movie and its song's plan, read once for all the tests.
const std::vector<uint8_t>& movieBytes(int index) {
    static std::map<int, std::vector<uint8_t>> cache;
    auto it = cache.find(index);
    if (it == cache.end()) it = cache.emplace(index, readFile(moviePath(index))).first;
    return it->second;
}

const SongPlan& plan(int index) {
    static std::map<int, SongPlan> cache;
    auto it = cache.find(index);
    if (it == cache.end()) {
        it = cache.emplace(index, planSong(songTable().at(static_cast<size_t>(index)), workshop()))
                 .first;
    }
    return it->second;
}

// The words of a score's lines as the singer reads them, line after line.
std::u32string scoreWords(const Score& score) {
    std::u32string all;
    for (const LyricLine& line : score.lines) {
        for (size_t i = 0; i < line.syllables.size(); ++i) {
            const Syllable& s = line.syllables[i];
            if (i > 0 && s.startsWord && !s.text.empty()) all += U' ';
            all += swfw::utf8ToUtf32(s.text);
        }
        all += U'/';
    }
    return all;
}

class SongMovie : public testing::TestWithParam<int> {
protected:
    const Song& song() const { return songTable().at(static_cast<size_t>(GetParam())); }
    const SongPlan& songPlan() const { return plan(GetParam()); }
    const std::vector<uint8_t>& bytes() const { return movieBytes(GetParam()); }
    swf::Movie movie() const { return swf::parseMovie(bytes()); }
};

TEST_P(SongMovie, IsTheWholeSongForThePlayersStage) {
    EXPECT_EQ(song().number, GetParam() + 1);
    EXPECT_EQ(resourceId(song()), 101 + GetParam());
    ASSERT_FALSE(bytes().empty()) << moviePath(GetParam());
    EXPECT_LE(bytes().size(), 3u << 20) << "a few megabytes at most";

    const swf::Movie m = movie();
    EXPECT_TRUE(m.header.compressed);
    EXPECT_LE(m.header.version, 8);
    EXPECT_EQ(m.header.stage, (swf::Rect{0, 745 * 20, 0, 547 * 20}));
    const double fps = m.frameRate();
    EXPECT_EQ(fps, songPlan().framesPerSecond);
    const uint32_t frames = m.timeline.frameCount();
    EXPECT_EQ(m.header.frameCount, frames);
    EXPECT_EQ(frames, static_cast<uint32_t>(songPlan().frames));
    // The music and the pictures end together, within a frame.
    EXPECT_NEAR(frames / fps, songPlan().performance.timing.length, 1 / fps);
    EXPECT_GE(frames / fps, 20.0) << "a whole song, not a loop";

    // One head and a block in every frame.
    EXPECT_EQ(m.tagCounts.at(45), 1u);
    EXPECT_EQ(m.tagCounts.at(19), frames);
    EXPECT_FALSE(m.tagCounts.contains(18));
}

// SoundStreamHead2: MP3 at 44.1 kHz, stereo, 2205 samples a frame; every
// block whole MP3 frames, and all of them as long as the movie.
TEST_P(SongMovie, StreamSoundLastsAsLongAsTheFrames) {
    const swf::Movie m = movie();
    int32_t latency = 0;
    int64_t samples = 0;
    uint32_t blocks = 0;
    for (const swf::Frame& frame : m.timeline.frames) {
        for (const swf::ControlTag& tag : frame.tags) {
            const auto* raw = std::get_if<swf::RawTag>(&tag);
            if (raw == nullptr) continue;
            const std::vector<uint8_t>& d = raw->data;
            if (raw->code == 45) {
                ASSERT_EQ(d.size(), 6u);
                EXPECT_EQ(d[1] >> 4, 2) << "MP3";
                EXPECT_EQ((d[1] >> 2) & 3, 3) << "44.1 kHz";
                EXPECT_EQ(d[1] & 1, 1) << "stereo";
                EXPECT_EQ(d[2] | d[3] << 8, kSamplesPerFrame);
                latency = static_cast<int16_t>(d[4] | d[5] << 8);
            } else if (raw->code == 19) {
                ASSERT_GE(d.size(), 4u);
                const size_t count = d[0] | d[1] << 8;
                const audio::Mp3FrameRun run =
                    audio::countMp3Frames(std::span<const uint8_t>(d).subspan(4));
                EXPECT_EQ(run.bytes, d.size() - 4) << "whole frames in block " << blocks;
                EXPECT_EQ(run.samples, count);
                samples += static_cast<int64_t>(count);
                ++blocks;
            }
        }
    }
    EXPECT_EQ(blocks, m.timeline.frameCount());
    EXPECT_GT(latency, 0);
    EXPECT_NEAR(static_cast<double>(samples - latency),
                static_cast<double>(blocks) * kSamplesPerFrame, kSamplesPerFrame);
}

TEST_P(SongMovie, SpellsItsTitleAndEveryLineOfItsWords) {
    const swf::Movie m = movie();
    const swf::Font* titleFont = nullptr;
    const swf::Font* wordsFont = nullptr;
    for (const auto& [id, character] : m.characters) {
        if (const auto* f = std::get_if<swf::Font>(&character)) {
            (f->version == 3 ? wordsFont : titleFont) = f;
        }
    }
    ASSERT_NE(titleFont, nullptr);
    ASSERT_NE(wordsFont, nullptr);
    EXPECT_EQ(titleFont->name, "DejaVu Sans Bold");
    EXPECT_EQ(wordsFont->name, "Comic Neue Bold");

    // The texts in the words' font, in the order they were defined, are the
    // lines of the source's words (a line too long for the stage split in
    // two); the one in the title's font is the number and the title.
    std::u32string title, words;
    for (const auto& [id, character] : m.characters) {
        const auto* text = std::get_if<swf::Text>(&character);
        if (text == nullptr) continue;
        std::u32string spelled;
        const swf::Font* font = nullptr;
        for (const swf::TextRecord& record : text->records) {
            if (record.fontId) font = *record.fontId == wordsFont->id ? wordsFont : titleFont;
            ASSERT_NE(font, nullptr);
            for (const swf::GlyphEntry& g : record.glyphs) {
                ASSERT_LT(g.index, font->glyphs.size());
                spelled += static_cast<char32_t>(font->glyphs[g.index].code);
            }
        }
        if (font == titleFont) {
            EXPECT_TRUE(title.empty()) << "one title";
            title = spelled;
        } else {
            words += spelled + U'/';
        }
    }
    EXPECT_EQ(title,
              swfw::utf8ToUtf32(std::to_string(song().number) + ". " + songPlan().score.title));
    const std::u32string expected = scoreWords(songPlan().score);
    std::u32string joined = words;
    // Split lines meet again where a space was.
    for (size_t at = 0; (at = joined.find(U'/', at)) != std::u32string::npos; ++at) {
        if (expected.size() > at && expected[at] == U' ') joined[at] = U' ';
    }
    EXPECT_EQ(joined, expected);

    // Only the glyphs the words use, and the space between them.
    std::set<char32_t> embedded, used(expected.begin(), expected.end());
    used.erase(U'/');
    used.insert(U' ');
    for (const swf::Glyph& g : wordsFont->glyphs) embedded.insert(static_cast<char32_t>(g.code));
    EXPECT_EQ(embedded, used);
}

// Premultiplied BGRA at half the stage size.
struct Picture {
    static constexpr int kWidth = 373, kHeight = 274;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(kWidth * kHeight * 4);
    const uint8_t* at(int x, int y) const { return &pixels[(y * kWidth + x) * 4]; }
    int count(int y0, int y1, swfw::Rgba color, int tolerance = 40) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const uint8_t* p = at(x, y);
                if (std::abs(p[2] - color.r) < tolerance && std::abs(p[1] - color.g) < tolerance &&
                    std::abs(p[0] - color.b) < tolerance) {
                    ++n;
                }
            }
        }
        return n;
    }
};

Picture render(swf::MoviePlayer& player, uint32_t frame) {
    player.gotoFrame(frame);
    Picture p;
    player.render({p.pixels.data(), Picture::kWidth, Picture::kHeight, Picture::kWidth * 4},
                  swf::ScaleMode::ShowAll, swf::Quality::High);
    return p;
}

int changedPixels(const Picture& a, const Picture& b) {
    int changed = 0;
    for (size_t i = 0; i < a.pixels.size(); i += 4) {
        if (std::abs(a.pixels[i] - b.pixels[i]) + std::abs(a.pixels[i + 1] - b.pixels[i + 1]) +
                std::abs(a.pixels[i + 2] - b.pixels[i + 2]) >
            24) {
            ++changed;
        }
    }
    return changed;
}

TEST_P(SongMovie, DrawsTheTitleCardThenTheWordsLightingUp) {
    const auto player = swf::MoviePlayer::load(bytes());
    const Timing& timing = songPlan().performance.timing;
    const double fps = songPlan().framesPerSecond;
    const swfw::Rgba title = song().palette.title;

    // The first frame: the title card in the middle of the stage (y 190 to
    // 280 at full size), nothing yet in the banner's place at the top.
    const Picture first = render(*player, 0);
    EXPECT_GT(first.count(95, 140, title), 500);
    EXPECT_LT(first.count(16, 40, title), first.count(95, 140, title) / 4);

    // Half way through the first line: the title up in its banner, the words
    // in the band at the bottom lit up to where they are sung.
    const std::vector<SungLine> lines = sungLines(songPlan().score, timing);
    const std::vector<SungSyllable>& firstLine = lines.front().syllables;
    const SungSyllable& middle = firstLine[firstLine.size() / 2];
    const auto singing = static_cast<uint32_t>(std::lround((middle.start + middle.end) / 2 * fps));
    const Picture sung = render(*player, singing);
    EXPECT_GT(sung.count(16, 40, title), 500);
    EXPECT_GT(sung.count(228, 274, swfw::rgb(0xFFD740), 30), 30) << "lit words";
    EXPECT_GT(sung.count(228, 274, swfw::rgb(0xFFFFFF), 30), 30) << "words still to sing";

    // The figures move with the music: half a bar later, much has changed.
    const auto later =
        singing +
        static_cast<uint32_t>(std::lround(timing.secondsPerBeat * timing.beatsPerBar * 1.5 * fps));
    EXPECT_GT(changedPixels(sung, render(*player, later)),
              Picture::kWidth * Picture::kHeight / 200);
}

TEST_P(SongMovie, PlaysRoundItsWholeLength) {
    const auto player = swf::MoviePlayer::load(bytes());
    // Every frame is stepped through; a sample of them is drawn, small (the
    // songs run to thousands of frames).
    constexpr int kWidth = 75, kHeight = 55;
    std::vector<uint8_t> pixels(kWidth * kHeight * 4);
    const uint32_t frames = player->frameCount();
    const uint32_t every = std::max(1u, frames / 24);
    for (uint32_t i = 0; i < frames; ++i) {
        ASSERT_EQ(player->currentFrame(), i);
        if (i % every == 0 || i + 1 == frames) {
            ASSERT_NO_THROW(player->render({pixels.data(), kWidth, kHeight, kWidth * 4},
                                           swf::ScaleMode::ShowAll, swf::Quality::Low));
        }
        ASSERT_TRUE(player->nextFrame(true));
    }
    EXPECT_EQ(player->currentFrame(), 0u);
}

// FFmpeg's swf demuxer finds the stream sound and decodes it: as long as
// the movie, within a frame, neither silent nor clipped. It is given the
// movie uncompressed (FWS): Debian's FFmpeg 5.1 drops what the last piece of
// a CWS file inflates to beyond its buffer, the last few blocks.
TEST_P(SongMovie, FFmpegDecodesTheSameSound) {
    const auto stem =
        std::filesystem::temp_directory_path() / ("song_movies_test_" + std::to_string(::getpid()));
    swf::DecodedFile file = swf::decodeFile(bytes());
    file.bytes[0] = 'F';
    const auto swfPath = stem.string() + ".swf", raw = stem.string() + ".raw";
    std::ofstream(swfPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.bytes.data()),
               static_cast<std::streamsize>(file.bytes.size()));
    const ProgramRun run =
        runProgram({MIVO_FFMPEG, "-nostdin", "-v", "error", "-i", swfPath, "-map", "0:a:0", "-f",
                    "s16le", "-ac", "2", "-ar", "44100", "-y", raw});
    const std::vector<uint8_t> pcm = readFile(raw);
    std::filesystem::remove(swfPath);
    std::filesystem::remove(raw);
    ASSERT_TRUE(run.exitedZero) << run.output;
    const auto frames = static_cast<double>(movie().timeline.frameCount());
    const double samples = static_cast<double>(pcm.size()) / 4;
    EXPECT_NEAR(samples, frames * kSamplesPerFrame, kSamplesPerFrame);

    double sum = 0;
    int peak = 0;
    for (size_t i = 0; i + 1 < pcm.size(); i += 2) {
        const int v = static_cast<int16_t>(pcm[i] | pcm[i + 1] << 8);
        sum += static_cast<double>(v) * v;
        peak = std::max(peak, std::abs(v));
    }
    const double rms = std::sqrt(sum / (static_cast<double>(pcm.size()) / 2)) / 32768;
    EXPECT_GT(rms, 0.03) << "the music is there";
    EXPECT_LT(peak, 32000) << "and never clips";
}

INSTANTIATE_TEST_SUITE_P(AllSongs, SongMovie, testing::Range(0, kSongCount),
                         [](const testing::TestParamInfo<int>& song) {
                             return "Song" + std::to_string(song.param + 1);
                         });

TEST(SongMovies, EachSongHasItsOwnColours) {
    std::set<std::tuple<int, int, int>> backgrounds;
    for (int i = 0; i < kSongCount; ++i) {
        const swf::Rgba bg = swf::parseMovie(movieBytes(i)).background;
        backgrounds.insert({bg.r, bg.g, bg.b});
    }
    EXPECT_EQ(backgrounds.size(), static_cast<size_t>(kSongCount));
}

TEST(SongMovies, MakingASongAgainGivesTheSameBytes) {
    // The shortest song, to keep the test quick; the build made it once.
    int shortest = 0;
    for (int i = 1; i < kSongCount; ++i) {
        if (plan(i).frames < plan(shortest).frames) shortest = i;
    }
    const Song& song = songTable().at(static_cast<size_t>(shortest));
    EXPECT_EQ(songMovieBytes(song, workshop()), movieBytes(shortest)) << song.caption;
}

TEST(SongMovies, AFolderThatCannotBeMadeIsAnError) {
    const auto file =
        std::filesystem::temp_directory_path() / ("songs_test_file_" + std::to_string(::getpid()));
    std::ofstream(file) << "not a folder";
    EXPECT_ANY_THROW(writeSongMovie(file / "movies", songTable().front(), workshop()));
    std::filesystem::remove(file);
}

TEST(SongMovies, EachSongHasOneSource) {
    for (const Song& song : songTable()) {
        const auto source = tuneSource(MIVO_TUNES_DIR, song);
        char prefix[4];
        std::snprintf(prefix, sizeof prefix, "%02d-", song.number);
        EXPECT_EQ(source.filename().string().rfind(prefix, 0), 0u) << source;
    }
    const auto empty =
        std::filesystem::temp_directory_path() / ("songs_test_tunes_" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    EXPECT_THROW(tuneSource(empty, songTable().front()), SourceError);
    std::ofstream(empty / "01-one.abc") << "X:1\n";
    std::ofstream(empty / "01-other.abc") << "X:1\n";
    EXPECT_THROW(tuneSource(empty, songTable().front()), SourceError);
    std::filesystem::remove_all(empty);
}

}  // namespace
}  // namespace songs
