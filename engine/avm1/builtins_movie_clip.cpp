// MovieClip's methods: timeline control, depths, clips made by script,
// geometry and the drawing API.
#include <algorithm>
#include <cmath>

#include "avm1/activation.h"
#include "avm1/builtins.h"
#include "avm1/clip_geometry.h"
#include "avm1/geom_members.h"
#include "avm1/hit_test.h"
#include "avm1/stage.h"

namespace avm1 {

namespace {

ClipObject* this_clip(const Value& self) {
    auto* c = dynamic_cast<ClipObject*>(self.as_object());
    return c && c->instance ? c : nullptr;
}

// A frame argument: a number (from 1) or a label.
void goto_and(Vm& vm, const Value& self, Args args, bool play) {
    ClipObject* c = this_clip(self);
    if (!c || args.empty()) return;
    const Value& f = args[0];
    double n = vm.to_number(f);
    if (f.is_string() && std::isnan(n)) {
        if (!c->goto_label(f.as_string()->text())) return;
    } else if (n >= 1) {
        c->goto_frame(static_cast<uint32_t>(std::min(std::floor(n), 4294967295.0)) - 1);
    } else {
        return;
    }
    play ? c->play() : c->stop();
}

Value goto_and_play(Vm& vm, const Value& self, Args args) {
    goto_and(vm, self, args, true);
    return Value();
}

Value goto_and_stop(Vm& vm, const Value& self, Args args) {
    goto_and(vm, self, args, false);
    return Value();
}

Value play(Vm&, const Value& self, Args) {
    if (ClipObject* c = this_clip(self)) c->play();
    return Value();
}

Value stop(Vm&, const Value& self, Args) {
    if (ClipObject* c = this_clip(self)) c->stop();
    return Value();
}

Value next_frame(Vm&, const Value& self, Args) {
    if (ClipObject* c = this_clip(self)) c->next_frame();
    return Value();
}

Value prev_frame(Vm&, const Value& self, Args) {
    if (ClipObject* c = this_clip(self)) c->prev_frame();
    return Value();
}

Value get_depth(Vm&, const Value& self, Args) {
    ClipObject* c = this_clip(self);
    if (!c || !c->instance->owner()) return Value();
    return double(c->instance->owner()->depth - swf::kScriptDepths);
}

Value next_highest_depth(Vm&, const Value& self, Args) {
    ClipObject* c = this_clip(self);
    if (!c) return Value();
    const swf::DisplayList& list = c->instance->display_list();
    swf::Depth top = list.empty() ? swf::kScriptDepths - 1 : list.rbegin()->first;
    return double(std::max(top + 1, swf::kScriptDepths) - swf::kScriptDepths);
}

Value instance_at_depth(Vm& vm, const Value& self, Args args) {
    ClipObject* c = this_clip(self);
    if (!c) return Value();
    auto found = c->instance->display_list().find(vm.to_int32(arg(args, 0)) + swf::kScriptDepths);
    if (found == c->instance->display_list().end() || !found->second.sprite) return Value();
    return c->stage.object_for(*found->second.sprite);
}

// Copies an init object's properties onto a new clip.
void initialize(Vm& vm, Object* clip, const Value& init) {
    Object* o = init.as_object();
    if (!o) return;
    for (const Value& name : vm.enumerate(o))
        vm.set(clip, name.as_string(), vm.get(o, name.as_string()));
}

bool valid_script_depth(double depth) {
    return depth >= -16384 && depth <= 1048575;
}

Value attach_movie(Vm& vm, const Value& self, Args args) {
    ClipObject* c = this_clip(self);
    double depth = vm.to_number(arg(args, 2));
    if (!c || !valid_script_depth(depth)) return Value();
    const swf::Sprite* sprite = c->stage.exported_sprite(vm.to_std_string(arg(args, 0)));
    if (!sprite) return Value();
    swf::DisplayObject* made = c->instance->attach(swf::Depth(depth) + swf::kScriptDepths, sprite,
                                                   vm.to_std_string(arg(args, 1)));
    if (!made) return Value();
    ClipObject* clip = c->stage.object_for(*made->sprite);
    initialize(vm, clip, arg(args, 3));
    // Its class's constructor runs on the new clip.
    if (Object* cls = c->stage.registered_class(sprite->id)) vm.call(cls, clip, {});
    return clip;
}

Value create_empty(Vm& vm, const Value& self, Args args) {
    ClipObject* c = this_clip(self);
    double depth = vm.to_number(arg(args, 1));
    if (!c || !valid_script_depth(depth)) return Value();
    swf::DisplayObject* made = c->instance->attach(swf::Depth(depth) + swf::kScriptDepths, nullptr,
                                                   vm.to_std_string(arg(args, 0)));
    if (!made) return Value();
    return c->stage.object_for(*made->sprite);
}

Value duplicate(Vm& vm, const Value& self, Args args) {
    ClipObject* c = this_clip(self);
    double depth = vm.to_number(arg(args, 1));
    if (!c || !valid_script_depth(depth)) return Value();
    Object* copy =
        c->duplicate(vm, vm.to_std_string(arg(args, 0)), int32_t(depth) + swf::kScriptDepths);
    if (copy) initialize(vm, copy, arg(args, 2));
    return copy ? Value(copy) : Value();
}

Value remove_clip(Vm&, const Value& self, Args) {
    if (ClipObject* c = this_clip(self)) c->remove();
    return Value();
}

Value swap_depths(Vm& vm, const Value& self, Args args) {
    ClipObject* c = this_clip(self);
    if (!c || !c->instance->owner() || !c->instance->parent()) return Value();
    swf::Depth from = c->instance->owner()->depth;
    swf::Depth to;
    if (auto* other = dynamic_cast<ClipObject*>(arg(args, 0).as_object())) {
        if (!other->instance || other->instance->parent() != c->instance->parent()) return Value();
        to = other->instance->owner()->depth;
    } else {
        double d = vm.to_number(arg(args, 0));
        if (!valid_script_depth(d)) return Value();
        to = swf::Depth(d) + swf::kScriptDepths;
    }
    c->instance->parent()->swap(from, to);
    return Value();
}

Value bytes_total(Vm&, const Value& self, Args) {
    ClipObject* c = this_clip(self);
    return c ? Value(double(c->stage.movie().header.file_length)) : Value();
}

// A point object's x and y, in twips.
bool point_of(Vm& vm, const Value& v, double& x, double& y) {
    Object* o = v.as_object();
    if (!o) return false;
    x = vm.to_number(vm.get(o, "x")) * 20;
    y = vm.to_number(vm.get(o, "y")) * 20;
    return std::isfinite(x) && std::isfinite(y);
}

Value local_to_global(Vm& vm, const Value& self, Args args) {
    ClipObject* c = this_clip(self);
    double x, y;
    if (!c || !point_of(vm, arg(args, 0), x, y)) return Value();
    swf::Matrix m = c->global_matrix();
    Object* p = args[0].as_object();
    vm.set(p, "x", (m.a * x + m.c * y + m.tx) / 20);
    vm.set(p, "y", (m.b * x + m.d * y + m.ty) / 20);
    return Value();
}

Value global_to_local(Vm& vm, const Value& self, Args args) {
    ClipObject* c = this_clip(self);
    double x, y;
    if (!c || !point_of(vm, arg(args, 0), x, y)) return Value();
    swf::Point local = to_local(c->global_matrix(), x, y);
    Object* p = args[0].as_object();
    vm.set(p, "x", local.x / 20.0);
    vm.set(p, "y", local.y / 20.0);
    return Value();
}

// Bounds in another clip's space (the stage's when none is given).
swf::Rect bounds_in(ClipObject* c, ClipObject* space) {
    swf::Matrix to_stage = c->global_matrix();
    swf::Matrix m = to_stage;
    if (space) {
        swf::Matrix s = space->global_matrix();
        double det = s.a * s.d - s.b * s.c;
        if (det != 0) {
            swf::Matrix inverse{s.d / det, -s.b / det, -s.c / det, s.a / det, 0, 0};
            inverse.tx = -(inverse.a * s.tx + inverse.c * s.ty);
            inverse.ty = -(inverse.b * s.tx + inverse.d * s.ty);
            m = inverse * to_stage;
        }
    }
    return transformed_bounds(c->stage.movie(), *c->instance, m);
}

Value get_bounds(Vm& vm, const Value& self, Args args) {
    ClipObject* c = this_clip(self);
    if (!c) return Value();
    auto* space = dynamic_cast<ClipObject*>(arg(args, 0).as_object());
    swf::Rect r = bounds_in(c, space && space->instance ? space : nullptr);
    Object* o = vm.new_object();
    vm.set(o, "xMin", r.x_min / 20.0);
    vm.set(o, "xMax", r.x_max / 20.0);
    vm.set(o, "yMin", r.y_min / 20.0);
    vm.set(o, "yMax", r.y_max / 20.0);
    return o;
}

// hitTest(x, y) against the bounds, hitTest(x, y, true) against what the clip
// shows; hitTest(clip) bounds to bounds.
Value hit_test(Vm& vm, const Value& self, Args args) {
    ClipObject* c = this_clip(self);
    if (!c) return Value::boolean(false);
    swf::Rect mine = bounds_in(c, nullptr);
    if (auto* other = dynamic_cast<ClipObject*>(arg(args, 0).as_object())) {
        if (!other->instance) return Value::boolean(false);
        swf::Rect theirs = bounds_in(other, nullptr);
        return Value::boolean(mine.x_min <= theirs.x_max && theirs.x_min <= mine.x_max &&
                              mine.y_min <= theirs.y_max && theirs.y_min <= mine.y_max);
    }
    double x = vm.to_number(arg(args, 0)) * 20, y = vm.to_number(arg(args, 1)) * 20;
    if (vm.to_boolean(arg(args, 2))) {
        swf::Point local = to_local(c->global_matrix(), x, y);
        return Value::boolean(instance_contains(c->stage.movie(), *c->instance, local.x, local.y));
    }
    return Value::boolean(x >= mine.x_min && x <= mine.x_max && y >= mine.y_min && y <= mine.y_max);
}

// The drawing API.

uint64_t next_drawing_serial() {
    static uint64_t serial = 0;
    return ++serial;
}

swf::Drawing& drawing_of(ClipObject* c) {
    if (!c->instance->drawing) c->instance->drawing = std::make_unique<swf::Drawing>();
    c->instance->drawing->serial = next_drawing_serial();
    return *c->instance->drawing;
}

swf::Twips twips(double pixels) {
    return std::isfinite(pixels) ? swf::Twips(std::clamp(std::round(pixels * 20), -1e8, 1e8)) : 0;
}

swf::Rgba color_of(Vm& vm, const Value& rgb, const Value& alpha) {
    uint32_t c = vm.to_uint32(rgb);
    double a = alpha.is_undefined() ? 100 : vm.to_number(alpha);
    if (std::isnan(a)) a = 100;
    return {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c),
            uint8_t(std::clamp(a, 0.0, 100.0) * 255 / 100 + 0.5)};
}

// Starts a new style set with the pen's fill and line, at the pen.
void restyle(ClipObject* c) {
    swf::Drawing& d = drawing_of(c);
    swf::StyleChange change;
    swf::ShapeStyles styles;
    if (c->pen.fill) styles.fills.push_back(*c->pen.fill);
    if (c->pen.line) styles.lines.push_back(*c->pen.line);
    change.new_styles = styles;
    change.fill0 = 0;
    change.fill1 = c->pen.fill ? 1 : 0;
    change.line = c->pen.line ? 1 : 0;
    change.move_to = swf::Point{twips(c->pen.x), twips(c->pen.y)};
    d.shape.records.push_back(change);
}

constexpr size_t kMaxDrawingRecords = 1 << 20;

void edge_to(ClipObject* c, double x, double y) {
    swf::Drawing& d = drawing_of(c);
    if (d.shape.records.size() >= kMaxDrawingRecords) throw ScriptAbort{"a drawing grew too large"};
    d.shape.records.push_back(
        swf::StraightEdge{twips(x) - twips(c->pen.x), twips(y) - twips(c->pen.y)});
    c->pen.x = x;
    c->pen.y = y;
}

void close_fill(ClipObject* c) {
    if (!c->pen.fill_open) return;
    if (twips(c->pen.x) != twips(c->pen.fill_start_x) ||
        twips(c->pen.y) != twips(c->pen.fill_start_y))
        edge_to(c, c->pen.fill_start_x, c->pen.fill_start_y);
    c->pen.fill_open = false;
}

Value line_style(Vm& vm, const Value& self, Args args) {
    ClipObject* c = this_clip(self);
    if (!c) return Value();
    if (arg(args, 0).is_undefined()) {
        c->pen.line.reset();
    } else {
        swf::LineStyle line;
        double width = vm.to_number(args[0]);
        line.width = uint16_t(std::clamp(std::isnan(width) ? 0.0 : width, 0.0, 255.0) * 20);
        line.color = color_of(vm, arg(args, 1), arg(args, 2));
        c->pen.line = line;
    }
    restyle(c);
    return Value();
}

Value begin_fill(Vm& vm, const Value& self, Args args) {
    ClipObject* c = this_clip(self);
    if (!c) return Value();
    close_fill(c);
    if (arg(args, 0).is_undefined()) {
        c->pen.fill.reset();
    } else {
        swf::FillStyle fill;
        fill.color = color_of(vm, arg(args, 0), arg(args, 1));
        c->pen.fill = fill;
        c->pen.fill_open = true;
        c->pen.fill_start_x = c->pen.x;
        c->pen.fill_start_y = c->pen.y;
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
    auto get = [&](const char* k) { return vm.to_number(vm.get(matrix, k)); };
    if (vm.to_std_string(vm.get(matrix, "matrixType")) == "box") {
        const double w = get("w"), h = get("h"), x = get("x"), y = get("y"), r = get("r");
        const double sx = w / kGradientSquare, sy = h / kGradientSquare;
        return {sx * std::cos(r), sy * std::sin(r), -sx * std::sin(r),
                sy * std::cos(r), (x + w / 2) * 20, (y + h / 2) * 20};
    }
    if (vm.has_property(matrix, vm.heap.intern("tx")))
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

// beginGradientFill(type, colors, alphas, ratios, matrix)
Value begin_gradient_fill(Vm& vm, const Value& self, Args args) {
    ClipObject* c = this_clip(self);
    if (!c) return Value();
    close_fill(c);
    auto* colors = dynamic_cast<ArrayObject*>(arg(args, 1).as_object());
    auto* alphas = dynamic_cast<ArrayObject*>(arg(args, 2).as_object());
    auto* ratios = dynamic_cast<ArrayObject*>(arg(args, 3).as_object());
    Object* matrix = arg(args, 4).as_object();
    if (!colors || !alphas || !ratios || !matrix) return Value();
    swf::FillStyle fill;
    std::string type = vm.to_std_string(arg(args, 0));
    fill.kind = type == "radial" ? swf::FillKind::RadialGradient : swf::FillKind::LinearGradient;
    size_t n = std::min(
        {colors->elements.size(), alphas->elements.size(), ratios->elements.size(), size_t(15)});
    for (size_t i = 0; i < n; ++i) {
        swf::GradientStop stop;
        stop.ratio = uint8_t(std::clamp(vm.to_number(ratios->elements[i]), 0.0, 255.0));
        stop.color = color_of(vm, colors->elements[i], alphas->elements[i]);
        fill.gradient.stops.push_back(stop);
    }
    fill.gradient.matrix = gradientMatrix(vm, matrix);
    c->pen.fill = fill;
    c->pen.fill_open = true;
    c->pen.fill_start_x = c->pen.x;
    c->pen.fill_start_y = c->pen.y;
    restyle(c);
    return Value();
}

Value end_fill(Vm&, const Value& self, Args) {
    ClipObject* c = this_clip(self);
    if (!c) return Value();
    close_fill(c);
    c->pen.fill.reset();
    restyle(c);
    return Value();
}

Value move_to(Vm& vm, const Value& self, Args args) {
    ClipObject* c = this_clip(self);
    if (!c) return Value();
    c->pen.x = vm.to_number(arg(args, 0));
    c->pen.y = vm.to_number(arg(args, 1));
    if (!std::isfinite(c->pen.x)) c->pen.x = 0;
    if (!std::isfinite(c->pen.y)) c->pen.y = 0;
    swf::Drawing& d = drawing_of(c);
    swf::StyleChange change;
    change.move_to = swf::Point{twips(c->pen.x), twips(c->pen.y)};
    d.shape.records.push_back(change);
    if (c->pen.fill_open) {
        c->pen.fill_start_x = c->pen.x;
        c->pen.fill_start_y = c->pen.y;
    }
    return Value();
}

Value line_to(Vm& vm, const Value& self, Args args) {
    ClipObject* c = this_clip(self);
    if (!c) return Value();
    edge_to(c, vm.to_number(arg(args, 0)), vm.to_number(arg(args, 1)));
    return Value();
}

Value curve_to(Vm& vm, const Value& self, Args args) {
    ClipObject* c = this_clip(self);
    if (!c) return Value();
    double cx = vm.to_number(arg(args, 0)), cy = vm.to_number(arg(args, 1));
    double x = vm.to_number(arg(args, 2)), y = vm.to_number(arg(args, 3));
    swf::Drawing& d = drawing_of(c);
    if (d.shape.records.size() >= kMaxDrawingRecords) throw ScriptAbort{"a drawing grew too large"};
    d.shape.records.push_back(swf::CurvedEdge{twips(cx) - twips(c->pen.x),
                                              twips(cy) - twips(c->pen.y), twips(x) - twips(cx),
                                              twips(y) - twips(cy)});
    c->pen.x = x;
    c->pen.y = y;
    return Value();
}

Value clear(Vm&, const Value& self, Args) {
    ClipObject* c = this_clip(self);
    if (!c) return Value();
    c->instance->drawing.reset();
    c->pen = ClipObject::Pen{};
    return Value();
}

// startDrag([lockCenter[, left, top, right, bottom]])
Value startDrag(Vm& vm, const Value& self, Args args) {
    ClipObject* c = this_clip(self);
    if (!c) return Value();
    std::optional<DragBounds> bounds;
    if (args.size() >= 5)
        bounds = DragBounds{vm.to_number(args[1]), vm.to_number(args[2]), vm.to_number(args[3]),
                            vm.to_number(args[4])};
    c->start_drag(vm.to_boolean(arg(args, 0)), bounds);
    return Value();
}

Value stopDrag(Vm&, const Value& self, Args) {
    if (ClipObject* c = this_clip(self)) c->stop_drag();
    return Value();
}

// The clip a target path names ("mask", "holder.mask", "/holder/mask",
// "_root.mask", "../mask"), from the timeline the calling code runs on, or
// from `otherwise` outside script code.
Object* clipAtPath(Vm& vm, const std::string& path, Object* otherwise) {
    const Activation* running = vm.current();
    Object* current = running && (running->target || running->base_target)
                          ? (running->target ? running->target : running->base_target)
                          : otherwise;
    size_t i = 0;
    if (!path.empty() && path[0] == '/') {
        current = vm.host ? vm.host->root_clip() : nullptr;
        i = 1;
    }
    while (current && i < path.size()) {
        size_t end = path.find_first_of("./:", i);
        if (end == std::string::npos) end = path.size();
        const std::string segment = path.substr(i, end - i);
        i = end + 1;
        if (segment.empty() || segment == "this") continue;
        if (segment == "_root" || segment == "_level0")
            current = vm.host ? vm.host->root_clip() : nullptr;
        else if (segment == "..")
            current = vm.get(current, "_parent").as_object();
        else
            current = vm.get(current, segment).as_object();
    }
    return current;
}

// setMask(clip) makes clip's shapes reveal this clip; setMask(null) ends
// it. The mask may be given by its target path. A timeline mask layer
// given a mask stops masking for good.
Value setMask(Vm& vm, const Value& self, Args args) {
    ClipObject* c = this_clip(self);
    if (!c || args.empty()) return Value();
    if (args[0].is_nullish()) {
        c->instance->setScriptMask(nullptr);
        return Value::boolean(true);
    }
    Object* given = args[0].is_string() ? clipAtPath(vm, args[0].as_string()->text(),
                                                     vm.get(self, "_parent").as_object())
                                        : args[0].as_object();
    auto* mask = dynamic_cast<ClipObject*>(given);
    if (!mask || !mask->instance) return Value::boolean(false);
    if (swf::DisplayObject* d = c->instance->owner(); d && d->clip_depth != 0) {
        d->clip_depth = 0;
        c->instance->clipLayerDropped = true;
    }
    c->instance->setScriptMask(mask->instance);
    return Value::boolean(true);
}

Value nothing(Vm&, const Value&, Args) {
    return Value();
}

}  // namespace

void install_movie_clip(Stage& stage) {
    Vm& vm = stage.vm();
    Object* p = vm.movie_clip_proto;
    vm.define_method(p, "play", play);
    vm.define_method(p, "stop", stop);
    vm.define_method(p, "nextFrame", next_frame);
    vm.define_method(p, "prevFrame", prev_frame);
    vm.define_method(p, "gotoAndPlay", goto_and_play);
    vm.define_method(p, "gotoAndStop", goto_and_stop);
    vm.define_method(p, "getDepth", get_depth);
    vm.define_method(p, "getNextHighestDepth", next_highest_depth);
    vm.define_method(p, "getInstanceAtDepth", instance_at_depth);
    vm.define_method(p, "swapDepths", swap_depths);
    vm.define_method(p, "attachMovie", attach_movie);
    vm.define_method(p, "createEmptyMovieClip", create_empty);
    vm.define_method(p, "duplicateMovieClip", duplicate);
    vm.define_method(p, "removeMovieClip", remove_clip);
    vm.define_method(p, "getBytesLoaded", bytes_total);
    vm.define_method(p, "getBytesTotal", bytes_total);
    vm.define_method(p, "localToGlobal", local_to_global);
    vm.define_method(p, "globalToLocal", global_to_local);
    vm.define_method(p, "getBounds", get_bounds);
    vm.define_method(p, "getRect", get_bounds);
    vm.define_method(p, "hitTest", hit_test);
    vm.define_method(p, "lineStyle", line_style);
    vm.define_method(p, "beginFill", begin_fill);
    vm.define_method(p, "beginGradientFill", begin_gradient_fill);
    vm.define_method(p, "endFill", end_fill);
    vm.define_method(p, "moveTo", move_to);
    vm.define_method(p, "lineTo", line_to);
    vm.define_method(p, "curveTo", curve_to);
    vm.define_method(p, "clear", clear);
    vm.define_method(p, "startDrag", startDrag);
    vm.define_method(p, "stopDrag", stopDrag);
    vm.define_method(p, "setMask", setMask);
    // No file or network access.
    for (const char* name : {"loadMovie", "unloadMovie", "loadVariables", "getURL"})
        vm.define_method(p, name, nothing);
}

}  // namespace avm1
