// BitmapData's methods that mix a source's pixels into the bitmap's
// (threshold, merge, paletteMap, pixelDissolve), compare two bitmaps
// (compare, hitTest), or fill it with Perlin noise. Arguments that make no
// sense change nothing; numbers that cannot be pixels count as 0.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "avm1/bitmap_data_calls.h"
#include "avm1/bitmap_mixing.h"
#include "avm1/bitmap_perlin.h"
#include "avm1/geom_members.h"

namespace avm1 {

namespace {

std::optional<pixels::Comparison> comparisonOf(std::string_view op) {
    using pixels::Comparison;
    constexpr std::pair<std::string_view, Comparison> kNames[] = {
        {"<", Comparison::Less},    {"<=", Comparison::LessOrEqual},
        {">", Comparison::Greater}, {">=", Comparison::GreaterOrEqual},
        {"==", Comparison::Equal},  {"!=", Comparison::NotEqual},
    };
    for (const auto& [name, comparison] : kNames)
        if (name == op) return comparison;
    return {};
}

// threshold(source, sourceRect, destPoint, operation, threshold[, color,
// mask, copySource]): how many pixels passed.
Value threshold(Vm& vm, const Value& self, Args args) {
    const std::optional<CopyCall> c = copyCall(vm, self, args);
    if (!c) return liveBitmap(self) ? 0.0 : kGoneBitmap;
    const std::optional<pixels::Comparison> op = comparisonOf(vm.toStdString(arg(args, 3)));
    if (!op) return 0.0;
    const pixels::ThresholdTest test{*op, vm.toUint32(arg(args, 4)),
                                     vm.toUint32(argOr(args, 6, 0xFFFFFFFF))};
    const int64_t passed =
        pixels::threshold(c->source.image, c->area, c->target.image, c->target.transparent, c->x,
                          c->y, test, vm.toUint32(arg(args, 5)), vm.toBoolean(arg(args, 7)));
    c->target.changed();
    return double(passed);
}

// merge(source, sourceRect, destPoint, redMultiplier, greenMultiplier,
// blueMultiplier, alphaMultiplier): each of 0 to 256.
Value merge(Vm& vm, const Value& self, Args args) {
    const std::optional<CopyCall> c = copyCall(vm, self, args);
    if (!c) return Value();
    std::array<uint32_t, 4> multipliers{};
    for (size_t i = 0; i < 4; ++i)
        multipliers[i] = uint32_t(std::clamp(pixelCoord(vm, arg(args, 3 + i)), 0, 256));
    pixels::merge(c->source.image, c->area, c->target.image, c->target.transparent, c->x, c->y,
                  multipliers);
    c->target.changed();
    return Value();
}

// A channel's table from an array of 256 colours (missing entries 0); with
// no array, the channel is kept as it is.
pixels::ChannelTable tableOf(Vm& vm, const Value& list, int shift) {
    pixels::ChannelTable table{};
    const auto* array = dynamic_cast<const ArrayObject*>(list.asObject());
    for (uint32_t i = 0; i < table.size(); ++i) {
        if (!array)
            table[i] = i << shift;
        else if (i < array->elements.size())
            table[i] = vm.toUint32(array->elements[i]);
    }
    return table;
}

// paletteMap(source, sourceRect, destPoint[, redArray, greenArray,
// blueArray, alphaArray])
Value paletteMap(Vm& vm, const Value& self, Args args) {
    const std::optional<CopyCall> c = copyCall(vm, self, args);
    if (!c) return Value();
    const std::array<pixels::ChannelTable, 4> tables{
        tableOf(vm, arg(args, 3), 16), tableOf(vm, arg(args, 4), 8), tableOf(vm, arg(args, 5), 0),
        tableOf(vm, arg(args, 6), 24)};
    pixels::paletteMap(c->source.image, c->area, c->target.image, c->target.transparent, c->x, c->y,
                       tables);
    c->target.changed();
    return Value();
}

// pixelDissolve(source, sourceRect, destPoint[, randomSeed, numberOfPixels,
// fillColor]): the seed to pass next time to go on. A thirtieth of the
// area by default; a bitmap dissolving into itself takes fillColor, where
// the rectangle is, wherever the point says.
Value pixelDissolve(Vm& vm, const Value& self, Args args) {
    std::optional<CopyCall> c = copyCall(vm, self, args);
    if (!c) return liveBitmap(self) ? 0.0 : kGoneBitmap;
    const int64_t area = int64_t(std::max(c->area.width, 0)) * std::max(c->area.height, 0);
    const double asked = vm.toNumber(argOr(args, 4, double(area / 30)));
    const int64_t count = std::isfinite(asked) ? int64_t(std::clamp(asked, 0.0, double(area))) : 0;
    std::optional<uint32_t> fill;
    if (&c->source == &c->target) {
        fill = vm.toUint32(arg(args, 5));
        c->x = c->area.x;
        c->y = c->area.y;
    }
    const uint32_t next =
        pixels::dissolve(c->source.image, c->area, c->target.image, c->target.transparent, c->x,
                         c->y, vm.toUint32(arg(args, 3)), count, fill);
    c->target.changed();
    return double(next);
}

// compare(other): 0 when they hold the same pixels, else a new bitmap of
// their differences; -3 when their widths differ, -4 their heights, -1 for
// what is not a bitmap, -2 for a disposed one.
Value compare(Vm& vm, const Value& self, Args args) {
    auto* other = dynamic_cast<BitmapDataObject*>(arg(args, 0).asObject());
    if (!other) return -1.0;
    const swf::ScriptBitmap* a = liveBitmap(self);
    const swf::ScriptBitmap* b = other->bitmap.get();
    if (!a || !b) return -2.0;
    if (a->image.width != b->image.width) return -3.0;
    if (a->image.height != b->image.height) return -4.0;
    swf::Bitmap out;
    if (!pixels::difference(a->image, b->image, out)) return 0.0;
    return makeBitmapData(vm, bitmapDataProto(vm), std::move(out), true);
}

int alphaThreshold(Vm& vm, const Value& v) {
    return std::clamp(pixelCoord(vm, v), 0, 256);
}

// hitTest(firstPoint, firstAlphaThreshold, secondObject[,
// secondBitmapPoint, secondAlphaThreshold]): the bitmap's top left at
// firstPoint, against a point, a rectangle or another bitmap (its top left
// at secondBitmapPoint) in the same space. Pixels of at least the alpha
// given count.
Value hitTest(Vm& vm, const Value& self, Args args) {
    const swf::ScriptBitmap* b = liveBitmap(self);
    if (!b) return kGoneBitmap;
    if (!arg(args, 0).isObject() || !arg(args, 2).isObject()) return Value::boolean(false);
    const auto [x, y] = pointOf(vm, args[0]);
    const int alpha = alphaThreshold(vm, arg(args, 1));
    const Value second = args[2];
    auto offset = [](int v, int by) {
        return int(std::clamp<int64_t>(int64_t(v) - by, -1e9, 1e9));
    };
    if (const swf::ScriptBitmap* other = liveBitmap(second)) {
        const PixelPoint at = pointOf(vm, arg(args, 3));
        return Value::boolean(pixels::alphasMeet(b->image, x, y, alpha, other->image, at.x, at.y,
                                                 alphaThreshold(vm, argOr(args, 4, 1))));
    }
    pixels::Area a{0, 0, 1, 1};
    if (!vm.get(second, "width").isUndefined()) {
        a = areaOf(vm, second);
    } else {
        const PixelPoint p = pointOf(vm, second);
        a.x = p.x;
        a.y = p.y;
    }
    a.x = offset(a.x, x);
    a.y = offset(a.y, y);
    return Value::boolean(pixels::anyAlphaAtLeast(b->image, a, alpha));
}

// perlinNoise(baseX, baseY, numOctaves, randomSeed, stitch, fractalNoise[,
// channelOptions, grayScale, offsets])
Value perlinNoise(Vm& vm, const Value& self, Args args) {
    swf::ScriptBitmap* b = liveBitmap(self);
    if (!b) return Value();
    pixels::PerlinNoise n;
    n.baseX = vm.toNumber(arg(args, 0));
    n.baseY = vm.toNumber(arg(args, 1));
    n.octaves = pixelCoord(vm, arg(args, 2));
    n.seed = vm.toInt32(arg(args, 3));
    n.stitch = vm.toBoolean(arg(args, 4));
    n.fractal = vm.toBoolean(arg(args, 5));
    n.channels = vm.toUint32(argOr(args, 6, 7));
    n.grey = vm.toBoolean(arg(args, 7));
    if (const auto* offsets = dynamic_cast<const ArrayObject*>(arg(args, 8).asObject()))
        for (size_t i = 0; i < offsets->elements.size() && int(i) < n.octaves; ++i) {
            const Value& p = offsets->elements[i];
            n.offsets.push_back({vm.toNumber(vm.get(p, "x")), vm.toNumber(vm.get(p, "y"))});
        }
    pixels::perlinNoise(b->image, b->transparent, n);
    b->changed();
    return Value();
}

}  // namespace

void installBitmapDataMixing(Vm& vm, Object* proto) {
    const std::pair<const char*, NativeFunction> methods[] = {
        {"threshold", threshold},         {"merge", merge},     {"paletteMap", paletteMap},
        {"pixelDissolve", pixelDissolve}, {"compare", compare}, {"hitTest", hitTest},
        {"perlinNoise", perlinNoise},
    };
    for (const auto& [name, method] : methods) vm.defineMethod(proto, name, method);
}

}  // namespace avm1
