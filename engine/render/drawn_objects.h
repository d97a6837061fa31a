// What a root object drew, object by object, so that a sprite whose inside
// changed is drawn again only where the objects that changed were and are,
// not over all it covers. Songs hold most of their picture in one sprite
// while a few things move inside it.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "raster/int_rect.h"
#include "render/layer_cache.h"

namespace render {

// One object drawn inside a root object, in drawing order (depth first);
// entry.level is its nesting below the root object (its children's is one
// more).
struct DrawnObject {
    LayerContentEntry entry;
    raster::IntRect reach;  // every pixel it and what it holds may draw
    // A sprite whose objects draw straight onto what lies below (no layer
    // of its own): what changed inside it changes those objects' pixels
    // alone. Of others the whole reach changes when anything inside does.
    bool open = false;
};
using DrawnObjects = std::vector<DrawnObject>;

// Appends to `changed` the pixels that differ between two drawings of one
// root object, before and after, whose own placement is the same and which
// is open: the reaches of the objects inside it that came, went or changed.
// A clip layer inside it that came, went or now covers other depths changes
// all of what holds it (beforeReach and afterReach at the top).
void nestedChanges(std::span<const DrawnObject> before, std::span<const DrawnObject> after,
                   raster::IntRect beforeReach, raster::IntRect afterReach,
                   std::vector<raster::IntRect>& changed);

}  // namespace render
