// One song's finished movie, and all twenty written out as files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "songs/song_table.h"
#include "swfwriter/movie.h"
#include "swfwriter/truetype_font.h"

namespace songs {

inline constexpr uint8_t kSwfVersion = 8;

swfw::Movie buildSongMovie(const Song& song, const swfw::TrueTypeFont& font);

// The compressed (CWS) file of one song.
std::vector<uint8_t> songMovieBytes(const Song& song, const swfw::TrueTypeFont& font);

// Writes <folder>/<resource id>.swf for every song, creating the folder.
// Throws swfw::Error or std::filesystem::filesystem_error on failure.
void writeSongMovies(const std::filesystem::path& folder, const swfw::TrueTypeFont& font);

}  // namespace songs
