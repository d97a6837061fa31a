// What scripts add to a clip's look beyond the timeline's characters: the
// bitmaps they attach, opaque backgrounds and scroll rectangles, and the
// root clip's own drawing.
#include <cmath>
#include <new>
#include <optional>
#include <utility>

#include "render/outline_paths.h"
#include "render/paint_builder.h"
#include "render/scene_renderer.h"

namespace render {

void SceneRenderer::drawScriptBitmap(const swf::Bitmap& image, bool smoothing,
                                     swf::PixelSnapping snapping, const Context& outer) {
    if (image.width <= 0 || image.height <= 0) return;
    Context ctx = outer;
    raster::Affine& m = ctx.toDevice;
    // A pixel of the bitmap to a pixel of the device, unturned, is what
    // "auto" snaps.
    const double px = swf::kTwipsPerPixel, slack = 0.001;
    const bool pixelToPixel = m.b == 0 && m.c == 0 && std::abs(std::abs(m.a * px) - 1) <= slack &&
                              std::abs(std::abs(m.d * px) - 1) <= slack;
    if (snapping == swf::PixelSnapping::Always ||
        (snapping == swf::PixelSnapping::Auto && pixelToPixel)) {
        m.tx = std::round(m.tx);
        m.ty = std::round(m.ty);
    }
    // A fill of the bitmap's own rectangle, a pixel to a pixel, as a shape
    // holding it would be drawn.
    swf::FillStyle fill;
    fill.kind = swf::FillKind::Bitmap;
    fill.bitmapMatrix = {swf::kTwipsPerPixel, 0, 0, swf::kTwipsPerPixel, 0, 0};
    fill.bitmapRepeat = false;
    fill.bitmapSmooth = smoothing;
    const BitmapLookup lookup = [&image](uint16_t) { return &image; };
    const auto paint =
        paintForFill(fill, ctx.toDevice, ctx.cx, lookup, {smoothBitmaps_, ctx.forceSmoothing});
    if (!paint && !ctx.maskOut) return;
    const swf::Rect rect{0, image.width * swf::kTwipsPerPixel, 0,
                         image.height * swf::kTwipsPerPixel};
    fillPath(rectPath(rect, ctx.toDevice), raster::FillRule::NonZero,
             paint ? *paint : raster::Paint{}, ctx);
}

SceneRenderer::Context SceneRenderer::scrolledContext(const swf::TimelineInstance& sprite,
                                                      const Context& ctx) const {
    if (!sprite.scrollRect) return ctx;
    Context inner = ctx;
    inner.toDevice = raster::Affine::multiply(
        ctx.toDevice, raster::Affine::translation(-double(sprite.scrollRect->xMin),
                                                  -double(sprite.scrollRect->yMin)));
    return inner;
}

std::optional<swf::Rect> SceneRenderer::backgroundRect(const swf::TimelineInstance& sprite,
                                                       int nesting) {
    if (!sprite.opaqueBackground) return std::nullopt;
    if (const auto& r = sprite.scrollRect) return swf::Rect{0, r->width(), 0, r->height()};
    const size_t drawsLeft = drawsLeft_;
    const DeviceRect r = deviceBounds(0, 0, &sprite, nullptr, raster::Affine{}, {}, nesting);
    drawsLeft_ = drawsLeft;
    if (r.empty()) return std::nullopt;
    return swf::Rect{swf::Twips(std::floor(r.x0)), swf::Twips(std::ceil(r.x1)),
                     swf::Twips(std::floor(r.y0)), swf::Twips(std::ceil(r.y1))};
}

void SceneRenderer::drawFramed(const swf::TimelineInstance& sprite, const Context& ctx) {
    Context inner = scrolledContext(sprite, ctx);
    // Strokes and backgrounds take no part in masks.
    if (sprite.opaqueBackground && !ctx.maskOut) {
        swf::Rgba color = *sprite.opaqueBackground;
        color.a = 255;
        if (const std::optional<swf::Rect> back = backgroundRect(sprite, ctx.nesting))
            fillRect(*back, color, ctx);
    }
    if (!sprite.scrollRect || ctx.maskOut) {
        drawSpriteContent(sprite, inner);
        return;
    }
    const swf::Rect& r = *sprite.scrollRect;
    const raster::Path path = rectPath({0, r.width(), 0, r.height()}, ctx.toDevice);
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

void SceneRenderer::drawRoot(const swf::TimelineInstance& root, const Context& ctx) {
    // A drawing too large to draw leaves out the root's content alone.
    try {
        const Effects effects = effectsOf(*root.placement());
        if (effects.any()) {
            // In a layer of its own, drawn whole (rootChanges forgets the
            // frame kept): what the root list measured for the frame is not
            // where the layer draws it.
            Context layered = ctx;
            layered.nesting = 1;
            drawPlaced(0, 0, &root, effects, layered);
            return;
        }
        if (root.scrollRect || root.opaqueBackground)
            drawFramed(root, ctx);
        else
            drawSpriteContent(root, ctx);
    } catch (const std::bad_alloc&) {
    }
}

std::vector<raster::IntRect> SceneRenderer::rootChanges(const swf::TimelineInstance& root,
                                                        const Context& content, bool frameKept) {
    RootLook look;
    if (const swf::Drawing* drawing = root.drawing.get()) {
        look.drawingSerial = drawing->serial;
        look.bitmapsVersion = drawing->bitmapsVersion();
    }
    look.background = root.opaqueBackground;
    look.scrollRect = root.scrollRect;
    look.effects = effectsOf(*root.placement()).any();
    // The background follows the bounds of all the root shows.
    look.backgroundRect = backgroundRect(root, 0);
    const RootLook before = std::exchange(rootLook_, look);
    // Filters and blend modes on the root act on the whole frame.
    if (look.effects || before.effects) backdrop_.forget();
    const bool drawingSame =
        look.drawingSerial == before.drawingSerial && look.bitmapsVersion == before.bitmapsVersion;
    if (frameKept && drawingSame) {
        if (look == before) return {};
        backdrop_.forget();
        return {};
    }
    // A new drawing, or one measured for another frame's size.
    const raster::IntRect was = rootDrawingReach_;
    rootDrawingReach_ = {};
    if (root.drawing) {
        measuring_ = true;
        reach_ = {};
        try {
            drawOutline(drawingOutline(*root.drawing), content, root.drawing.get());
            rootDrawingReach_ = reach_;
        } catch (const std::bad_alloc&) {
        }
        measuring_ = false;
    }
    if (look.background != before.background || look.backgroundRect != before.backgroundRect ||
        look.scrollRect != before.scrollRect)
        backdrop_.forget();
    return {was, rootDrawingReach_};
}

}  // namespace render
