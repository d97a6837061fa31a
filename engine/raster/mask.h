// An 8-bit coverage buffer the size of a render target. SWF clip layers become
// masks: the clip shapes are filled into a mask, nested clips intersect their
// masks, and fills under a clip take the mask, which multiplies coverage.
#pragma once

#include <cstdint>
#include <memory>

#include "raster/int_rect.h"
#include "raster/path.h"

namespace raster {

class Rasterizer;

class Mask {
public:
    Mask();
    // Throws std::invalid_argument for negative or absurd sizes.
    Mask(int width, int height);
    // Copies the values; scratch memory is each mask's own.
    Mask(const Mask& other);
    Mask& operator=(const Mask& other);
    Mask(Mask&&) noexcept;
    Mask& operator=(Mask&&) noexcept;
    ~Mask();

    int width() const { return width_; }
    int height() const { return height_; }

    // Sets every value (0 = nothing passes, 255 = everything passes).
    // Clearing to 0 costs only what was written since the mask was last
    // all 0: a full-size mask of a small clip is cheap to use frame after
    // frame.
    void clear(uint8_t value = 0);
    // Adds the coverage of `path` to the mask (a union: coverage composited over).
    void fill(const Path& path, FillRule rule, AntiAlias aa = AntiAlias::Exact);
    // Keeps only what both masks let through (multiplies values). The masks
    // must be the same size; throws std::invalid_argument otherwise.
    void intersect(const Mask& other);

    uint8_t at(int x, int y) const { return values_[size_t(y) * size_t(width_) + size_t(x)]; }
    const uint8_t* row(int y) const { return values_.get() + size_t(y) * size_t(width_); }
    // Row y, of which the values x0 to x1 (at most) are to be written.
    uint8_t* rowToWrite(int y, int x0, int x1) {
        written_ = unite(written_, IntRect{x0, y, x1, y + 1});
        return values_.get() + size_t(y) * size_t(width_);
    }
    // The values outside it are all 0.
    const IntRect& written() const { return written_; }

private:
    struct FreeValues {
        void operator()(uint8_t* p) const;
    };
    int width_ = 0;
    int height_ = 0;
    // From calloc: the pages of a large mask that are never written are
    // never touched.
    std::unique_ptr<uint8_t[], FreeValues> values_;
    IntRect written_;
    // Kept from fill to fill: a clip layer's mask is filled every frame, and
    // a fresh rasterizer clears its cell rows again each time.
    std::unique_ptr<Rasterizer> rasterizer_;
};

}  // namespace raster
