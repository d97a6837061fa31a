// MovieClip's methods: timeline control, depths, clips made by script,
// geometry and the drawing API.
#include <algorithm>
#include <cmath>

#include "avm1/activation.h"
#include "avm1/bitmap_data.h"
#include "avm1/builtins.h"
#include "avm1/clip_geometry.h"
#include "avm1/geom_members.h"
#include "avm1/hit_test.h"
#include "avm1/stage.h"
#include "avm1/text_field_object.h"

namespace avm1 {

namespace {

ClipObject* thisClip(const Value& self) {
    auto* c = dynamic_cast<ClipObject*>(self.asObject());
    return c && c->instance ? c : nullptr;
}

// A frame argument: a number (from 1) or a label.
void gotoAnd(Vm& vm, const Value& self, Args args, bool play) {
    ClipObject* c = thisClip(self);
    if (!c || args.empty()) return;
    const Value& f = args[0];
    double n = vm.toNumber(f);
    if (f.isString() && std::isnan(n)) {
        if (!c->gotoLabel(f.asString()->text())) return;
    } else if (n >= 1) {
        c->gotoFrame(static_cast<uint32_t>(std::min(std::floor(n), 4294967295.0)) - 1);
    } else {
        return;
    }
    play ? c->play() : c->stop();
}

Value gotoAndPlay(Vm& vm, const Value& self, Args args) {
    gotoAnd(vm, self, args, true);
    return Value();
}

Value gotoAndStop(Vm& vm, const Value& self, Args args) {
    gotoAnd(vm, self, args, false);
    return Value();
}

// play, stop, nextFrame and prevFrame: one step of the clip's timeline.
template <void (ClipObject::*step)()>
Value timelineStep(Vm&, const Value& self, Args) {
    if (ClipObject* c = thisClip(self)) (c->*step)();
    return Value();
}

Value getDepth(Vm&, const Value& self, Args) {
    ClipObject* c = thisClip(self);
    if (!c || !c->instance->owner()) return Value();
    return double(c->instance->owner()->depth - swf::kScriptDepths);
}

Value nextHighestDepth(Vm&, const Value& self, Args) {
    ClipObject* c = thisClip(self);
    if (!c) return Value();
    const swf::DisplayList& list = c->instance->displayList();
    swf::Depth top = list.empty() ? swf::kScriptDepths - 1 : list.rbegin()->first;
    return double(std::max(top + 1, swf::kScriptDepths) - swf::kScriptDepths);
}

Value instanceAtDepth(Vm& vm, const Value& self, Args args) {
    ClipObject* c = thisClip(self);
    if (!c) return Value();
    auto found = c->instance->displayList().find(vm.toInt32(arg(args, 0)) + swf::kScriptDepths);
    if (found == c->instance->displayList().end() || !found->second.sprite) return Value();
    return c->stage.objectFor(*found->second.sprite);
}

// Copies an init object's properties onto a new clip.
void initialize(Vm& vm, Object* clip, const Value& init) {
    Object* o = init.asObject();
    if (!o) return;
    for (const Value& name : vm.enumerate(o))
        vm.set(clip, name.asString(), vm.get(o, name.asString()));
}

bool validScriptDepth(double depth) {
    return depth >= -16384 && depth <= 1048575;
}

Value attachMovie(Vm& vm, const Value& self, Args args) {
    ClipObject* c = thisClip(self);
    double depth = vm.toNumber(arg(args, 2));
    if (!c || !validScriptDepth(depth)) return Value();
    const swf::Sprite* sprite = c->stage.exportedSprite(vm.toStdString(arg(args, 0)));
    if (!sprite) return Value();
    swf::DisplayObject* made = c->instance->attach(swf::Depth(depth) + swf::kScriptDepths, sprite,
                                                   vm.toStdString(arg(args, 1)));
    if (!made) return Value();
    ClipObject* clip = c->stage.objectFor(*made->sprite);
    initialize(vm, clip, arg(args, 3));
    // Its class's constructor runs on the new clip.
    if (Object* cls = c->stage.registeredClass(sprite->id)) vm.call(cls, clip, {});
    return clip;
}

Value createEmpty(Vm& vm, const Value& self, Args args) {
    ClipObject* c = thisClip(self);
    double depth = vm.toNumber(arg(args, 1));
    if (!c || !validScriptDepth(depth)) return Value();
    swf::DisplayObject* made = c->instance->attach(swf::Depth(depth) + swf::kScriptDepths, nullptr,
                                                   vm.toStdString(arg(args, 0)));
    if (!made) return Value();
    return c->stage.objectFor(*made->sprite);
}

Value duplicate(Vm& vm, const Value& self, Args args) {
    ClipObject* c = thisClip(self);
    double depth = vm.toNumber(arg(args, 1));
    if (!c || !validScriptDepth(depth)) return Value();
    Object* copy =
        c->duplicate(vm, vm.toStdString(arg(args, 0)), int32_t(depth) + swf::kScriptDepths);
    if (copy) initialize(vm, copy, arg(args, 2));
    return copy ? Value(copy) : Value();
}

// attachBitmap(bitmap, depth[, pixelSnapping, smoothing]): snapping by
// "auto" (as when left out or not one of the names), "always" or "never".
Value attachBitmap(Vm& vm, const Value& self, Args args) {
    ClipObject* c = thisClip(self);
    auto* source = dynamic_cast<BitmapDataObject*>(arg(args, 0).asObject());
    const double depth = vm.toNumber(arg(args, 1));
    if (!c || !source || !source->bitmap || !validScriptDepth(depth)) return Value();
    const std::string snapping = vm.toStdString(arg(args, 2));
    const swf::PixelSnapping snap = snapping == "always"  ? swf::PixelSnapping::Always
                                    : snapping == "never" ? swf::PixelSnapping::Never
                                                          : swf::PixelSnapping::Auto;
    c->instance->attachBitmap(swf::Depth(depth) + swf::kScriptDepths, source->bitmap,
                              vm.toBoolean(arg(args, 3)), snap);
    return Value();
}

Value removeClip(Vm&, const Value& self, Args) {
    if (ClipObject* c = thisClip(self)) c->remove();
    return Value();
}

Value swapDepths(Vm& vm, const Value& self, Args args) {
    ClipObject* c = thisClip(self);
    if (!c || !c->instance->owner() || !c->instance->parent()) return Value();
    swf::Depth from = c->instance->owner()->depth;
    swf::Depth to;
    if (auto* other = dynamic_cast<ClipObject*>(arg(args, 0).asObject())) {
        if (!other->instance || other->instance->parent() != c->instance->parent()) return Value();
        to = other->instance->owner()->depth;
    } else {
        double d = vm.toNumber(arg(args, 0));
        if (!validScriptDepth(d)) return Value();
        to = swf::Depth(d) + swf::kScriptDepths;
    }
    c->instance->parent()->swap(from, to);
    return Value();
}

Value bytesTotal(Vm&, const Value& self, Args) {
    ClipObject* c = thisClip(self);
    return c ? Value(double(c->stage.movie().header.fileLength)) : Value();
}

// Every clip comes from the one movie: its version.
Value swfVersion(Vm&, const Value& self, Args) {
    ClipObject* c = thisClip(self);
    return c ? Value(double(c->stage.movie().header.version)) : Value();
}

// A point object's x and y, in twips.
bool pointOf(Vm& vm, const Value& v, double& x, double& y) {
    Object* o = v.asObject();
    if (!o) return false;
    x = vm.toNumber(vm.get(o, "x")) * 20;
    y = vm.toNumber(vm.get(o, "y")) * 20;
    return std::isfinite(x) && std::isfinite(y);
}

Value localToGlobal(Vm& vm, const Value& self, Args args) {
    ClipObject* c = thisClip(self);
    double x, y;
    if (!c || !pointOf(vm, arg(args, 0), x, y)) return Value();
    swf::Matrix m = c->globalMatrix();
    Object* p = args[0].asObject();
    vm.set(p, "x", (m.a * x + m.c * y + m.tx) / 20);
    vm.set(p, "y", (m.b * x + m.d * y + m.ty) / 20);
    return Value();
}

Value globalToLocal(Vm& vm, const Value& self, Args args) {
    ClipObject* c = thisClip(self);
    double x, y;
    if (!c || !pointOf(vm, arg(args, 0), x, y)) return Value();
    swf::Point local = toLocal(c->globalMatrix(), x, y);
    Object* p = args[0].asObject();
    vm.set(p, "x", local.x / 20.0);
    vm.set(p, "y", local.y / 20.0);
    return Value();
}

// Bounds in another clip's space (the stage's when none is given).
swf::Rect boundsIn(ClipObject* c, ClipObject* space) {
    swf::Matrix toStage = c->globalMatrix();
    swf::Matrix m = toStage;
    if (space) {
        swf::Matrix s = space->globalMatrix();
        double det = s.a * s.d - s.b * s.c;
        if (det != 0) {
            swf::Matrix inverse{s.d / det, -s.b / det, -s.c / det, s.a / det, 0, 0};
            inverse.tx = -(inverse.a * s.tx + inverse.c * s.ty);
            inverse.ty = -(inverse.b * s.tx + inverse.d * s.ty);
            m = inverse * toStage;
        }
    }
    return transformedBounds(c->stage.movie(), *c->instance, m);
}

Value getBounds(Vm& vm, const Value& self, Args args) {
    ClipObject* c = thisClip(self);
    if (!c) return Value();
    auto* space = dynamic_cast<ClipObject*>(arg(args, 0).asObject());
    swf::Rect r = boundsIn(c, space && space->instance ? space : nullptr);
    Object* o = vm.newObject();
    vm.set(o, "xMin", r.xMin / 20.0);
    vm.set(o, "xMax", r.xMax / 20.0);
    vm.set(o, "yMin", r.yMin / 20.0);
    vm.set(o, "yMax", r.yMax / 20.0);
    return o;
}

// hitTest(x, y) against the bounds, hitTest(x, y, true) against what the clip
// shows; hitTest(clip) bounds to bounds.
Value hitTest(Vm& vm, const Value& self, Args args) {
    ClipObject* c = thisClip(self);
    if (!c) return Value::boolean(false);
    swf::Rect mine = boundsIn(c, nullptr);
    if (auto* other = dynamic_cast<ClipObject*>(arg(args, 0).asObject())) {
        if (!other->instance) return Value::boolean(false);
        swf::Rect theirs = boundsIn(other, nullptr);
        return Value::boolean(mine.xMin <= theirs.xMax && theirs.xMin <= mine.xMax &&
                              mine.yMin <= theirs.yMax && theirs.yMin <= mine.yMax);
    }
    double x = vm.toNumber(arg(args, 0)) * 20, y = vm.toNumber(arg(args, 1)) * 20;
    if (vm.toBoolean(arg(args, 2))) {
        swf::Point local = toLocal(c->globalMatrix(), x, y);
        return Value::boolean(instanceContains(c->stage.movie(), *c->instance, local.x, local.y));
    }
    return Value::boolean(x >= mine.xMin && x <= mine.xMax && y >= mine.yMin && y <= mine.yMax);
}

// The drawing API.

uint64_t nextDrawingSerial() {
    static uint64_t serial = 0;
    return ++serial;
}

swf::Drawing& drawingOf(ClipObject* c) {
    std::shared_ptr<swf::Drawing>& drawing = c->instance->drawing;
    if (!drawing)
        drawing = std::make_shared<swf::Drawing>();
    else if (drawing.use_count() > 1)
        drawing = std::make_shared<swf::Drawing>(*drawing);
    c->instance->drawing->serial = nextDrawingSerial();
    return *c->instance->drawing;
}

swf::Twips twips(double pixels) {
    return std::isfinite(pixels) ? swf::Twips(std::clamp(std::round(pixels * 20), -1e8, 1e8)) : 0;
}

swf::Rgba colorOf(Vm& vm, const Value& rgb, const Value& alpha) {
    uint32_t c = vm.toUint32(rgb);
    double a = alpha.isUndefined() ? 100 : vm.toNumber(alpha);
    if (std::isnan(a)) a = 100;
    return {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c),
            uint8_t(std::clamp(a, 0.0, 100.0) * 255 / 100 + 0.5)};
}

// Starts a new style set with the pen's fill and line, at the pen.
void restyle(ClipObject* c) {
    swf::Drawing& d = drawingOf(c);
    swf::StyleChange change;
    swf::ShapeStyles styles;
    if (c->pen.fill) styles.fills.push_back(*c->pen.fill);
    if (c->pen.line) styles.lines.push_back(*c->pen.line);
    change.newStyles = styles;
    change.fill0 = 0;
    change.fill1 = c->pen.fill ? 1 : 0;
    change.line = c->pen.line ? 1 : 0;
    change.moveTo = swf::Point{twips(c->pen.x), twips(c->pen.y)};
    d.shape.records.push_back(change);
}

constexpr size_t kMaxDrawingRecords = 1 << 20;
// Bitmap fills name their bitmap by a 16-bit index.
constexpr size_t kMaxDrawingBitmaps = 1 << 15;

void edgeTo(ClipObject* c, double x, double y) {
    swf::Drawing& d = drawingOf(c);
    if (d.shape.records.size() >= kMaxDrawingRecords) throw ScriptAbort{"a drawing grew too large"};
    d.shape.records.push_back(
        swf::StraightEdge{twips(x) - twips(c->pen.x), twips(y) - twips(c->pen.y)});
    c->pen.x = x;
    c->pen.y = y;
}

void closeFill(ClipObject* c) {
    if (!c->pen.fillOpen) return;
    if (twips(c->pen.x) != twips(c->pen.fillStartX) || twips(c->pen.y) != twips(c->pen.fillStartY))
        edgeTo(c, c->pen.fillStartX, c->pen.fillStartY);
    c->pen.fillOpen = false;
}

// A fill starts where the pen is; closeFill comes back there.
void openFill(ClipObject* c, const swf::FillStyle& fill) {
    c->pen.fill = fill;
    c->pen.fillOpen = true;
    c->pen.fillStartX = c->pen.x;
    c->pen.fillStartY = c->pen.y;
}

// lineStyle(thickness, rgb, alpha, pixelHinting, noScale, capsStyle,
// jointStyle, miterLimit): names it does not know leave the default.
Value lineStyle(Vm& vm, const Value& self, Args args) {
    ClipObject* c = thisClip(self);
    if (!c) return Value();
    if (arg(args, 0).isUndefined()) {
        c->pen.line.reset();
    } else {
        swf::LineStyle line;
        double width = vm.toNumber(args[0]);
        line.width = uint16_t(std::clamp(std::isnan(width) ? 0.0 : width, 0.0, 255.0) * 20);
        line.color = colorOf(vm, arg(args, 1), arg(args, 2));
        line.pixelHinting = vm.toBoolean(arg(args, 3));
        const std::string noScale = vm.toStdString(arg(args, 4));
        line.noHscale = noScale == "none" || noScale == "horizontal";
        line.noVscale = noScale == "none" || noScale == "vertical";
        const std::string caps = vm.toStdString(arg(args, 5));
        if (caps == "none") line.startCap = line.endCap = swf::CapStyle::None;
        if (caps == "square") line.startCap = line.endCap = swf::CapStyle::Square;
        const std::string joint = vm.toStdString(arg(args, 6));
        if (joint == "miter") line.join = swf::JoinStyle::Miter;
        if (joint == "bevel") line.join = swf::JoinStyle::Bevel;
        const double miter = vm.toNumber(arg(args, 7));
        if (std::isfinite(miter))
            line.miterLimit = swf::Fixed8(std::clamp(miter, 1.0, 255.0) * 256);
        c->pen.line = line;
    }
    restyle(c);
    return Value();
}

Value beginFill(Vm& vm, const Value& self, Args args) {
    ClipObject* c = thisClip(self);
    if (!c) return Value();
    closeFill(c);
    if (arg(args, 0).isUndefined()) {
        c->pen.fill.reset();
    } else {
        swf::FillStyle fill;
        fill.color = colorOf(vm, arg(args, 0), arg(args, 1));
        openFill(c, fill);
    }
    restyle(c);
    return Value();
}

// The fill's matrix, from the pixels of the gradient square (kGradientSquare
// a side, centred on the origin) to the clip's twips, given in one of three
// forms: {matrixType: "box", x, y, w, h, r}; a flash.geom.Matrix (a, b, c, d,
// tx, ty) as createGradientBox makes it; or the 3 x 3 {a, b, d, e, g, h}
// of Flash MX, which maps a unit square centred on the origin (the MX
// reference's example fills the square from (100, 100) to (300, 300) with
// a = e = 200 and g = h = 200).
swf::Matrix gradientMatrixOf(Vm& vm, Object* matrix) {
    auto get = [&](const char* k) { return vm.toNumber(vm.get(matrix, k)); };
    if (vm.toStdString(vm.get(matrix, "matrixType")) == "box") {
        const double w = get("w"), h = get("h"), x = get("x"), y = get("y"), r = get("r");
        const double sx = w / kGradientSquare, sy = h / kGradientSquare;
        return {sx * std::cos(r), sy * std::sin(r), -sx * std::sin(r),
                sy * std::cos(r), (x + w / 2) * 20, (y + h / 2) * 20};
    }
    if (vm.hasProperty(matrix, vm.heap.intern("tx")))
        return {get("a"), get("b"), get("c"), get("d"), get("tx") * 20, get("ty") * 20};
    return {get("a") / kGradientSquare,
            get("b") / kGradientSquare,
            get("d") / kGradientSquare,
            get("e") / kGradientSquare,
            get("g") * 20,
            get("h") * 20};
}

// Numbers the rasterizer can take: a matrix with a NaN or infinity draws
// the gradient unscaled.
swf::Matrix gradientMatrix(Vm& vm, Object* matrix) {
    const swf::Matrix m = gradientMatrixOf(vm, matrix);
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty})
        if (!std::isfinite(v) || std::abs(v) > 1e9) return {};
    return m;
}

