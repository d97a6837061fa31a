// Bitmaps from every DefineBits* tag, decoded once at load time.
#pragma once

#include <cstdint>
#include <vector>

namespace swf {

// Premultiplied BGRA, 4 bytes per pixel, rows top to bottom with no padding.
struct Bitmap {
    uint16_t id = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    bool operator==(const Bitmap&) const = default;
};

}  // namespace swf
