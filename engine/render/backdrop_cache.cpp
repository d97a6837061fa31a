#include "render/backdrop_cache.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>
#include <variant>

#include "render/draw_areas.h"

namespace render {

namespace {

// More changed areas than this are drawn as one: each area costs a pass of
// every path over it.
constexpr size_t kMaxAreas = 32;

// A sprite's content is compared this many levels deep, past where drawing
// stops.
constexpr int kMaxContentLevels = 40;

// The values of mask (within `reach`, rows packed) on row y from x0 to x1,
// 0 outside reach: straight from the mask when its row spans x0..x1, which
// is the case whenever a clip changed shape within the same bounds, else
// copied into `spare`.
const uint8_t* maskRow(const ObjectExtent& extent, int y, int x0, int x1,
                       std::vector<uint8_t>& spare) {
    const raster::IntRect& r = extent.reach;
    const bool inRows = y >= r.y0 && y < r.y1 && extent.mask;
    const uint8_t* row =
        inRows ? extent.mask->data() + size_t(y - r.y0) * size_t(r.x1 - r.x0) : nullptr;
    if (inRows && r.x0 == x0 && r.x1 == x1) return row;
    spare.assign(size_t(x1 - x0), 0);
    const int from = std::max(x0, r.x0), to = std::min(x1, r.x1);
    if (inRows && to > from)
        std::memcpy(spare.data() + (from - x0), row + (from - r.x0), size_t(to - from));
    return spare.data();
}

// Eight bytes of each row at a time, as one word; which byte of a word comes
// first in memory depends on the byte order.
uint64_t wordAt(const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}
int firstByteOf(uint64_t differing) {
    return std::endian::native == std::endian::little ? std::countr_zero(differing) / 8
                                                      : std::countl_zero(differing) / 8;
}
int lastByteOf(uint64_t differing) {
    return std::endian::native == std::endian::little ? 7 - std::countl_zero(differing) / 8
                                                      : 7 - std::countr_zero(differing) / 8;
}

// The first n bytes where a and b differ: [first, last), empty when none do.
std::pair<size_t, size_t> differingBytes(const uint8_t* a, const uint8_t* b, size_t n) {
    size_t first = 0;
    for (; first + 8 <= n; first += 8) {
        const uint64_t d = wordAt(a + first) ^ wordAt(b + first);
        if (d != 0) {
            first += size_t(firstByteOf(d));
            break;
        }
    }
    if (first + 8 > n) {
        while (first < n && a[first] == b[first]) ++first;
    }
    if (first == n) return {n, n};
    size_t last = n;  // one past the last differing byte
    for (; last >= first + 8; last -= 8) {
        const uint64_t d = wordAt(a + last - 8) ^ wordAt(b + last - 8);
        if (d != 0) return {first, last - 8 + size_t(lastByteOf(d)) + 1};
    }
    while (a[last - 1] == b[last - 1]) --last;
    return {first, last};
}

}  // namespace

raster::IntRect maskChange(const ObjectExtent& before, const ObjectExtent& after) {
    const raster::IntRect all = raster::unite(before.reach, after.reach);
    raster::IntRect changed;
    std::vector<uint8_t> spareA, spareB;
    const size_t width = size_t(all.x1 - all.x0);
    for (int y = all.y0; y < all.y1; ++y) {
        const uint8_t* a = maskRow(before, y, all.x0, all.x1, spareA);
        const uint8_t* b = maskRow(after, y, all.x0, all.x1, spareB);
        const auto [first, last] = differingBytes(a, b, width);
        if (first == last) continue;
        changed = raster::unite(changed,
                                raster::IntRect{all.x0 + int(first), y, all.x0 + int(last), y + 1});
    }
    return changed;
}

std::vector<BackdropKey> backdropKeys(const swf::DisplayList& list, const swf::Movie& movie) {
    std::vector<BackdropKey> keys;
    keys.reserve(list.size());
    for (const auto& [depth, object] : list) {
        BackdropKey& key = keys.emplace_back();
        key.object = contentEntryOf(depth, object, 0);
        if (const swf::TimelineInstance* sprite = object.sprite.get()) {
            // A clip masked by script, or holding one, shows what a mask
            // elsewhere on the stage lets through.
            key.animated =
                sprite->maskedByScript() ||
                !appendLayerContent(object.characterId, object.ratio, object.buttonState, sprite,
                                    object.field.get(), kMaxContentLevels, key.content);
        } else {
            // A sprite placed without an instance of its own: nothing tells
            // what it shows.
            const swf::Character* c = movie.character(object.characterId);
            key.animated = c && std::holds_alternative<swf::Sprite>(*c);
        }
    }
    return keys;
}

std::vector<raster::IntRect> BackdropCache::changedAreas(
    std::vector<BackdropKey> newKeys, const BackdropSetup& setup, const Measure& measure,
    std::span<const raster::IntRect> alsoChanged) {
    // Kept, not copied: a sprite's key holds all it shows.
    nextKeys_ = std::move(newKeys);
    const std::vector<BackdropKey>& keys = nextKeys_;
    nextExtents_.assign(keys.size(), ObjectExtent{});
    if (!holds(setup)) {
        holdsFrame_ = false;
        setup_ = setup;
        for (size_t i = 0; i < keys.size(); ++i) nextExtents_[i] = measure(i);
        return {raster::IntRect{0, 0, setup.width, setup.height}};
    }
    // Walk both lists by depth: an object that went away changes what it
    // covered, one that came or changed what it covers now as well.
    std::vector<raster::IntRect> changed(alsoChanged.begin(), alsoChanged.end());
    // Clip layers that came, went or now cover other depths: the objects
    // they cover (covered) show or hide outside the masks as well.
    std::vector<std::pair<swf::Depth, swf::Depth>> covered;
    auto clipOf = [](const BackdropKey& k) { return k.object.visible ? k.object.clipDepth : 0; };
    // Clip layers that stay on the same depths but moved or changed shape:
    // where their masks changed.
    struct Reshaped {
        swf::Depth depth, last;
        raster::IntRect where;
    };
    std::vector<Reshaped> reshaped;
    auto coverBy = [&](const BackdropKey& k) {
        if (clipOf(k) != 0) covered.push_back({k.object.depth, clipOf(k)});
    };
    size_t i = 0, j = 0;
    while (i < keys_.size() || j < keys.size()) {
        const bool gone =
            j == keys.size() || (i < keys_.size() && keys_[i].object.depth < keys[j].object.depth);
        const bool came =
            !gone && (i == keys_.size() || keys[j].object.depth < keys_[i].object.depth);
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
            const bool sameClip = clipOf(keys_[i]) == clipOf(keys[j]);
            if (!sameClip) {
                coverBy(keys_[i]);
                coverBy(keys[j]);
            }
            nextExtents_[j] = measure(j);
            if (sameClip && clipOf(keys[j]) != 0 && extents_[i].mask && nextExtents_[j].mask) {
                // A clip layer draws nothing itself: what it covers changes,
                // only where its mask did.
                reshaped.push_back({keys[j].object.depth, clipOf(keys[j]),
                                    maskChange(extents_[i], nextExtents_[j])});
            } else if (keys_[i].object == keys[j].object && !keys_[i].animated &&
                       !keys[j].animated && extents_[i].drawn && nextExtents_[j].drawn) {
                // An open sprite that stayed where it was: only what
                // changed inside it.
                nestedChanges(*extents_[i].drawn, *nextExtents_[j].drawn, extents_[i].reach,
                              nextExtents_[j].reach, changed);
            } else {
                changed.push_back(extents_[i].reach);
                changed.push_back(nextExtents_[j].reach);
            }
            ++i;
            ++j;
        }
    }
    for (const Reshaped& clip : reshaped) {
        if (clip.where.empty()) continue;
        for (size_t k = 0; k < keys_.size(); ++k)
            if (keys_[k].object.depth > clip.depth && keys_[k].object.depth <= clip.last)
                changed.push_back(raster::intersection(clip.where, extents_[k].reach));
        for (size_t k = 0; k < keys.size(); ++k)
            if (keys[k].object.depth > clip.depth && keys[k].object.depth <= clip.last)
                changed.push_back(raster::intersection(clip.where, nextExtents_[k].reach));
    }
    for (const auto& [clip, last] : covered) {
        for (size_t k = 0; k < keys_.size(); ++k)
            if (keys_[k].object.depth > clip && keys_[k].object.depth <= last)
                changed.push_back(extents_[k].reach);
        for (size_t k = 0; k < keys.size(); ++k)
            if (keys[k].object.depth > clip && keys[k].object.depth <= last)
                changed.push_back(nextExtents_[k].reach);
    }
    size_t drawsBefore = 0, drawsNow = 0;
    for (const ObjectExtent& e : extents_) drawsBefore += e.draws;
    for (const ObjectExtent& e : nextExtents_) drawsNow += e.draws;
    if (std::max(drawsBefore, drawsNow) >= setup.drawBudget)
        return {raster::IntRect{0, 0, setup.width, setup.height}};
    return drawAreasFor(changed, kMaxAreas);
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

void BackdropCache::store(const swf::PixelTarget& target, const std::vector<raster::IntRect>& areas,
                          bool hostKeepsTarget) {
    keys_ = std::move(nextKeys_);
    extents_ = std::move(nextExtents_);
    holdsFrame_ = true;
    lastTarget_ = target;
    if (hostKeepsTarget) {
        holdsPixels_ = false;
        pixels_ = {};
        return;
    }
    const size_t row = size_t(setup_.width) * 4;
    pixels_.resize(row * size_t(setup_.height));
    // Pixels kept from before are only good when all of them were.
    const std::vector<raster::IntRect> whole{raster::IntRect{0, 0, setup_.width, setup_.height}};
    for (const raster::IntRect& a : holdsPixels_ ? areas : whole) {
        const size_t bytes = size_t(a.x1 - a.x0) * 4;
        for (int y = a.y0; y < a.y1; ++y) {
            std::memcpy(&pixels_[y * row + size_t(a.x0) * 4],
                        target.pixels + size_t(y) * size_t(target.stride) + size_t(a.x0) * 4,
                        bytes);
        }
    }
    holdsPixels_ = true;
}

}  // namespace render
