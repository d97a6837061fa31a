// The twenty song movies as the program will embed them: each one parses as
// a small looping movie for the player's stage, spells its caption in its
// own embedded glyphs, keeps to what the engine draws, and shows its title
// and some motion when rendered.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "render/movie_player.h"
#include "songs/song_movie.h"
#include "songs/song_table.h"
#include "swf/movie.h"
#include "swfwriter/truetype_font.h"

namespace songs {
namespace {

// The captions exactly as the song menu shows them, spelling included.
const std::array<std::u16string, kSongCount> kCaptions = {
    u"1. A Ram Sam Sam",
    u"2. A-Hunting We Will Go",
    u"3. All the Pretty Little Horses",
    u"4. All Through the Night",
    u"5. Angels Watching Over Me",
    u"6. Are You Sleeping",
    u"7. A-Tisket",
    u"8. Autumn Leaves Are A-Falling",
    u"9. Autumn Lullaby",
    u"10. Balloons",
    u"11. Beanbag,Beanbag",
    u"12. Bingo",
    u"13. BirdieCradle",
    u"14. Clap Your Hands",
    u"15. Clemen time",
    u"16. Cradle Song",
    u"17. Days of the Month",
    u"18. Deck the Halls",
    u"19. Did You Even See a lassie",
    u"20. Down By the Station",
};

const swfw::TrueTypeFont& titleFont() {
    static const swfw::TrueTypeFont font = swfw::TrueTypeFont::load(MIVO_SONG_FONT);
    return font;
}

// Each movie is generated once for all the tests that look at it.
const std::vector<uint8_t>& movieBytes(int index) {
    static std::map<int, std::vector<uint8_t>> cache;
    auto it = cache.find(index);
    if (it == cache.end()) {
        const Song& song = songTable().at(static_cast<size_t>(index));
        it = cache.emplace(index, songMovieBytes(song, titleFont())).first;
    }
    return it->second;
}

class SongMovie : public testing::TestWithParam<int> {
protected:
    const Song& song() const { return songTable().at(static_cast<size_t>(GetParam())); }
    swf::Movie movie() const { return swf::parse_movie(movieBytes(GetParam())); }
};

TEST_P(SongMovie, IsASmallLoopForThePlayersStage) {
    EXPECT_EQ(song().number, GetParam() + 1);
    EXPECT_EQ(resourceId(song()), 101 + GetParam());
    const std::vector<uint8_t>& bytes = movieBytes(GetParam());
    EXPECT_LE(bytes.size(), 40u * 1024) << "a few tens of kilobytes at most";

    const swf::Movie m = movie();
    EXPECT_TRUE(m.header.compressed);
    EXPECT_LE(m.header.version, 8);
    EXPECT_EQ(m.header.stage, (swf::Rect{0, 745 * 20, 0, 547 * 20}));
    const double fps = m.frame_rate();
    EXPECT_GE(fps, 12);
    EXPECT_LE(fps, 24);
    const uint32_t frames = m.timeline.frame_count();
    EXPECT_EQ(m.header.frame_count, frames);
    EXPECT_GE(frames / fps, 2.0);
    EXPECT_LE(frames / fps, 6.0);

    // Sprites loop on their own; each must come round whole within the movie's
    // loop, or the movie's last frame would not flow into its first.
    int sprites = 0;
    for (const auto& [id, character] : m.characters) {
        if (const auto* sprite = std::get_if<swf::Sprite>(&character)) {
            ++sprites;
            EXPECT_EQ(frames % sprite->timeline.frame_count(), 0u) << "sprite " << id;
        }
    }
    EXPECT_GE(sprites, 1);
}

TEST_P(SongMovie, SpellsItsCaptionInItsOwnGlyphs) {
    const swf::Movie m = movie();
    std::vector<const swf::Text*> texts;
    std::vector<const swf::Font*> fonts;
    for (const auto& [id, character] : m.characters) {
        if (const auto* t = std::get_if<swf::Text>(&character)) texts.push_back(t);
        if (const auto* f = std::get_if<swf::Font>(&character)) fonts.push_back(f);
    }
    ASSERT_EQ(texts.size(), 1u);
    ASSERT_EQ(fonts.size(), 1u);
    const swf::Font& font = *fonts[0];
    EXPECT_EQ(font.name, "DejaVu Sans Bold");

    std::u16string spelled;
    for (const swf::TextRecord& record : texts[0]->records) {
        if (record.font_id) {
            EXPECT_EQ(*record.font_id, font.id);
        }
        for (const swf::GlyphEntry& g : record.glyphs) {
            ASSERT_LT(g.index, font.glyphs.size());
            spelled += static_cast<char16_t>(font.glyphs[g.index].code);
        }
    }
    const std::u16string& caption = kCaptions.at(static_cast<size_t>(GetParam()));
    EXPECT_EQ(spelled, caption);

    // Only the glyphs the caption uses, each with an outline unless a space.
    std::set<char16_t> embedded;
    for (const swf::Glyph& g : font.glyphs) {
        embedded.insert(static_cast<char16_t>(g.code));
        EXPECT_EQ(g.records.empty(), g.code == u' ') << "glyph " << g.code;
    }
    EXPECT_EQ(embedded, std::set<char16_t>(caption.begin(), caption.end()));
}

TEST_P(SongMovie, KeepsToTagsTheEngineDraws) {
    // No sound and no ActionScript: only shapes, morphs, text, sprites and
    // the display list.
    const std::set<uint16_t> drawn = {0, 1, 9, 26, 32, 33, 39, 46, 48};
    for (const auto& [code, count] : movie().tag_counts) {
        EXPECT_TRUE(drawn.contains(code)) << "tag " << code << " x" << count;
    }
}

// Premultiplied BGRA at half the stage size.
struct Picture {
    static constexpr int kWidth = 373, kHeight = 274;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(kWidth * kHeight * 4);
    const uint8_t* at(int x, int y) const { return &pixels[(y * kWidth + x) * 4]; }
};

Picture render(swf::MoviePlayer& player, uint32_t frame) {
    player.gotoFrame(frame);
    Picture p;
    player.render({p.pixels.data(), Picture::kWidth, Picture::kHeight, Picture::kWidth * 4},
                  swf::ScaleMode::ShowAll, swf::Quality::High);
    return p;
}

TEST_P(SongMovie, RendersItsTitleAndMoves) {
    const auto player = swf::MoviePlayer::load(movieBytes(GetParam()));
    const Picture first = render(*player, 0);

    // The title's colour fills much of the banner's middle band (the top 18
    // to 89 pixels of the stage, here halved).
    const swfw::Rgba title = song().palette.title;
    int titlePixels = 0;
    for (int y = 16; y < 40; ++y) {
        for (int x = 0; x < Picture::kWidth; ++x) {
            const uint8_t* p = first.at(x, y);
            if (std::abs(p[2] - title.r) < 40 && std::abs(p[1] - title.g) < 40 &&
                std::abs(p[0] - title.b) < 40) {
                ++titlePixels;
            }
        }
    }
    EXPECT_GT(titlePixels, 500);

    // A quarter of the loop later, a good part of the picture has changed.
    const Picture later = render(*player, player->frameCount() / 4);
    int changed = 0;
    for (size_t i = 0; i < first.pixels.size(); i += 4) {
        if (std::abs(first.pixels[i] - later.pixels[i]) +
                std::abs(first.pixels[i + 1] - later.pixels[i + 1]) +
                std::abs(first.pixels[i + 2] - later.pixels[i + 2]) >
            24) {
            ++changed;
        }
    }
    EXPECT_GT(changed, Picture::kWidth * Picture::kHeight / 100);
}

TEST_P(SongMovie, PlaysRoundItsWholeLoop) {
    const auto player = swf::MoviePlayer::load(movieBytes(GetParam()));
    // Small pictures: this is about every frame drawing at all.
    constexpr int kWidth = 75, kHeight = 55;
    std::vector<uint8_t> pixels(kWidth * kHeight * 4);
    const uint32_t frames = player->frameCount();
    for (uint32_t i = 0; i < frames; ++i) {
        ASSERT_EQ(player->currentFrame(), i);
        ASSERT_NO_THROW(player->render({pixels.data(), kWidth, kHeight, kWidth * 4},
                                       swf::ScaleMode::ShowAll, swf::Quality::Low));
        ASSERT_TRUE(player->nextFrame(true));
    }
    EXPECT_EQ(player->currentFrame(), 0u);
}

INSTANTIATE_TEST_SUITE_P(AllSongs, SongMovie, testing::Range(0, kSongCount),
                         [](const testing::TestParamInfo<int>& song) {
                             return "Song" + std::to_string(song.param + 1);
                         });

TEST(SongMovies, EachSongHasItsOwnColours) {
    std::set<std::tuple<int, int, int>> backgrounds;
    for (int i = 0; i < kSongCount; ++i) {
        const swf::Rgba bg = swf::parse_movie(movieBytes(i)).background;
        backgrounds.insert({bg.r, bg.g, bg.b});
    }
    EXPECT_EQ(backgrounds.size(), static_cast<size_t>(kSongCount));
}

std::vector<uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SongMovies, GeneratingTwiceGivesTheSameBytes) {
    const auto root =
        std::filesystem::temp_directory_path() / ("songs_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    writeSongMovies(root / "a", titleFont());
    writeSongMovies(root / "b", titleFont());
    for (int id = 101; id <= 120; ++id) {
        const std::string name = std::to_string(id) + ".swf";
        const std::vector<uint8_t> a = readFile(root / "a" / name);
        ASSERT_FALSE(a.empty()) << name;
        EXPECT_EQ(a, readFile(root / "b" / name)) << name;
        EXPECT_EQ(a, movieBytes(id - 101)) << name;
    }
    std::filesystem::remove_all(root);
}

TEST(SongMovies, AFolderThatCannotBeMadeIsAnError) {
    const auto file =
        std::filesystem::temp_directory_path() / ("songs_test_file_" + std::to_string(::getpid()));
    std::ofstream(file) << "not a folder";
    EXPECT_ANY_THROW(writeSongMovies(file / "movies", titleFont()));
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace songs
