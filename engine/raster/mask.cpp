#include "raster/mask.h"

#include <algorithm>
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

Mask::Mask() = default;
Mask::~Mask() = default;
Mask::Mask(Mask&&) noexcept = default;
Mask& Mask::operator=(Mask&&) noexcept = default;

Mask::Mask(const Mask& other)
    : width_(other.width_), height_(other.height_), values_(other.values_) {}

Mask& Mask::operator=(const Mask& other) {
    width_ = other.width_;
    height_ = other.height_;
    values_ = other.values_;
    return *this;
}

Mask::Mask(int width, int height) : width_(width), height_(height) {
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) {
        throw std::invalid_argument("mask: size out of range");
    }
    values_.assign(size_t(width) * size_t(height), 0);
}

void Mask::clear(uint8_t value) {
    std::fill(values_.begin(), values_.end(), value);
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
    for (size_t i = 0; i < values_.size(); ++i) {
        values_[i] = uint8_t(composite::div255(uint32_t(values_[i]) * other.values_[i]));
    }
}

}  // namespace raster
