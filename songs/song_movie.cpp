#include "songs/song_movie.h"

#include <string>

#include "songs/scenes.h"
#include "songs/title.h"

namespace songs {

swfw::Movie buildSongMovie(const Song& song, const swfw::TrueTypeFont& font) {
    const Tempo tempo = tempoOf(song.scene);
    Scene scene(tempo.frames);
    buildScene(scene, song);
    addTitle(scene, font, song.caption, song.palette);
    swfw::Movie movie(kSwfVersion, {0, kStageWidth, 0, kStageHeight}, tempo.framesPerSecond);
    scene.writeTo(movie, song.palette.skyBottom);
    return movie;
}

std::vector<uint8_t> songMovieBytes(const Song& song, const swfw::TrueTypeFont& font) {
    return buildSongMovie(song, font).bytes(swfw::Compression::Zlib);
}

void writeSongMovies(const std::filesystem::path& folder, const swfw::TrueTypeFont& font) {
    std::filesystem::create_directories(folder);
    for (const Song& song : songTable()) {
        const auto path = folder / (std::to_string(resourceId(song)) + ".swf");
        buildSongMovie(song, font).save(path, swfw::Compression::Zlib);
    }
}

}  // namespace songs
