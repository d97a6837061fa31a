// What scripts add to a clip's look beyond the timeline's characters: the
// bitmaps they attach.
#include "render/paint_builder.h"
#include "render/scene_renderer.h"

namespace render {

void SceneRenderer::drawScriptBitmap(const swf::Bitmap& image, bool smoothing, const Context& ctx) {
    if (image.width <= 0 || image.height <= 0) return;
    // A fill of the bitmap's own rectangle, a pixel to a pixel, as a shape
    // holding it would be drawn.
    swf::FillStyle fill;
    fill.kind = swf::FillKind::Bitmap;
    fill.bitmapMatrix = {swf::kTwipsPerPixel, 0, 0, swf::kTwipsPerPixel, 0, 0};
    fill.bitmapRepeat = false;
    fill.bitmapSmooth = smoothing;
    const BitmapLookup lookup = [&image](uint16_t) { return &image; };
    const auto paint = paintForFill(fill, ctx.toDevice, ctx.cx, lookup, {smoothBitmaps_});
    if (!paint && !ctx.maskOut) return;
    const float right = float(image.width) * swf::kTwipsPerPixel;
    const float bottom = float(image.height) * swf::kTwipsPerPixel;
    raster::Path path;
    path.moveTo(0, 0);
    path.lineTo(right, 0);
    path.lineTo(right, bottom);
    path.lineTo(0, bottom);
    path.close();
    path.transform(ctx.toDevice);
    fillPath(path, raster::FillRule::NonZero, paint ? *paint : raster::Paint{}, ctx);
}

}  // namespace render
