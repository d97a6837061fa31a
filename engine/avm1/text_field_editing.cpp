// Typing into a text field and selecting in it, as the Flash Player has it:
// the keyboard edits an input field at its caret (characters, Backspace,
// Delete, the arrows, Home and End, Enter in a multiline field), Shift with
// a move and the pointer dragged select, and every change tells the bound
// variable, onChanged and the field's listeners. The caret blinks; the
// field scrolls to keep it in view.
#include <cmath>

#include "avm1/stage.h"
#include "avm1/text.h"
#include "avm1/text_edit.h"
#include "avm1/text_field_object.h"

namespace avm1 {

namespace {

// Key codes as Key.getCode gives them.
constexpr uint32_t kBackspace = 8, kEnter = 13, kEnd = 35, kHome = 36, kLeft = 37, kUp = 38,
                   kRight = 39, kDown = 40, kDelete = 46;

// The caret shows and hides for this long each.
constexpr double kBlinkMs = 500;

// Players keep a two-pixel gutter inside a field's bounds.
constexpr double kGutter = 2 * swf::kTwipsPerPixel;

}  // namespace

swf::Matrix TextFieldObject::globalMatrix() {
    if (!instance || !instance->owner()) return {};
    return stage.objectFor(instance->parent())->globalMatrix() * instance->owner()->matrix;
}

// Restarting the blink makes the caret visible at once. A field that is only selectable shows its
// selection but no caret.
void TextFieldObject::focusChanged(bool focused) {
    focused_ = focused;
    blinkFrom_ = stage.milliseconds();
    caretOn_ = focused && input_;
    showMarks();
}

void TextFieldObject::selectAll() {
    anchor_ = 0;
    caret_ = length();
    showMarks();
}

// An end before the beginning gives an empty selection at the beginning: 5 and 2 become 5 and 5.
// Both are held within the text.
void TextFieldObject::setSelection(size_t begin, size_t end) {
    const size_t most = length();
    anchor_ = std::min(begin, most);
    caret_ = std::min(std::max(begin, end), most);
    showMarks();
}

// Copies the selection and caret into the field that is drawn. It must follow any change to the
// anchor, caret, focus or blink state, or the old marks stay.
void TextFieldObject::showMarks() {
    if (!instance) return;
    swf::TextField& f = edit();
    const bool shown = focused_ && (input_ || selectable_);
    f.selectionBegin = shown ? uint32_t(selectionBegin()) : 0;
    f.selectionEnd = shown ? uint32_t(selectionEnd()) : 0;
    f.caret = focused_ && input_ && caretOn_ ? std::optional(uint32_t(caret_)) : std::nullopt;
}

void TextFieldObject::blink(double ms) {
    if (!focused_ || !input_) return;
    // One period is 1000 ms with the caret on in its first half: 700 ms after the start it is off,
    // at 1200 on again. A time before the start counts as 0.
    const bool on = std::fmod(std::max(0.0, ms - blinkFrom_), 2 * kBlinkMs) < kBlinkMs;
    if (on == caretOn_) return;
    caretOn_ = on;
    showMarks();
}

// The key works on a copy of the text and selection. Moving keys only set moveTo, editing keys
// only set changed, and the result is taken over after the switch.
void TextFieldObject::typed(uint32_t code, uint32_t character, bool shift) {
    if (!instance || !(input_ || selectable_)) return;
    takeApartHtml();
    TextEdit e{text_, anchor_, caret_, {}};
    e.clamp();
    const bool multiline = field().multiline;
    bool changed = false;
    std::optional<size_t> moveTo;
    switch (code) {
        case kLeft:
            // Without Shift a selection collapses to its left edge instead of moving: anchor 2 and
            // caret 5 give 2. With Shift the caret goes to 4 and the anchor stays.
            moveTo = !shift && e.begin() != e.end() ? e.begin() : (e.caret > 0 ? e.caret - 1 : 0);
            break;
        case kRight:
            // May be one past the end; TextEdit::moveTo holds it within the text.
            moveTo = !shift && e.begin() != e.end() ? e.end() : e.caret + 1;
            break;
        case kHome:
            moveTo = multiline ? e.paragraphStart(e.caret) : 0;
            break;
        case kEnd:
            moveTo = multiline ? e.paragraphEnd(e.caret) : e.text.size();
            break;
        case kUp:
        case kDown:
            // Up and Down need laid-out lines, so they do nothing without a text engine or in a
            // field of one line. Up on the first line goes to the start of the text and Down on
            // the last to its end; otherwise the caret's x is carried to the neighbouring line.
            if (TextEngine* engine = stage.textEngine(); engine && multiline) {
                const swf::TextPlaces places = engine->places(field());
                if (e.caret < places.line.size()) {
                    const uint32_t line = places.line[e.caret];
                    if (code == kUp)
                        moveTo = line == 0 ? 0 : places.onLine(line - 1, places.x[e.caret]);
                    else
                        moveTo = line + 1 >= places.lines.size()
                                     ? e.text.size()
                                     : places.onLine(line + 1, places.x[e.caret]);
                }
            }
            break;
        default:
            // A field that is only selectable comes this far, but just the moving keys act on it.
            if (!input_) break;
            if (code == kBackspace || character == 8) {
                changed = e.eraseBackward();
            } else if (code == kDelete) {
                changed = e.eraseForward();
            } else if (code == kEnter || character == '\r' || character == '\n') {
                // Stored as a carriage return, the character paragraphStart and paragraphEnd look
                // for. The restriction is not applied to it. A maxChars_ of zero or less means no
                // limit.
                if (multiline) changed = e.replaceSelection(U"\r", size_t(std::max(0, maxChars_)));
            } else if (character >= 0x20 && character != 0x7F) {
                const std::optional<CharRestriction> rule =
                    restriction ? std::optional(CharRestriction(*restriction)) : std::nullopt;
                changed =
                    e.replaceSelection(std::u32string(1, char32_t(character)),
                                       size_t(std::max(0, maxChars_)), rule ? &*rule : nullptr);
            }
            break;
    }
    if (moveTo) e.moveTo(*moveTo, shift);
    // lastChange describes this key only when the text changed, so takeText must not run
    // otherwise.
    if (changed) takeText(e);
    anchor_ = e.anchor;
    caret_ = e.caret;
    // Each key shows the caret at once; it blinks on from there.
    blinkFrom_ = stage.milliseconds();
    caretOn_ = input_;
    if (changed) {
        edited();
    } else {
        showMarks();
        followCaret();
    }
}

void TextFieldObject::takeText(const TextEdit& e) {
    // The characters entered take the format for new text.
    const TextEdit::Change& c = e.lastChange;
    // styles_ runs beside the text, one entry per character. Replacing 2 of 4 characters at place
    // 1 with one removes two entries and inserts one, leaving 3 for 3 characters.
    const size_t at = std::min(c.at, styles_.size());
    styles_.erase(styles_.begin() + long(at),
                  styles_.begin() + long(std::min(at + c.removed, styles_.size())));
    styles_.insert(styles_.begin() + long(at), c.inserted, newStyle);
    text_ = e.text;
    // Restores the match in length if the styles were shorter or longer than the text beforehand.
    styles_.resize(text_.size(), newStyle);
}

// Neither maxChars_ nor the restriction is passed on here, and unlike edited() this sends no
// onChanged.
void TextFieldObject::replaceSelection(Vm& vm, const std::string& typed) {
    takeApartHtml();
    TextEdit e{text_, anchor_, caret_, {}};
    if (e.replaceSelection(text::decode(typed))) takeText(e);
    anchor_ = e.anchor;
    caret_ = e.caret;
    publish();
    pushVariable(vm);
    showMarks();
}

void TextFieldObject::edited() {
    publish();
    pushVariable(stage.vm());
    showMarks();
    followCaret();
    // Told last, so a handler runs after the text is published, the variable set and the caret
    // scrolled to.
    stage.tellWithListeners(this, "onChanged", {Value(this)});
}

void TextFieldObject::followCaret() {
    TextEngine* engine = stage.textEngine();
    if (!instance || !engine) return;
    const swf::TextPlaces places = engine->places(field());
    // The layout may have no place for the caret, and the lookups below index by it.
    if (caret_ >= places.line.size()) return;
    const swf::TextField& f = field();
    const uint32_t before = f.scroll;
    const size_t line = places.line[caret_];
    uint32_t scroll = f.scroll;
    // scroll counts lines from 1 and line from 0, so the line at the top is scroll - 1.
    if (line + 1 < scroll) {
        scroll = uint32_t(line + 1);
    } else {
        // The first line shown such that the caret's line fits below it.
        const double room = f.bounds.height() - 2 * kGutter;
        while (scroll - 1 < line && places.lines[line].bottom - places.lines[scroll - 1].top > room)
            ++scroll;
    }
    // A line wider than the field slides sideways to show the caret.
    int32_t hscroll = f.hscroll;
    const double x = places.x[caret_];
    const double left = f.bounds.xMin + kGutter + f.leftMargin;
    const double right = f.bounds.xMax - kGutter - f.rightMargin;
    if (!f.wordWrap) {
        // The overshoot is added to the present hscroll, rounded up so that the caret comes fully
        // inside: x 2000.5 against a right edge of 1960 adds 41.
        if (x > right) hscroll += int32_t(std::ceil(x - right));
        if (x < left) hscroll = std::max(0, hscroll - int32_t(std::ceil(left - x)));
    }
    // Without a change no onScroller is sent.
    if (scroll == before && hscroll == f.hscroll) return;
    swf::TextField& changed = edit();
    changed.scroll = scroll;
    changed.hscroll = hscroll;
    stage.tellWithListeners(this, "onScroller", {Value(this)});
}

void TextFieldObject::pointerAt(double stageX, double stageY, bool extend) {
    TextEngine* engine = stage.textEngine();
    if (!instance || !instance->owner() || !engine) return;
    takeApartHtml();
    const swf::Matrix m = globalMatrix();
    const double det = m.a * m.d - m.b * m.c;
    // A field scaled to no area has no inverse, so the point cannot be brought into it.
    if (det == 0) return;
    const double dx = stageX - m.tx, dy = stageY - m.ty;
    // Applies the inverse matrix: at scale 2 with tx 100, a stage x of 300 is 100 in the field.
    const double x = (m.d * dx - m.c * dy) / det, y = (-m.b * dx + m.a * dy) / det;
    const size_t place = engine->places(field()).nearest(x, y);
    caret_ = std::min(place, text_.size());
    // A press sets both ends; a drag leaves the anchor, and the selection grows from it.
    if (!extend) anchor_ = caret_;
    blinkFrom_ = stage.milliseconds();
    caretOn_ = input_;
    showMarks();
    followCaret();
}

void TextFieldObject::scrollLines(int lines) {
    TextEngine* engine = stage.textEngine();
    if (!instance || !engine || lines == 0) return;
    const uint32_t most = engine->measure(field()).maxScroll;
    // Signed and wider, so scrolling up past the top goes negative instead of wrapping: 1 and -3
    // give -2, clamped to 1. The clamp needs maxScroll to be at least 1.
    const int64_t wanted = int64_t(field().scroll) + lines;
    const uint32_t scroll = uint32_t(std::clamp<int64_t>(wanted, 1, most));
    if (scroll == field().scroll) return;
    edit().scroll = scroll;
    stage.tellWithListeners(this, "onScroller", {Value(this)});
}

}  // namespace avm1
