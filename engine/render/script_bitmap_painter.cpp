#include "render/script_bitmap_painter.h"

#include <cstring>

#include "render/filter_effects.h"
#include "render/paint_builder.h"

namespace render {

ScriptBitmapPainter::ScriptBitmapPainter(const swf::Movie& movie,
                                         std::shared_ptr<text::FontSource> fonts)
    : renderer_(movie, std::move(fonts)) {
    renderer_.setReuse(false);
}

void ScriptBitmapPainter::paint(const avm1::BitmapPaint& job, swf::Bitmap& target) {
    // The job's matrix is in twips both sides; the target's pixels are a
    // twentieth of them.
    const double toPixels = 1.0 / swf::kTwipsPerPixel;
    raster::Affine toDevice = raster::Affine::multiply(
        raster::Affine{toPixels, 0, 0, toPixels, 0, 0}, toAffine(job.matrix));
    const raster::IntRect area{job.x0, job.y0, job.x1, job.y1};
    const raster::BlendMode mode = rasterBlendMode(job.blendMode);
    if (mode == raster::BlendMode::Normal) {
        const swf::PixelTarget pixels{target.pixels.data(), target.width, target.height,
                                      target.width * 4};
        renderer_.drawOffscreen(job.clip, job.bitmap, job.smoothing, toDevice, job.colorTransform,
                                pixels, area);
        return;
    }
    // Other modes: the area drawn on its own, then blended as a placed
    // object with that mode would be.
    const int width = area.x1 - area.x0, height = area.y1 - area.y0;
    raster::Surface layer;
    layer.reset(area.x0, area.y0, width, height);
    renderer_.drawOffscreen(
        job.clip, job.bitmap, job.smoothing,
        raster::Affine::multiply(raster::Affine::translation(-area.x0, -area.y0), toDevice),
        job.colorTransform, {layer.bytes(), width, height, width * 4}, {0, 0, width, height});
    raster::compositeSurface(
        layer, {target.pixels.data(), target.width, target.height, target.width * 4, 0, 0}, mode,
        nullptr, area);
}

void ScriptBitmapPainter::filter(const swf::Filter& filter, swf::Bitmap& image) {
    raster::Surface surface;
    surface.reset(0, 0, image.width, image.height);
    std::memcpy(surface.bytes(), image.pixels.data(), image.pixels.size());
    // A bitmap's pixels are stage pixels: the filter's sizes as they are.
    applyFilters(surface, {filter}, {});
    std::memcpy(image.pixels.data(), surface.bytes(), image.pixels.size());
}

avm1::FilterSpread ScriptBitmapPainter::spread(const swf::Filter& filter) {
    const FilterReach reach = filtersReach({filter}, {});
    return {reach.x, reach.y};
}

}  // namespace render
