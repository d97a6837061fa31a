#include "swfwriter/bitmap.h"

#include <map>
#include <string>

#include "swfwriter/error.h"
#include "swfwriter/zlib_pack.h"

namespace swfw {

namespace {

uint8_t premultiply(uint8_t c, uint8_t a) {
    return static_cast<uint8_t>((c * a + 127) / 255);
}

void padRow(std::vector<uint8_t>& out, size_t rowBytes) {
    for (size_t i = rowBytes; i % 4 != 0; ++i) out.push_back(0);
}

}  // namespace

Tag defineBitsLossless(uint16_t id, const Image& image, int version, LosslessFormat format) {
    if (version != 1 && version != 2) throw Error("DefineBitsLossless version must be 1 or 2");
    if (image.width <= 0 || image.height <= 0 || image.width > 0xFFFF || image.height > 0xFFFF) {
        throw Error("bitmap size out of range");
    }
    const size_t pixels = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    if (image.rgba.size() != pixels * 4) throw Error("bitmap pixel data does not match its size");
    if (version == 1) {
        for (size_t i = 0; i < pixels; ++i) {
            if (image.rgba[i * 4 + 3] != 255) {
                throw Error("translucent pixels need DefineBitsLossless2");
            }
        }
    }
    if (version == 2 && format == LosslessFormat::Rgb15) {
        throw Error("15-bit colour exists only in DefineBitsLossless");
    }

    Encoder e;
    e.u16(id);
    e.u8(static_cast<uint8_t>(format));
    e.u16(static_cast<uint32_t>(image.width));
    e.u16(static_cast<uint32_t>(image.height));
    std::vector<uint8_t> raw;
    auto pixel = [&](size_t i) {
        return Rgba{image.rgba[i * 4], image.rgba[i * 4 + 1], image.rgba[i * 4 + 2],
                    image.rgba[i * 4 + 3]};
    };
    switch (format) {
        case LosslessFormat::Colormapped8: {
            std::map<uint32_t, uint8_t> index;
            std::vector<Rgba> palette;
            std::vector<uint8_t> indices;
            for (size_t i = 0; i < pixels; ++i) {
                const Rgba c = pixel(i);
                const uint32_t key =
                    uint32_t{c.r} << 24 | uint32_t{c.g} << 16 | uint32_t{c.b} << 8 | c.a;
                auto [it, added] = index.try_emplace(key, static_cast<uint8_t>(palette.size()));
                if (added) {
                    if (palette.size() == 256) throw Error("more than 256 colours for a palette");
                    palette.push_back(c);
                }
                indices.push_back(it->second);
            }
            e.u8(static_cast<uint32_t>(palette.size() - 1));
            for (const Rgba& c : palette) {
                if (version == 2) {
                    raw.insert(raw.end(), {premultiply(c.r, c.a), premultiply(c.g, c.a),
                                           premultiply(c.b, c.a), c.a});
                } else {
                    raw.insert(raw.end(), {c.r, c.g, c.b});
                }
            }
            for (int y = 0; y < image.height; ++y) {
                const auto row = indices.begin() + static_cast<ptrdiff_t>(y) * image.width;
                raw.insert(raw.end(), row, row + image.width);
                padRow(raw, static_cast<size_t>(image.width));
            }
            break;
        }
        case LosslessFormat::Rgb15:
            for (int y = 0; y < image.height; ++y) {
                for (int x = 0; x < image.width; ++x) {
                    const Rgba c = pixel(static_cast<size_t>(y) * image.width + x);
                    const uint32_t v = (c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3);
                    raw.push_back(static_cast<uint8_t>(v >> 8));
                    raw.push_back(static_cast<uint8_t>(v));
                }
                padRow(raw, static_cast<size_t>(image.width) * 2);
            }
            break;
        case LosslessFormat::Rgb32:
            for (size_t i = 0; i < pixels; ++i) {
                const Rgba c = pixel(i);
                if (version == 2) {
                    raw.insert(raw.end(), {c.a, premultiply(c.r, c.a), premultiply(c.g, c.a),
                                           premultiply(c.b, c.a)});
                } else {
                    raw.insert(raw.end(), {0, c.r, c.g, c.b});
                }
            }
            break;
        default:
            throw Error("unknown lossless format " + std::to_string(static_cast<int>(format)));
    }
    e.bytes(zlibPack(raw));
    return {version == 2 ? kDefineBitsLossless2 : kDefineBitsLossless, e.take(), true};
}

Tag defineBitsJpeg2(uint16_t id, std::span<const uint8_t> jpeg) {
    if (jpeg.empty()) throw Error("empty JPEG data");
    Encoder e;
    e.u16(id);
    e.bytes(jpeg);
    return {kDefineBitsJpeg2, e.take(), true};
}

Tag defineBitsJpeg3(uint16_t id, std::span<const uint8_t> jpeg, std::span<const uint8_t> alpha) {
    if (jpeg.empty()) throw Error("empty JPEG data");
    if (jpeg.size() > 0xFFFFFFFFu) throw Error("JPEG data too large");
    Encoder e;
    e.u16(id);
    e.u32(static_cast<uint32_t>(jpeg.size()));
    e.bytes(jpeg);
    e.bytes(zlibPack(alpha));
    return {kDefineBitsJpeg3, e.take(), true};
}

}  // namespace swfw
