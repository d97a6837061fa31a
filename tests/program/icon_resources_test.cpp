#include "tools/icongen/icon_resources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

std::uint32_t U16(const std::vector<std::uint8_t>& bytes, size_t at) {
    return bytes.at(at) | bytes.at(at + 1) << 8;
}

std::uint32_t U32(const std::vector<std::uint8_t>& bytes, size_t at) {
    return U16(bytes, at) | U16(bytes, at + 2) << 16;
}

// Bit x of mask row y (y counted from the top), 1 where the icon is clear.
bool MaskBit(const std::vector<std::uint8_t>& image, int x, int y) {
    const size_t row = 40 + 16 * 16 * 3 + static_cast<size_t>(15 - y) * 4;
    return (image.at(row + x / 8) >> (7 - x % 8) & 1) != 0;
}

TEST(IconResources, ImageIsOne16By16TwentyFourBitIconImage) {
    const std::vector<std::uint8_t> image = IconImage();
    ASSERT_EQ(image.size(), 872u);
    struct Field {
        size_t offset;
        int size;
        std::uint32_t value;
        const char* name;
    };
    const Field fields[] = {
        {0, 4, 40, "biSize"},        {4, 4, 16, "biWidth"},     {8, 4, 32, "biHeight"},
        {12, 2, 1, "biPlanes"},      {14, 2, 24, "biBitCount"}, {16, 4, 0, "biCompression"},
        {20, 4, 832, "biSizeImage"}, {32, 4, 0, "biClrUsed"},
    };
    for (const Field& field : fields) {
        const std::uint32_t value =
            field.size == 2 ? U16(image, field.offset) : U32(image, field.offset);
        EXPECT_EQ(value, field.value) << field.name;
    }
    // The round picture leaves the corners clear and covers the middle, and
    // every clear pixel is black so the XOR pass leaves the screen as it was.
    EXPECT_TRUE(MaskBit(image, 0, 0));
    EXPECT_TRUE(MaskBit(image, 15, 15));
    EXPECT_FALSE(MaskBit(image, 8, 8));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            if (MaskBit(image, x, y)) {
                const size_t pixel = 40 + (static_cast<size_t>(15 - y) * 16 + x) * 3;
                EXPECT_EQ(image[pixel] | image[pixel + 1] | image[pixel + 2], 0) << x << "," << y;
            }
        }
    }
}

TEST(IconResources, GroupNamesTheImageById) {
    const std::vector<std::uint8_t> group = IconGroup(872);
    const std::vector<std::uint8_t> expected = {
        0,    0,    1, 0, 1, 0,         // reserved, type icon, one entry
        16,   16,   0, 0, 1, 0, 24, 0,  // 16 x 16, no palette, one plane, 24 bits
        0x68, 0x03, 0, 0,               // 872 bytes
        0x31, 0x75,                     // image id 30001
    };
    EXPECT_EQ(group, expected);
}

}  // namespace