// (type, colors, alphas, ratios, matrix[, spreadMethod, interpolationMethod,
// focalPointRatio]) as beginGradientFill and lineGradientStyle take them;
// none without the arrays and the matrix.
std::optional<swf::FillStyle> gradientFill(Vm& vm, Args args) {
    auto* colors = dynamic_cast<ArrayObject*>(arg(args, 1).asObject());
    auto* alphas = dynamic_cast<ArrayObject*>(arg(args, 2).asObject());
    auto* ratios = dynamic_cast<ArrayObject*>(arg(args, 3).asObject());
    Object* matrix = arg(args, 4).asObject();
    if (!colors || !alphas || !ratios || !matrix) return std::nullopt;
    swf::FillStyle fill;
    std::string type = vm.toStdString(arg(args, 0));
    fill.kind = type == "radial" ? swf::FillKind::RadialGradient : swf::FillKind::LinearGradient;
    size_t n = std::min(
        {colors->elements.size(), alphas->elements.size(), ratios->elements.size(), size_t(15)});
    for (size_t i = 0; i < n; ++i) {
        swf::GradientStop stop;
        stop.ratio = uint8_t(std::clamp(vm.toNumber(ratios->elements[i]), 0.0, 255.0));
        stop.color = colorOf(vm, colors->elements[i], alphas->elements[i]);
        fill.gradient.stops.push_back(stop);
    }
    fill.gradient.matrix = gradientMatrix(vm, matrix);
    const std::string spread = vm.toStdString(arg(args, 5));
    if (spread == "reflect") fill.gradient.spread = swf::SpreadMode::Reflect;
    if (spread == "repeat") fill.gradient.spread = swf::SpreadMode::Repeat;
    if (vm.toStdString(arg(args, 6)) == "linearRGB")
        fill.gradient.interpolation = swf::InterpolationMode::LinearRgb;
    const double focal = vm.toNumber(arg(args, 7));
    if (fill.kind == swf::FillKind::RadialGradient && std::isfinite(focal) && focal != 0) {
        fill.kind = swf::FillKind::FocalGradient;
        fill.focalPoint = swf::Fixed8(std::clamp(focal, -1.0, 1.0) * 256);
    }
    return fill;
}

