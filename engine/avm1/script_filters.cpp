#include "avm1/script_filters.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <string_view>

#include "avm1/builtins.h"

namespace avm1 {

namespace {

enum class Kind : uint8_t { Number, Boolean, Text, List };

struct Member {
    const char* name;
    Kind kind;
    double number = 0;  // a Number's or Boolean's default
    const char* text = nullptr;
    std::span<const double> list = {};  // a List's default elements
};

constexpr double kIdentity[20] = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

constexpr Member kDropShadow[] = {
    {"distance", Kind::Number, 4}, {"angle", Kind::Number, 45},   {"color", Kind::Number, 0},
    {"alpha", Kind::Number, 1},    {"blurX", Kind::Number, 4},    {"blurY", Kind::Number, 4},
    {"strength", Kind::Number, 1}, {"quality", Kind::Number, 1},  {"inner", Kind::Boolean},
    {"knockout", Kind::Boolean},   {"hideObject", Kind::Boolean},
};
constexpr Member kBlur[] = {
    {"blurX", Kind::Number, 4}, {"blurY", Kind::Number, 4}, {"quality", Kind::Number, 1}};
constexpr Member kGlow[] = {
    {"color", Kind::Number, 0xFF0000}, {"alpha", Kind::Number, 1},    {"blurX", Kind::Number, 6},
    {"blurY", Kind::Number, 6},        {"strength", Kind::Number, 2}, {"quality", Kind::Number, 1},
    {"inner", Kind::Boolean},          {"knockout", Kind::Boolean},
};
constexpr Member kBevel[] = {
    {"distance", Kind::Number, 4},
    {"angle", Kind::Number, 45},
    {"highlightColor", Kind::Number, 0xFFFFFF},
    {"highlightAlpha", Kind::Number, 1},
    {"shadowColor", Kind::Number, 0},
    {"shadowAlpha", Kind::Number, 1},
    {"blurX", Kind::Number, 4},
    {"blurY", Kind::Number, 4},
    {"strength", Kind::Number, 1},
    {"quality", Kind::Number, 1},
    {"type", Kind::Text, 0, "inner"},
    {"knockout", Kind::Boolean},
};
constexpr Member kGradient[] = {
    {"distance", Kind::Number, 4},    {"angle", Kind::Number, 45},   {"colors", Kind::List},
    {"alphas", Kind::List},           {"ratios", Kind::List},        {"blurX", Kind::Number, 4},
    {"blurY", Kind::Number, 4},       {"strength", Kind::Number, 1}, {"quality", Kind::Number, 1},
    {"type", Kind::Text, 0, "inner"}, {"knockout", Kind::Boolean},
};
constexpr Member kConvolution[] = {
    {"matrixX", Kind::Number, 0}, {"matrixY", Kind::Number, 0}, {"matrix", Kind::List},
    {"divisor", Kind::Number, 1}, {"bias", Kind::Number, 0},    {"preserveAlpha", Kind::Boolean, 1},
    {"clamp", Kind::Boolean, 1},  {"color", Kind::Number, 0},   {"alpha", Kind::Number, 0},
};
constexpr Member kColorMatrix[] = {{"matrix", Kind::List, 0, nullptr, kIdentity}};

// The classes in the order of swf::Filter's alternatives, gradient glow and
// gradient bevel sharing one.
enum ClassId {
    kDropShadowId,
    kBlurId,
    kGlowId,
    kBevelId,
    kGradientGlowId,
    kGradientBevelId,
    kConvolutionId,
    kColorMatrixId,
    kClassCount
};

struct FilterClass {
    const char* name;
    std::span<const Member> members;
};

constexpr FilterClass kClasses[kClassCount] = {
    {"DropShadowFilter", kDropShadow},
    {"BlurFilter", kBlur},
    {"GlowFilter", kGlow},
    {"BevelFilter", kBevel},
    {"GradientGlowFilter", kGradient},
    {"GradientBevelFilter", kGradient},
    {"ConvolutionFilter", kConvolution},
    {"ColorMatrixFilter", kColorMatrix},
};

Value classNamed(Vm& vm, const char* name) {
    return vm.get(vm.get(vm.get(vm.global, "flash"), "filters"), name);
}

int classOf(Vm& vm, const Value& filter) {
    if (!filter.isObject()) return -1;
    for (int i = 0; i < kClassCount; ++i)
        if (vm.instanceOf(filter, classNamed(vm, kClasses[i].name))) return i;
    return -1;
}

// Arrays are taken as copies, so that changing the one given changes
// nothing here.
Value copyList(Vm& vm, const Value& given, std::span<const double> otherwise) {
    ArrayObject* list = vm.newArray();
    if (auto* from = dynamic_cast<ArrayObject*>(given.asObject()))
        list->elements = from->elements;
    else
        list->elements.assign(otherwise.begin(), otherwise.end());
    return list;
}

Value defaultOf(Vm& vm, const Member& m) {
    switch (m.kind) {
        case Kind::Number:
            return m.number;
        case Kind::Boolean:
            return Value::boolean(m.number != 0);
        case Kind::Text:
            return vm.str(m.text);
        case Kind::List:
            break;
    }
    return copyList(vm, Value(), m.list);
}

template <int Id>
Value construct(Vm& vm, const Value& self, Args args) {
    Object* o = self.asObject();
    if (!o) return Value();
    const std::span<const Member> members = kClasses[Id].members;
    for (size_t i = 0; i < members.size(); ++i) {
        const Member& m = members[i];
        const Value given = arg(args, i);
        Value v = given.isUndefined() ? defaultOf(vm, m) : given;
        if (m.kind == Kind::List) v = copyList(vm, given, m.list);
        vm.set(o, m.name, v);
    }
    return Value();
}

constexpr NativeFunction kConstructors[kClassCount] = {
    construct<0>, construct<1>, construct<2>, construct<3>,
    construct<4>, construct<5>, construct<6>, construct<7>,
};

Value noMembers(Vm&, const Value&, Args) {
    return Value();
}

Value newFilter(Vm& vm, int id, const std::vector<Value>& args) {
    return vm.construct(classNamed(vm, kClasses[id].name), args);
}

Value clone(Vm& vm, const Value& self, Args) {
    const int id = classOf(vm, self);
    if (id < 0) return Value();
    std::vector<Value> args;
    for (const Member& m : kClasses[id].members) args.push_back(vm.get(self, m.name));
    return newFilter(vm, id, args);
}

// Reading members, held within what the renderer takes.
class Reader {
public:
    Reader(Vm& vm, const Value& filter) : vm_(vm), filter_(filter) {}

