// Writes the program's icon image (RT_ICON 30001) and icon group (RT_GROUP_ICON
// 1) to the two files named on the command line.
//
// Usage: icongen <icon image file> <icon group file>

#include <cstdint>
#include <fstream>
#include <iostream>
#include <vector>

#include "icon_resources.h"

namespace {

bool WriteFile(const char* path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        std::cerr << "icongen: cannot write " << path << '\n';
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: icongen <icon image file> <icon group file>\n";
        return 2;
    }
    const std::vector<std::uint8_t> image = IconImage();
    const std::vector<std::uint8_t> group = IconGroup(static_cast<std::uint32_t>(image.size()));
    return WriteFile(argv[1], image) && WriteFile(argv[2], group) ? 0 : 1;
}
