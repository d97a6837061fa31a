// songgen: writes the twenty song movies the program embeds.
//   songgen --font DejaVuSans-Bold.ttf --out FOLDER
#include <cstdio>
#include <exception>
#include <string_view>

#include "songs/song_movie.h"
#include "swfwriter/truetype_font.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: songgen --font FONT.ttf --out FOLDER\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const char* fontPath = nullptr;
    const char* outFolder = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc) return usage();
        if (arg == "--font") {
            fontPath = argv[++i];
        } else if (arg == "--out") {
            outFolder = argv[++i];
        } else {
            return usage();
        }
    }
    if (fontPath == nullptr || outFolder == nullptr) return usage();
    try {
        const swfw::TrueTypeFont font = swfw::TrueTypeFont::load(fontPath);
        songs::writeSongMovies(outFolder, font);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "songgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
