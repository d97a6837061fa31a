// BitmapData's methods that apply the flash.filters classes, through the
// renderer that draws them on placed objects.
#include "avm1/bitmap_data_calls.h"
#include "avm1/script_filters.h"
#include "avm1/stage.h"

namespace avm1 {

namespace {

BitmapPainter* painterOf(Vm& vm) {
    auto* stage = static_cast<Stage*>(vm.host);
    return stage ? stage->painter() : nullptr;
}

// applyFilter(source, sourceRect, destPoint, filter): 0 once applied, -1
// when it could not be. The filter sees only the source's rectangle, and
// its result replaces the pixels of that rectangle moved to destPoint;
// generateFilterRect tells how large a rectangle holds all of it.
Value applyFilter(Vm& vm, const Value& self, Args args) {
    const std::optional<CopyCall> c = copyCall(vm, self, args);
    const std::optional<swf::Filter> filter = filterFromScript(vm, arg(args, 3));
    BitmapPainter* painter = painterOf(vm);
    if (!c || !filter || !painter) return -1.0;
    const pixels::Area from = pixels::clipped(c->source.image, c->area);
    if (from.width == 0) return 0.0;
    swf::Bitmap image;
    image.width = from.width;
    image.height = from.height;
    image.pixels.resize(bytesOf(image));
    pixels::copy(c->source.image, from, image, true, 0, 0, false);
    painter->filter(*filter, image);
    pixels::copy(image, {0, 0, image.width, image.height}, c->target.image, c->target.transparent,
                 c->x + from.x - c->area.x, c->y + from.y - c->area.y, false);
    c->target.changed();
    return 0.0;
}

// generateFilterRect(sourceRect, filter): the rectangle the filter's
// result covers when applied to sourceRect of this bitmap.
Value generateFilterRect(Vm& vm, const Value& self, Args args) {
    if (!liveBitmap(self)) return kGoneBitmap;
    if (!arg(args, 0).isObject()) return Value();
    pixels::Area a = areaOf(vm, args[0]);
    const std::optional<swf::Filter> filter = filterFromScript(vm, arg(args, 1));
    BitmapPainter* painter = painterOf(vm);
    if (filter && painter) {
        const FilterSpread s = painter->spread(*filter);
        a = {a.x - s.x, a.y - s.y, a.width + 2 * s.x, a.height + 2 * s.y};
    }
    return newRect(vm, a);
}

}  // namespace

void installBitmapDataFilters(Vm& vm, Object* proto) {
    vm.defineMethod(proto, "applyFilter", applyFilter);
    vm.defineMethod(proto, "generateFilterRect", generateFilterRect);
}

}  // namespace avm1
