#include "render/paint_builder.h"

#include <algorithm>

namespace render {

raster::Affine toAffine(const swf::Matrix& m) {
    return {m.a, m.b, m.c, m.d, m.tx, m.ty};
}

raster::ColorTransform toRasterTransform(const swf::ColorTransform& cx) {
    raster::ColorTransform out;
    out.mulR = cx.rMult / 256.0f;
    out.mulG = cx.gMult / 256.0f;
    out.mulB = cx.bMult / 256.0f;
    out.mulA = cx.aMult / 256.0f;
    out.addR = cx.rAdd;
    out.addG = cx.gAdd;
    out.addB = cx.bAdd;
    out.addA = cx.aAdd;
    return out;
}

raster::Rgba toRaster(swf::Rgba c) {
    return {c.r, c.g, c.b, c.a};
}

namespace {

std::optional<raster::Paint> gradientPaint(const swf::FillStyle& style,
                                           const raster::Affine& objectToDevice) {
    const swf::Gradient& g = style.gradient;
    // The Flash Player fills a gradient without colour stops with solid black.
    if (g.stops.empty()) return raster::Paint::solid({0, 0, 0, 255});
    raster::Gradient out;
    out.kind = style.kind == swf::FillKind::LinearGradient   ? raster::Gradient::Kind::Linear
               : style.kind == swf::FillKind::RadialGradient ? raster::Gradient::Kind::Radial
                                                             : raster::Gradient::Kind::Focal;
    // Files may hold more stops than players honour, or out-of-order ratios:
    // keep the first fifteen and make the ratios non-decreasing.
    uint8_t last = 0;
    out.stops.reserve(std::min<size_t>(g.stops.size(), 15));
    for (const swf::GradientStop& stop : g.stops) {
        if (out.stops.size() == 15) break;
        last = std::max(last, stop.ratio);
        out.stops.push_back({last, toRaster(stop.color)});
    }
    out.toDevice = raster::Affine::multiply(objectToDevice, toAffine(g.matrix));
    out.spread = g.spread == swf::SpreadMode::Reflect  ? raster::Spread::Reflect
                 : g.spread == swf::SpreadMode::Repeat ? raster::Spread::Repeat
                                                       : raster::Spread::Pad;
    out.interpolation = g.interpolation == swf::InterpolationMode::LinearRgb
                            ? raster::Interpolation::LinearRgb
                            : raster::Interpolation::Rgb;
    out.focal = std::clamp(style.focalPoint / 256.0f, -1.0f, 1.0f);
    if (!out.toDevice.isFinite()) return std::nullopt;
    return raster::Paint::gradient(std::move(out));
}

std::optional<raster::Paint> bitmapPaint(const swf::FillStyle& style,
                                         const raster::Affine& objectToDevice,
                                         const BitmapLookup& bitmaps, PaintOptions options) {
    const swf::Bitmap* bitmap = bitmaps ? bitmaps(style.bitmapId) : nullptr;
    if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0 ||
        bitmap->pixels.size() < size_t(bitmap->width) * size_t(bitmap->height) * 4)
        return std::nullopt;
    raster::BitmapPaint out;
    out.image = {bitmap->pixels.data(), bitmap->width, bitmap->height, bitmap->width * 4};
    // The fill's matrix maps bitmap pixels into the shape's twips.
    out.toDevice = raster::Affine::multiply(objectToDevice, toAffine(style.bitmapMatrix));
    out.repeat = style.bitmapRepeat;
    out.smooth = (style.bitmapSmooth || options.forceSmoothing) && options.smoothBitmaps;
    if (!out.toDevice.isFinite() || !out.toDevice.inverted()) return std::nullopt;
    return raster::Paint::bitmap(out);
}

}  // namespace

std::optional<raster::Paint> paintForFill(const swf::FillStyle& style,
                                          const raster::Affine& objectToDevice,
                                          const raster::ColorTransform& cx,
                                          const BitmapLookup& bitmaps, PaintOptions options) {
    std::optional<raster::Paint> paint;
    switch (style.kind) {
        case swf::FillKind::Solid:
            paint = raster::Paint::solid(toRaster(style.color));
            break;
        case swf::FillKind::LinearGradient:
        case swf::FillKind::RadialGradient:
        case swf::FillKind::FocalGradient:
            paint = gradientPaint(style, objectToDevice);
            break;
        case swf::FillKind::Bitmap:
            paint = bitmapPaint(style, objectToDevice, bitmaps, options);
            break;
    }
    if (paint) paint->colorTransform = cx;
    return paint;
}

}  // namespace render
