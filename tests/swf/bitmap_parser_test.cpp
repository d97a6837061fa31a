// Bitmaps: every lossless format, JPEG with its old quirks, alpha planes and
// PNG, all to premultiplied BGRA.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdlib>

#include "swf/error.h"
#include "swf/parsers.h"
#include "swf_bytes.h"

namespace swf::test {
namespace {

Bytes encode_jpeg(int w, int h, Rgba color) {
    std::vector<uint8_t> rgb;
    for (int i = 0; i < w * h; ++i) rgb.insert(rgb.end(), {color.r, color.g, color.b});
    Bytes out;
    auto write = [](void* context, void* data, int size) {
        auto* bytes = static_cast<Bytes*>(context);
        auto* p = static_cast<uint8_t*>(data);
        bytes->insert(bytes->end(), p, p + size);
    };
    stbi_write_jpg_to_func(write, &out, w, h, 3, rgb.data(), 100);
    return out;
}

// Splits a JPEG the way old movies store it: quantisation and Huffman tables
// in JPEGTables, the rest in DefineBits, each with its own SOI and EOI.
std::pair<Bytes, Bytes> split_jpeg(const Bytes& jpeg) {
    Bytes tables = {0xFF, 0xD8}, image = {0xFF, 0xD8};
    size_t i = 2;
    while (jpeg[i + 1] != 0xDA) {
        size_t length = size_t{jpeg[i + 2]} << 8 | jpeg[i + 3];
        Bytes& to = jpeg[i + 1] == 0xDB || jpeg[i + 1] == 0xC4 ? tables : image;
        to.insert(to.end(), jpeg.begin() + i, jpeg.begin() + i + 2 + length);
        i += 2 + length;
    }
    tables.insert(tables.end(), {0xFF, 0xD9});
    image.insert(image.end(), jpeg.begin() + i, jpeg.end());
    return {tables, image};
}

void expect_near(const Bitmap& b, std::array<int, 4> bgra, int tolerance) {
    for (size_t i = 0; i < b.pixels.size(); i += 4) {
        for (int c = 0; c < 4; ++c) {
            ASSERT_NEAR(b.pixels[i + c], bgra[c], tolerance)
                << "pixel " << i / 4 << " channel " << c;
        }
    }
}

TEST(BitmapParser, LosslessFormats) {
    struct Case {
        const char* name;
        int version;
        uint8_t format;
        uint16_t width;
        Bytes palette_and_pixels;
        Bytes expected;
    };
    const Case cases[] = {
        {"8-bit colour-mapped RGB",
         1,
         3,
         3,
         cat({u8(1), {255, 0, 0, 0, 0, 255}, {1, 0, 7, 0}}),
         {255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 0, 0}},
        {"15-bit", 1, 4, 1, {0x7C, 0x10, 0, 0}, {132, 0, 255, 255}},
        {"24-bit", 1, 5, 1, {0, 10, 20, 30}, {30, 20, 10, 255}},
        {"32-bit premultiplied ARGB",
         2,
         5,
         2,
         {128, 100, 50, 25, 0, 200, 0, 0},
         {25, 50, 100, 128, 0, 0, 0, 0}},
        {"8-bit colour-mapped RGBA",
         2,
         3,
         1,
         cat({u8(0), {10, 20, 30, 40}, {0, 0, 0, 0}}),
         {30, 20, 10, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The colour table size byte (count - 1) precedes the zlib data.
        Bytes compressed =
            c.format == 3
                ? cat({{c.palette_and_pixels[0]},
                       zlib(Bytes(c.palette_and_pixels.begin() + 1, c.palette_and_pixels.end()))})
                : zlib(c.palette_and_pixels);
        Bytes data = cat({u16(1), u8(c.format), u16(c.width), u16(1), compressed});
        Reader r = reader(data);
        Bitmap b = readDefineBitsLossless(r, c.version);
        EXPECT_EQ(b.width, c.width);
        EXPECT_EQ(b.height, 1);
        EXPECT_EQ(b.pixels, c.expected);
    }
}

TEST(BitmapParser, LosslessErrors) {
    struct Case {
        const char* name;
        int version;
        Bytes bytes;
    };
    const Case cases[] = {
        {"15-bit in DefineBitsLossless2", 2,
         cat({u16(1), u8(4), u16(1), u16(1), zlib({0, 0, 0, 0})})},
        {"unknown format", 1, cat({u16(1), u8(9), u16(1), u16(1), zlib({0, 0, 0, 0})})},
        {"too many pixels", 1, cat({u16(1), u8(5), u16(65535), u16(65535), zlib({0})})},
        {"damaged zlib", 1, cat({u16(1), u8(5), u16(1), u16(1), {0x78, 0x9C, 0xFF, 0xFF, 0xFF}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reader r = reader(c.bytes);
        EXPECT_THROW(readDefineBitsLossless(r, c.version), Error);
    }
}

TEST(BitmapParser, JpegWithAndWithoutTheOldHeaderQuirk) {
    Bytes jpeg = encode_jpeg(8, 8, {200, 100, 50, 255});
    Bytes quirk = cat({{0xFF, 0xD9, 0xFF, 0xD8}, jpeg});
    for (const Bytes* image : {&jpeg, &quirk}) {
        Bytes data = cat({u16(2), *image});
        Reader r = reader(data, 6);
        Bitmap b = readDefineBitsJpeg(r, 2);
        EXPECT_EQ(b.id, 2);
        EXPECT_EQ(b.width, 8);
        EXPECT_EQ(b.height, 8);
        expect_near(b, {50, 100, 200, 255}, 3);
    }
}

TEST(BitmapParser, DefineBitsTakesItsTablesFromJpegTables) {
    auto [tables, image] = split_jpeg(encode_jpeg(4, 4, {0, 128, 255, 255}));
    Bytes data = cat({u16(3), image});
    Reader r = reader(data, 4);
    Bitmap b = readDefineBits(r, tables);
    EXPECT_EQ(b.width, 4);
    expect_near(b, {255, 128, 0, 255}, 3);

    Reader without = reader(data, 4);
    EXPECT_THROW(readDefineBits(without, {}), Error);
}

// JPEG colours under an alpha plane are stored premultiplied already; each
// is only clamped to its alpha.
TEST(BitmapParser, Jpeg3ColoursAreTakenAsPremultipliedAndClampedToAlpha) {
    Bytes jpeg = encode_jpeg(2, 2, {200, 100, 50, 255});
    Bytes data =
        cat({u16(4), u32(static_cast<uint32_t>(jpeg.size())), jpeg, zlib({128, 128, 128, 0})});
    Reader r = reader(data);
    Bitmap b = readDefineBitsJpeg(r, 3);
    // B, G, R, A: blue and green as stored, red clamped to the alpha.
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(b.pixels[c], (std::array{50, 100, 128, 128})[c], 2);
    EXPECT_EQ(b.pixels[15], 0);  // the last pixel is fully transparent
    EXPECT_EQ(b.pixels[12], 0);
}

TEST(BitmapParser, PngInsideDefineBitsJpeg2) {
    const uint8_t rgba[] = {255, 0, 0, 255, 0, 255, 0, 64};
    int size = 0;
    unsigned char* png = stbi_write_png_to_mem(rgba, 8, 2, 1, 4, &size);
    ASSERT_NE(png, nullptr);
    Bytes data = cat({u16(5), Bytes(png, png + size)});
    std::free(png);
    Reader r = reader(data);
    Bitmap b = readDefineBitsJpeg(r, 2);
    EXPECT_EQ(b.pixels, (Bytes{0, 0, 255, 255, 0, 64, 0, 64}));
}

TEST(BitmapParser, UndecodableImageIsAnError) {
    Bytes data = cat({u16(5), {0xFF, 0xD8, 0x12, 0x34, 0x56}});
    Reader r = reader(data);
    EXPECT_THROW(readDefineBitsJpeg(r, 2), Error);
}

TEST(BitmapParser, CleanJpegDropsStrayStartAndEndMarkers) {
    Bytes in = {0xFF, 0xD9, 0xFF, 0xD8, 0xFF, 0xD8, 0xFF, 0xDB, 0,    3,
                1,    0xFF, 0xD9, 0xFF, 0xD8, 0xFF, 0xDA, 0x12, 0xFF, 0xD9};
    Bytes out = {0xFF, 0xD8, 0xFF, 0xDB, 0, 3, 1, 0xFF, 0xDA, 0x12, 0xFF, 0xD9};
    EXPECT_EQ(cleanJpeg(in), out);
}

}  // namespace
}  // namespace swf::test
