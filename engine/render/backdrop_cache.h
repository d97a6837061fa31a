// Songs keep most of their picture still while a few things move over it,
// and drawing the still part (big gradients) is most of a frame's cost. This
// cache keeps the last frame's pixels and, for each object of the root
// display list, what decides how it looks and which pixels it may reach. The
// next frame is drawn again only where an object changed, came, went or
// animates in a way its key cannot tell: each other pixel is drawn by the
// same objects in the same way as before, so it keeps its value. The areas
// drawn again are drawn whole, from the background up, with the canvas's
// draw areas, which give the very same pixels as drawing everything.
//
// A sprite's key holds everything below it that decides its look, so a
// sprite that shows the same thing frame after frame (a card of one frame,
// a loop standing on a frame) is not drawn again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "raster/int_rect.h"
#include "render/drawn_objects.h"
#include "render/layer_cache.h"
#include "render/movie_player.h"
#include "swf/display_list.h"
#include "swf/movie.h"

namespace render {

// What decides how one object of the root list looks.
struct BackdropKey {
    LayerContentEntry object;  // its own placement, depth and clip depth
    // Changes in ways the rest of the key cannot tell: drawn again each frame.
    bool animated = false;
    // A sprite's: what it shows, every level below it (empty for others).
    std::vector<LayerContentEntry> content;
    bool operator==(const BackdropKey&) const = default;
};

// The keys of every object of list, bottom first.
std::vector<BackdropKey> backdropKeys(const swf::DisplayList& list, const swf::Movie& movie);

// How the frame is drawn: a cache made for another size or fit is useless.
struct BackdropSetup {
    int width = 0;
    int height = 0;
    swf::StageFit fit;
    swf::Quality quality = swf::Quality::High;
    // Characters a frame may draw: past them what is drawn depends on what
    // came before, which the objects' own keys cannot tell.
    size_t drawBudget = SIZE_MAX;
    bool operator==(const BackdropSetup&) const = default;
};

// The pixels an object of the root list may reach, and how many characters
// drawing it takes from the frame's budget.
struct ObjectExtent {
    raster::IntRect reach;
    size_t draws = 0;
    // A clip layer's mask within reach (rows packed), so that a clip that
    // moves or changes shape changes only where its mask does; null for
    // other objects.
    std::shared_ptr<const std::vector<uint8_t>> mask;
    // What an open sprite of the root list drew inside it (see
    // DrawnObject); null for other objects.
    std::shared_ptr<const DrawnObjects> drawn;
};

// The pixels where two masks of a clip layer differ (each within its
// extent's reach, nothing outside it), as one rectangle.
raster::IntRect maskChange(const ObjectExtent& before, const ObjectExtent& after);

class BackdropCache {
public:
    // Measures keys[index] as it is now.
    using Measure = std::function<ObjectExtent(size_t index)>;

    // The areas of the frame of `keys` that differ from the cached frame,
    // and alsoChanged (what changed beside the objects):
    // non-overlapping rectangles, bottom to top. Everything when the cache
    // holds no frame drawn for setup. Measures what it needs to; store()
    // keeps the measures.
    std::vector<raster::IntRect> changedAreas(std::vector<BackdropKey> keys,
                                              const BackdropSetup& setup, const Measure& measure,
                                              std::span<const raster::IntRect> alsoChanged = {});
    // Drops the cached frame: the next is drawn whole.
    void forget() { holdsFrame_ = false; }
    // Whether the cache holds a frame drawn for setup.
    bool holds(const BackdropSetup& setup) const;
    // The extents of the objects of the keys given to changedAreas().
    const std::vector<ObjectExtent>& extents() const { return nextExtents_; }
    // Whether target is where the cached frame was last drawn, as it was left
    // (the caller vouches that nothing else wrote to it).
    bool lastDrawnInto(const swf::PixelTarget& target) const;
    // Whether the cache holds the cached frame's pixels of its own, which
    // copyTo() needs.
    bool holdsPixels() const { return holdsFrame_ && holdsPixels_; }
    // Copies the cached frame into target (as big as the setup says).
    void copyTo(const swf::PixelTarget& target) const;
    // Takes target, holding the frame of the keys given to changedAreas(), as
    // the cached frame; only `areas` of it are new. When the host keeps
    // target for the next frame the pixels stay there alone: copying them
    // costs every frame, for the rare frame drawn elsewhere (which is then
    // drawn whole).
    void store(const swf::PixelTarget& target, const std::vector<raster::IntRect>& areas,
               bool hostKeepsTarget);

private:
    BackdropSetup setup_;
    std::vector<BackdropKey> keys_;
    std::vector<ObjectExtent> extents_;  // of keys_[i]
    std::vector<BackdropKey> nextKeys_;  // measured by changedAreas, kept by store
    std::vector<ObjectExtent> nextExtents_;
    bool holdsFrame_ = false;
    bool holdsPixels_ = false;  // pixels_ holds the cached frame
    swf::PixelTarget lastTarget_;
    std::vector<uint8_t> pixels_;  // rows packed, width * 4 bytes each
};

}  // namespace render
