#include "render/backdrop_cache.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <variant>

namespace render {

namespace {

// More changed areas than this are drawn as one: each area costs a pass of
// every path over it.
constexpr size_t kMaxAreas = 32;

// Joins the rectangles that overlap until none do, so that no pixel is drawn
// twice (a second coat of a translucent fill would show).
std::vector<raster::IntRect> disjoint(const std::vector<raster::IntRect>& rects) {
    std::vector<raster::IntRect> out;
    for (raster::IntRect r : rects) {
        if (r.empty()) continue;
        // A union can reach rectangles that r alone missed: look again.
        for (size_t i = 0; i < out.size();) {
            if (raster::intersection(out[i], r).empty()) {
                ++i;
                continue;
            }
            r = raster::unite(r, out[i]);
            out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
            i = 0;
        }
        out.push_back(r);
    }
    if (out.size() > kMaxAreas) {
        raster::IntRect all;
        for (const raster::IntRect& r : out) all = raster::unite(all, r);
        out = {all};
    }
    return out;
}

}  // namespace

std::vector<BackdropKey> backdropKeys(const swf::DisplayList& list, const swf::Movie& movie) {
    std::vector<BackdropKey> keys;
    keys.reserve(list.size());
    for (const auto& [depth, object] : list) {
        const swf::Character* c = movie.character(object.characterId);
        const bool sprite = object.sprite || (c && std::holds_alternative<swf::Sprite>(*c));
        keys.push_back({depth, object.characterId, object.ratio, object.clipDepth, object.visible,
                        sprite, object.matrix, object.colorTransform, object.blendMode,
                        object.filters, object.cacheAsBitmap, object.buttonState,
                        object.field ? object.field->version() : 0});
    }
    return keys;
}

std::vector<raster::IntRect> BackdropCache::changedAreas(const std::vector<BackdropKey>& keys,
                                                         const BackdropSetup& setup,
                                                         const Measure& measure) {
    nextKeys_ = keys;
    nextExtents_.assign(keys.size(), ObjectExtent{});
    if (!holds(setup)) {
        holdsFrame_ = false;
        setup_ = setup;
        for (size_t i = 0; i < keys.size(); ++i) nextExtents_[i] = measure(i);
        return {raster::IntRect{0, 0, setup.width, setup.height}};
    }
    // Walk both lists by depth: an object that went away changes what it
    // covered, one that came or changed what it covers now as well.
    std::vector<raster::IntRect> changed;
    // Clip layers that came, went or now cover other depths: the objects
    // they cover (covered) show or hide outside the masks as well.
    std::vector<std::pair<swf::Depth, swf::Depth>> covered;
    auto clipOf = [](const BackdropKey& k) { return k.visible ? k.clipDepth : 0; };
    auto coverBy = [&](const BackdropKey& k) {
        if (clipOf(k) != 0) covered.push_back({k.depth, clipOf(k)});
    };
    size_t i = 0, j = 0;
    while (i < keys_.size() || j < keys.size()) {
        const bool gone = j == keys.size() || (i < keys_.size() && keys_[i].depth < keys[j].depth);
        const bool came = !gone && (i == keys_.size() || keys[j].depth < keys_[i].depth);
        if (gone) {
            coverBy(keys_[i]);
            changed.push_back(extents_[i++].reach);
        } else if (came) {
            coverBy(keys[j]);
            nextExtents_[j] = measure(j);
            changed.push_back(nextExtents_[j++].reach);
        } else if (keys_[i] == keys[j] && !keys[j].animated) {
            nextExtents_[j++] = extents_[i++];
        } else {
            if (clipOf(keys_[i]) != clipOf(keys[j])) {
                coverBy(keys_[i]);
                coverBy(keys[j]);
            }
            nextExtents_[j] = measure(j);
            changed.push_back(extents_[i++].reach);
            changed.push_back(nextExtents_[j++].reach);
        }
    }
    for (const auto& [clip, last] : covered) {
        for (size_t k = 0; k < keys_.size(); ++k)
            if (keys_[k].depth > clip && keys_[k].depth <= last)
                changed.push_back(extents_[k].reach);
        for (size_t k = 0; k < keys.size(); ++k)
            if (keys[k].depth > clip && keys[k].depth <= last)
                changed.push_back(nextExtents_[k].reach);
    }
    return disjoint(changed);
}

bool BackdropCache::holds(const BackdropSetup& setup) const {
    return holdsFrame_ && setup == setup_;
}

bool BackdropCache::lastDrawnInto(const swf::PixelTarget& target) const {
    return holdsFrame_ && target.pixels == lastTarget_.pixels &&
           target.width == lastTarget_.width && target.height == lastTarget_.height &&
           target.stride == lastTarget_.stride;
}

void BackdropCache::copyTo(const swf::PixelTarget& target) const {
    const size_t row = size_t(setup_.width) * 4;
    for (int y = 0; y < setup_.height; ++y)
        std::memcpy(target.pixels + size_t(y) * size_t(target.stride), &pixels_[y * row], row);
}

void BackdropCache::store(const swf::PixelTarget& target,
                          const std::vector<raster::IntRect>& areas) {
    keys_ = nextKeys_;
    extents_ = nextExtents_;
    const size_t row = size_t(setup_.width) * 4;
    pixels_.resize(row * size_t(setup_.height));
    for (const raster::IntRect& a : areas) {
        const size_t bytes = size_t(a.x1 - a.x0) * 4;
        for (int y = a.y0; y < a.y1; ++y) {
            std::memcpy(&pixels_[y * row + size_t(a.x0) * 4],
                        target.pixels + size_t(y) * size_t(target.stride) + size_t(a.x0) * 4,
                        bytes);
        }
    }
    holdsFrame_ = true;
    lastTarget_ = target;
}

}  // namespace render
