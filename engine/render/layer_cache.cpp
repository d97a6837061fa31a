#include "render/layer_cache.h"

#include <algorithm>

namespace render {

namespace {

// Layers unused for this many frames are dropped: an object that stays out
// of the areas drawn again keeps its layer for a while, one that went away
// does not hold memory for long.
constexpr uint64_t kFramesKept = 120;

// Pixels of kept layers at most (32 MB); the longest unused go first.
constexpr size_t kMostPixelsKept = size_t(8) << 20;

bool appendSpriteContent(const swf::TimelineInstance& sprite, int level, int maxLevel,
                         std::vector<LayerContentEntry>& out) {
    if (level > maxLevel) return true;
    for (const auto& [depth, object] : sprite.displayList()) {
        out.push_back(contentEntryOf(depth, object, level));
        if (object.sprite) {
            if (object.sprite->maskedByScript()) return false;
            if (!appendSpriteContent(*object.sprite, level + 1, maxLevel, out)) return false;
        }
    }
    return true;
}

}  // namespace

LayerContentEntry contentEntryOf(swf::Depth depth, const swf::DisplayObject& object, int level) {
    LayerContentEntry entry;
    entry.level = level;
    entry.characterId = object.characterId;
    entry.ratio = object.ratio;
    entry.depth = depth;
    entry.clipDepth = object.clipDepth;
    entry.matrix = object.matrix;
    entry.colorTransform = object.colorTransform;
    entry.blendMode = object.blendMode;
    entry.visible = object.visible;
    entry.cacheAsBitmap = object.cacheAsBitmap;
    entry.filters = object.filters;
    entry.buttonState = object.buttonState;
    if (object.field) {
        entry.fieldVersion = object.field->version();
        entry.masksByScript = object.field->maskedClip() != nullptr;
    }
    if (object.sprite) {
        entry.masksByScript = object.sprite->maskedClip() != nullptr;
        entry.opaqueBackground = object.sprite->opaqueBackground;
        entry.scrollRect = object.sprite->scrollRect;
        entry.scale9Grid = object.sprite->scale9Grid;
        entry.forceSmoothing = object.sprite->forceSmoothing;
        if (const swf::Drawing* drawing = object.sprite->drawing.get()) {
            entry.drawingSerial = drawing->serial;
            entry.bitmapVersion = drawing->bitmapsVersion();
        }
    }
    if (object.bitmap) {
        entry.bitmapVersion = object.bitmap->version;
        entry.bitmapSmoothing = object.bitmapSmoothing;
        entry.pixelSnapping = object.pixelSnapping;
    }
    return entry;
}

bool appendLayerContent(uint16_t id, uint16_t ratio, swf::ButtonState state,
                        const swf::TimelineInstance* sprite, const swf::FieldInstance* field,
                        int maxLevel, std::vector<LayerContentEntry>& out) {
    // Characters other than sprite instances never change: their id (and a
    // button's state) says what they show; the sprites of button states stay
    // on their first frame.
    LayerContentEntry& entry = out.emplace_back();
    entry.characterId = id;
    entry.ratio = ratio;
    entry.buttonState = state;
    if (field) entry.fieldVersion = field->version();
    if (!sprite) return true;
    if (sprite->drawing) entry.drawingSerial = sprite->drawing->serial;
    entry.scale9Grid = sprite->scale9Grid;
    entry.forceSmoothing = sprite->forceSmoothing;
    entry.opaqueBackground = sprite->opaqueBackground;
    entry.scrollRect = sprite->scrollRect;
    // The layer's own mask, if a script gave it one, cuts the finished layer:
    // only masks inside it count.
    return appendSpriteContent(*sprite, 1, maxLevel, out);
}

void LayerCache::beginFrame() {
    ++frame_;
    std::erase_if(entries_,
                  [&](const auto& item) { return item.second.lastUsed + kFramesKept < frame_; });
    while (pixelsKept() > kMostPixelsKept) dropOldest();
}

raster::Surface* LayerCache::find(const void* owner, const LayerKey& key, size_t drawsLeft,
                                  size_t* draws) {
    auto found = entries_.find(owner);
    if (found == entries_.end()) return nullptr;
    Entry& entry = found->second;
    // With no more draws left than the layer took, drawing it again could
    // stop part way, as the frame's limit says; then it is drawn.
    if (entry.draws >= drawsLeft || !(entry.key == key)) return nullptr;
    entry.lastUsed = frame_;
    *draws = entry.draws;
    return &entry.layer;
}

raster::Surface* LayerCache::store(const void* owner, LayerKey key, raster::Surface& layer,
                                   size_t draws) {
    if (size_t(layer.width) * size_t(layer.height) > kMostPixelsKept) return nullptr;
    auto [at, added] =
        entries_.insert_or_assign(owner, Entry{std::move(key), std::move(layer), draws, frame_});
    return &at->second.layer;
}

void LayerCache::dropOldest() {
    auto oldest = std::min_element(entries_.begin(), entries_.end(), [](auto& x, auto& y) {
        return x.second.lastUsed < y.second.lastUsed;
    });
    if (oldest != entries_.end()) entries_.erase(oldest);
}

size_t LayerCache::pixelsKept() const {
    size_t pixels = 0;
    for (const auto& [owner, entry] : entries_)
        pixels += size_t(entry.layer.width) * size_t(entry.layer.height);
    return pixels;
}

}  // namespace render