Value beginGradientFill(Vm& vm, const Value& self, Args args) {
    ClipObject* c = thisClip(self);
    if (!c) return Value();
    closeFill(c);
    const std::optional<swf::FillStyle> fill = gradientFill(vm, args);
    if (!fill) return Value();
    openFill(c, *fill);
    restyle(c);
    return Value();
}

// Paints the lines of the line style in force with a gradient, from here
// on; without a line style it does nothing.
Value lineGradientStyle(Vm& vm, const Value& self, Args args) {
    ClipObject* c = thisClip(self);
    if (!c || !c->pen.line) return Value();
    const std::optional<swf::FillStyle> fill = gradientFill(vm, args);
    if (!fill) return Value();
    c->pen.line->fill = fill;
    restyle(c);
    return Value();
}

// beginBitmapFill(bitmap[, matrix, repeat, smoothing]): the matrix maps
// the bitmap's pixels to the clip's.
Value beginBitmapFill(Vm& vm, const Value& self, Args args) {
    ClipObject* c = thisClip(self);
    auto* source = dynamic_cast<BitmapDataObject*>(arg(args, 0).asObject());
    if (!c || !source || !source->bitmap) return Value();
    closeFill(c);
    swf::Drawing& d = drawingOf(c);
    auto known = std::find(d.bitmaps.begin(), d.bitmaps.end(), source->bitmap);
    if (known == d.bitmaps.end()) {
        if (d.bitmaps.size() >= kMaxDrawingBitmaps)
            throw ScriptAbort{"a drawing used too many bitmaps"};
        known = d.bitmaps.insert(d.bitmaps.end(), source->bitmap);
    }
    swf::FillStyle fill;
    fill.kind = swf::FillKind::Bitmap;
    fill.bitmapId = uint16_t(known - d.bitmaps.begin());
    swf::Matrix m = arg(args, 1).isObject() ? matrixOf(vm, args[1]) : swf::Matrix{};
    fill.bitmapMatrix = {m.a * 20, m.b * 20, m.c * 20, m.d * 20, m.tx, m.ty};
    fill.bitmapRepeat = arg(args, 2).isUndefined() || vm.toBoolean(args[2]);
    fill.bitmapSmooth = vm.toBoolean(arg(args, 3));
    openFill(c, fill);
    restyle(c);
    return Value();
}

