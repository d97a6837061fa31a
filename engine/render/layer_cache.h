// Objects drawn into a layer of their own (a blend mode, filters or bitmap
// caching) keep their layer, filters applied, from one frame to the next, as
// the Flash Player keeps their cached bitmaps: while nothing that decides the
// layer's pixels changed, the next frame composites the kept layer again
// instead of drawing the object and running its filters.
//
// A layer's pixels depend on what the object shows (its character and, for a
// sprite, every object below it), its transform to device pixels without the
// translation, and how it is drawn (filters, antialiasing, smoothing, the
// frame's limits). Layers stand on whole pixels, the object's translation
// rounded first, so a translation moves the layer by whole pixels and leaves
// its pixels as drawing it there would make them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "raster/effects/surface.h"
#include "raster/path.h"
#include "swf/display_list.h"

namespace render {

// One object of what a layer shows, depth-first: the character drawn, or a
// sprite's object with what decides its look; level is its nesting below the
// layer's own object (0).
struct LayerContentEntry {
    int level = 0;
    uint16_t characterId = 0;
    uint16_t ratio = 0;
    swf::Depth depth = 0;
    swf::Depth clipDepth = 0;
    swf::Matrix matrix;
    swf::ColorTransform colorTransform;
    uint8_t blendMode = 0;
    bool visible = true;
    bool cacheAsBitmap = false;
    std::vector<swf::Filter> filters;
    uint64_t drawingSerial = 0;  // of the drawing API's shape, 0 without one
    // The latest version of the script bitmaps it or its drawing shows.
    uint64_t bitmapVersion = 0;
    bool bitmapSmoothing = false;
    swf::PixelSnapping pixelSnapping = swf::PixelSnapping::Auto;
    bool forceSmoothing = false;
    std::optional<swf::Rgba> opaqueBackground;
    std::optional<swf::Rect> scrollRect;
    std::optional<swf::Rect> scale9Grid;
    uint64_t fieldVersion = 0;   // a text field's, as scripts left it; 0 for others
    bool masksByScript = false;  // shows only as another clip's mask
    swf::ButtonState buttonState = swf::ButtonState::Up;
    bool operator==(const LayerContentEntry&) const = default;
};

// What decides how a placed object looks, leaving out what a sprite of it
// holds: its own entry at nesting level `level`.
LayerContentEntry contentEntryOf(swf::Depth depth, const swf::DisplayObject& object, int level);

// Appends what character id (a sprite instance when `sprite` is given, a
// text field when `field` is) at morph ratio, a button in `state`, shows to
// out. Stops below maxLevel, where drawing stops too. Returns false when the
// layer's pixels depend on more than that: a clip inside it masked by script
// is cut by a mask that may lie anywhere on the stage.
bool appendLayerContent(uint16_t id, uint16_t ratio, swf::ButtonState state,
                        const swf::TimelineInstance* sprite, const swf::FieldInstance* field,
                        int maxLevel, std::vector<LayerContentEntry>& out);

// Everything a layer's pixels depend on.
struct LayerKey {
    std::vector<LayerContentEntry> content;
    // The transform to device pixels without its translation.
    double a = 1, b = 0, c = 0, d = 1;
    // The layer's rectangle from the rounded translation.
    double left = 0, top = 0;
    int width = 0, height = 0;
    double filterScaleX = 1, filterScaleY = 1;
    std::vector<swf::Filter> filters;
    raster::AntiAlias antiAlias = raster::AntiAlias::Exact;
    bool smoothBitmaps = true;
    bool forceSmoothing = false;  // from a clip around the layer's object
    // What limits drawing inside: nesting, clip layers already in use, the
    // buttons being drawn.
    int nesting = 0;
    size_t masksInUse = 0;
    std::vector<uint16_t> buttonsOpen;
    bool operator==(const LayerKey&) const = default;
};

class LayerCache {
public:
    // Starts a frame: layers unused for long, or beyond the memory budget,
    // are dropped.
    void beginFrame();
    // The layer kept for owner (the placed object or button record) when it
    // was made for key and drawing it again would take fewer than drawsLeft
    // draws (its draws in *draws); null otherwise.
    raster::Surface* find(const void* owner, const LayerKey& key, size_t drawsLeft, size_t* draws);
    // Keeps layer (taken from the caller), drawn for key in `draws` draws,
    // for owner, and returns the kept layer; null when it is too large to
    // keep (then layer is left as it was).
    raster::Surface* store(const void* owner, LayerKey key, raster::Surface& layer, size_t draws);
    void clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        LayerKey key;
        raster::Surface layer;
        size_t draws = 0;
        uint64_t lastUsed = 0;
    };
    void dropOldest();
    size_t pixelsKept() const;

    std::unordered_map<const void*, Entry> entries_;
    uint64_t frame_ = 0;
};

}  // namespace render
