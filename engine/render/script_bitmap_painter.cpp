#include "render/script_bitmap_painter.h"

#include "render/paint_builder.h"

namespace render {

ScriptBitmapPainter::ScriptBitmapPainter(const swf::Movie& movie,
                                         std::shared_ptr<text::FontSource> fonts)
    : renderer_(movie, std::move(fonts)) {
    renderer_.setReuse(false);
}

void ScriptBitmapPainter::paint(const avm1::BitmapPaint& job, swf::Bitmap& target) {
    const swf::PixelTarget pixels{target.pixels.data(), target.width, target.height,
                                  target.width * 4};
    // The job's matrix is in twips both sides; the target's pixels are a
    // twentieth of them.
    const double toPixels = 1.0 / swf::kTwipsPerPixel;
    raster::Affine toDevice = raster::Affine::multiply(
        raster::Affine{toPixels, 0, 0, toPixels, 0, 0}, toAffine(job.matrix));
    renderer_.drawOffscreen(job.clip, job.bitmap, job.smoothing, toDevice, job.colorTransform,
                            pixels, {job.x0, job.y0, job.x1, job.y1});
}

}  // namespace render
