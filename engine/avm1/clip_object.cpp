#include "avm1/clip_object.h"

#include <algorithm>
#include <cmath>

#include "avm1/clip_geometry.h"
#include "avm1/stage.h"
#include "avm1/vm.h"

namespace avm1 {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The display properties, by the ids Stage::display_property gives.
enum Prop {
    kX,
    kY,
    kXScale,
    kYScale,
    kCurrentFrame,
    kTotalFrames,
    kAlpha,
    kVisible,
    kWidth,
    kHeight,
    kRotation,
    kTarget,
    kFramesLoaded,
    kName,
    kDropTarget,
    kUrl,
    kHighQuality,
    kFocusRect,
    kSoundBufTime,
    kQuality,
    kXMouse,
    kYMouse,
    kParent,
};

double scale_x(const swf::Matrix& m) {
    return std::sqrt(m.a * m.a + m.b * m.b);
}
double scale_y(const swf::Matrix& m) {
    return std::sqrt(m.c * m.c + m.d * m.d);
}
double rotation(const swf::Matrix& m) {
    return std::atan2(m.b, m.a);
}

// Rebuilds a matrix from scales (1.0 = 100%) and rotations of its axes.
void compose(swf::Matrix& m, double sx, double sy, double rx, double ry) {
    m.a = sx * std::cos(rx);
    m.b = sx * std::sin(rx);
    m.c = -sy * std::sin(ry);
    m.d = sy * std::cos(ry);
}

}  // namespace

ClipObject::ClipObject(Object* proto, Stage& s, swf::TimelineInstance* i)
    : Object(proto, ObjectKind::MovieClip), instance(i), stage(s) {}

std::string ClipObject::name() const {
    if (!instance || !instance->owner()) return "";
    return instance->owner()->name;
}

ClipObject* ClipObject::child(Vm& vm, String* name) {
    if (!instance) return nullptr;
    const std::string& wanted = name->text();
    for (auto& [depth, object] : instance->display_list()) {
        if (!object.sprite || object.name.size() != wanted.size()) continue;
        bool same = vm.version >= 7 ? object.name == wanted
                                    : vm.heap.folded(vm.heap.intern(object.name)) ==
                                          vm.heap.folded(vm.heap.intern(wanted));
        if (same) return stage.object_for(*object.sprite);
    }
    return nullptr;
}

swf::Matrix ClipObject::global_matrix() const {
    swf::Matrix m;
    for (const swf::TimelineInstance* t = instance; t && t->owner(); t = t->parent())
        m = t->owner()->matrix * m;
    return m;
}

bool ClipObject::get_special(Vm& vm, String* key, Value& out) {
    if (!instance) return false;
    int id = stage.display_property(key);
    swf::DisplayObject* d = instance->owner();
    static const swf::Matrix identity;
    const swf::Matrix& m = d ? d->matrix : identity;
    switch (id) {
        case kX:
            out = m.tx / 20;
            return true;
        case kY:
            out = m.ty / 20;
            return true;
        case kXScale:
            out = scale_x(m) * 100;
            return true;
        case kYScale:
            out = scale_y(m) * 100;
            return true;
        case kRotation:
            out = rotation(m) * 180 / kPi;
            return true;
        case kAlpha:
            out = d ? d->color_transform.a_mult / 256.0 * 100 : 100.0;
            return true;
        case kVisible:
            out = Value::boolean(d ? d->visible : true);
            return true;
        case kCurrentFrame:
            out = double(instance->current_frame() + 1);
            return true;
        case kTotalFrames:
        case kFramesLoaded:
            out = double(instance->frame_count());
            return true;
        case kName:
            out = vm.str(name());
            return true;
        case kTarget:
            out = vm.str(path(true));
            return true;
        case kUrl:
            out = vm.names.empty;
            return true;
        case kDropTarget:
            out = vm.heap.intern(dropTarget);
            return true;
        case kHighQuality:
            out = 1.0;
            return true;
        case kQuality:
            out = vm.heap.intern("HIGH");
            return true;
        case kFocusRect:
            out = Value::boolean(true);
            return true;
        case kSoundBufTime:
            out = 5.0;
            return true;
        case kWidth:
        case kHeight: {
            swf::Rect r = transformed_bounds(stage.movie(), *instance, m);
            out = (id == kWidth ? r.width() : r.height()) / 20.0;
            return true;
        }
        case kXMouse:
        case kYMouse: {
            swf::Point local = to_local(global_matrix(), stage.mouse_x(), stage.mouse_y());
            out = (id == kXMouse ? local.x : local.y) / 20.0;
            return true;
        }
        case kParent: {
            Object* p = parent_clip();
            out = p ? Value(p) : Value();
            return true;
        }
        default:
            break;
    }
    if (ClipObject* c = child(vm, key)) {
        out = c;
        return true;
    }
    return false;
}