    double number(const char* name, double low, double high) {
        const double n = vm_.toNumber(vm_.get(filter_, name));
        return std::isnan(n) ? low : std::clamp(n, low, high);
    }
    bool flag(const char* name) { return vm_.toBoolean(vm_.get(filter_, name)); }
    std::string text(const char* name) { return vm_.toStdString(vm_.get(filter_, name)); }
    std::vector<double> list(const char* name, double low, double high) {
        std::vector<double> out;
        if (auto* a = dynamic_cast<ArrayObject*>(vm_.get(filter_, name).asObject()))
            for (const Value& v : a->elements) {
                const double n = vm_.toNumber(v);
                out.push_back(std::isnan(n) ? low : std::clamp(n, low, high));
            }
        return out;
    }
    swf::Rgba colour(const char* rgb, const char* alpha) {
        const uint32_t c = uint32_t(number(rgb, 0, 0xFFFFFF));
        return {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c),
                uint8_t(std::lround(number(alpha, 0, 1) * 255))};
    }
    swf::Fixed16 fixed16(const char* name, double low, double high) {
        return swf::Fixed16(std::lround(number(name, low, high) * 65536));
    }
    // Blur, offset, strength and passes; the angle turned to radians.
    swf::ShadowParams shadow(bool offset) {
        swf::ShadowParams p;
        p.blurX = fixed16("blurX", 0, 255);
        p.blurY = fixed16("blurY", 0, 255);
        if (offset) {
            const double degrees = std::fmod(number("angle", -1e9, 1e9), 360);
            p.angle = swf::Fixed16(std::lround(degrees * std::numbers::pi / 180 * 65536));
            p.distance = fixed16("distance", -32767, 32767);
        }
        // The format's 8.8 strength stops short of 128.
        p.strength = swf::Fixed8(std::lround(number("strength", 0, 32767.0 / 256) * 256));
        p.passes = uint8_t(number("quality", 0, 15));
        p.knockout = flag("knockout");
        return p;
    }
    // "inner", "outer" or "full" as the inner and onTop flags say them.
    void bevelType(swf::ShadowParams& p) {
        const std::string type = text("type");
        p.inner = type != "outer";
        p.onTop = type == "full";
    }

private:
    Vm& vm_;
    Value filter_;
};

swf::Filter gradientFrom(Reader& r, bool bevel) {
    swf::GradientFilter g;
    g.bevel = bevel;
    g.params = r.shadow(true);
    r.bevelType(g.params);
    const std::vector<double> colors = r.list("colors", 0, 0xFFFFFF);
    const std::vector<double> alphas = r.list("alphas", 0, 1);
    const std::vector<double> ratios = r.list("ratios", 0, 255);
    const size_t n = std::min({colors.size(), alphas.size(), ratios.size(), size_t(15)});
    for (size_t i = 0; i < n; ++i) {
        const uint32_t c = uint32_t(colors[i]);
        g.stops.push_back({uint8_t(ratios[i]),
                           {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c),
                            uint8_t(std::lround(alphas[i] * 255))}});
    }
    return g;
}

