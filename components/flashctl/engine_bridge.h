// The one place the control calls into the SWF engine's loader. Reading is
// from the local file only.
#pragma once

#include <memory>
#include <string>

#include "render/movie_player.h"

namespace flashctl {

struct LoadedMovie {
    std::unique_ptr<swf::MoviePlayer> player;  // null when the file could not be played
    std::wstring error;                        // why, for the About box and tests
};

// Reads the file and parses it; its MP3 sounds are decoded by the system's
// codec, its device text drawn with the system's fonts. Never throws.
LoadedMovie loadMovieFile(const std::wstring& path) noexcept;

}  // namespace flashctl
