#include "render/drawn_objects.h"

#include <algorithm>

namespace render {

namespace {

// One past the last object inside objects[i].
size_t subtreeEnd(std::span<const DrawnObject> objects, size_t i) {
    size_t end = i + 1;
    while (end < objects.size() && objects[end].entry.level > objects[i].entry.level) ++end;
    return end;
}

bool drawnAlike(std::span<const DrawnObject> a, std::span<const DrawnObject> b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const DrawnObject& x, const DrawnObject& y) {
                          return x.open == y.open && x.entry == y.entry;
                      });
}

// The changes among the objects of one display list (a and b, each object
// followed by what it holds). False when they change all of what holds
// them.
bool listChanges(std::span<const DrawnObject> a, std::span<const DrawnObject> b,
                 std::vector<raster::IntRect>& changed) {
    size_t i = 0, j = 0;
    // A list is drawn by depth; anything else is not one list.
    auto ordered = [](std::span<const DrawnObject> list, size_t k, size_t next) {
        return next == list.size() || list[k].entry.depth < list[next].entry.depth;
    };
    while (i < a.size() || j < b.size()) {
        const size_t endA = i < a.size() ? subtreeEnd(a, i) : i;
        const size_t endB = j < b.size() ? subtreeEnd(b, j) : j;
        if ((i < a.size() && !ordered(a, i, endA)) || (j < b.size() && !ordered(b, j, endB)))
            return false;
        const bool gone = j == b.size() || (i < a.size() && a[i].entry.depth < b[j].entry.depth);
        const bool came = !gone && (i == a.size() || b[j].entry.depth < a[i].entry.depth);
        if (gone || came) {
            // A clip layer that comes or goes shows or hides what it
            // covers outside its mask as well.
            const DrawnObject& object = gone ? a[i] : b[j];
            if (object.entry.clipDepth != 0) return false;
            changed.push_back(object.reach);
            (gone ? i : j) = gone ? endA : endB;
            continue;
        }
        const DrawnObject& x = a[i];
        const DrawnObject& y = b[j];
        const auto insideA = a.subspan(i + 1, endA - i - 1);
        const auto insideB = b.subspan(j + 1, endB - j - 1);
        const bool samePlace = x.entry == y.entry && x.open == y.open;
        if (samePlace && x.open) {
            if (!listChanges(insideA, insideB, changed)) {
                changed.push_back(x.reach);
                changed.push_back(y.reach);
            }
        } else if (!samePlace || !drawnAlike(insideA, insideB)) {
            if (x.entry.clipDepth != y.entry.clipDepth) return false;
            changed.push_back(x.reach);
            changed.push_back(y.reach);
        }
        i = endA;
        j = endB;
    }
    return true;
}

}  // namespace

void nestedChanges(std::span<const DrawnObject> before, std::span<const DrawnObject> after,
                   raster::IntRect beforeReach, raster::IntRect afterReach,
                   std::vector<raster::IntRect>& changed) {
    if (!listChanges(before, after, changed)) {
        changed.push_back(beforeReach);
        changed.push_back(afterReach);
    }
}

}  // namespace render
