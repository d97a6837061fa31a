#include "raster/path.h"

namespace raster {

void Path::moveTo(float x, float y) {
    verbs_.push_back(Verb::Move);
    points_.push_back({x, y});
    start_ = {x, y};
    open_ = true;
}

void Path::ensureStarted() {
    if (!open_) moveTo(start_.x, start_.y);
}

void Path::lineTo(float x, float y) {
    ensureStarted();
    verbs_.push_back(Verb::Line);
    points_.push_back({x, y});
}

void Path::quadTo(float cx, float cy, float x, float y) {
    ensureStarted();
    verbs_.push_back(Verb::Quad);
    points_.push_back({cx, cy});
    points_.push_back({x, y});
}

void Path::close() {
    if (!open_) return;
    verbs_.push_back(Verb::Close);
    // Drawing on after a close starts again from the closed subpath's start.
    open_ = false;
}

void Path::append(const Path& other) {
    verbs_.insert(verbs_.end(), other.verbs_.begin(), other.verbs_.end());
    points_.insert(points_.end(), other.points_.begin(), other.points_.end());
    start_ = other.start_;
    open_ = other.open_;
}

void Path::transform(const Affine& m) {
    for (Point& p : points_) p = m.apply(p);
    start_ = m.apply(start_);
}

void Path::clear() {
    verbs_.clear();
    points_.clear();
    start_ = {};
    open_ = false;
}

}  // namespace raster