swf::Filter convolutionFrom(Reader& r) {
    swf::ConvolutionFilter c;
    c.columns = uint8_t(r.number("matrixX", 0, 15));
    c.rows = uint8_t(r.number("matrixY", 0, 15));
    std::vector<double> m = r.list("matrix", -1e6, 1e6);
    m.resize(size_t(c.columns) * c.rows, 0.0);
    c.matrix.assign(m.begin(), m.end());
    c.divisor = float(r.number("divisor", -1e6, 1e6));
    c.bias = float(r.number("bias", -1e6, 1e6));
    c.defaultColor = r.colour("color", "alpha");
    c.clamp = r.flag("clamp");
    c.preserveAlpha = r.flag("preserveAlpha");
    return c;
}

// Script values of the stored numbers; the angle to a hundredth of a
// degree, about what its stored radians keep.
double degreesOf(swf::Fixed16 radians) {
    return std::round(swf::fixed16ToDouble(radians) * 180 / std::numbers::pi * 100) / 100;
}

double rgbOf(const swf::Rgba& c) {
    return double(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
}

double alphaOf(const swf::Rgba& c) {
    return c.a / 255.0;
}

Value listOf(Vm& vm, const std::vector<Value>& values) {
    ArrayObject* a = vm.newArray();
    a->elements = values;
    return a;
}

std::string bevelTypeOf(const swf::ShadowParams& p) {
    return p.onTop ? "full" : p.inner ? "inner" : "outer";
}

std::vector<Value> shadowArgs(const swf::ShadowParams& p) {
    return {swf::fixed16ToDouble(p.blurX), swf::fixed16ToDouble(p.blurY), swf::toDouble(p.strength),
            double(p.passes)};
}

struct ToScript {
    Vm& vm;
    Value operator()(const swf::DropShadowFilter& f) const {
        const swf::ShadowParams& p = f.params;
        std::vector<Value> a = {swf::fixed16ToDouble(p.distance), degreesOf(p.angle),
                                rgbOf(f.color), alphaOf(f.color)};
        for (const Value& v : shadowArgs(p)) a.push_back(v);
        a.insert(a.end(), {Value::boolean(p.inner), Value::boolean(p.knockout),
                           Value::boolean(!p.compositeSource)});
        return newFilter(vm, kDropShadowId, a);
    }
    Value operator()(const swf::BlurFilter& f) const {
        return newFilter(
            vm, kBlurId,
            {swf::fixed16ToDouble(f.blurX), swf::fixed16ToDouble(f.blurY), double(f.passes)});
    }
    Value operator()(const swf::GlowFilter& f) const {
        std::vector<Value> a = {rgbOf(f.color), alphaOf(f.color)};
        for (const Value& v : shadowArgs(f.params)) a.push_back(v);
        a.insert(a.end(), {Value::boolean(f.params.inner), Value::boolean(f.params.knockout)});
        return newFilter(vm, kGlowId, a);
    }
    Value operator()(const swf::BevelFilter& f) const {
        const swf::ShadowParams& p = f.params;
        std::vector<Value> a = {swf::fixed16ToDouble(p.distance),
                                degreesOf(p.angle),
                                rgbOf(f.highlight),
                                alphaOf(f.highlight),
                                rgbOf(f.shadow),
                                alphaOf(f.shadow)};
        for (const Value& v : shadowArgs(p)) a.push_back(v);
        a.insert(a.end(), {vm.str(bevelTypeOf(p)), Value::boolean(p.knockout)});
        return newFilter(vm, kBevelId, a);
    }
    Value operator()(const swf::GradientFilter& f) const {
        const swf::ShadowParams& p = f.params;
        std::vector<Value> colors, alphas, ratios;
        for (const swf::GradientStop& s : f.stops) {
            colors.push_back(rgbOf(s.color));
            alphas.push_back(alphaOf(s.color));
            ratios.push_back(double(s.ratio));
        }
        std::vector<Value> a = {swf::fixed16ToDouble(p.distance), degreesOf(p.angle),
                                listOf(vm, colors), listOf(vm, alphas), listOf(vm, ratios)};
        for (const Value& v : shadowArgs(p)) a.push_back(v);
        a.insert(a.end(), {vm.str(bevelTypeOf(p)), Value::boolean(p.knockout)});
        return newFilter(vm, f.bevel ? kGradientBevelId : kGradientGlowId, a);
    }
    Value operator()(const swf::ConvolutionFilter& f) const {
        std::vector<Value> m(f.matrix.begin(), f.matrix.end());
        return newFilter(vm, kConvolutionId,
                         {double(f.columns), double(f.rows), listOf(vm, m), double(f.divisor),
                          double(f.bias), Value::boolean(f.preserveAlpha), Value::boolean(f.clamp),
                          rgbOf(f.defaultColor), alphaOf(f.defaultColor)});
    }
    Value operator()(const swf::ColorMatrixFilter& f) const {
        std::vector<Value> m(f.matrix.begin(), f.matrix.end());
        return newFilter(vm, kColorMatrixId, {listOf(vm, m)});
    }
};

}  // namespace