Value endFill(Vm&, const Value& self, Args) {
    ClipObject* c = thisClip(self);
    if (!c) return Value();
    closeFill(c);
    c->pen.fill.reset();
    restyle(c);
    return Value();
}

Value moveTo(Vm& vm, const Value& self, Args args) {
    ClipObject* c = thisClip(self);
    if (!c) return Value();
    c->pen.x = vm.toNumber(arg(args, 0));
    c->pen.y = vm.toNumber(arg(args, 1));
    if (!std::isfinite(c->pen.x)) c->pen.x = 0;
    if (!std::isfinite(c->pen.y)) c->pen.y = 0;
    swf::Drawing& d = drawingOf(c);
    swf::StyleChange change;
    change.moveTo = swf::Point{twips(c->pen.x), twips(c->pen.y)};
    d.shape.records.push_back(change);
    if (c->pen.fillOpen) {
        c->pen.fillStartX = c->pen.x;
        c->pen.fillStartY = c->pen.y;
    }
    return Value();
}

Value lineTo(Vm& vm, const Value& self, Args args) {
    ClipObject* c = thisClip(self);
    if (!c) return Value();
    edgeTo(c, vm.toNumber(arg(args, 0)), vm.toNumber(arg(args, 1)));
    return Value();
}

Value curveTo(Vm& vm, const Value& self, Args args) {
    ClipObject* c = thisClip(self);
    if (!c) return Value();
    double cx = vm.toNumber(arg(args, 0)), cy = vm.toNumber(arg(args, 1));
    double x = vm.toNumber(arg(args, 2)), y = vm.toNumber(arg(args, 3));
    swf::Drawing& d = drawingOf(c);
    if (d.shape.records.size() >= kMaxDrawingRecords) throw ScriptAbort{"a drawing grew too large"};
    d.shape.records.push_back(swf::CurvedEdge{twips(cx) - twips(c->pen.x),
                                              twips(cy) - twips(c->pen.y), twips(x) - twips(cx),
                                              twips(y) - twips(cy)});
    c->pen.x = x;
    c->pen.y = y;
    return Value();
}

