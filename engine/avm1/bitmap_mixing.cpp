#include "avm1/bitmap_mixing.h"

#include <algorithm>
#include <vector>

namespace avm1::pixels {

namespace {

// Each pixel of the part of `from` that lands in target at (x, y):
// next(source, target) gives the target's colour, from colours read before
// any is written.
template <class Next>
void mixArea(const swf::Bitmap& source, Area from, swf::Bitmap& target, bool transparent, int x,
             int y, Next next) {
    const Span s = spanOf(source, from, target, x, y);
    std::vector<uint32_t> in;
    in.reserve(size_t(s.from.width) * size_t(s.from.height));
    for (int r = 0; r < s.from.height; ++r)
        for (int i = 0; i < s.from.width; ++i)
            in.push_back(argbAt(source, s.from.x + i, s.from.y + r));
    const uint32_t* pixel = in.data();
    for (int r = 0; r < s.from.height; ++r)
        for (int i = 0; i < s.from.width; ++i, ++pixel) {
            const uint32_t old = argbAt(target, s.x + i, s.y + r);
            const uint32_t now = next(*pixel, old);
            if (now != old) putArgb(target, transparent, s.x + i, s.y + r, now);
        }
}

bool passes(const ThresholdTest& t, uint32_t argb) {
    const uint32_t value = argb & t.mask, limit = t.threshold & t.mask;
    switch (t.op) {
        case Comparison::Less:
            return value < limit;
        case Comparison::LessOrEqual:
            return value <= limit;
        case Comparison::Greater:
            return value > limit;
        case Comparison::GreaterOrEqual:
            return value >= limit;
        case Comparison::Equal:
            return value == limit;
        case Comparison::NotEqual:
            return value != limit;
    }
    return false;
}

uint32_t channel(uint32_t argb, int shift) {
    return argb >> shift & 0xFF;
}

// Shifts of red, green, blue and alpha in 0xAARRGGBB.
constexpr int kShifts[4] = {16, 8, 0, 24};

// Maximal-length Galois shift registers of 2 to 24 bits (a 2880 x 2880
// area needs 23): from any state but zero, every other state comes once a
// period.
constexpr uint32_t kTaps[25] = {0,        0,        0x3,      0x6,     0xC,     0x14,    0x30,
                                0x60,     0xB8,     0x110,    0x240,   0x500,   0x829,   0x100D,
                                0x2015,   0x6000,   0xD008,   0x12000, 0x20400, 0x40023, 0x90000,
                                0x140000, 0x300000, 0x420000, 0xE10000};

// A mixing of k-bit numbers that is one to one, so that a register's
// neighbouring states land far apart; zero goes to the highest number,
// which is never a pixel's index.
uint32_t scatter(uint32_t state, int bits) {
    const uint32_t mask = (uint32_t(1) << bits) - 1;
    auto mix = [&](uint32_t v) {
        v = (v * 0x9E3779B1u) & mask;
        v ^= v >> ((bits + 1) / 2);
        return (v * 0x85EBCA6Bu) & mask;
    };
    return mix(state) ^ mix(0) ^ mask;
}

}  // namespace

int64_t threshold(const swf::Bitmap& source, Area from, swf::Bitmap& target, bool transparent,
                  int x, int y, const ThresholdTest& test, uint32_t color, bool copySource) {
    int64_t passed = 0;
    mixArea(source, from, target, transparent, x, y, [&](uint32_t in, uint32_t old) {
        if (passes(test, in)) {
            ++passed;
            return color;
        }
        return copySource ? in : old;
    });
    return passed;
}

void merge(const swf::Bitmap& source, Area from, swf::Bitmap& target, bool transparent, int x,
           int y, const std::array<uint32_t, 4>& multipliers) {
    mixArea(source, from, target, transparent, x, y, [&](uint32_t in, uint32_t old) {
        uint32_t out = 0;
        for (int c = 0; c < 4; ++c) {
            const uint32_t m = multipliers[size_t(c)];
            out |= (channel(in, kShifts[c]) * m + channel(old, kShifts[c]) * (256 - m)) / 256
                   << kShifts[c];
        }
        return out;
    });
}

void paletteMap(const swf::Bitmap& source, Area from, swf::Bitmap& target, bool transparent, int x,
                int y, const std::array<ChannelTable, 4>& tables) {
    mixArea(source, from, target, transparent, x, y, [&](uint32_t in, uint32_t) {
        uint32_t out = 0;
        for (int c = 0; c < 4; ++c) out += tables[size_t(c)][channel(in, kShifts[c])];
        return out;
    });
}

uint32_t dissolve(const swf::Bitmap& source, Area from, swf::Bitmap& target, bool transparent,
                  int x, int y, uint32_t seed, int64_t count, std::optional<uint32_t> fill) {
    const Span s = spanOf(source, from, target, x, y);
    const int64_t n = int64_t(s.from.width) * s.from.height;
    if (n == 0) return seed;
    int bits = 2;
    while ((int64_t(1) << bits) - 1 < n) ++bits;
    const uint32_t period = (uint32_t(1) << bits) - 1;
    uint32_t state = seed % period + 1;
    count = std::clamp<int64_t>(count, 0, n);
    while (count > 0) {
        const uint32_t index = scatter(state, bits);
        state = state >> 1 ^ ((state & 1) ? kTaps[bits] : 0);
        if (index >= n) continue;
        --count;
        const int i = int(index % uint32_t(s.from.width)), r = int(index / uint32_t(s.from.width));
        putArgb(target, transparent, s.x + i, s.y + r,
                fill ? *fill : argbAt(source, s.from.x + i, s.from.y + r));
    }
    return state - 1;
}

bool difference(const swf::Bitmap& a, const swf::Bitmap& b, swf::Bitmap& out) {
    out.width = a.width;
    out.height = a.height;
    out.pixels.assign(a.pixels.size(), 0);
    bool any = false;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const uint32_t p = argbAt(a, x, y), q = argbAt(b, x, y);
            if (p == q) continue;
            any = true;
            uint32_t d = 0;
            if ((p & 0xFFFFFF) != (q & 0xFFFFFF)) {
                d = 0xFF000000;
                for (int c = 0; c < 3; ++c)
                    d |= ((channel(p, kShifts[c]) - channel(q, kShifts[c])) & 0xFF) << kShifts[c];
            } else {
                d = ((channel(p, 24) - channel(q, 24)) & 0xFF) << 24 | 0xFFFFFF;
            }
            putArgb(out, true, x, y, d);
        }
    return any;
}

bool anyAlphaAtLeast(const swf::Bitmap& b, Area a, int alpha) {
    a = clipped(b, a);
    for (int y = a.y; y < a.y + a.height; ++y)
        for (int x = a.x; x < a.x + a.width; ++x)
            if (int(argbAt(b, x, y) >> 24) >= alpha) return true;
    return false;
}

bool alphasMeet(const swf::Bitmap& a, int ax, int ay, int alphaA, const swf::Bitmap& b, int bx,
                int by, int alphaB) {
    // Where b's top left lies in a; far enough away, they cannot meet.
    const int64_t dx = int64_t(bx) - ax, dy = int64_t(by) - ay;
    if (dx <= -b.width || dx >= a.width || dy <= -b.height || dy >= a.height) return false;
    const Area under = clipped(a, {int(dx), int(dy), b.width, b.height});
    for (int y = under.y; y < under.y + under.height; ++y)
        for (int x = under.x; x < under.x + under.width; ++x)
            if (int(argbAt(a, x, y) >> 24) >= alphaA &&
                int(argbAt(b, x - int(dx), y - int(dy)) >> 24) >= alphaB)
                return true;
    return false;
}

}  // namespace avm1::pixels
