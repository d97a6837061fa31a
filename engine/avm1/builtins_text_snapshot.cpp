// MovieClip.getTextSnapshot and TextSnapshot: the characters of the static
// texts a clip holds itself (not those of its clips), as they are when
// asked for, counted, read, searched and selected by index. The selection
// is the snapshot's own: it is not drawn.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "avm1/builtins.h"
#include "avm1/clip_object.h"
#include "avm1/stage.h"
#include "avm1/text.h"

namespace avm1 {

namespace {

class TextSnapshotObject final : public Object {
public:
    explicit TextSnapshotObject(Object* proto) : Object(proto) {}
    struct Char {
        char32_t code = 0;
        bool lineStart = false;  // the first of a line after the first line
        bool selected = false;
        // Its box in the clip's space, twips.
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    std::vector<Char> chars;
};

TextSnapshotObject* thisSnapshot(const Value& self) {
    return dynamic_cast<TextSnapshotObject*>(self.asObject());
}

// Appends the characters of one static text placed through `placed`.
void appendText(const swf::Movie& movie, const swf::Text& text, const swf::Matrix& placed,
                std::vector<TextSnapshotObject::Char>& out) {
    const swf::Matrix m = placed * text.matrix;
    const swf::Font* font = nullptr;
    double x = 0, y = 0, height = 0;
    bool newLine = !out.empty();
    for (const swf::TextRecord& record : text.records) {
        if (record.fontId) {
            const swf::Character* c = movie.character(*record.fontId);
            font = c ? std::get_if<swf::Font>(c) : nullptr;
        }
        if (record.height) height = *record.height;
        if (record.xOffset) x = *record.xOffset;
        if (record.yOffset && *record.yOffset != y) {
            y = *record.yOffset;
            newLine = !out.empty();
        }
        for (const swf::GlyphEntry& glyph : record.glyphs) {
            if (!font || glyph.index >= font->glyphs.size()) {
                x += glyph.advance;
                continue;
            }
            TextSnapshotObject::Char c;
            c.code = font->glyphs[glyph.index].code;
            c.lineStart = std::exchange(newLine, false);
            // The glyph's cell: its advance wide, from the baseline up a
            // font height.
            const double xs[] = {x, x + glyph.advance}, ys[] = {y - height, y};
            c.x0 = c.y0 = std::numeric_limits<double>::infinity();
            c.x1 = c.y1 = -std::numeric_limits<double>::infinity();
            for (double px : xs)
                for (double py : ys) {
                    const double tx = m.a * px + m.c * py + m.tx, ty = m.b * px + m.d * py + m.ty;
                    c.x0 = std::min(c.x0, tx);
                    c.x1 = std::max(c.x1, tx);
                    c.y0 = std::min(c.y0, ty);
                    c.y1 = std::max(c.y1, ty);
                }
            out.push_back(c);
            x += glyph.advance;
        }
    }
}

Value getTextSnapshot(Vm& vm, const Value& self, Args) {
    auto* clip = dynamic_cast<ClipObject*>(self.asObject());
    if (!clip || !clip->instance) return Value();
    Object* proto = vm.get(vm.get(vm.global, "TextSnapshot"), "prototype").asObject();
    auto* snapshot = vm.heap.make<TextSnapshotObject>(proto ? proto : vm.objectProto);
    const swf::Movie& movie = clip->stage.movie();
    for (const auto& [depth, object] : clip->instance->displayList()) {
        if (object.sprite || object.field || object.bitmap) continue;
        const swf::Character* c = movie.character(object.characterId);
        if (const auto* text = c ? std::get_if<swf::Text>(c) : nullptr)
            appendText(movie, *text, object.matrix, snapshot->chars);
    }
    vm.heap.charge(snapshot, snapshot->chars.size() * sizeof(TextSnapshotObject::Char));
    return snapshot;
}

// The range [begin, end) that start and end name: start from 0, end past
// the last (the count when not given, start + 1 when not past start).
std::pair<size_t, size_t> rangeOf(Vm& vm, const TextSnapshotObject& s, Args args, size_t at) {
    const double count = double(s.chars.size());
    double begin = vm.toNumber(arg(args, at));
    if (!(begin >= 0)) begin = 0;
    begin = std::min(std::floor(begin), count);
    double end = arg(args, at + 1).isUndefined() ? count : vm.toNumber(arg(args, at + 1));
    if (!(end > begin)) end = begin + 1;
    end = std::min(std::floor(end), count);
    return {size_t(begin), size_t(std::max(begin, end))};
}

// The characters of [begin, end) that `take` lets through, a newline
// before each line after the first when asked for.
template <typename Take>
Value textOf(Vm& vm, const TextSnapshotObject& s, size_t begin, size_t end, bool lineEndings,
             Take take) {
    std::u32string out;
    bool any = false;
    for (size_t i = begin; i < end; ++i) {
        const TextSnapshotObject::Char& c = s.chars[i];
        if (!take(c)) continue;
        if (lineEndings && any && c.lineStart) out += U'\n';
        out += c.code;
        any = true;
    }
    return vm.str(text::encode(out));
}

Value getCount(Vm&, const Value& self, Args) {
    TextSnapshotObject* s = thisSnapshot(self);
    return s ? Value(double(s->chars.size())) : Value();
}

Value getText(Vm& vm, const Value& self, Args args) {
    TextSnapshotObject* s = thisSnapshot(self);
    if (!s) return Value();
    const auto [begin, end] = rangeOf(vm, *s, args, 0);
    return textOf(vm, *s, begin, end, vm.toBoolean(arg(args, 2)),
                  [](const TextSnapshotObject::Char&) { return true; });
}

// findText(startIndex, textToFind, caseSensitive): the index where it is
// first found from startIndex on, -1 when nowhere.
Value findText(Vm& vm, const Value& self, Args args) {
    TextSnapshotObject* s = thisSnapshot(self);
    if (!s) return Value();
    const double from = vm.toNumber(arg(args, 0));
    const std::u32string wanted = text::decode(vm.toStdString(arg(args, 1)));
    const bool exact = vm.toBoolean(arg(args, 2));
    if (!(from >= 0) || wanted.empty()) return -1.0;
    auto fold = [exact](char32_t c) {
        return exact ? c : text::decode(text::toLower(text::fromCode(c))).front();
    };
    for (size_t i = size_t(std::min(from, double(s->chars.size()))); i < s->chars.size(); ++i) {
        if (s->chars.size() - i < wanted.size()) break;
        size_t k = 0;
        while (k < wanted.size() && fold(s->chars[i + k].code) == fold(wanted[k])) ++k;
        if (k == wanted.size()) return double(i);
    }
    return -1.0;
}

// setSelected(start, end, select)
Value setSelected(Vm& vm, const Value& self, Args args) {
    TextSnapshotObject* s = thisSnapshot(self);
    if (!s || s->chars.empty()) return Value();
    const auto [begin, end] = rangeOf(vm, *s, args, 0);
    const bool select = vm.toBoolean(arg(args, 2));
    for (size_t i = begin; i < end; ++i) s->chars[i].selected = select;
    return Value();
}

// Whether any character of [start, end) is selected.
Value getSelected(Vm& vm, const Value& self, Args args) {
    TextSnapshotObject* s = thisSnapshot(self);
    if (!s) return Value();
    const auto [begin, end] = rangeOf(vm, *s, args, 0);
    return Value::boolean(std::any_of(s->chars.begin() + long(begin), s->chars.begin() + long(end),
                                      [](const auto& c) { return c.selected; }));
}

Value getSelectedText(Vm& vm, const Value& self, Args args) {
    TextSnapshotObject* s = thisSnapshot(self);
    if (!s) return Value();
    return textOf(vm, *s, 0, s->chars.size(), vm.toBoolean(arg(args, 0)),
                  [](const TextSnapshotObject::Char& c) { return c.selected; });
}

// hitTestTextNearPos(x, y[, closeDist]): the character whose cell holds
// the clip's point (x, y), or else the nearest within closeDist pixels;
// -1 when none is.
Value hitTestTextNearPos(Vm& vm, const Value& self, Args args) {
    TextSnapshotObject* s = thisSnapshot(self);
    if (!s) return Value();
    const double x = vm.toNumber(arg(args, 0)) * 20, y = vm.toNumber(arg(args, 1)) * 20;
    double reach = vm.toNumber(arg(args, 2)) * 20;
    if (!(reach >= 0)) reach = 0;
    if (!std::isfinite(x) || !std::isfinite(y)) return -1.0;
    double best = std::numeric_limits<double>::infinity();
    double found = -1;
    for (size_t i = 0; i < s->chars.size(); ++i) {
        const TextSnapshotObject::Char& c = s->chars[i];
        const double dx = std::max({c.x0 - x, 0.0, x - c.x1});
        const double dy = std::max({c.y0 - y, 0.0, y - c.y1});
        const double distance = std::hypot(dx, dy);
        if (distance <= reach && distance < best) {
            best = distance;
            found = double(i);
        }
    }
    return found;
}

}  // namespace

void installTextSnapshot(Stage& stage) {
    Vm& vm = stage.vm();
    Object* p = vm.newObject();
    const std::pair<const char*, NativeFunction> methods[] = {
        {"getCount", getCount},
        {"getText", getText},
        {"findText", findText},
        {"setSelected", setSelected},
        {"getSelected", getSelected},
        {"getSelectedText", getSelectedText},
        {"hitTestTextNearPos", hitTestTextNearPos},
    };
    for (const auto& [name, f] : methods) vm.defineMethod(p, name, f);
    vm.define(vm.global, "TextSnapshot", vm.newClass(nothing, nullptr, p));
    vm.defineMethod(vm.movieClipProto, "getTextSnapshot", getTextSnapshot);
}

}  // namespace avm1
