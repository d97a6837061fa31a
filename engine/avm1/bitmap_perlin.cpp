#include "avm1/bitmap_perlin.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "avm1/bitmap_pixels.h"

namespace avm1::pixels {

namespace {

// The lattice of gradients repeats every this many cells.
constexpr int kLattice = 256;
// Octaves past this add less than one step of 255 to any channel: each
// weighs half the one before.
constexpr int kMaxOctaves = 10;
// Features much smaller than a pixel look alike whatever their size.
constexpr double kMaxFrequency = 256;

// The minimal standard generator of Park and Miller.
class Random {
public:
    explicit Random(int64_t seed) {
        if (seed <= 0) seed = -(seed % (kModulus - 1)) + 1;
        state_ = std::min(seed, kModulus - 1);
    }
    int64_t next() {
        state_ = 16807 * (state_ % 127773) - 2836 * (state_ / 127773);
        if (state_ <= 0) state_ += kModulus;
        return state_;
    }

private:
    static constexpr int64_t kModulus = 2147483647;
    int64_t state_;
};

// A unit gradient at each lattice point for each channel, and the shuffle
// that picks a point's gradient; both doubled so that sums of two indices
// need no wrapping.
struct Lattice {
    std::array<int, 2 * kLattice + 2> pick{};
    std::array<std::array<std::array<double, 2>, 2 * kLattice + 2>, 4> gradients{};
};

Lattice latticeOf(int32_t seed) {
    Lattice l;
    Random random(seed);
    for (auto& field : l.gradients)
        for (int i = 0; i < kLattice; ++i) {
            auto& g = field[size_t(i)];
            for (double& v : g) v = double(random.next() % (2 * kLattice) - kLattice) / kLattice;
            const double length = std::hypot(g[0], g[1]);
            if (length > 0) g = {g[0] / length, g[1] / length};
        }
    for (int i = 0; i < kLattice; ++i) l.pick[size_t(i)] = i;
    for (int i = kLattice - 1; i > 0; --i)
        std::swap(l.pick[size_t(i)], l.pick[size_t(random.next() % kLattice)]);
    for (size_t i = 0; i < kLattice + 2; ++i) {
        l.pick[kLattice + i] = l.pick[i];
        for (auto& field : l.gradients) field[kLattice + i] = field[i];
    }
    return l;
}

// Where a coordinate falls among the lattice's cells: the cell's two
// corners (wrapped by `period` cells, then by the lattice) and how far in.
struct Cell {
    int low = 0, high = 0;
    double fraction = 0;
};

Cell cellOf(double t, double period) {
    if (!std::isfinite(t)) t = 0;
    const double floor = std::floor(t);
    double index = std::fmod(floor, period);
    if (index < 0) index += period;
    const double next = index + 1 < period ? index + 1 : 0;
    return {int(std::fmod(index, kLattice)), int(std::fmod(next, kLattice)), t - floor};
}

double smooth(double t) {
    return t * t * (3 - 2 * t);
}

double mix(double t, double a, double b) {
    return a + t * (b - a);
}

double noiseAt(const Lattice& l, int field, const Cell& cx, const Cell& cy) {
    const auto& g = l.gradients[size_t(field)];
    const int i = l.pick[size_t(cx.low)], j = l.pick[size_t(cx.high)];
    auto dot = [&](int corner, double dx, double dy) {
        return dx * g[size_t(corner)][0] + dy * g[size_t(corner)][1];
    };
    const double rx0 = cx.fraction, rx1 = rx0 - 1, ry0 = cy.fraction, ry1 = ry0 - 1;
    const double sx = smooth(rx0);
    const double top = mix(sx, dot(l.pick[size_t(i + cy.low)], rx0, ry0),
                           dot(l.pick[size_t(j + cy.low)], rx1, ry0));
    const double bottom = mix(sx, dot(l.pick[size_t(i + cy.high)], rx0, ry1),
                              dot(l.pick[size_t(j + cy.high)], rx1, ry1));
    return mix(smooth(ry0), top, bottom);
}

// One axis: cycles a pixel, and with stitching, the whole number of cells
// the first octave spans across the bitmap (rounded from what was asked
// for to the nearer by ratio), so that its edges meet.
struct Axis {
    double frequency = 0;
    double period = kLattice;  // cells of the first octave before they repeat
};

Axis axisOf(double base, int size, bool stitch) {
    Axis a;
    if (std::isfinite(base) && base != 0) a.frequency = std::min(1 / std::abs(base), kMaxFrequency);
    if (!stitch || a.frequency == 0) return a;
    const double low = std::floor(size * a.frequency) / size;
    const double high = std::ceil(size * a.frequency) / size;
    a.frequency = low > 0 && a.frequency / low < high / a.frequency ? low : high;
    a.period = std::round(size * a.frequency);
    return a;
}

}  // namespace

void perlinNoise(swf::Bitmap& b, bool transparent, const PerlinNoise& n) {
    const Lattice lattice = latticeOf(n.seed);
    const Axis ax = axisOf(n.baseX, b.width, n.stitch), ay = axisOf(n.baseY, b.height, n.stitch);
    const int octaves = std::clamp(n.octaves, 0, kMaxOctaves);
    auto channelAt = [&](int field, int x, int y) {
        double sum = 0, weight = 1, scale = 1;
        for (int o = 0; o < octaves; ++o, weight /= 2, scale *= 2) {
            const PerlinOffset shift =
                size_t(o) < n.offsets.size() ? n.offsets[size_t(o)] : PerlinOffset{};
            // Stitched octaves repeat every period cells; others only
            // with the lattice.
            const Cell cx = cellOf((x + shift.x) * ax.frequency * scale,
                                   n.stitch ? ax.period * scale : kLattice);
            const Cell cy = cellOf((y + shift.y) * ay.frequency * scale,
                                   n.stitch ? ay.period * scale : kLattice);
            const double v = noiseAt(lattice, field, cx, cy);
            sum += (n.fractal ? v : std::abs(v)) * weight;
        }
        const double level = n.fractal ? (sum * 255 + 255) / 2 : sum * 255;
        return uint32_t(std::lround(std::clamp(level, 0.0, 255.0)));
    };
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            uint32_t rgb[3] = {0, 0, 0};
            for (int c = 0; c < 3; ++c)
                if (n.grey ? c == 0 : (n.channels >> c & 1) != 0) rgb[c] = channelAt(c, x, y);
            if (n.grey) rgb[1] = rgb[2] = rgb[0];
            const uint32_t alpha = n.channels & 8 ? channelAt(3, x, y) : 255;
            putArgb(b, transparent, x, y, alpha << 24 | rgb[0] << 16 | rgb[1] << 8 | rgb[2]);
        }
}

}  // namespace avm1::pixels