Value clear(Vm&, const Value& self, Args) {
    ClipObject* c = thisClip(self);
    if (!c) return Value();
    c->instance->drawing.reset();
    c->pen = ClipObject::Pen{};
    return Value();
}

// startDrag([lockCenter[, left, top, right, bottom]])
Value startDrag(Vm& vm, const Value& self, Args args) {
    ClipObject* c = thisClip(self);
    if (!c) return Value();
    std::optional<DragBounds> bounds;
    if (args.size() >= 5)
        bounds = DragBounds{vm.toNumber(args[1]), vm.toNumber(args[2]), vm.toNumber(args[3]),
                            vm.toNumber(args[4])};
    c->startDrag(vm.toBoolean(arg(args, 0)), bounds);
    return Value();
}

Value stopDrag(Vm&, const Value& self, Args) {
    if (ClipObject* c = thisClip(self)) c->stopDrag();
    return Value();
}

// The clip a target path names ("mask", "holder.mask", "/holder/mask",
// "_root.mask", "../mask"), from the timeline the calling code runs on, or
// from `otherwise` outside script code.
Object* clipAtPath(Vm& vm, const std::string& path, Object* otherwise) {
    const Activation* running = vm.current();
    Object* current = running && (running->target || running->baseTarget)
                          ? (running->target ? running->target : running->baseTarget)
                          : otherwise;
    size_t i = 0;
    if (!path.empty() && path[0] == '/') {
        current = vm.host ? vm.host->rootClip() : nullptr;
        i = 1;
    }
    while (current && i < path.size()) {
        size_t end = path.find_first_of("./:", i);
        if (end == std::string::npos) end = path.size();
        const std::string segment = path.substr(i, end - i);
        i = end + 1;
        if (segment.empty() || segment == "this") continue;
        if (segment == "_root" || segment == "_level0")
            current = vm.host ? vm.host->rootClip() : nullptr;
        else if (segment == "..")
            current = vm.get(current, "_parent").asObject();
        else
            current = vm.get(current, segment).asObject();
    }
    return current;
}

