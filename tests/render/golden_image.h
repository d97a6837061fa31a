// Golden images: reading and writing the committed PNGs and comparing a
// rendering with one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace golden {

// Premultiplied BGRA, rows packed, as the renderer writes it.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgra;
};

// Returns false when the file is missing or not a PNG.
bool load(const std::string& path, Image& image);
bool save(const std::string& path, const Image& image);

struct Difference {
    int worst = 0;         // largest difference of one channel
    size_t different = 0;  // pixels with a channel off by more than the tolerance
};
// Images of different sizes differ everywhere.
Difference compare(const Image& actual, const Image& expected, int tolerance);

}  // namespace golden
