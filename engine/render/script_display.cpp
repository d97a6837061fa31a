// What scripts add to a clip's look beyond the timeline's characters: the
// bitmaps they attach, opaque backgrounds and scroll rectangles.
#include <cmath>
#include <optional>

#include "render/outline_paths.h"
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
    const swf::Rect rect{0, image.width * swf::kTwipsPerPixel, 0,
                         image.height * swf::kTwipsPerPixel};
    fillPath(rectPath(rect, ctx.toDevice), raster::FillRule::NonZero,
             paint ? *paint : raster::Paint{}, ctx);
}

void SceneRenderer::drawFramed(const swf::TimelineInstance& sprite, const swf::DisplayObject& owner,
                               const Context& ctx) {
    Context inner = ctx;
    std::optional<swf::Rect> frame;  // in the clip's own twips
    if (owner.scrollRect) {
        const swf::Rect& r = *owner.scrollRect;
        frame = swf::Rect{0, r.width(), 0, r.height()};
        inner.toDevice = raster::Affine::multiply(
            ctx.toDevice, raster::Affine::translation(-double(r.xMin), -double(r.yMin)));
    }
    // Strokes and backgrounds take no part in masks.
    if (owner.opaqueBackground && !ctx.maskOut) {
        swf::Rgba color = *owner.opaqueBackground;
        color.a = 255;
        std::optional<swf::Rect> back = frame;
        if (!back) {
            const size_t drawsLeft = drawsLeft_;
            const DeviceRect r =
                deviceBounds(0, 0, &sprite, nullptr, raster::Affine{}, {}, ctx.nesting);
            drawsLeft_ = drawsLeft;
            if (!r.empty())
                back = swf::Rect{swf::Twips(std::floor(r.x0)), swf::Twips(std::ceil(r.x1)),
                                 swf::Twips(std::floor(r.y0)), swf::Twips(std::ceil(r.y1))};
        }
        if (back) fillRect(*back, color, ctx);
    }
    if (!frame || ctx.maskOut) {
        drawSpriteContent(sprite, inner);
        return;
    }
    const raster::Path path = rectPath(*frame, ctx.toDevice);
    if (measuring_) {
        // What the content reaches, within the frame.
        const raster::IntRect before = reach_;
        reach_ = {};
        drawSpriteContent(sprite, inner);
        reach_ = raster::unite(before, raster::intersection(reach_, canvas_->reach(path)));
        return;
    }
    const size_t masksBefore = masksInUse_;
    raster::Mask* mask = acquireMask();
    if (!mask) return;
    mask->fill(path, raster::FillRule::NonZero, canvas_->antiAlias());
    if (ctx.clip) mask->intersect(*ctx.clip);
    inner.clip = mask;
    drawSpriteContent(sprite, inner);
    masksInUse_ = masksBefore;
}

}  // namespace render
