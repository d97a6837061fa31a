#include "avm1/bitmap_pixels.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace avm1::pixels {

namespace {

uint8_t* at(swf::Bitmap& b, int x, int y) {
    return b.pixels.data() + (size_t(y) * size_t(b.width) + size_t(x)) * 4;
}
const uint8_t* at(const swf::Bitmap& b, int x, int y) {
    return b.pixels.data() + (size_t(y) * size_t(b.width) + size_t(x)) * 4;
}

uint32_t unpremultiplied(const uint8_t* p) {
    const uint32_t a = p[3];
    if (a == 0) return 0;
    auto channel = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return a << 24 | channel(p[2]) << 16 | channel(p[1]) << 8 | channel(p[0]);
}

void store(uint8_t* p, bool transparent, uint32_t argb) {
    const uint32_t a = transparent ? argb >> 24 : 255;
    auto channel = [a](uint32_t c) { return uint8_t((c * a + 127) / 255); };
    p[0] = channel(argb & 0xFF);
    p[1] = channel(argb >> 8 & 0xFF);
    p[2] = channel(argb >> 16 & 0xFF);
    p[3] = uint8_t(a);
}

// Premultiplied rows of the source's area `part` (of `from`) scaled by
// the alpha source's pixels over them.
void scaleByAlpha(std::vector<uint8_t>& rows, Area part, Area from, const AlphaSource& alpha) {
    const int64_t dx = int64_t(alpha.x) - from.x, dy = int64_t(alpha.y) - from.y;
    uint8_t* p = rows.data();
    for (int r = 0; r < part.height; ++r)
        for (int i = 0; i < part.width; ++i, p += 4) {
            const int64_t ax = part.x + i + dx, ay = part.y + r + dy;
            const bool inside =
                ax >= 0 && ay >= 0 && ax < alpha.bitmap->width && ay < alpha.bitmap->height;
            const uint32_t a = inside ? at(*alpha.bitmap, int(ax), int(ay))[3] : 0;
            for (int c = 0; c < 4; ++c) p[c] = uint8_t((p[c] * a + 127) / 255);
        }
}

}  // namespace

Span spanOf(const swf::Bitmap& source, Area from, const swf::Bitmap& target, int x, int y) {
    const Area src = clipped(source, from);
    // Moved by what clipping the source cut from its top left.
    x += src.x - from.x;
    y += src.y - from.y;
    const Area dst = clipped(target, {x, y, src.width, src.height});
    return {{src.x + dst.x - x, src.y + dst.y - y, dst.width, dst.height}, dst.x, dst.y};
}

Area clipped(const swf::Bitmap& b, Area a) {
    const int64_t x0 = std::max<int64_t>(a.x, 0), y0 = std::max<int64_t>(a.y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t(a.x) + a.width, b.width);
    const int64_t y1 = std::min<int64_t>(int64_t(a.y) + a.height, b.height);
    if (x1 <= x0 || y1 <= y0) return {};
    return {int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
}

uint32_t argbAt(const swf::Bitmap& b, int x, int y) {
    return unpremultiplied(at(b, x, y));
}

void putArgb(swf::Bitmap& b, bool transparent, int x, int y, uint32_t argb) {
    store(at(b, x, y), transparent, argb);
}

void fill(swf::Bitmap& b, bool transparent, Area a, uint32_t argb) {
    a = clipped(b, a);
    if (a.width == 0) return;
    uint8_t pixel[4];
    store(pixel, transparent, argb);
    for (int y = a.y; y < a.y + a.height; ++y) {
        uint8_t* p = at(b, a.x, y);
        for (int i = 0; i < a.width; ++i, p += 4) std::memcpy(p, pixel, 4);
    }
}

void copy(const swf::Bitmap& source, Area from, swf::Bitmap& target, bool transparent, int x, int y,
          bool mergeAlpha, const AlphaSource* alpha) {
    const Span s = spanOf(source, from, target, x, y);
    if (s.from.width == 0) return;
    // Rows of the source first, so that a bitmap may copy onto itself.
    std::vector<uint8_t> rows(size_t(s.from.width) * size_t(s.from.height) * 4);
    const size_t rowBytes = size_t(s.from.width) * 4;
    for (int r = 0; r < s.from.height; ++r)
        std::memcpy(rows.data() + size_t(r) * rowBytes, at(source, s.from.x, s.from.y + r),
                    rowBytes);
    if (alpha && alpha->bitmap) scaleByAlpha(rows, s.from, from, *alpha);
    for (int r = 0; r < s.from.height; ++r) {
        const uint8_t* in = rows.data() + size_t(r) * rowBytes;
        uint8_t* out = at(target, s.x, s.y + r);
        for (int i = 0; i < s.from.width; ++i, in += 4, out += 4) {
            if (mergeAlpha) {
                // Premultiplied source over what is there.
                const uint32_t keep = 255 - in[3];
                for (int c = 0; c < 4; ++c) out[c] = uint8_t(in[c] + (out[c] * keep + 127) / 255);
                if (!transparent) out[3] = 255;
            } else if (transparent) {
                std::memcpy(out, in, 4);
            } else {
                store(out, false, unpremultiplied(in));
            }
        }
    }
}

void copyChannel(const swf::Bitmap& source, Area from, swf::Bitmap& target, bool transparent, int x,
                 int y, uint32_t sourceChannel, uint32_t targetChannel) {
    // Bit n of the channel flags is byte n of 0xAARRGGBB from the low end,
    // red first: 1 red (16), 2 green (8), 4 blue (0), 8 alpha (24).
    auto shiftOf = [](uint32_t channel) -> int {
        switch (channel) {
            case 1:
                return 16;
            case 2:
                return 8;
            case 4:
                return 0;
            case 8:
                return 24;
            default:
                return -1;
        }
    };
    const int in = shiftOf(sourceChannel), out = shiftOf(targetChannel);
    if (in < 0 || out < 0) return;
    const Span s = spanOf(source, from, target, x, y);
    if (s.from.width == 0) return;
    std::vector<uint8_t> values(size_t(s.from.width) * size_t(s.from.height));
    for (int r = 0; r < s.from.height; ++r)
        for (int i = 0; i < s.from.width; ++i)
            values[size_t(r) * size_t(s.from.width) + size_t(i)] =
                uint8_t(argbAt(source, s.from.x + i, s.from.y + r) >> in);
    for (int r = 0; r < s.from.height; ++r)
        for (int i = 0; i < s.from.width; ++i) {
            const uint32_t old = argbAt(target, s.x + i, s.y + r);
            const uint32_t value = values[size_t(r) * size_t(s.from.width) + size_t(i)];
            putArgb(target, transparent, s.x + i, s.y + r, (old & ~(0xFFu << out)) | value << out);
        }
}

void transform(swf::Bitmap& b, bool transparent, Area a, const swf::ColorTransform& cx) {
    a = clipped(b, a);
    for (int y = a.y; y < a.y + a.height; ++y)
        for (int x = a.x; x < a.x + a.width; ++x) {
            const uint32_t c = argbAt(b, x, y);
            const swf::Rgba out =
                cx.apply({uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), uint8_t(c >> 24)});
            putArgb(b, transparent, x, y,
                    uint32_t(out.a) << 24 | uint32_t(out.r) << 16 | uint32_t(out.g) << 8 | out.b);
        }
}