// setMask(clip) makes clip's shapes reveal this clip, setMask(field) the
// text field's text and box; setMask(null) ends it. The mask may be given
// by its target path. A timeline mask layer given a mask stops masking for
// good.
Value setMask(Vm& vm, const Value& self, Args args) {
    ClipObject* c = thisClip(self);
    if (!c || args.empty()) return Value();
    if (args[0].isNullish()) {
        c->instance->clearScriptMask();
        return Value::boolean(true);
    }
    Object* given = args[0].isString() ? clipAtPath(vm, args[0].asString()->text(),
                                                    vm.get(self, "_parent").asObject())
                                       : args[0].asObject();
    auto* clipMask = dynamic_cast<ClipObject*>(given);
    auto* fieldMask = dynamic_cast<TextFieldObject*>(given);
    if (clipMask && !clipMask->instance) clipMask = nullptr;
    if (fieldMask && !fieldMask->instance) fieldMask = nullptr;
    if (!clipMask && !fieldMask) return Value::boolean(false);
    if (swf::DisplayObject* d = c->instance->owner(); d && d->clipDepth != 0) {
        d->clipDepth = 0;
        c->instance->clipLayerDropped = true;
    }
    if (clipMask)
        c->instance->setScriptMask(*clipMask->instance);
    else
        c->instance->setScriptMask(*fieldMask->instance);
    return Value::boolean(true);
}

}  // namespace

