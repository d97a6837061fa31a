#include "windows_build.h"

#include <fstream>

namespace pe {

std::filesystem::path WindowsBuild::Folder() const {
    return std::filesystem::path(MIVO_SOURCE_DIR) / "build" / preset;
}

std::optional<std::filesystem::path> WindowsBuild::File(const std::string& target) const {
    std::ifstream list(Folder() / "tests" / "wine" / "built-files.txt");
    std::string line;
    while (std::getline(list, line)) {
        if (line.rfind(target + "=", 0) != 0) continue;
        std::filesystem::path file = line.substr(target.size() + 1);
        if (std::filesystem::is_regular_file(file)) return file;
    }
    return std::nullopt;
}

std::filesystem::path SongMovie(int id) {
    return std::filesystem::path(MIVO_SOURCE_DIR) / "build" / "native" / "songs" /
           (std::to_string(id) + ".swf");
}

}  // namespace pe