bool ClipObject::set_special(Vm& vm, String* key, const Value& value) {
    int id = stage.display_property(key);
    if (id < 0) return false;
    swf::DisplayObject* d = instance ? instance->owner() : nullptr;
    if (!d) return id != kName ? true : false;
    double n = vm.to_number(value);
    auto finite = [&] { return std::isfinite(n); };
    swf::Matrix& m = d->matrix;
    switch (id) {
        case kX:
            if (finite()) m.tx = std::round(n * 20);
            break;
        case kY:
            if (finite()) m.ty = std::round(n * 20);
            break;
        case kXScale:
            if (finite()) compose(m, n / 100, scale_y(m), rotation(m), std::atan2(-m.c, m.d));
            break;
        case kYScale:
            if (finite()) compose(m, scale_x(m), n / 100, rotation(m), std::atan2(-m.c, m.d));
            break;
        case kRotation:
            if (finite()) {
                double turn = std::fmod(n, 360.0) * kPi / 180 - rotation(m);
                compose(m, scale_x(m), scale_y(m), rotation(m) + turn,
                        std::atan2(-m.c, m.d) + turn);
            }
            break;
        case kAlpha:
            if (finite())
                d->color_transform.a_mult =
                    static_cast<swf::Fixed8>(std::clamp(n * 2.56, -32768.0, 32767.0));
            break;
        case kVisible:
            d->visible = vm.to_boolean(value);
            return true;
        case kName:
            d->name = vm.to_std_string(value);
            return true;
        case kWidth:
        case kHeight: {
            if (!finite() || n < 0) break;
            swf::Rect r = transformed_bounds(stage.movie(), *instance, m);
            double size = (id == kWidth ? r.width() : r.height()) / 20.0;
            if (size <= 0) break;
            double factor = n / size;
            if (id == kWidth)
                compose(m, scale_x(m) * factor, scale_y(m), rotation(m), std::atan2(-m.c, m.d));
            else
                compose(m, scale_x(m), scale_y(m) * factor, rotation(m), std::atan2(-m.c, m.d));
            break;
        }
        default:
            // The rest are read-only or have no effect here.
            return true;
    }
    d->transformed_by_script = true;
    return true;
}

void ClipObject::special_names(Vm& vm, std::vector<Value>& out) {
    if (!instance) return;
    for (auto& [depth, object] : instance->display_list())
        if (object.sprite && !object.name.empty()) out.push_back(vm.str(object.name));
}

void ClipObject::play() {
    if (instance) instance->playing = true;
}

void ClipObject::stop() {
    if (instance) instance->playing = false;
}

void ClipObject::goto_frame(uint32_t frame) {
    if (!instance) return;
    frame = std::min(frame, instance->frame_count() - 1);
    if (frame == instance->current_frame()) return;
    instance->goto_frame(frame);
    stage.queue_entered_frame(this);
}

void ClipObject::next_frame() {
    if (instance && instance->current_frame() + 1 < instance->frame_count())
        goto_frame(instance->current_frame() + 1);
    stop();
}

void ClipObject::prev_frame() {
    if (instance && instance->current_frame() > 0) goto_frame(instance->current_frame() - 1);
    stop();
}

bool ClipObject::goto_label(const std::string& label) {
    if (!instance) return false;
    auto frame = instance->timeline().frame_of_label(label);
    if (!frame) return false;
    goto_frame(*frame);
    return true;
}

void ClipObject::call_frame(Vm& vm, const Value& frame) {
    if (!instance) return;
    std::optional<uint32_t> f;
    if (frame.is_string()) {
        f = instance->timeline().frame_of_label(frame.as_string()->text());
        if (!f) {
            double n = vm.to_number(frame);
            if (n >= 1) f = static_cast<uint32_t>(std::min(n, 1e9)) - 1;
        }
    } else {
        double n = vm.to_number(frame);
        if (n >= 1) f = static_cast<uint32_t>(std::min(n, 1e9)) - 1;
    }
    if (f) stage.call_frame(this, *f);
}

Object* ClipObject::parent_clip() {
    if (!instance || !instance->parent()) return nullptr;
    return stage.object_for(*instance->parent());
}

Object* ClipObject::root_clip() {
    return stage.root_clip();
}

std::string ClipObject::path(bool slashes) {
    if (!instance) return "";
    std::string out;
    for (swf::TimelineInstance* t = instance; t && t->owner(); t = t->parent())
        out = (slashes ? "/" : ".") + t->owner()->name + out;
    if (slashes) return out.empty() ? "/" : out;
    return "_level0" + out;
}

void ClipObject::remove() {
    // Only clips at script depths may be removed by scripts.
    if (!instance || !instance->owner() || !instance->parent()) return;
    swf::Depth depth = instance->owner()->depth;
    if (depth < swf::kScriptDepths || depth >= swf::kScriptDepths + 1048576) return;
    instance->parent()->remove(depth);
}

Object* ClipObject::duplicate(Vm&, const std::string& new_name, int32_t depth) {
    if (!instance || !instance->owner() || !instance->parent()) return nullptr;
    swf::TimelineInstance* parent = instance->parent();
    swf::DisplayObject* made = parent->duplicate(instance->owner()->depth, depth, new_name);
    if (!made || !made->sprite) return nullptr;
    ClipObject* copy = stage.object_for(*made->sprite);
    copy->handlers = handlers;
    stage.run_queue();
    return copy;
}

void ClipObject::start_drag(bool lock_center, std::optional<DragBounds> bounds) {
    stage.startDrag(this, lock_center, bounds);
}

void ClipObject::stop_drag() {
    stage.stopDrag();
}

}  // namespace avm1
