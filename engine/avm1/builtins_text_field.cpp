// TextField and TextFormat: fields made by createTextField or placed by
// the timeline, formatted whole or by character ranges.
#include <algorithm>
#include <cmath>

#include "avm1/builtins.h"
#include "avm1/stage.h"
#include "avm1/text.h"

namespace avm1 {

namespace {

TextFieldObject* thisField(const Value& self) {
    auto* f = dynamic_cast<TextFieldObject*>(self.asObject());
    return f && f->instance ? f : nullptr;
}

// TextFormat's members, with the style bits they stand for.
constexpr std::pair<const char*, uint32_t> kFormatMembers[] = {
    {"font", style_bit::kFont},
    {"size", style_bit::kSize},
    {"color", style_bit::kColor},
    {"bold", style_bit::kBold},
    {"italic", style_bit::kItalic},
    {"underline", style_bit::kUnderline},
    {"url", style_bit::kUrl},
    {"target", style_bit::kTarget},
    {"align", style_bit::kAlign},
    {"leftMargin", style_bit::kLeftMargin},
    {"rightMargin", style_bit::kRightMargin},
    {"indent", style_bit::kIndent},
    {"leading", style_bit::kLeading},
    {"blockIndent", style_bit::kBlockIndent},
    {"bullet", style_bit::kBullet},
    {"tabStops", style_bit::kTabStops},
    {"letterSpacing", style_bit::kLetterSpacing},
    {"kerning", style_bit::kKerning},
};

// new TextFormat(font, size, color, bold, italic, underline, url, target,
// align, leftMargin, rightMargin, indent, leading): what is not given is null.
Value formatConstruct(Vm& vm, const Value& self, Args args) {
    Object* o = self.asObject();
    if (!o) return Value();
    size_t i = 0;
    for (const auto& [name, bit] : kFormatMembers) {
        const bool inConstructor = i < 13;
        const Value v = inConstructor ? arg(args, i) : Value();
        vm.set(o, name, v.isUndefined() ? Value::null() : v);
        if (inConstructor) ++i;
    }
    return Value();
}

Object* newFormat(Vm& vm) {
    Value cls = vm.get(vm.global, "TextFormat");
    Value made = vm.construct(cls, {});
    return made.isObject() ? made.asObject() : vm.newObject();
}

// A TextFormat holding style's members, null where `differing` says.
Object* formatOf(Vm& vm, const CharStyle& s, uint32_t differing) {
    Object* o = newFormat(vm);
    auto put = [&](const char* name, uint32_t bit, const Value& v) {
        vm.set(o, name, differing & bit ? Value::null() : v);
    };
    put("font", style_bit::kFont, vm.str(s.font));
    put("size", style_bit::kSize, s.size);
    put("color", style_bit::kColor, double(s.color));
    put("bold", style_bit::kBold, Value::boolean(s.bold));
    put("italic", style_bit::kItalic, Value::boolean(s.italic));
    put("underline", style_bit::kUnderline, Value::boolean(s.underline));
    put("align", style_bit::kAlign, vm.str(alignName(s.align)));
    put("leftMargin", style_bit::kLeftMargin, s.leftMargin);
    put("rightMargin", style_bit::kRightMargin, s.rightMargin);
    put("indent", style_bit::kIndent, s.indent);
    put("leading", style_bit::kLeading, s.leading);
    put("blockIndent", style_bit::kBlockIndent, s.blockIndent);
    put("bullet", style_bit::kBullet, Value::boolean(s.bullet));
    ArrayObject* stops = vm.newArray();
    for (double stop : s.tabStops) stops->elements.push_back(stop);
    put("tabStops", style_bit::kTabStops, stops);
    put("letterSpacing", style_bit::kLetterSpacing, s.letterSpacing);
    put("kerning", style_bit::kKerning, Value::boolean(s.kerning));
    put("url", style_bit::kUrl, vm.str(s.url));
    put("target", style_bit::kTarget, vm.str(s.target));
    return o;
}

// The members a TextFormat gives (not null, not undefined) as a style.
CharStyle styleFrom(Vm& vm, Object* format, uint32_t& given) {
    CharStyle s;
    given = 0;
    for (const auto& [name, bit] : kFormatMembers) {
        const Value v = vm.get(format, name);
        if (v.isNullish()) continue;
        const double n = vm.toNumber(v);
        switch (bit) {
            case style_bit::kFont:
            case style_bit::kUrl:
            case style_bit::kTarget:
                (bit == style_bit::kFont  ? s.font
                 : bit == style_bit::kUrl ? s.url
                                          : s.target) = vm.toStdString(v);
                break;
            case style_bit::kColor:
                s.color = vm.toUint32(v) & 0xFFFFFF;
                break;
            case style_bit::kBold:
                s.bold = vm.toBoolean(v);
                break;
            case style_bit::kItalic:
                s.italic = vm.toBoolean(v);
                break;
            case style_bit::kUnderline:
                s.underline = vm.toBoolean(v);
                break;
            case style_bit::kBullet:
                s.bullet = vm.toBoolean(v);
                break;
            case style_bit::kKerning:
                s.kerning = vm.toBoolean(v);
                break;
            case style_bit::kTabStops: {
                // An array of pixel positions; anything else is no stops.
                auto* list = dynamic_cast<ArrayObject*>(v.asObject());
                for (size_t i = 0; list && i < list->elements.size() && i < 64; ++i) {
                    const double stop = vm.toNumber(list->elements[i]);
                    if (std::isfinite(stop) && stop >= 0) s.tabStops.push_back(std::min(stop, 1e4));
                }
                std::sort(s.tabStops.begin(), s.tabStops.end());
                break;
            }
            case style_bit::kAlign: {
                const std::string a = text::toLower(vm.toStdString(v));
                if (a == "left")
                    s.align = swf::TextAlign::Left;
                else if (a == "right")
                    s.align = swf::TextAlign::Right;
                else if (a == "center")
                    s.align = swf::TextAlign::Center;
                else if (a == "justify")
                    s.align = swf::TextAlign::Justify;
                else
                    continue;
                break;
            }
            default: {
                if (!std::isfinite(n)) continue;
                const double clamped = std::clamp(n, -1000.0, 1000.0);
                if (bit == style_bit::kSize) s.size = std::max(0.0, clamped);
                if (bit == style_bit::kLeftMargin) s.leftMargin = std::max(0.0, clamped);
                if (bit == style_bit::kRightMargin) s.rightMargin = std::max(0.0, clamped);
                if (bit == style_bit::kIndent) s.indent = std::max(0.0, clamped);
                if (bit == style_bit::kLeading) s.leading = clamped;
                if (bit == style_bit::kBlockIndent) s.blockIndent = std::max(0.0, clamped);
                if (bit == style_bit::kLetterSpacing) s.letterSpacing = clamped;
                break;
            }
        }
        given |= bit;
    }
    return s;
}

// The character range of (begin, end) as getTextFormat and setTextFormat
// take them: none is everything, one is that character.
bool rangeOf(Vm& vm, Args args, size_t count, size_t length, size_t& begin, size_t& end) {
    if (count == 0) {
        begin = 0;
        end = length;
        return true;
    }
    const double b = vm.toNumber(args[0]);
    const double e = count > 1 ? vm.toNumber(args[1]) : b + 1;
    if (!std::isfinite(b) || !std::isfinite(e) || b < 0 || e <= b) return false;
    begin = size_t(std::min(b, double(length)));
    end = size_t(std::min(e, double(length)));
    return begin < end || (begin == end && begin == length);
}

Value getTextFormat(Vm& vm, const Value& self, Args args) {
    TextFieldObject* f = thisField(self);
    if (!f) return Value();
    size_t begin = 0, end = 0;
    if (!rangeOf(vm, args, std::min<size_t>(args.size(), 2), f->length(), begin, end))
        return Value();
    uint32_t differing = 0;
    const CharStyle s = f->commonStyle(begin, end, differing);
    return formatOf(vm, s, differing);
}

// setTextFormat([begin, [end,]] format)
Value setTextFormat(Vm& vm, const Value& self, Args args) {
    TextFieldObject* f = thisField(self);
    if (!f || args.empty()) return Value();
    Object* format = args.back().asObject();
    if (!format) return Value();
    size_t begin = 0, end = 0;
    if (!rangeOf(vm, args, args.size() - 1, f->length(), begin, end)) return Value();
    uint32_t given = 0;
    const CharStyle s = styleFrom(vm, format, given);
    f->restyle(begin, end, s, given);
    return Value();
}

Value getNewTextFormat(Vm& vm, const Value& self, Args) {
    TextFieldObject* f = thisField(self);
    return f ? Value(formatOf(vm, f->newStyle, 0)) : Value();
}

Value setNewTextFormat(Vm& vm, const Value& self, Args args) {
    TextFieldObject* f = thisField(self);
    Object* format = arg(args, 0).asObject();
    if (!f || !format) return Value();
    uint32_t given = 0;
    const CharStyle s = styleFrom(vm, format, given);
    CharStyle& n = f->newStyle;
    if (given & style_bit::kFont) n.font = s.font;
    if (given & style_bit::kSize) n.size = s.size;
    if (given & style_bit::kColor) n.color = s.color;
    if (given & style_bit::kBold) n.bold = s.bold;
    if (given & style_bit::kItalic) n.italic = s.italic;
    if (given & style_bit::kUnderline) n.underline = s.underline;
    if (given & style_bit::kAlign) n.align = s.align;
    if (given & style_bit::kLeftMargin) n.leftMargin = s.leftMargin;
    if (given & style_bit::kRightMargin) n.rightMargin = s.rightMargin;
    if (given & style_bit::kIndent) n.indent = s.indent;
    if (given & style_bit::kLeading) n.leading = s.leading;
    if (given & style_bit::kBlockIndent) n.blockIndent = s.blockIndent;
    if (given & style_bit::kBullet) n.bullet = s.bullet;
    if (given & style_bit::kTabStops) n.tabStops = s.tabStops;
    if (given & style_bit::kLetterSpacing) n.letterSpacing = s.letterSpacing;
    return Value();
}

// replaceText(begin, end, text): an end past the text is its end.
Value replaceText(Vm& vm, const Value& self, Args args) {
    TextFieldObject* f = thisField(self);
    if (!f || args.size() < 3) return Value();
    const double b = vm.toNumber(args[0]), e = vm.toNumber(args[1]);
    if (!(b >= 0) || !(e >= b)) return Value();
    auto index = [](double v) { return size_t(std::min(v, 1e9)); };
    f->replaceText(vm, index(b), index(e), vm.toStdString(args[2]));
    return Value();
}

// TextField.getFontList(): the fonts device text can use.
Value getFontList(Vm& vm, const Value&, Args) {
    ArrayObject* list = vm.newArray();
    if (TextEngine* engine = static_cast<Stage*>(vm.host)->textEngine())
        for (const std::string& name : engine->fontNames()) list->elements.push_back(vm.str(name));
    return list;
}

// TextFormat.getTextExtent(text, [width]): how large the text is in this
// format (width, height, ascent, descent) and the field that shows it
// whole (textFieldWidth, textFieldHeight: two pixels of gutter each side).
// With a width, the text wraps in a field that wide.
Value getTextExtent(Vm& vm, const Value& self, Args args) {
    Object* format = self.asObject();
    TextEngine* engine = vm.host ? static_cast<Stage*>(vm.host)->textEngine() : nullptr;
    if (!format || !engine) return Value();
    uint32_t given = 0;
    const CharStyle s = styleFrom(vm, format, given);
    swf::TextField f;
    f.text = vm.toStdString(arg(args, 0));
    f.fontName = s.font;
    f.height = uint16_t(std::clamp(std::round(s.size * 20), 0.0, 65535.0));
    f.bold = s.bold;
    f.italic = s.italic;
    f.letterSpacing = int32_t(std::round(s.letterSpacing * 20));
    f.multiline = true;
    const double width = vm.toNumber(arg(args, 1));
    const bool wraps = std::isfinite(width) && width > 0;
    f.wordWrap = wraps;
    f.autoSize = true;
    f.bounds = {0, wraps ? swf::Twips(std::min(width, 1e6) * 20) : 0, 0, 0};
    const FieldMeasure m = engine->measure(f);
    auto pixels = [](double twips) { return std::round(twips / 20); };
    Object* out = vm.newObject();
    vm.set(out, "width", pixels(m.textWidth));
    vm.set(out, "height", pixels(m.textHeight));
    vm.set(out, "ascent", pixels(m.ascent));
    vm.set(out, "descent", pixels(m.descent));
    vm.set(out, "textFieldWidth", wraps ? std::round(width) : pixels(m.textWidth) + 4);
    vm.set(out, "textFieldHeight", pixels(m.textHeight) + 4);
    return out;
}

// Only fields made by scripts may be removed by them.
Value removeTextField(Vm&, const Value& self, Args) {
    TextFieldObject* f = thisField(self);
    if (!f || !f->instance->owner()) return Value();
    const swf::Depth depth = f->instance->owner()->depth;
    if (depth >= swf::kScriptDepths) f->instance->parent().remove(depth);
    return Value();
}

Value getDepth(Vm&, const Value& self, Args) {
    TextFieldObject* f = thisField(self);
    if (!f || !f->instance->owner()) return Value();
    return double(f->instance->owner()->depth - swf::kScriptDepths);
}

// createTextField(name, depth, x, y, width, height)
Value createTextField(Vm& vm, const Value& self, Args args) {
    auto* clip = dynamic_cast<ClipObject*>(self.asObject());
    if (!clip || !clip->instance || args.size() < 6) return Value();
    double n[5];
    for (size_t i = 0; i < 5; ++i) {
        n[i] = vm.toNumber(args[i + 1]);
        if (!std::isfinite(n[i])) n[i] = 0;
    }
    const double depth = n[0];
    if (depth < -16384 || depth > 1048575) return Value();
    auto t = [](double pixels) {
        return swf::Twips(std::clamp(std::round(pixels * 20), -1e8, 1e8));
    };
    swf::DisplayObject* made = clip->instance->attachField(
        swf::Depth(depth) + swf::kScriptDepths, vm.toStdString(args[0]),
        swf::Rect{0, t(std::max(0.0, n[3])), 0, t(std::max(0.0, n[4]))});
    if (!made) return Value();
    made->matrix.tx = t(n[1]);
    made->matrix.ty = t(n[2]);
    TextFieldObject* field = clip->stage.objectForField(*made->field);
    // The Flash Player 8 returns the new field; before, nothing.
    return vm.version >= 8 ? Value(field) : Value();
}

// A field converts to its path, as clips do.
Value toString(Vm& vm, const Value& self, Args) {
    TextFieldObject* f = thisField(self);
    if (!f || !f->instance->owner()) return Value();
    ClipObject* parent = f->stage.objectFor(f->instance->parent());
    return vm.str(parent->path(false) + "." + f->instance->owner()->name);
}

}  // namespace

void installTextField(Stage& stage) {
    Vm& vm = stage.vm();
    Object* p = vm.newObject();
    stage.textFieldProto = p;
    vm.defineMethod(p, "getTextFormat", getTextFormat);
    vm.defineMethod(p, "setTextFormat", setTextFormat);
    vm.defineMethod(p, "getNewTextFormat", getNewTextFormat);
    vm.defineMethod(p, "setNewTextFormat", setNewTextFormat);
    vm.defineMethod(p, "removeTextField", removeTextField);
    vm.defineMethod(p, "getDepth", getDepth);
    vm.defineMethod(p, "toString", toString);
    vm.defineMethod(p, "replaceText", replaceText);
    // Settings of the Flash 8 text renderer's advanced anti-aliasing, with
    // the reference's defaults; kept for scripts to read back, the text is
    // drawn the same way whatever they say. The wheel scrolls a field
    // unless a script turns it off.
    vm.define(p, "antiAliasType", vm.heap.intern("normal"));
    vm.define(p, "gridFitType", vm.heap.intern("pixel"));
    vm.define(p, "sharpness", 0.0);
    vm.define(p, "thickness", 0.0);
    vm.define(p, "mouseWheelEnabled", Value::boolean(true));
    Function* field = vm.newClass(nothing, nullptr, p);
    vm.defineMethod(field, "getFontList", getFontList);
    installStyleSheet(vm, field);
    vm.define(vm.global, "TextField", field);
    Object* format = vm.newObject();
    vm.defineMethod(format, "getTextExtent", getTextExtent);
    vm.define(vm.global, "TextFormat", vm.newClass(formatConstruct, nullptr, format));
    vm.defineMethod(vm.movieClipProto, "createTextField", createTextField);
}

}  // namespace avm1