std::optional<swf::Filter> filterFromScript(Vm& vm, const Value& filter) {
    const int id = classOf(vm, filter);
    Reader r(vm, filter);
    switch (id) {
        case kDropShadowId: {
            swf::DropShadowFilter f{r.colour("color", "alpha"), r.shadow(true)};
            f.params.inner = r.flag("inner");
            f.params.compositeSource = !r.flag("hideObject");
            return f;
        }
        case kBlurId:
            return swf::BlurFilter{r.fixed16("blurX", 0, 255), r.fixed16("blurY", 0, 255),
                                   uint8_t(r.number("quality", 0, 15))};
        case kGlowId: {
            swf::GlowFilter f{r.colour("color", "alpha"), r.shadow(false)};
            f.params.inner = r.flag("inner");
            return f;
        }
        case kBevelId: {
            swf::BevelFilter f{r.colour("highlightColor", "highlightAlpha"),
                               r.colour("shadowColor", "shadowAlpha"), r.shadow(true)};
            r.bevelType(f.params);
            return f;
        }
        case kGradientGlowId:
        case kGradientBevelId:
            return gradientFrom(r, id == kGradientBevelId);
        case kConvolutionId:
            return convolutionFrom(r);
        case kColorMatrixId: {
            swf::ColorMatrixFilter f;
            std::vector<double> m = r.list("matrix", -1e6, 1e6);
            m.resize(20, 0.0);
            std::copy(m.begin(), m.end(), f.matrix.begin());
            return f;
        }
        default:
            return std::nullopt;
    }
}

Value filterToScript(Vm& vm, const swf::Filter& filter) {
    return std::visit(ToScript{vm}, filter);
}

void installFilters(Vm& vm, Object* flash) {
    Object* package = vm.newObject();
    vm.define(flash, "filters", package);
    // Every filter class inherits from BitmapFilter, which gives clone.
    Object* base = vm.newObject();
    vm.defineMethod(base, "clone", clone);
    vm.define(package, "BitmapFilter", vm.newClass(noMembers, nullptr, base));
    for (int i = 0; i < kClassCount; ++i) {
        Object* prototype = vm.heap.make<Object>(base);
        vm.define(package, kClasses[i].name, vm.newClass(kConstructors[i], nullptr, prototype));
    }
}

}  // namespace avm1
