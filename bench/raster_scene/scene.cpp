#include "scene.h"

#include <cmath>
#include <random>

namespace bench {

namespace {

constexpr int kPaths = 1000;
constexpr int kSegments = 8;
constexpr double kPi = 3.14159265358979323846;

// Our own uniform draws: std's distributions differ between libraries.
double uniform(std::mt19937& rng, double lo, double hi) {
    return lo + (hi - lo) * (double(rng()) / 4294967296.0);
}

}  // namespace

std::vector<ScenePath> makeScene(int width, int height, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<ScenePath> scene;
    scene.reserve(kPaths);
    for (int i = 0; i < kPaths; ++i) {
        const double cx = uniform(rng, 0, width), cy = uniform(rng, 0, height);
        const double radius = uniform(rng, 25, 100);
        // Points on rays at even angles, each at its own distance within a
        // quarter of the radius, so that the outlines wobble like blobs.
        auto pointAt = [&](double angle) {
            const double d = radius * uniform(rng, 0.75, 1.25);
            return std::pair{float(cx + d * std::cos(angle)), float(cy + d * std::sin(angle))};
        };
        ScenePath path;
        const auto [sx, sy] = pointAt(0);
        path.startX = sx;
        path.startY = sy;
        for (int k = 0; k < kSegments; ++k) {
            const auto [qx, qy] = pointAt((k + 0.5) * 2 * kPi / kSegments);
            auto [ex, ey] = pointAt((k + 1) * 2 * kPi / kSegments);
            if (k == kSegments - 1) ex = sx, ey = sy;
            path.segments.push_back({qx, qy, ex, ey});
        }
        path.r = uint8_t(rng() & 0xff);
        path.g = uint8_t(rng() & 0xff);
        path.b = uint8_t(rng() & 0xff);
        path.a = uint8_t(128 + rng() % 128);
        scene.push_back(std::move(path));
    }
    return scene;
}

}  // namespace bench