void installMovieClip(Stage& stage) {
    Vm& vm = stage.vm();
    Object* p = vm.movieClipProto;
    vm.defineMethod(p, "play", timelineStep<&ClipObject::play>);
    vm.defineMethod(p, "stop", timelineStep<&ClipObject::stop>);
    vm.defineMethod(p, "nextFrame", timelineStep<&ClipObject::nextFrame>);
    vm.defineMethod(p, "prevFrame", timelineStep<&ClipObject::prevFrame>);
    vm.defineMethod(p, "gotoAndPlay", gotoAndPlay);
    vm.defineMethod(p, "gotoAndStop", gotoAndStop);
    vm.defineMethod(p, "getDepth", getDepth);
    vm.defineMethod(p, "getNextHighestDepth", nextHighestDepth);
    vm.defineMethod(p, "getInstanceAtDepth", instanceAtDepth);
    vm.defineMethod(p, "swapDepths", swapDepths);
    vm.defineMethod(p, "attachMovie", attachMovie);
    vm.defineMethod(p, "createEmptyMovieClip", createEmpty);
    vm.defineMethod(p, "duplicateMovieClip", duplicate);
    vm.defineMethod(p, "removeMovieClip", removeClip);
    vm.defineMethod(p, "getBytesLoaded", bytesTotal);
    vm.defineMethod(p, "getBytesTotal", bytesTotal);
    vm.defineMethod(p, "getSWFVersion", swfVersion);
    vm.defineMethod(p, "localToGlobal", localToGlobal);
    vm.defineMethod(p, "globalToLocal", globalToLocal);
    vm.defineMethod(p, "getBounds", getBounds);
    vm.defineMethod(p, "getRect", getBounds);
    vm.defineMethod(p, "hitTest", hitTest);
    vm.defineMethod(p, "lineStyle", lineStyle);
    vm.defineMethod(p, "beginFill", beginFill);
    vm.defineMethod(p, "beginBitmapFill", beginBitmapFill);
    vm.defineMethod(p, "attachBitmap", attachBitmap);
    vm.defineMethod(p, "beginGradientFill", beginGradientFill);
    vm.defineMethod(p, "lineGradientStyle", lineGradientStyle);
    vm.defineMethod(p, "endFill", endFill);
    vm.defineMethod(p, "moveTo", moveTo);
    vm.defineMethod(p, "lineTo", lineTo);
    vm.defineMethod(p, "curveTo", curveTo);
    vm.defineMethod(p, "clear", clear);
    vm.defineMethod(p, "startDrag", startDrag);
    vm.defineMethod(p, "stopDrag", stopDrag);
    vm.defineMethod(p, "setMask", setMask);
    // No file or network access.
    for (const char* name : {"loadMovie", "unloadMovie", "loadVariables", "getURL"})
        vm.defineMethod(p, name, nothing);
    // The only sources are a microphone or a stream from a server, neither
    // of which a movie can have here: nothing is ever attached to play.
    vm.defineMethod(p, "attachAudio", nothing);
}

}  // namespace avm1
