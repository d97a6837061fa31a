// Bitmap characters: DefineBitsLossless 1 and 2 (zlib-packed pixels) and
// DefineBitsJPEG2 and 3 (JPEG bytes as given, and a zlib-packed alpha plane).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "swfwriter/records.h"
#include "swfwriter/tag.h"

namespace swfw {

// Straight (not premultiplied) RGBA pixels, rows top to bottom.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba{};
};

enum class LosslessFormat : uint8_t {
    Colormapped8 = 3,  // a palette of at most 256 colours; rows padded to 4 bytes
    Rgb15 = 4,         // DefineBitsLossless only; rows padded to 4 bytes
    Rgb32 = 5,         // 24-bit colour (version 1) or premultiplied ARGB (version 2)
};

// Version 1 refuses translucent pixels; version 2 premultiplies them. A
// colormapped bitmap builds its palette in order of first appearance and is
// refused when the image has more than 256 colours.
Tag defineBitsLossless(uint16_t id, const Image& image, int version = 2,
                       LosslessFormat format = LosslessFormat::Rgb32);

Tag defineBitsJpeg2(uint16_t id, std::span<const uint8_t> jpeg);
// alpha: one byte per pixel of the JPEG image, rows top to bottom.
Tag defineBitsJpeg3(uint16_t id, std::span<const uint8_t> jpeg, std::span<const uint8_t> alpha);

}  // namespace swfw
