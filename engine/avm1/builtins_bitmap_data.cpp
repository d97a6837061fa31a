// flash.display.BitmapData (MovieClip's attachBitmap and beginBitmapFill
// show one). Pixels count against the memory scripts may use; a size out of
// range gives an object without pixels whose width and height read -1, as
// after dispose().
#include <algorithm>
#include <cmath>

#include "avm1/bitmap_data_calls.h"
#include "avm1/clip_object.h"
#include "avm1/geom_members.h"
#include "avm1/stage.h"

namespace avm1 {

swf::ScriptBitmap* liveBitmap(const Value& v) {
    auto* b = dynamic_cast<BitmapDataObject*>(v.asObject());
    return b ? b->bitmap.get() : nullptr;
}

size_t bytesOf(const swf::Bitmap& b) {
    return size_t(b.width) * size_t(b.height) * 4;
}

int pixelCoord(Vm& vm, const Value& v) {
    const double d = vm.toNumber(v);
    return std::isfinite(d) ? int(std::clamp(std::trunc(d), -1e9, 1e9)) : 0;
}

pixels::Area areaOf(Vm& vm, const Value& rect) {
    return {pixelCoord(vm, vm.get(rect, "x")), pixelCoord(vm, vm.get(rect, "y")),
            pixelCoord(vm, vm.get(rect, "width")), pixelCoord(vm, vm.get(rect, "height"))};
}

PixelPoint pointOf(Vm& vm, const Value& point) {
    if (!point.isObject()) return {};
    return {pixelCoord(vm, vm.get(point, "x")), pixelCoord(vm, vm.get(point, "y"))};
}

Value newRect(Vm& vm, const pixels::Area& a) {
    return newGeom(vm, "Rectangle", {double(a.x), double(a.y), double(a.width), double(a.height)});
}

BitmapDataObject* makeBitmapData(Vm& vm, Object* proto, swf::Bitmap image, bool transparent) {
    auto* made = vm.heap.make<BitmapDataObject>(proto);
    vm.heap.charge(made, bytesOf(image));
    made->bitmap = std::make_shared<swf::ScriptBitmap>();
    made->bitmap->image = std::move(image);
    made->bitmap->transparent = transparent;
    return made;
}

Object* bitmapDataProto(Vm& vm) {
    const Value display = vm.get(vm.get(vm.global, "flash"), "display");
    return vm.get(vm.get(display, "BitmapData"), vm.names.prototype).asObject();
}

std::optional<CopyCall> copyCall(Vm& vm, const Value& self, Args args) {
    swf::ScriptBitmap* b = liveBitmap(self);
    const swf::ScriptBitmap* source = liveBitmap(arg(args, 0));
    if (!b || !source || !arg(args, 1).isObject() || !arg(args, 2).isObject()) return {};
    const PixelPoint at = pointOf(vm, args[2]);
    return CopyCall{*b, *source, areaOf(vm, args[1]), at.x, at.y};
}

namespace {

// The Flash 8 Player's limit on a side.
constexpr int kMaxSide = 2880;

// new BitmapData(width, height[, transparent[, fillColor]])
Value construct(Vm& vm, const Value& self, Args args) {
    if (!vm.constructing) return Value();
    Object* made = self.asObject();
    Object* proto = made ? made->proto() : bitmapDataProto(vm);
    const double width = vm.toNumber(arg(args, 0)), height = vm.toNumber(arg(args, 1));
    if (!(width >= 1 && width <= kMaxSide && height >= 1 && height <= kMaxSide))
        return vm.heap.make<BitmapDataObject>(proto);
    const bool transparent = arg(args, 2).isUndefined() || vm.toBoolean(args[2]);
    const uint32_t color = arg(args, 3).isUndefined() ? 0xFFFFFFFF : vm.toUint32(args[3]);
    swf::Bitmap image;
    image.width = int(width);
    image.height = int(height);
    image.pixels.resize(bytesOf(image));
    pixels::fill(image, transparent, {0, 0, image.width, image.height}, color);
    return makeBitmapData(vm, proto, std::move(image), transparent);
}

Value width(Vm&, const Value& self, Args) {
    const swf::ScriptBitmap* b = liveBitmap(self);
    return b ? double(b->image.width) : kGoneBitmap;
}

Value height(Vm&, const Value& self, Args) {
    const swf::ScriptBitmap* b = liveBitmap(self);
    return b ? double(b->image.height) : kGoneBitmap;
}

Value transparent(Vm&, const Value& self, Args) {
    const swf::ScriptBitmap* b = liveBitmap(self);
    return b ? Value::boolean(b->transparent) : Value(kGoneBitmap);
}

Value rectangle(Vm& vm, const Value& self, Args) {
    const swf::ScriptBitmap* b = liveBitmap(self);
    if (!b) return kGoneBitmap;
    return newRect(vm, {0, 0, b->image.width, b->image.height});
}

// The colour at (x, y); 0 outside the bitmap.
uint32_t colorAt(Vm& vm, const swf::ScriptBitmap& b, Args args) {
    const int x = pixelCoord(vm, arg(args, 0)), y = pixelCoord(vm, arg(args, 1));
    if (pixels::clipped(b.image, {x, y, 1, 1}).width == 0) return 0;
    return pixels::argbAt(b.image, x, y);
}

Value getPixel(Vm& vm, const Value& self, Args args) {
    const swf::ScriptBitmap* b = liveBitmap(self);
    return b ? double(colorAt(vm, *b, args) & 0xFFFFFF) : kGoneBitmap;
}

// A signed number, as the Flash Player gives it (alpha of 128 and up reads
// negative).
Value getPixel32(Vm& vm, const Value& self, Args args) {
    const swf::ScriptBitmap* b = liveBitmap(self);
    return b ? double(int32_t(colorAt(vm, *b, args))) : kGoneBitmap;
}

void setColorAt(Vm& vm, swf::ScriptBitmap& b, Args args, bool keepAlpha) {
    const int x = pixelCoord(vm, arg(args, 0)), y = pixelCoord(vm, arg(args, 1));
    if (pixels::clipped(b.image, {x, y, 1, 1}).width == 0) return;
    uint32_t color = vm.toUint32(arg(args, 2));
    if (keepAlpha) color = (pixels::argbAt(b.image, x, y) & 0xFF000000) | (color & 0xFFFFFF);
    pixels::putArgb(b.image, b.transparent, x, y, color);
    b.changed();
}

// setPixel keeps the pixel's alpha; setPixel32 sets it too.
Value setPixel(Vm& vm, const Value& self, Args args) {
    if (swf::ScriptBitmap* b = liveBitmap(self)) setColorAt(vm, *b, args, true);
    return Value();
}

Value setPixel32(Vm& vm, const Value& self, Args args) {
    if (swf::ScriptBitmap* b = liveBitmap(self)) setColorAt(vm, *b, args, false);
    return Value();
}

Value fillRect(Vm& vm, const Value& self, Args args) {
    swf::ScriptBitmap* b = liveBitmap(self);
    if (!b || !arg(args, 0).isObject()) return Value();
    pixels::fill(b->image, b->transparent, areaOf(vm, args[0]), vm.toUint32(arg(args, 1)));
    b->changed();
    return Value();
}

// copyPixels(source, sourceRect, destPoint[, alphaBitmap, alphaPoint,
// mergeAlpha]): alphaBitmap's alpha, from alphaPoint, multiplies the
// source's.
Value copyPixels(Vm& vm, const Value& self, Args args) {
    const std::optional<CopyCall> c = copyCall(vm, self, args);
    if (!c) return Value();
    pixels::AlphaSource alpha;
    if (const swf::ScriptBitmap* a = liveBitmap(arg(args, 3))) {
        const PixelPoint at = pointOf(vm, arg(args, 4));
        alpha = {&a->image, at.x, at.y};
    }
    pixels::copy(c->source.image, c->area, c->target.image, c->target.transparent, c->x, c->y,
                 vm.toBoolean(arg(args, 5)), &alpha);
    c->target.changed();
    return Value();
}

// copyChannel(source, sourceRect, destPoint, sourceChannel, destChannel)
Value copyChannel(Vm& vm, const Value& self, Args args) {
    const std::optional<CopyCall> c = copyCall(vm, self, args);
    if (!c) return Value();
    pixels::copyChannel(c->source.image, c->area, c->target.image, c->target.transparent, c->x,
                        c->y, vm.toUint32(arg(args, 3)), vm.toUint32(arg(args, 4)));
    c->target.changed();
    return Value();
}

Value colorTransform(Vm& vm, const Value& self, Args args) {
    swf::ScriptBitmap* b = liveBitmap(self);
    if (!b || !arg(args, 0).isObject() || !arg(args, 1).isObject()) return Value();
    pixels::transform(b->image, b->transparent, areaOf(vm, args[0]), colorTransformOf(vm, args[1]));
    b->changed();
    return Value();
}

Value scroll(Vm& vm, const Value& self, Args args) {
    swf::ScriptBitmap* b = liveBitmap(self);
    if (!b) return Value();
    pixels::scroll(b->image, pixelCoord(vm, arg(args, 0)), pixelCoord(vm, arg(args, 1)));
    b->changed();
    return Value();
}

Value floodFill(Vm& vm, const Value& self, Args args) {
    swf::ScriptBitmap* b = liveBitmap(self);
    if (!b) return Value();
    pixels::floodFill(b->image, b->transparent, pixelCoord(vm, arg(args, 0)),
                      pixelCoord(vm, arg(args, 1)), vm.toUint32(arg(args, 2)));
    b->changed();
    return Value();
}

// getColorBoundsRect(mask, color[, findColor])
Value getColorBoundsRect(Vm& vm, const Value& self, Args args) {
    const swf::ScriptBitmap* b = liveBitmap(self);
    if (!b) return kGoneBitmap;
    const bool find = arg(args, 2).isUndefined() || vm.toBoolean(args[2]);
    return newRect(vm, pixels::colorBounds(b->image, vm.toUint32(arg(args, 0)),
                                           vm.toUint32(arg(args, 1)), find));
}

// noise(randomSeed[, low, high, channelOptions, grayScale])
Value noise(Vm& vm, const Value& self, Args args) {
    swf::ScriptBitmap* b = liveBitmap(self);
    if (!b) return Value();
    pixels::noise(b->image, b->transparent, vm.toUint32(arg(args, 0)),
                  pixelCoord(vm, argOr(args, 1, 0)), pixelCoord(vm, argOr(args, 2, 255)),
                  vm.toUint32(argOr(args, 3, 7)), vm.toBoolean(arg(args, 4)));
    b->changed();
    return Value();
}

Value clone(Vm& vm, const Value& self, Args) {
    const swf::ScriptBitmap* b = liveBitmap(self);
    if (!b) return kGoneBitmap;
    return makeBitmapData(vm, self.asObject()->proto(), b->image, b->transparent);
}

// Clips that show it show nothing from now on.
Value dispose(Vm& vm, const Value& self, Args) {
    auto* object = dynamic_cast<BitmapDataObject*>(self.asObject());
    if (!object || !object->bitmap) return Value();
    vm.heap.refund(object, bytesOf(object->bitmap->image));
    object->bitmap->image = {};
    object->bitmap->changed();
    object->bitmap.reset();
    return Value();
}

// draw(source[, matrix, colorTransform, blendMode, clipRect, smoothing]):
// a clip's content or another bitmap drawn over this one's pixels, by the
// renderer, in the blend mode given by name or number.
Value draw(Vm& vm, const Value& self, Args args) {
    swf::ScriptBitmap* b = liveBitmap(self);
    auto* stage = static_cast<Stage*>(vm.host);
    if (!b || !stage || !stage->painter()) return Value();
    BitmapPaint job;
    auto* clip = dynamic_cast<ClipObject*>(arg(args, 0).asObject());
    const swf::ScriptBitmap* source = liveBitmap(arg(args, 0));
    // Drawn onto itself, a bitmap draws what it held before.
    swf::Bitmap sourceCopy;
    if (clip && clip->instance) {
        job.clip = clip->instance;
    } else if (source) {
        sourceCopy = source->image;
        job.bitmap = &sourceCopy;
    } else {
        return Value();
    }
    if (arg(args, 1).isObject()) job.matrix = matrixOf(vm, args[1]);
    if (arg(args, 2).isObject()) job.colorTransform = colorTransformOf(vm, args[2]);
    if (const std::optional<uint8_t> mode = blendModeFromScript(vm, arg(args, 3)))
        job.blendMode = swf::blendModeOf(*mode);
    pixels::Area area{0, 0, b->image.width, b->image.height};
    if (arg(args, 4).isObject()) area = pixels::clipped(b->image, areaOf(vm, args[4]));
    job.x0 = area.x;
    job.y0 = area.y;
    job.x1 = area.x + area.width;
    job.y1 = area.y + area.height;
    job.smoothing = vm.toBoolean(arg(args, 5));
    if (area.width == 0) return Value();
    stage->painter()->paint(job, b->image);
    if (!b->transparent)
        for (size_t i = 3; i < b->image.pixels.size(); i += 4) b->image.pixels[i] = 255;
    b->changed();
    return Value();
}

// BitmapData.loadBitmap(linkageId): a copy of a bitmap the movie exports.
Value loadBitmap(Vm& vm, const Value&, Args args) {
    auto* stage = static_cast<Stage*>(vm.host);
    if (!stage) return Value();
    const uint16_t id = stage->exportedId(vm.toStdString(arg(args, 0)));
    const auto* image = std::get_if<swf::Bitmap>(stage->movie().character(id));
    if (!image || image->width <= 0 || image->height <= 0 ||
        image->pixels.size() != bytesOf(*image))
        return Value();
    // Transparent as its tag says; when the tag does not, unless every
    // pixel is opaque.
    bool transparent = image->alphaFormat == swf::AlphaFormat::Channel;
    if (image->alphaFormat == swf::AlphaFormat::FromPixels)
        for (size_t i = 3; i < image->pixels.size() && !transparent; i += 4)
            transparent = image->pixels[i] != 255;
    return makeBitmapData(vm, bitmapDataProto(vm), *image, transparent);
}

}  // namespace

void installBitmapData(Stage& stage) {
    Vm& vm = stage.vm();
    Object* display = vm.newObject();
    vm.define(flashPackage(vm), "display", display);
    Object* proto = vm.newObject();
    Function* cls = vm.newClass(construct, nullptr, proto);
    vm.define(display, "BitmapData", cls);
    vm.defineMethod(cls, "loadBitmap", loadBitmap);
    defineAccessor(vm, proto, "width", width);
    defineAccessor(vm, proto, "height", height);
    defineAccessor(vm, proto, "transparent", transparent);
    defineAccessor(vm, proto, "rectangle", rectangle);
    vm.defineMethod(proto, "getPixel", getPixel);
    vm.defineMethod(proto, "getPixel32", getPixel32);
    vm.defineMethod(proto, "setPixel", setPixel);
    vm.defineMethod(proto, "setPixel32", setPixel32);
    vm.defineMethod(proto, "fillRect", fillRect);
    vm.defineMethod(proto, "copyPixels", copyPixels);
    vm.defineMethod(proto, "copyChannel", copyChannel);
    vm.defineMethod(proto, "colorTransform", colorTransform);
    vm.defineMethod(proto, "scroll", scroll);
    vm.defineMethod(proto, "floodFill", floodFill);
    vm.defineMethod(proto, "getColorBoundsRect", getColorBoundsRect);
    vm.defineMethod(proto, "noise", noise);
    vm.defineMethod(proto, "clone", clone);
    vm.defineMethod(proto, "dispose", dispose);
    vm.defineMethod(proto, "draw", draw);
    installBitmapDataMixing(vm, proto);
    installBitmapDataFilters(vm, proto);
}

}  // namespace avm1
