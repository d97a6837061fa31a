// The program's icon as the two raw resources Windows reads. windres numbers
// ICON statements on its own, so the payloads are made here and included as
// raw resources under the ids the program wants.
//
// The picture is a beamed pair of eighth notes on a round sunny disc, drawn
// from simple shapes at 16 x 16 pixels in 24-bit colour.
#include "icon_resources.h"

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

// What covers pixel (x, y); nullptr where the icon is transparent.
const Rgb* PixelAt(int x, int y) {
    static constexpr Rgb kDisc{255, 204, 51};
    static constexpr Rgb kRim{230, 126, 34};
    static constexpr Rgb kNote{45, 52, 160};
    const double cx = x + 0.5 - kIconSize / 2.0;
    const double cy = y + 0.5 - kIconSize / 2.0;
    // Note heads: two tilted ovals, the left one lower.
    auto head = [&](double hx, double hy) {
        const double dx = x + 0.5 - hx;
        const double dy = y + 0.5 - hy;
        const double u = dx * 0.9 + dy * 0.45;
        const double v = -dx * 0.45 + dy * 0.9;
        return u * u / 4.0 + v * v / 1.7 <= 1.0;
    };
    const bool stems = (x == 6 && y >= 4 && y <= 11) || (x == 12 && y >= 3 && y <= 10);
    // The beam rises from the left stem to the right one, two pixels thick.
    const int beam_top = 4 - (x - 6) / 6;
    const bool beam = x >= 6 && x <= 12 && y >= beam_top && y <= beam_top + 1;
    if (head(4.6, 12.0) || head(10.6, 11.0) || stems || beam) {
        return &kNote;
    }
    const double r2 = cx * cx + cy * cy;
    if (r2 <= 6.3 * 6.3) {
        return &kDisc;
    }
    if (r2 <= 7.9 * 7.9) {
        return &kRim;
    }
    return nullptr;
}

void PutU16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

}  // namespace

std::vector<std::uint8_t> IconImage() {
    constexpr std::uint32_t kColourBytes = kIconSize * kIconSize * 3;
    constexpr std::uint32_t kMaskRowBytes = 4;
    std::vector<std::uint8_t> image;
    PutU32(image, 40);                                        // biSize
    PutU32(image, kIconSize);                                 // biWidth
    PutU32(image, kIconSize * 2);                             // biHeight: colour rows and mask rows
    PutU16(image, 1);                                         // biPlanes
    PutU16(image, 24);                                        // biBitCount
    PutU32(image, 0);                                         // biCompression: BI_RGB
    PutU32(image, kColourBytes + kMaskRowBytes * kIconSize);  // biSizeImage
    PutU32(image, 0);                                         // biXPelsPerMeter
    PutU32(image, 0);                                         // biYPelsPerMeter
    PutU32(image, 0);                                         // biClrUsed
    PutU32(image, 0);                                         // biClrImportant
    for (int y = kIconSize - 1; y >= 0; --y) {
        for (int x = 0; x < kIconSize; ++x) {
            const Rgb* pixel = PixelAt(x, y);
            const Rgb colour = pixel != nullptr ? *pixel : Rgb{0, 0, 0};
            image.insert(image.end(), {colour.b, colour.g, colour.r});
        }
    }
    for (int y = kIconSize - 1; y >= 0; --y) {
        std::uint32_t bits = 0;
        for (int x = 0; x < kIconSize; ++x) {
            if (PixelAt(x, y) == nullptr) {
                bits |= 0x8000u >> x;
            }
        }
        image.insert(image.end(),
                     {static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits), 0, 0});
    }
    return image;
}

std::vector<std::uint8_t> IconGroup(std::uint32_t image_size) {
    std::vector<std::uint8_t> group;
    PutU16(group, 0);                                         // reserved
    PutU16(group, 1);                                         // type: icon
    PutU16(group, 1);                                         // one image
    group.insert(group.end(), {kIconSize, kIconSize, 0, 0});  // width, height, colours, reserved
    PutU16(group, 1);                                         // planes
    PutU16(group, 24);                                        // bits per pixel
    PutU32(group, image_size);
    PutU16(group, kIconImageId);
    return group;
}
