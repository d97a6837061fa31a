#include "raster/mask.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <stdexcept>

#include "raster/internal/blitters.h"
#include "raster/internal/composite.h"
#include "raster/internal/rasterizer.h"

namespace raster {

namespace {
// Larger than any window or output this program makes, small enough that a
// bad size cannot ask for gigabytes.
constexpr int kMaxSide = 1 << 15;
}  // namespace

void Mask::FreeValues::operator()(uint8_t* p) const {
    std::free(p);
}

Mask::Mask() = default;
Mask::~Mask() = default;
Mask::Mask(Mask&&) noexcept = default;
Mask& Mask::operator=(Mask&&) noexcept = default;

Mask::Mask(const Mask& other) : Mask(other.width_, other.height_) {
    std::copy_n(other.values_.get(), size_t(width_) * size_t(height_), values_.get());
    written_ = other.written_;
}

Mask& Mask::operator=(const Mask& other) {
    if (this != &other) *this = Mask(other);
    return *this;
}

Mask::Mask(int width, int height) : width_(width), height_(height) {
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) {
        throw std::invalid_argument("mask: size out of range");
    }
    // One byte at least: calloc may answer 0 bytes with null.
    auto* values =
        static_cast<uint8_t*>(std::calloc(std::max(size_t(width) * size_t(height), size_t(1)), 1));
    if (!values) throw std::bad_alloc();
    values_.reset(values);
}

void Mask::clear(uint8_t value) {
    if (value != 0) {
        std::fill_n(values_.get(), size_t(width_) * size_t(height_), value);
        written_ = {0, 0, width_, height_};
        return;
    }
    for (int y = written_.y0; y < written_.y1; ++y)
        std::fill_n(values_.get() + size_t(y) * size_t(width_) + size_t(written_.x0),
                    written_.x1 - written_.x0, uint8_t(0));
    written_ = {};
}

void Mask::fill(const Path& path, FillRule rule, AntiAlias aa) {
    if (!rasterizer_) rasterizer_ = std::make_unique<Rasterizer>();
    MaskWriter writer(*this);
    const IntRect all{0, 0, width_, height_};
    rasterizer_->fill(path, rule, aa, all, all, writer);
}

void Mask::intersect(const Mask& other) {
    if (other.width_ != width_ || other.height_ != height_) {
        throw std::invalid_argument("mask: intersecting masks of different sizes");
    }
    // Outside what this mask wrote its values and so the products are 0;
    // outside what the other wrote the products are 0 too.
    for (int y = written_.y0; y < written_.y1; ++y) {
        uint8_t* values = values_.get() + size_t(y) * size_t(width_);
        const uint8_t* others = other.row(y);
        for (int x = written_.x0; x < written_.x1; ++x)
            values[x] = uint8_t(composite::div255(uint32_t(values[x]) * others[x]));
    }
    written_ = intersection(written_, other.written_);
}

}  // namespace raster
