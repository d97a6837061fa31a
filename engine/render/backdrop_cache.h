// Songs keep their backdrop (sky, hills, title) still while a few things move
// over it, and the backdrop's gradients are most of a frame's cost. This
// cache keeps the pixels of the bottom of the root display list, as drawn
// over the background, for as long as those objects stay exactly as they
// were; a frame then starts from a copy of them.
//
// Only plain objects count towards that bottom run (shapes, morphs, text,
// bitmaps, buttons; no sprites, which animate by themselves, and no clip
// layers), so that drawing from the cache gives the very same pixels as
// drawing everything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/movie_player.h"
#include "swf/display_list.h"
#include "swf/movie.h"

namespace render {

// What decides how one object of the run looks.
struct BackdropKey {
    swf::Depth depth = 0;
    uint16_t characterId = 0;
    uint16_t ratio = 0;
    swf::Matrix matrix;
    swf::ColorTransform colorTransform;
    bool operator==(const BackdropKey&) const = default;
};

// The keys of the run of plain objects at the bottom of list.
std::vector<BackdropKey> backdropRun(const swf::DisplayList& list, const swf::Movie& movie);

// How the frame is drawn: a cache made for another size or mode is useless.
struct BackdropSetup {
    int width = 0;
    int height = 0;
    swf::ScaleMode scale = swf::ScaleMode::ShowAll;
    swf::Quality quality = swf::Quality::High;
    bool operator==(const BackdropSetup&) const = default;
};

class BackdropCache {
public:
    // How many objects of run the cached pixels hold (0: none usable).
    size_t usableFor(const std::vector<BackdropKey>& run, const BackdropSetup& setup) const;
    // Copies the cached pixels into target (as big as the setup says).
    void copyTo(const swf::PixelTarget& target) const;
    // Keeps target's pixels as the drawing of the first `count` keys of run.
    void store(const swf::PixelTarget& target, const std::vector<BackdropKey>& run, size_t count,
               const BackdropSetup& setup);

private:
    std::vector<BackdropKey> keys_;
    BackdropSetup setup_;
    std::vector<uint8_t> pixels_;  // rows packed, width * 4 bytes each
};

}  // namespace render