void scroll(swf::Bitmap& b, int dx, int dy) {
    const swf::Bitmap before = b;
    copy(before, {0, 0, b.width, b.height}, b, true, dx, dy, false);
}

void floodFill(swf::Bitmap& b, bool transparent, int x, int y, uint32_t argb) {
    if (clipped(b, {x, y, 1, 1}).width == 0) return;
    uint32_t from;
    std::memcpy(&from, at(b, x, y), 4);
    uint8_t pixel[4];
    store(pixel, transparent, argb);
    uint32_t to;
    std::memcpy(&to, pixel, 4);
    if (from == to) return;
    auto pixelAt = [&](int px, int py) {
        uint32_t here;
        std::memcpy(&here, at(b, px, py), 4);
        return here;
    };
    // A row's run at a time: the stack holds a seed per run of the rows
    // next to it, not per pixel.
    std::vector<std::pair<int, int>> pending{{x, y}};
    while (!pending.empty()) {
        const auto [px, py] = pending.back();
        pending.pop_back();
        if (pixelAt(px, py) != from) continue;
        int left = px, right = px;
        while (left > 0 && pixelAt(left - 1, py) == from) --left;
        while (right + 1 < b.width && pixelAt(right + 1, py) == from) ++right;
        for (int i = left; i <= right; ++i) std::memcpy(at(b, i, py), &to, 4);
        for (int ny : {py - 1, py + 1}) {
            if (ny < 0 || ny >= b.height) continue;
            for (int i = left; i <= right; ++i)
                if (pixelAt(i, ny) == from && (i == left || pixelAt(i - 1, ny) != from))
                    pending.push_back({i, ny});
        }
    }
}

Area colorBounds(const swf::Bitmap& b, uint32_t mask, uint32_t color, bool find) {
    int x0 = b.width, y0 = b.height, x1 = -1, y1 = -1;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            if (((argbAt(b, x, y) & mask) == color) != find) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    if (x1 < 0) return {};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

void noise(swf::Bitmap& b, bool transparent, uint32_t seed, int low, int high, uint32_t channels,
           bool grey) {
    low = std::clamp(low, 0, 255);
    high = std::clamp(high, low, 255);
    uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
    auto next = [&]() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return uint32_t(low + int(state % uint64_t(high - low + 1)));
    };
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            uint32_t r = 0, g = 0, bl = 0, a = 255;
            if (grey) {
                r = g = bl = next();
            } else {
                if (channels & 1) r = next();
                if (channels & 2) g = next();
                if (channels & 4) bl = next();
            }
            if (channels & 8) a = next();
            putArgb(b, transparent, x, y, a << 24 | r << 16 | g << 8 | bl);
        }
}

}  // namespace avm1::pixels
