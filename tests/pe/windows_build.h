#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace pe {

// One of the Windows builds in the source tree's build/ folder, as the PE
// checks see it from the native build.
struct WindowsBuild {
    std::string preset;     // "win32" or "win64"
    std::uint16_t machine;  // the machine its files must be for

    std::filesystem::path Folder() const;
    bool Exists() const { return std::filesystem::is_directory(Folder()); }
    // The file CMake made for `target` in this build, from the list that
    // tests/wine/CMakeLists.txt writes; nothing when the target is unknown
    // there or its file is not built.
    std::optional<std::filesystem::path> File(const std::string& target) const;
};

// Names a build in test output.
inline void PrintTo(const WindowsBuild& build, std::ostream* out) {
    *out << build.preset;
}

// The song movies the Windows builds embed: build/native/songs/<id>.swf.
std::filesystem::path SongMovie(int id);

}  // namespace pe
