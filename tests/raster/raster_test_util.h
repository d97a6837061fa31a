// Helpers shared by the rasterizer tests: an owned pixel buffer and exact
// polygon areas to compare coverage against.
#pragma once

#include <cstdint>
#include <vector>

#include "raster/canvas.h"
#include "raster/path.h"

namespace raster::test {

struct Image {
    Image(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h) * 4, 0) {}
    Canvas canvas() { return Canvas(pixels.data(), width, height, width * 4); }
    uint32_t at(int x, int y) const {
        const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    int alpha(int x, int y) const { return int(at(x, y) >> 24); }
    int red(int x, int y) const { return int(at(x, y) >> 16 & 0xff); }
    int green(int x, int y) const { return int(at(x, y) >> 8 & 0xff); }
    int blue(int x, int y) const { return int(at(x, y) & 0xff); }

    int width, height;
    std::vector<uint8_t> pixels;
};

struct Vertex {
    double x, y;
};

inline Path polygonPath(const std::vector<Vertex>& v) {
    Path p;
    p.moveTo(float(v[0].x), float(v[0].y));
    for (size_t i = 1; i < v.size(); ++i) p.lineTo(float(v[i].x), float(v[i].y));
    p.close();
    return p;
}

// Area of the part of a simple polygon inside the pixel (px, py): the polygon
// is clipped to the pixel square one side at a time (Sutherland-Hodgman).
inline double pixelArea(const std::vector<Vertex>& polygon, int px, int py) {
    std::vector<Vertex> poly = polygon;
    auto clip = [&](auto inside, auto cut) {
        std::vector<Vertex> out;
        for (size_t i = 0; i < poly.size(); ++i) {
            const Vertex a = poly[i], b = poly[(i + 1) % poly.size()];
            if (inside(a)) out.push_back(a);
            if (inside(a) != inside(b)) out.push_back(cut(a, b));
        }
        poly = out;
    };
    auto atX = [](double x) {
        return [x](Vertex a, Vertex b) {
            return Vertex{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
        };
    };
    auto atY = [](double y) {
        return [y](Vertex a, Vertex b) {
            return Vertex{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
        };
    };
    clip([&](Vertex v) { return v.x >= px; }, atX(px));
    clip([&](Vertex v) { return v.x <= px + 1; }, atX(px + 1));
    clip([&](Vertex v) { return v.y >= py; }, atY(py));
    clip([&](Vertex v) { return v.y <= py + 1; }, atY(py + 1));
    double area = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vertex a = poly[i], b = poly[(i + 1) % poly.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area < 0 ? -area / 2 : area / 2;
}

}  // namespace raster::test
