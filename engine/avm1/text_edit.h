// Editing a text field's characters as the keyboard does it: a caret and a
// selection, typing that replaces the selection within the field's limits
// (maxChars, restrict), erasing, and moving the caret. Plain code points;
// the field keeps formats and tells scripts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace avm1 {

// Which characters may be typed, as TextField.restrict spells it: ranges
// ("A-Z0-9"), "^" switching between accepting and refusing what follows,
// and "\" taking the next character literally ("\-", "\^", "\\"). A
// string starting with "^" accepts everything but what it names.
class CharRestriction {
public:
    explicit CharRestriction(std::u32string rule) : rule_(std::move(rule)) {}
    bool allows(char32_t c) const;
    // c itself, or the other case of a letter when only that is allowed
    // (a field for capitals takes lower-case typing as capitals); nothing
    // when neither is.
    std::optional<char32_t> admit(char32_t c) const;

private:
    std::u32string rule_;
};

struct TextEdit {
    std::u32string text;
    size_t anchor = 0;  // where the selection was started
    size_t caret = 0;   // its other end, where the caret is
    // What the last change did: at a place, characters removed and then
    // inserted (for the formats kept beside the text).
    struct Change {
        size_t at = 0, removed = 0, inserted = 0;
    } lastChange;

    size_t begin() const { return anchor < caret ? anchor : caret; }
    size_t end() const { return anchor < caret ? caret : anchor; }
    // Keeps both ends within the text.
    void clamp();
    // Places the caret, extending the selection from the anchor or not.
    void moveTo(size_t place, bool extend);
    // Replaces the selection with what of `typed` the rules let in, as far
    // as maxChars (0: no limit) leaves room; the caret follows it. Returns
    // whether the text changed.
    bool replaceSelection(std::u32string_view typed, size_t maxChars = 0,
                          const CharRestriction* restriction = nullptr);
    // Backspace and Delete: the selection, or the character before or after
    // the caret.
    bool eraseBackward();
    bool eraseForward();
    // Home and End of the whole text (a field of one line) or of a line.
    size_t paragraphStart(size_t place) const;
    size_t paragraphEnd(size_t place) const;
};

}  // namespace avm1
